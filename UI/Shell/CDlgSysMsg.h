// The message box of the UI (template 15): a skinned dialog with the text
// (an XHTML static, so a message may hold links), one centred OK button or
// OK and Cancel, and the icon of the message's type (1 information, 2
// error, any other a question). Modal boxes end with IDOK or IDCANCEL; a
// modeless box belongs to the window that opened it and is destroyed and
// deleted once it is dismissed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Core/CSkinnableDialog.h"

class CORVWnd;
class CXMLData;

class CDlgSysMsg : public CSkinnableDialog {
  DECLARE_DYNAMIC(CDlgSysMsg)
public:
  CDlgSysMsg(CWnd* pParent, CXMLData* pLanguage, CString text, CString caption, BOOL okOnly, int iconType);
  ~CDlgSysMsg() override;

  // Creates the modeless window of a box that owner keeps; the box deletes
  // itself when its window goes.
  BOOL CreateModeless(CORVWnd* owner);

  // The one app command a link "APP:<name>" of the text runs, copied; null
  // takes it away. May be given before the window exists.
  void SetAppCommand(const XHTMLSTATIC_APP_COMMAND* cmd);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  CString GetText() const { return m_text; }
  int GetIconType() const { return m_iconType; }
  BOOL IsOkOnly() const { return m_okOnly; }

protected:
  void PostNcDestroy() override;
  afx_msg void OnButtonOK();
  afx_msg void OnButtonCancel();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  // A modal box ends its loop; a modeless one goes.
  void EndBox(int result);
  void ShowItem(UINT id, BOOL show);
  void ApplyAppCommand();

  CString m_caption;
  CString m_text;
  BOOL m_okOnly;
  int m_iconType;
  CXMLData* m_pLanguage;
  friend class CORVWnd;
  CORVWnd* m_pOwner = nullptr;  // set for a modeless box

  CSkinnableXHTMLStatic m_textCtrl;
  CSkinnableButton m_okButton;
  CSkinnableButton m_okCentredButton;
  CSkinnableButton m_cancelButton;
  // The three icon places, drawn as icon-only skinned buttons.
  CSkinnableButton m_iconButtons[3];
  HICON m_icons[3] = {};

  bool m_hasAppCommand = false;
  XHTMLSTATIC_APP_COMMAND m_appCommand = {};
  CString m_appCommandName;
};
