// CPropertySheet: running comctl32's property sheet with the pages of the
// object, the child-sheet template, and the page members.
#include "Platform/Afx/CPropertySheet.h"
#include <cstring>
#include <vector>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/CPropertyPage.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// The sheet that PropertySheetW is making on this thread, for the
// template callback (which gets no sheet of its own).
__attribute__((noinline)) CPropertySheet*& SheetInCreation()
{
  static thread_local CPropertySheet* pSheet = nullptr;
  return pSheet;
}

__attribute__((noinline)) void BuildSheetTemplate(LPARAM lParam)
{
  CPropertySheet* pSheet = SheetInCreation();
  if (pSheet != nullptr && lParam != 0)
    pSheet->BuildTemplate(reinterpret_cast<LPDLGTEMPLATE>(lParam));
}

int CALLBACK AfxSheetCallback(HWND, UINT message, LPARAM lParam)
{
  if (message == PSCB_PRECREATE)
    AfxCallGuarded("property sheet template", [&] { BuildSheetTemplate(lParam); });
  return 0;
}

// Style bits of the template that describe its own layout and must stay.
const DWORD TEMPLATE_LAYOUT_STYLES = DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK;

} // namespace

CPropertySheet::CPropertySheet()
{
  Construct(static_cast<LPCWSTR>(nullptr));
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
  Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
  Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
  Construct(static_cast<LPCWSTR>(nullptr), pParentWnd, iSelectPage);
  m_strCaption.LoadString(nIDCaption);
}

void CPropertySheet::Construct(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
  memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags = PSH_DEFAULT;
  m_psh.nStartPage = iSelectPage;
  m_strCaption = pszCaption;
  m_pParentWnd = pParentWnd;
  m_dwStyle = static_cast<DWORD>(-1);
  m_dwExStyle = 0;
  m_bModeless = FALSE;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
  m_pages.Add(pPage);
  if (m_hWnd == nullptr || !pPage->PrepareTemplate())
    return;
  HPROPSHEETPAGE hPage = ::CreatePropertySheetPageW(&pPage->m_psp);
  if (hPage != nullptr && !::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage)))
    ::DestroyPropertySheetPage(hPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
  int nPage = GetPageIndex(pPage);
  if (nPage >= 0)
    RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
  if (nPage < 0 || nPage >= GetPageCount())
    return;
  if (m_hWnd != nullptr)
    ::SendMessageW(m_hWnd, PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
  m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const
{
  return static_cast<int>(m_pages.GetSize());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
  if (nPage < 0 || nPage >= GetPageCount())
    return nullptr;
  return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
  for (int i = 0; i < GetPageCount(); ++i) {
    if (GetPage(i) == pPage)
      return i;
  }
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
  return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
  if (m_hWnd == nullptr)
    return static_cast<int>(m_psh.nStartPage);
  HWND hPage = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  for (int i = 0; i < GetPageCount(); ++i) {
    if (hPage != nullptr && GetPage(i)->m_hWnd == hPage)
      return i;
  }
  return -1;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
  if (nPage < 0 || nPage >= GetPageCount())
    return FALSE;
  if (m_hWnd == nullptr) {
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
  return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCWSTR lpszText, UINT nStyle)
{
  m_strCaption = lpszText;
  if (m_hWnd != nullptr)
    ::SendMessageW(m_hWnd, PSM_SETTITLEW, nStyle, reinterpret_cast<LPARAM>(lpszText));
  else if (nStyle & PSH_PROPTITLE)
    m_psh.dwFlags |= PSH_PROPTITLE;
}

CWnd* CPropertySheet::GetTabControl() const
{
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETTABCONTROL, 0, 0)));
}

INT_PTR CPropertySheet::RunSheet(DWORD dwFlags, HWND hWndParent)
{
  std::vector<HPROPSHEETPAGE> pages;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* pPage = GetPage(i);
    HPROPSHEETPAGE hPage = pPage->PrepareTemplate() ? ::CreatePropertySheetPageW(&pPage->m_psp) : nullptr;
    if (hPage == nullptr) {
      for (HPROPSHEETPAGE hMade : pages)
        ::DestroyPropertySheetPage(hMade);
      return -1;
    }
    pages.push_back(hPage);
  }
  m_psh.dwFlags = (m_psh.dwFlags & ~(PSH_PROPSHEETPAGE | PSH_MODELESS)) | dwFlags | PSH_USECALLBACK;
  m_psh.pfnCallback = AfxSheetCallback;
  m_psh.hwndParent = hWndParent;
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = static_cast<UINT>(pages.size());
  m_psh.phpage = pages.empty() ? nullptr : pages.data();
  if (m_psh.nStartPage >= m_psh.nPages)
    m_psh.nStartPage = 0;

  CPropertySheet* pOuter = SheetInCreation();
  SheetInCreation() = this;
  // The sheet's dialog is the first window PropertySheetW makes.
  AfxHookWindowCreate(this);
  INT_PTR nResult = ::PropertySheetW(&m_psh);
  AfxUnhookWindowCreate();
  SheetInCreation() = pOuter;
  m_psh.phpage = nullptr;
  return nResult;
}

INT_PTR CPropertySheet::DoModal()
{
  m_bModeless = FALSE;
  m_dwStyle = static_cast<DWORD>(-1);
  HWND hWndTop = nullptr;
  HWND hWndParent = CWnd::GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), &hWndTop);
  INT_PTR nResult = RunSheet(0, hWndParent);
  if (hWndTop != nullptr)
    ::EnableWindow(hWndTop, TRUE);
  return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
  if (pParentWnd != nullptr)
    m_pParentWnd = pParentWnd;
  m_bModeless = TRUE;
  m_dwStyle = dwStyle;
  m_dwExStyle = dwExStyle;
  INT_PTR nResult = RunSheet(PSH_MODELESS, m_pParentWnd->GetSafeHwnd());
  return nResult != 0 && nResult != -1 && m_hWnd != nullptr;
}

void CPropertySheet::BuildTemplate(LPDLGTEMPLATE pTemplate)
{
  if (m_dwStyle == static_cast<DWORD>(-1))
    return;
  // DIALOGEX templates start with version 1 and the signature 0xFFFF, the
  // extended style at byte 8 and the style at byte 12; plain ones with the
  // style and then the extended style.
  BYTE* p = reinterpret_cast<BYTE*>(pTemplate);
  const WORD* pWords = reinterpret_cast<const WORD*>(pTemplate);
  BOOL bEx = pWords[0] == 1 && pWords[1] == 0xFFFF;
  BYTE* pStyle = p + (bEx ? 12 : 0);
  BYTE* pExStyle = p + (bEx ? 8 : 4);
  DWORD dwOld;
  memcpy(&dwOld, pStyle, sizeof dwOld);
  DWORD dwStyle = m_dwStyle | (dwOld & TEMPLATE_LAYOUT_STYLES);
  DWORD dwExStyle = m_dwExStyle;
  if (m_dwStyle & WS_CHILD) {
    // A child sheet is a control of its parent's dialog: it takes part in
    // the parent's tab order and keys.
    dwStyle = (dwStyle & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | DS_CONTROL;
    dwExStyle |= WS_EX_CONTROLPARENT;
  }
  memcpy(pStyle, &dwStyle, sizeof dwStyle);
  memcpy(pExStyle, &dwExStyle, sizeof dwExStyle);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::PreTranslateMessage(pMsg))
    return TRUE;
  return m_hWnd != nullptr && ::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg));
}
