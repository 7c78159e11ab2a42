// The buddy profile dialog (dialog key 2): shows a contact's screen name
// and id and sends a changed screen name to the server as a roster update
// (EVT_UPDATE_BUDDY). It is shown with the contact record as its dialog
// parameter. A gateway contact is shown by its id without the transport
// domain but kept, and looked up, by its full id. The template also holds
// the hidden fields of a full profile, which this dialog never fills. Made
// once by the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

struct IBuddyProfile;

class CDlgBuddyProfile : public CORVDlg {
  DECLARE_DYNAMIC(CDlgBuddyProfile)
public:
  enum {
    IDC_SCREEN_NAME_LABEL = 200,
    IDC_ID_LABEL = 202,
    IDC_OK_PROFILE = 219,
    IDC_CANCEL_PROFILE = 220,
    IDC_UPDATE = 221,
    IDC_SCREEN_NAME = 239,
    IDC_ID = 243,
  };
  static const int kMaxScreenNameChars = 30;

  CDlgBuddyProfile(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // The contact record (IDataContainer*) to show.
  void SetDialogParam(void* param) override;
  void ShowContact(IBuddyProfile* contact);
  // The full id of the contact shown.
  CString GetContactId() const { return m_strContactId; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnSave();
  afx_msg void OnUpdate();
  afx_msg void OnHide();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  void SaveScreenName();

  CSkinnableStatic m_screenNameLabel;
  CSkinnableEdit m_screenName;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
  CSkinnableButton m_update;
  CString m_strContactId;
};
