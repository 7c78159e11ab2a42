// The multimedia message viewer (dialog key 50): the message's picture in a
// small page of the library, its text in an edit, and a button that saves a
// copy of the picture file under a name the user picks. ShowDialog's param
// (an MMS_VIEW_DATA) says what to show. Made once by the dialog registry and
// only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVDlg.h"

// What the viewer shows: the full path of the picture file and the text.
struct MMS_VIEW_DATA {
  CString imagePath;
  CString message;
};

class CDlgViewMMS : public CORVDlg, public IBrowserEventSink {
  DECLARE_DYNAMIC(CDlgViewMMS)
public:
  enum {
    IDC_LABEL_PICTURE = 5000,
    IDC_LABEL_MESSAGE = 5001,
    IDC_MESSAGE = 5010,
    IDC_PICTURE = 5050,
    IDC_SAVE = 5051,
    IDC_CLOSE = 5052,
    IDC_FRAME = 5053,
  };
  // The library's page that holds the picture.
  static const UINT kPicturePage = 19084;

  CDlgViewMMS(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // Takes an MMS_VIEW_DATA (null keeps what is shown).
  void SetDialogParam(void* param) override;
  void ProcessEvent(CSkinHTMLEvent*) override {}

  CString GetImagePath() const { return imagePath; }
  CWebBrowserControl& GetBrowser() { return m_browser; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override;

  afx_msg void OnSave();
  afx_msg void OnCloseButton();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

private:
  enum { PICTURE_TIMER = 1, PICTURE_POLL_MS = 100 };
  // Puts the picture into the page once the page is ready; FALSE while it
  // is not.
  BOOL ShowPicture();

  CWebBrowserControl m_browser;
  CSkinnableEdit m_message;
  CSkinnableButton m_save;
  CSkinnableButton m_close;
  CSkinnableStatic m_labelPicture;
  CSkinnableStatic m_labelMessage;
  CSkinnableGroupBox m_frame;
  // The full path of the picture file that save copies.
  CString imagePath;
};
