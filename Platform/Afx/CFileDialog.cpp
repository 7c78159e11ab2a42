// CFileDialog: the open and save dialogs, their filters and results, and
// the seam tests answer them through.
#include "Platform/Afx/CFileDialog.h"
#include <cstring>
#include <shlwapi.h>
#include "Platform/Afx/AfxSeam.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

CAfxSeam<AFX_FILEDIALOG_HOOK>& Seam()
{
  static CAfxSeam<AFX_FILEDIALOG_HOOK> seam;
  return seam;
}

// The names of a multiple selection: the folder, then each name, each
// ended by a zero, the list by two (a single choice is one full path).
BOOL IsMultipleSelection(const OPENFILENAMEW& ofn)
{
  if (!(ofn.Flags & OFN_ALLOWMULTISELECT))
    return FALSE;
  const WCHAR* p = ofn.lpstrFile;
  return p[::lstrlenW(p) + 1] != 0;
}

} // namespace

AFX_FILEDIALOG_HOOK AfxSetFileDialogHook(AFX_FILEDIALOG_HOOK hook)
{
  return Seam().Set(std::move(hook));
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
  memset(&m_ofn, 0, sizeof m_ofn);
  memset(m_szFileName, 0, sizeof m_szFileName);
  memset(m_szFileTitle, 0, sizeof m_szFileTitle);
  // A caller's size may name an older, shorter record; never a longer one.
  m_ofn.lStructSize = dwSize != 0 && dwSize < sizeof m_ofn ? dwSize : sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = static_cast<DWORD>(sizeof m_szFileName / sizeof m_szFileName[0]);
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = MAX_PATH;
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
  if (lpszDefExt != nullptr) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName != nullptr)
    ::lstrcpynW(m_szFileName, lpszFileName, static_cast<int>(m_ofn.nMaxFile));
  if (lpszFilter != nullptr) {
    // "|" separates the pairs; the dialog wants zeros, and two at the end.
    m_strFilter = lpszFilter;
    int nLen = m_strFilter.GetLength();
    LPWSTR pch = m_strFilter.GetBuffer(nLen + 1);
    for (int i = 0; i < nLen; ++i) {
      if (pch[i] == L'|')
        pch[i] = 0;
    }
    pch[nLen] = 0;
    m_strFilter.ReleaseBuffer(nLen + 1);
    m_ofn.lpstrFilter = m_strFilter;
  }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
  m_ofn.hwndOwner = CWnd::GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), nullptr);
  m_ofn.hInstance = nullptr;
  BOOL bResult;
  AFX_FILEDIALOG_HOOK hook = Seam().Get();
  if (hook)
    bResult = hook(&m_ofn, m_bOpenFileDialog);
  else
    bResult = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
  return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
  if (!IsMultipleSelection(m_ofn))
    return CString(m_ofn.lpstrFile);
  POSITION pos = GetStartPosition();
  return GetNextPathName(pos);
}

CString CFileDialog::GetFileName() const
{
  CString strPath = GetPathName();
  return CString(::PathFindFileNameW(strPath));
}

CString CFileDialog::GetFileExt() const
{
  CString strName = GetFileName();
  LPCWSTR pszExt = ::PathFindExtensionW(strName);
  return CString(*pszExt == L'.' ? pszExt + 1 : pszExt);
}

CString CFileDialog::GetFileTitle() const
{
  CString strName = GetFileName();
  int nDot = strName.ReverseFind(L'.');
  return nDot >= 0 ? strName.Left(nDot) : strName;
}

CString CFileDialog::GetFolderPath() const
{
  if (IsMultipleSelection(m_ofn))
    return CString(m_ofn.lpstrFile);
  CString strPath = GetPathName();
  int nSlash = strPath.ReverseFind(L'\\');
  return nSlash >= 0 ? strPath.Left(nSlash) : CString();
}

BOOL CFileDialog::GetReadOnlyPref() const
{
  return (m_ofn.Flags & OFN_READONLY) != 0;
}

POSITION CFileDialog::GetStartPosition() const
{
  if (m_ofn.lpstrFile[0] == 0)
    return nullptr;
  return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
  LPCWSTR pszCur = reinterpret_cast<LPCWSTR>(pos);
  if (!IsMultipleSelection(m_ofn)) {
    pos = nullptr;
    return CString(pszCur);
  }
  // The first entry is the folder: a position there means its first name.
  LPCWSTR pszFolder = m_ofn.lpstrFile;
  if (pszCur == pszFolder)
    pszCur += ::lstrlenW(pszFolder) + 1;
  LPCWSTR pszNext = pszCur + ::lstrlenW(pszCur) + 1;
  pos = *pszNext != 0 ? reinterpret_cast<POSITION>(const_cast<LPWSTR>(pszNext)) : nullptr;
  CString strPath(pszFolder);
  if (strPath.Right(1) != L"\\")
    strPath += L"\\";
  return strPath + pszCur;
}
