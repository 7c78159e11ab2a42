// Dialog data exchange and the DLGINIT data of dialog templates.
#include "Platform/Afx/CDataExchange.h"
#include <cstring>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CWnd.h"

#ifndef RT_DLGINIT
#define RT_DLGINIT MAKEINTRESOURCEW(240)
#endif

namespace {

// Sent to every control once the DLGINIT data has filled the dialog.
const UINT kInitialUpdate = 0x0364;

// The resource compiler keeps the old 16-bit numbers of the list and combo
// box messages in DLGINIT data.
const WORD kLegacyListAddString = 0x0401;
const WORD kLegacyComboAddString = 0x0403;

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
  HWND hWndCtrl = nullptr;
  if (nIDC != 0 && nIDC != -1)
    m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
  if (hWndCtrl == nullptr)
    AfxThrowNotSupportedException();
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
  HWND hWndCtrl = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail()
{
  if (m_bSaveAndValidate && m_pDlgWnd != nullptr) {
    HWND hWndLast = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
    if (hWndLast != nullptr) {
      ::SetFocus(hWndLast);
      if (m_bEditLastControl)
        ::SendMessageW(hWndLast, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
  if (rControl.m_hWnd != nullptr)
    return;  // bound on an earlier pass
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl))
    AfxThrowNotSupportedException();  // the control has an object already
}

// ---- CWnd members of data exchange ------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
  CDataExchange dx(this, bSaveAndValidate);
  // Controls that the exchange changes must not notify the dialog meanwhile.
  AFX_WIN_THREAD_STATE* pState = AfxGetWinThreadState();
  HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
  pState->m_hLockoutNotifyWindow = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (CUserException* e) {
    // Validation failed and the user was told already.
    e->Delete();
  } catch (CException* e) {
    WCHAR text[512];
    AfxReportEntryException("UpdateData", e->GetErrorMessage(text, 512) ? text : L"data exchange failed");
    e->Delete();
  } catch (...) {
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    throw;
  }
  pState->m_hLockoutNotifyWindow = hWndOldLockout;
  return bOK;
}

BOOL CWnd::ExecuteDlgInit(LPCWSTR lpszResourceName)
{
  LPVOID lpResource = nullptr;
  if (lpszResourceName != nullptr) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    HRSRC hDlgInit = ::FindResourceW(hInst, lpszResourceName, RT_DLGINIT);
    if (hDlgInit != nullptr) {
      HGLOBAL hResource = ::LoadResource(hInst, hDlgInit);
      if (hResource == nullptr)
        return FALSE;
      lpResource = ::LockResource(hResource);
    }
  }
  return ExecuteDlgInit(lpResource);
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
  // Entries of (control id, message, length, data), ended by a zero id.
  BOOL bSuccess = TRUE;
  if (lpResource != nullptr) {
    const BYTE* p = static_cast<const BYTE*>(lpResource);
    for (;;) {
      WORD nIDC;
      memcpy(&nIDC, p, sizeof nIDC);
      if (nIDC == 0 || !bSuccess)
        break;
      WORD nMsg;
      DWORD dwLen;
      memcpy(&nMsg, p + 2, sizeof nMsg);
      memcpy(&dwLen, p + 4, sizeof dwLen);
      const BYTE* pData = p + 8;
      UINT msg = nMsg == kLegacyListAddString ? LB_ADDSTRING : nMsg == kLegacyComboAddString ? CB_ADDSTRING : nMsg;
      if (msg == LB_ADDSTRING || msg == CB_ADDSTRING) {
        // The strings are ANSI text; the list returns a negative index on failure.
        LRESULT lResult = ::SendDlgItemMessageA(m_hWnd, nIDC, msg, 0, reinterpret_cast<LPARAM>(pData));
        if (lResult == LB_ERR || lResult == LB_ERRSPACE)
          bSuccess = FALSE;
      }
      // Other entries (control data this layer does not host) are skipped.
      p = pData + dwLen;
    }
  }
  if (bSuccess)
    SendMessageToDescendants(kInitialUpdate, 0, 0, FALSE, FALSE);
  return bSuccess;
}
