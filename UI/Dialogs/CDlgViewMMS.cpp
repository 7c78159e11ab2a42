// The multimedia message viewer.
#include "UI/Dialogs/CDlgViewMMS.h"
#include "Platform/Afx/CFileDialog.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "UI/Dialogs/DialogPages.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgViewMMS, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgViewMMS, CORVDlg)
  ON_BN_CLICKED(CDlgViewMMS::IDC_SAVE, &CDlgViewMMS::OnSave)
  ON_BN_CLICKED(CDlgViewMMS::IDC_CLOSE, &CDlgViewMMS::OnCloseButton)
  ON_WM_CLOSE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The message-box string that says a file could not be saved.
const int kNotSavedString = 11;
// DIALOG 50 strings of the save dialog's two picture kinds.
const int kJpegFilterString = 3;
const int kGifFilterString = 4;

} // namespace

CDlgViewMMS::CDlgViewMMS(CWnd* owner, CViewContext* context) : CORVDlg(DLG_VIEW_MMS, owner, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CDlgViewMMS::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PICTURE, m_browser);
  DDX_Control(pDX, IDC_MESSAGE, m_message);
  DDX_Control(pDX, IDC_SAVE, m_save);
  DDX_Control(pDX, IDC_CLOSE, m_close);
  DDX_Control(pDX, IDC_LABEL_PICTURE, m_labelPicture);
  DDX_Control(pDX, IDC_LABEL_MESSAGE, m_labelMessage);
  DDX_Control(pDX, IDC_FRAME, m_frame);
}

BOOL CDlgViewMMS::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_browser.SetHTML(kPicturePage);
  m_browser.RegisterEventHandler(this);
  OnSkinChanged();
  return TRUE;
}

void CDlgViewMMS::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // The buttons take the current skin's default images.
  m_close.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CLOSE);
  m_save.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SAVE);
}

void CDlgViewMMS::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  m_labelPicture.SetWindowTextW(GetDialogString(1));
  m_labelMessage.SetWindowTextW(GetDialogString(2));
  m_close.SetWindowTextW(language->GetButtonText(3));
  m_save.SetWindowTextW(language->GetButtonText(10));
}

void CDlgViewMMS::SetDialogParam(void* param)
{
  const MMS_VIEW_DATA* data = static_cast<const MMS_VIEW_DATA*>(param);
  if (data == nullptr || m_hWnd == nullptr)
    return;
  imagePath = data->imagePath;
  m_message.SetWindowTextW(data->message);
  if (!ShowPicture())
    SetTimer(PICTURE_TIMER, PICTURE_POLL_MS, nullptr);
}

BOOL CDlgViewMMS::ShowPicture()
{
  CString html;
  if (!imagePath.IsEmpty())
    html.Format(L"<img src=\"%s\"/>", static_cast<LPCWSTR>(SkinHtmlAttribute(LocalFileAddress(imagePath))));
  return PutPageMarkup(m_browser, L"image_area", html);
}

void CDlgViewMMS::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == PICTURE_TIMER && ShowPicture())
    KillTimer(PICTURE_TIMER);
  CSkinnableDialog::OnTimer(nIDEvent);
}

void CDlgViewMMS::OnSave()
{
  // The platform's filter form: a name and its patterns, each ended by "|".
  CString jpeg = GetDialogString(kJpegFilterString);
  CString gif = GetDialogString(kGifFilterString);
  CString filter;
  filter.Format(L"%s (*.jpg;*.jpeg)|*.jpg;*.jpeg|%s (*.gif)|*.gif||",
                static_cast<LPCWSTR>(jpeg.IsEmpty() ? CString(L"JPEG") : jpeg),
                static_cast<LPCWSTR>(gif.IsEmpty() ? CString(L"GIF") : gif));
  CFileDialog dialog(FALSE, L"jpg", L"*.jpg", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  if (dialog.DoModal() != IDOK)
    return;
  CString target = dialog.GetPathName();
  if (!imagePath.IsEmpty() && ::CopyFileW(imagePath, target, FALSE))
    return;
  // Nothing to copy or a copy that failed: the user is told, not left to
  // believe the picture was saved.
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  CString caption;
  GetWindowTextW(caption);
  ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kNotSavedString) : CString(), caption, TRUE, 3);
}

void CDlgViewMMS::OnCloseButton()
{
  ShowWindow(SW_HIDE);
}

void CDlgViewMMS::OnCancel()
{
  ShowWindow(SW_HIDE);
}

void CDlgViewMMS::OnClose()
{
  ShowWindow(SW_HIDE);
}
