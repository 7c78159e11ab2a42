// The buddy profile dialog.
#include "UI/Dialogs/CDlgBuddyProfile.h"
#include "Shared/IBuddyList.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgBuddyProfile, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgBuddyProfile, CORVDlg)
  ON_BN_CLICKED(CDlgBuddyProfile::IDC_OK_PROFILE, &CDlgBuddyProfile::OnSave)
  ON_BN_CLICKED(CDlgBuddyProfile::IDC_UPDATE, &CDlgBuddyProfile::OnUpdate)
  ON_BN_CLICKED(CDlgBuddyProfile::IDC_CANCEL_PROFILE, &CDlgBuddyProfile::OnHide)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgBuddyProfile::CDlgBuddyProfile(CWnd* owner, CViewContext* context) : CORVDlg(DLG_BUDDY_PROFILE, owner, context) {}

void CDlgBuddyProfile::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SCREEN_NAME_LABEL, m_screenNameLabel);
  DDX_Control(pDX, IDC_SCREEN_NAME, m_screenName);
  DDX_Control(pDX, IDC_OK_PROFILE, m_ok);
  DDX_Control(pDX, IDC_CANCEL_PROFILE, m_cancel);
  DDX_Control(pDX, IDC_UPDATE, m_update);
}

BOOL CDlgBuddyProfile::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_screenName.SetLimitText(kMaxScreenNameChars);
  SetButtonImages();
  return TRUE;
}

void CDlgBuddyProfile::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  // String i labels control 199 + i.
  for (int i = 1; i < GetDialogStrings().GetSize(); ++i)
    if (HWND item = ::GetDlgItem(m_hWnd, IDC_SCREEN_NAME_LABEL - 1 + i))
      ::SetWindowTextW(item, GetDialogString(i));
  m_ok.SetWindowTextW(language->GetButtonText(29));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
  m_update.SetWindowTextW(language->GetButtonText(2));
}

void CDlgBuddyProfile::SetDialogParam(void* param)
{
  TReleaseRef<IBuddyProfile> contact(
    RecordPart<IBuddyProfile>(static_cast<IDataContainer*>(param), CDT_BUDDY_PROFILE));
  if (contact)
    ShowContact(contact.Get());
}

void CDlgBuddyProfile::ShowContact(IBuddyProfile* contact)
{
  if (contact == nullptr || m_hWnd == nullptr)
    return;
  // A gateway contact is listed under its full id; only its network id is
  // shown.
  m_strContactId = contact->getTavuroID();
  TReleaseRef<IBuddyProfile_01> part(RecordPart<IBuddyProfile_01>(contact, CDT_BUDDY_PROFILE_01));
  m_screenName.SetWindowTextW(contact->getScreenName());
  SetDlgItemTextW(IDC_ID, part ? part->GetRealTavuroId() : m_strContactId);
}

void CDlgBuddyProfile::SaveScreenName()
{
  CString screenName;
  m_screenName.GetWindowTextW(screenName);
  IBuddyList* list = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  IBuddyProfile* contact = list != nullptr && !m_strContactId.IsEmpty() ? list->getBuddyProfileRecord(m_strContactId)
                                                                         : nullptr;
  if (contact == nullptr)
    return;
  contact->setScreenName(screenName);
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendUpdateBuddy(contact);
}

void CDlgBuddyProfile::OnSave()
{
  SaveScreenName();
  OnHide();
}

void CDlgBuddyProfile::OnUpdate()
{
  SaveScreenName();
}

void CDlgBuddyProfile::OnHide()
{
  if (m_hWnd != nullptr)
    ShowWindow(SW_HIDE);
}

void CDlgBuddyProfile::OnOK()
{
  OnSave();
}

void CDlgBuddyProfile::OnCancel()
{
  OnHide();
}

void CDlgBuddyProfile::OnClose()
{
  OnHide();
}

void CDlgBuddyProfile::SetButtonImages()
{
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_UPDATE);
}

void CDlgBuddyProfile::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
}
