// CWSEntry: a call's fields from its ws.ini sections.
#include "WS/CWSEntry.h"

namespace {

void CopyMapInto(const CMapStringToString& source, CMapStringToString& target)
{
  CString key;
  CString value;
  for (POSITION pos = source.GetStartPosition(); pos != nullptr;) {
    source.GetNextAssoc(pos, key, value);
    target.SetAt(key, value);
  }
}

} // namespace

CWSEntry::CWSEntry(const CMapStringToString& section, const CMapStringToString* params)
    : m_wn(Value(section, L"wn")), m_method(Value(section, L"method")), m_url(Value(section, L"url")),
      m_contentType(Value(section, L"content_type")), m_accept(Value(section, L"accept")),
      m_callDirect(Value(section, L"call_direct").CompareNoCase(L"true") == 0 ? 1 : 0)
{
  if (params != nullptr)
    CopyMapInto(*params, m_params);
  CString list = Value(section, L"template_param");
  int start = 0;
  for (CString item = list.Tokenize(L",", start); start != -1; item = list.Tokenize(L",", start))
    m_templateParams.Add(item);
}

CString CWSEntry::Value(const CMapStringToString& section, LPCWSTR key)
{
  CString value;
  section.Lookup(key, value);
  return value;
}

tagWS_METHOD CWSEntry::MethodCode(const CString& method)
{
  if (method.CompareNoCase(L"GET") == 0)
    return WSMETHOD_GET;
  if (method.CompareNoCase(L"PUT") == 0)
    return WSMETHOD_PUT;
  if (method.CompareNoCase(L"DELETE") == 0)
    return WSMETHOD_DELETE;
  if (method.CompareNoCase(L"HEAD") == 0)
    return WSMETHOD_HEAD;
  return WSMETHOD_POST;
}

tagWS_METHOD CWSEntry::GetMethodCode() const
{
  return MethodCode(m_method);
}

void CWSEntry::CopyParams(CMapStringToString& out) const
{
  CopyMapInto(m_params, out);
}
