// CWSEntry: one web-service call as ws.ini describes it: where it goes (wn,
// url and the placeholders filled from the request), how (method, content
// type of the body, accept type of the reply, direct or token engine) and
// which parameters it sends. Entries are built once and never changed.
#pragma once
#include "Platform/Afx/Afx.h"

// Request codes of the HTTP access, from the method text of ws.ini.
enum tagWS_METHOD {
  WSMETHOD_GET = 3,
  WSMETHOD_POST = 4,
  WSMETHOD_PUT = 5,
  WSMETHOD_DELETE = 6,
  WSMETHOD_HEAD = 7,
};

class CWSEntry {
public:
  // section: the call section's key -> value map; params: the map of its
  // ".params" section, or null when there is none.
  CWSEntry(const CMapStringToString& section, const CMapStringToString* params);
  CWSEntry(const CWSEntry&) = delete;
  CWSEntry& operator=(const CWSEntry&) = delete;

  const CString& GetWN() const { return m_wn; }
  // The method as written in ws.ini (empty when absent).
  const CString& GetMethod() const { return m_method; }
  tagWS_METHOD GetMethodCode() const;
  const CString& GetUrl() const { return m_url; }
  const CString& GetContentType() const { return m_contentType; }
  const CString& GetAccept() const { return m_accept; }
  int IsCallDirect() const { return m_callDirect; }
  // Copies every parameter into out (out's other entries stay).
  void CopyParams(CMapStringToString& out) const;
  // The placeholders of template_param, in their order.
  const CStringArray& GetTemplateParams() const { return m_templateParams; }

  static tagWS_METHOD MethodCode(const CString& method);

private:
  static CString Value(const CMapStringToString& section, LPCWSTR key);

  CString m_wn;
  CString m_method;
  CString m_url;
  CString m_contentType;
  CString m_accept;
  int m_callDirect;
  CMapStringToString m_params;
  CStringArray m_templateParams;
};
