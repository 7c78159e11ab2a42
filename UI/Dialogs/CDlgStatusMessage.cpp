// The custom status message dialog.
#include "UI/Dialogs/CDlgStatusMessage.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IUserProfile.h"
#include "Shared/SkinKeys.h"
#include "UI/Shell/CBuddyList.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgStatusMessage, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgStatusMessage, CORVDlg)
  ON_BN_CLICKED(CDlgStatusMessage::IDC_CONFIRM, &CDlgStatusMessage::OnConfirm)
  ON_BN_CLICKED(CDlgStatusMessage::IDC_CANCEL_STATUS, &CDlgStatusMessage::OnHide)
  ON_EN_CHANGE(CDlgStatusMessage::IDC_TEXT, &CDlgStatusMessage::OnTextChange)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgStatusMessage::IDC_ICON_AVAILABLE, CDlgStatusMessage::IDC_ICON_AWAY,
                   &CDlgStatusMessage::OnChooseState)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgStatusMessage::IDC_MARK_AVAILABLE, CDlgStatusMessage::IDC_MARK_AWAY,
                   &CDlgStatusMessage::OnChooseState)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

const UINT kIconIds[3] = {CDlgStatusMessage::IDC_ICON_AVAILABLE, CDlgStatusMessage::IDC_ICON_BUSY,
                          CDlgStatusMessage::IDC_ICON_AWAY};
const UINT kMarkIds[3] = {CDlgStatusMessage::IDC_MARK_AVAILABLE, CDlgStatusMessage::IDC_MARK_BUSY,
                          CDlgStatusMessage::IDC_MARK_AWAY};
const UINT kStateLabelIds[3] = {CDlgStatusMessage::IDC_LABEL_AVAILABLE, CDlgStatusMessage::IDC_LABEL_BUSY,
                                CDlgStatusMessage::IDC_LABEL_AWAY};
const wchar_t* const kImageKeys[3] = {STATE_AVAILABLE_IMAGE, STATE_BUSY_IMAGE, STATE_AWAY_IMAGE};
const tagSTATUS kStates[3] = {STATUS_AVAILABLE, STATUS_BUSY, STATUS_AWAY};

} // namespace

CDlgStatusMessage::CDlgStatusMessage(CWnd* owner, CViewContext* context) : CORVDlg(DLG_STATUS_MESSAGE, owner, context)
{
}

void CDlgStatusMessage::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TEXT, m_text);
  DDX_Control(pDX, IDC_CONFIRM, m_confirm);
  DDX_Control(pDX, IDC_CANCEL_STATUS, m_cancel);
  DDX_Control(pDX, IDC_TEXT_LABEL, m_textLabel);
  DDX_Control(pDX, IDC_LEFT_LABEL, m_leftLabel);
  DDX_Control(pDX, IDC_CHARS_LEFT, m_charsLeft);
  DDX_Control(pDX, IDC_BROADCAST, m_broadcast);
  DDX_Control(pDX, IDC_NOTE, m_note);
  for (int i = 0; i < 3; ++i) {
    DDX_Control(pDX, kIconIds[i], m_icons[i]);
    DDX_Control(pDX, kMarkIds[i], m_marks[i]);
    DDX_Control(pDX, kStateLabelIds[i], m_stateLabels[i]);
  }
}

BOOL CDlgStatusMessage::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  // The buddy list's own images of the three states; without a buddy list
  // the skin's, which the list shows too.
  OnSkinChanged();
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  IDlgMain* main = dialogs != nullptr ? dynamic_cast<IDlgMain*>(dialogs->GetDialog(DLG_MAIN)) : nullptr;
  if (CBuddyList* list = main != nullptr ? dynamic_cast<CBuddyList*>(main->GetBuddyListCtrl()) : nullptr) {
    const int indices[3] = {CBuddyList::STATUSINDEX_AVAILABLE, CBuddyList::STATUSINDEX_BUSY,
                            CBuddyList::STATUSINDEX_AWAY};
    for (int i = 0; i < 3; ++i)
      if (HBITMAP image = list->GetStatusImage(indices[i]))
        m_images[i] = image;
  }
  for (CSkinnableButton& icon : m_icons)
    icon.SetType(BTYPE_IMAGELEFT, ICONSIZE_16, CSize(-1, -1), DEFIMG_NONE);
  ApplyStateImages();
  m_text.SetLimitText(kMaxChars);
  m_confirm.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  OnChooseState(IDC_ICON_AVAILABLE);
  return TRUE;
}

void CDlgStatusMessage::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  if (m_hWnd == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  const UINT labelled[] = {IDC_TEXT_LABEL, IDC_LEFT_LABEL,      IDC_BROADCAST,  IDC_NOTE,
                           IDC_LABEL_AVAILABLE, IDC_LABEL_BUSY, IDC_LABEL_AWAY, IDC_CONFIRM,
                           IDC_CANCEL_STATUS};
  // Strings 1 to 7 label the texts, 8 and 9 the two buttons, as far as the
  // pack has them.
  for (int i = 0; i < static_cast<int>(sizeof(labelled) / sizeof(labelled[0])); ++i)
    if (i + 1 < GetDialogStrings().GetSize())
      ::SetDlgItemTextW(m_hWnd, static_cast<int>(labelled[i]), GetDialogString(i + 1));
}

void CDlgStatusMessage::OnSkinChanged()
{
  CSkinManager* manager = CSkinManager::GetInstance();
  CSkinData* skin = manager != nullptr ? manager->GetSkinData() : nullptr;
  for (int i = 0; i < 3; ++i) {
    HBITMAP* image = skin != nullptr ? skin->GetImage(kImageKeys[i], nullptr) : nullptr;
    m_images[i] = image != nullptr ? *image : nullptr;
  }
  ApplyStateImages();
}

void CDlgStatusMessage::ApplyStateImages()
{
  const CRect cell(0, 0, 16, 16);
  for (int i = 0; i < 3; ++i)
    if (m_icons[i].GetSafeHwnd() != nullptr && m_images[i] != nullptr)
      m_icons[i].SetImages(&m_images[i], cell, cell, cell, cell, TRUE);
}

void CDlgStatusMessage::ShowCharsLeft(int left)
{
  CString text;
  text.Format(L"%d", left);
  m_charsLeft.SetWindowTextW(text);
}

void CDlgStatusMessage::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow)
    ShowCharsLeft(kMaxChars);
}

void CDlgStatusMessage::OnTextChange()
{
  const int left = kMaxChars - m_text.GetWindowTextLengthW();
  if (left >= 0)
    ShowCharsLeft(left);
}

void CDlgStatusMessage::OnChooseState(UINT nID)
{
  // An icon or its own check mark chooses the state; exactly one mark stays
  // checked.
  for (int i = 0; i < 3; ++i)
    if (m_marks[i].GetSafeHwnd() != nullptr)
      m_marks[i].SetCheck(nID == kIconIds[i] || nID == kMarkIds[i] ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgStatusMessage::OnConfirm()
{
  CString text;
  m_text.GetWindowTextW(text);
  int chosen = -1;
  for (int i = 0; i < 3 && chosen < 0; ++i)
    if (m_marks[i].GetCheck() == BST_CHECKED)
      chosen = i;
  if (!text.IsEmpty() && chosen >= 0 && m_pViewContext != nullptr) {
    const tagSTATUS status = kStates[chosen];
    if (IMenuStatusMgr* menus = m_pViewContext->GetMenuManager())
      menus->SetCustomStatusText(status, text);
    if (IUserProfile* own = m_pViewContext->GetOwnProfile()) {
      own->setStatus(status);
      own->setStatusMessage(text);
      if (CViewDlgEvent* events = GetEventDialog())
        events->SendStatusChange(own);
    }
  }
  ShowWindow(SW_HIDE);
}

void CDlgStatusMessage::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgStatusMessage::OnOK()
{
  OnConfirm();
}

void CDlgStatusMessage::OnCancel()
{
  OnHide();
}

void CDlgStatusMessage::OnClose()
{
  // The close box forgets the text; cancel keeps it.
  m_text.SetWindowTextW(L"");
  OnHide();
}
