// The browser events of an HTML view.
#include "Sabrel/Core/CHTMLEventSink.h"
#include "Platform/Afx/AfxShellOpen.h"
#include "Sabrel/Core/CWebBrowserControl.h"

namespace {

bool HasScheme(const CString& url, LPCWSTR scheme)
{
  int length = lstrlenW(scheme);
  return url.GetLength() > length && url.Left(length).CompareNoCase(scheme) == 0;
}

} // namespace

CHTMLEventSink::CHTMLEventSink(CWebBrowserControl* pControl) : m_pControl(pControl), m_pView(nullptr) {}

CHTMLEventSink::~CHTMLEventSink()
{
  UnAdvise();
}

BOOL CHTMLEventSink::Advise(IHtmlView* pView)
{
  UnAdvise();
  if (pView == nullptr)
    return FALSE;
  pView->SetEvents(this);
  m_pView = pView;
  return TRUE;
}

void CHTMLEventSink::UnAdvise()
{
  // The view lives as long as its window, which the control destroys only
  // after disconnecting.
  if (m_pView != nullptr && m_pControl->GetHtmlView() == m_pView)
    m_pView->SetEvents(nullptr);
  m_pView = nullptr;
}

void CHTMLEventSink::OnDocumentComplete(LPCWSTR lpszURL)
{
  try {
    m_pControl->OnDocumentComplete(lpszURL);
  } catch (...) {
    // Nothing may unwind into the view's window procedure.
  }
}

BOOL CHTMLEventSink::OnLinkClick(LPCWSTR lpszHref, LPCWSTR lpszTarget)
{
  CString href(lpszHref != nullptr ? lpszHref : L"");
  CString target(lpszTarget != nullptr ? lpszTarget : L"");
  bool web = HasScheme(href, L"http://") || HasScheme(href, L"https://");
  bool otherWindow = !target.IsEmpty() && target.CompareNoCase(L"_self") != 0 &&
                     target.CompareNoCase(L"_top") != 0 && target.CompareNoCase(L"_parent") != 0;
  // A link for another window opens in the user's browser, a mail link in the
  // mail program; a web link for the page's own window is the view's.
  if ((web && otherWindow) || HasScheme(href, L"mailto:")) {
    TavuroShellExecute(m_pControl->GetSafeHwnd(), L"open", href, nullptr, nullptr, SW_SHOWNORMAL);
    return TRUE;
  }
  return FALSE;
}

void CHTMLEventSink::OnContextMenu(POINT ptScreen)
{
  try {
    // Without the custom UI the page has no menu at all: the browser never
    // shows one of its own.
    if (m_pControl->IsCustomUIRegistered())
      static_cast<HTMLCustomUI*>(m_pControl)->ShowContextMenu(ptScreen);
  } catch (...) {
  }
}
