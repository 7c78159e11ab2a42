// The paid-services dialog.
#include "UI/Dialogs/CDlgPaidSvcs.h"
#include <vector>
#include "Platform/Afx/AfxBase64.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgPaidSvcs, CDlgWebPage)

BEGIN_MESSAGE_MAP(CDlgPaidSvcs, CDlgWebPage)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// Base64 (no line breaks) of the text in the ANSI code page.
CString AnsiBase64(const CString& text)
{
  int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
  std::vector<char> ansi(static_cast<size_t>(bytes > 0 ? bytes : 0) + 1, 0);
  if (bytes > 0)
    ::WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), ansi.data(), bytes, nullptr, nullptr);
  int length = Base64EncodeGetRequiredLength(bytes, ATL_BASE64_FLAG_NOCRLF);
  std::vector<char> encoded(static_cast<size_t>(length) + 1, 0);
  if (!Base64Encode(reinterpret_cast<const BYTE*>(ansi.data()), bytes, encoded.data(), &length,
                    ATL_BASE64_FLAG_NOCRLF))
    return CString();
  encoded[static_cast<size_t>(length)] = 0;
  return CString::FromUtf8(encoded.data());
}

} // namespace

CDlgPaidSvcs::CDlgPaidSvcs(CWnd* owner, CViewContext* context) : CDlgWebPage(DLG_PAID_SVCS, 3000, owner, context) {}

CString CDlgPaidSvcs::PageAddress(const CString& base, const CString& walletId, const CString& walletPassword)
{
  // The account's password must not cross the network in the clear.
  if (base.Left(6).CompareNoCase(L"https:") != 0)
    return base;
  CString credentials;
  credentials.Format(L"%s:%s", static_cast<LPCWSTR>(walletId), static_cast<LPCWSTR>(walletPassword));
  CString address;
  address.Format(L"%s?auth=%s", static_cast<LPCWSTR>(base), static_cast<LPCWSTR>(AnsiBase64(credentials)));
  return address;
}

void CDlgPaidSvcs::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  // Loaded when shown only: hiding the dialog asks for nothing.
  if (bShow)
    LoadPage();
}

void CDlgPaidSvcs::LoadPage()
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  if (config == nullptr || m_browser.GetSafeHwnd() == nullptr)
    return;
  CONFIG_VALUE base;
  config->GetSetting(SETTING_PAIDSVCS_URL, &base);
  IUserProfile* profile = m_pViewContext->GetOwnProfile();
  CString id = profile != nullptr ? profile->GetWalletId() : CString();
  CString password = profile != nullptr ? profile->GetWalletPassword() : CString();
  m_browser.Navigate(PageAddress(base.text, id, password));
}
