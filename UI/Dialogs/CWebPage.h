// Calls the script functions of a page in an embedded HTML view by name,
// with string arguments: the chat window removes its contact's state note
// through the transcript page's "deleteHTMLElement". The page offers only
// the functions the view implements for its own pages (see HtmlView.h);
// nothing from outside runs as script.
//
// A failure is reported by the result and kept as the last error text,
// which begins with "JSCall Error:\n"; nothing shows it to the user.
//
// UI thread only; the view must outlive the object's calls.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Platform/HtmlView/HtmlView.h"
#include "UI/TavuroUIModuleLink.h"

class CWebPage {
public:
  CWebPage();
  virtual ~CWebPage();
  CWebPage(const CWebPage&) = delete;
  CWebPage& operator=(const CWebPage&) = delete;

  // The page of a view (CWebBrowserControl::get_Document); false and
  // "NULL pointer" for none.
  bool SetDocument(IHtmlView* document);
  IHtmlView* GetDocument() const { return m_pDocument; }

  // Calls the page function with the arguments in order; false when the
  // page has no document, does not offer the function or the call failed.
  bool CallJScript(const CString& function, const CStringArray& arguments);
  bool CallJScript(const CString& function, const CString& argument);
  bool CallJScript(const CString& function, const CString& first, const CString& second);

  CString GetLastError() const { return m_strError; }

  // The system's text of an error code in the system's default language,
  // or "FormatMessage Netive Error" when the system has none.
  static CString GetSystemErrorText(HRESULT hr);

private:
  void SetError(const CString& text);

  IHtmlView* m_pDocument;
  CString m_strError;
};
