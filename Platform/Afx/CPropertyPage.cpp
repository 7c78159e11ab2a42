// CPropertyPage: the page's descriptor and template, the hand-over of its
// dialog to the object, and the sheet's notifications.
#include "Platform/Afx/CPropertyPage.h"
#include <cstring>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/CPropertySheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// The page's dialog reaches its object at WM_INITDIALOG, whose lParam is
// comctl32's copy of the descriptor (lParam: the page object); from then on
// its messages go through the object.
INT_PTR InitPageDialog(HWND hWnd, LPARAM lParam)
{
  const PROPSHEETPAGEW* pPsp = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
  CPropertyPage* pPage = reinterpret_cast<CPropertyPage*>(pPsp->lParam);
  if (pPage == nullptr)
    return TRUE;
  if (CWnd::FromHandlePermanent(hWnd) == nullptr && !pPage->SubclassWindow(hWnd))
    return TRUE;
  return pPage->OnInitDialog();
}

INT_PTR CALLBACK AfxPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
  if (message != WM_INITDIALOG)
    return FALSE;
  return AfxCallGuarded("property page", [&] { return InitPageDialog(hWnd, lParam); }, static_cast<INT_PTR>(FALSE));
}

} // namespace

CPropertyPage::CPropertyPage()
{
  Construct(static_cast<LPCWSTR>(nullptr), 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
  Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption)
{
  Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
  Construct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCWSTR lpszTemplateName, UINT nIDCaption)
{
  m_lpszTemplateName = lpszTemplateName;
  memset(&m_psp, 0, sizeof m_psp);
  // The descriptor's size is the platform's, never a figure of its own.
  m_psp.dwSize = sizeof m_psp;
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.pszTemplate = lpszTemplateName;
  m_psp.pfnDlgProc = AfxPageDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
  }
}

BOOL CPropertyPage::PrepareTemplate()
{
  if (m_psp.dwFlags & PSP_DLGINDIRECT)
    return m_psp.pResource != nullptr;
  LPCWSTR lpszName = m_psp.pszTemplate;
  HINSTANCE hInst = AfxFindResourceHandle(lpszName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HRSRC hResource = ::FindResourceW(hInst, lpszName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
  if (hTemplate == nullptr)
    return FALSE;
  m_psp.hInstance = hInst;
  m_psp.pResource = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
  m_psp.dwFlags |= PSP_DLGINDIRECT;
  return m_psp.pResource != nullptr;
}

CPropertySheet* CPropertyPage::GetParentSheet() const
{
  return DYNAMIC_DOWNCAST(CPropertySheet, GetParent());
}

void CPropertyPage::SetModified(BOOL bChanged)
{
  HWND hSheet = ::GetParent(m_hWnd);
  ::SendMessageW(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
  ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnSetActive()
{
  return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
  return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset()
{
  OnCancel();
}

void CPropertyPage::OnOK()
{
  // A page does not end a dialog of its own: the sheet closes.
}

void CPropertyPage::OnCancel()
{
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
  // Keys are the sheet's (PSM_ISDIALOGMESSAGE), not the page's dialog's.
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  LRESULT lResult;
  switch (pNMHDR->code) {
  case PSN_SETACTIVE:
    lResult = OnSetActive() ? 0 : -1;
    break;
  case PSN_KILLACTIVE:
    lResult = OnKillActive() ? FALSE : TRUE;  // TRUE keeps the page
    break;
  case PSN_APPLY:
    lResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
    break;
  case PSN_RESET:
    OnReset();
    lResult = 0;
    break;
  default:
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
  // A dialog's answer to a notification is also its DWLP_MSGRESULT.
  ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, lResult);
  if (pResult != nullptr)
    *pResult = lResult;
  return TRUE;
}
