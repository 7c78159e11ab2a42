// The base of every dialog of the UI: a skinned dialog with its link to the
// view context and the event dialog, its language texts (DIALOG entry of its
// template id), Escape that hides, the work-area rule, ui.ini's limits, the
// message box by system-message key, and the notification-area icon that
// the main window shows. The dialog registry constructs and creates each
// dialog (CViewDlgMgr). UI thread only.
#pragma once
#include "Sabrel/Core/CSkinnableDialog.h"
#include <shellapi.h>
#include <vector>
#include "UI/Shell/CORVWnd.h"

struct IBuddyList;
class CSkinnableEdit;
class CWebBrowserControl;
class CViewDlgEvent;

class CORVDlg : public CSkinnableDialog, public CORVWnd {
  DECLARE_DYNAMIC(CORVDlg)
public:
  CORVDlg(UINT templateId, CWnd* parent, CViewContext* context);
  ~CORVDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The modeless window from the template.
  BOOL Create(UINT templateId, CWnd* parent) override;
  // The skinned dialog's own, then the caption and control texts of the
  // current language.
  BOOL OnInitDialog() override;
  // Keeps the template's DIALOG strings of the current language and shows
  // its caption and control texts (a language switch reloads them).
  virtual void LoadLanguageTexts();
  virtual void OnRequestResult(void* result);
  // After the registry switched the skin.
  virtual void OnSkinChanged();

  void SetEventDialog(CViewDlgEvent* events) { m_pEventDlg = events; }
  CViewDlgEvent* GetEventDialog() const { return m_pEventDlg; }
  UINT GetTemplateId() const { return m_nTemplateId; }
  // The DIALOG strings kept by LoadLanguageTexts (string 0 the caption).
  const CStringArray& GetDialogStrings() const { return m_dialogStrings; }
  // One of them; empty for an index the pack does not have (the pack check
  // holds every pack to the strings the windows read).
  CString GetDialogString(int index) const
  {
    return index >= 0 && index < m_dialogStrings.GetSize() ? m_dialogStrings.GetAt(index) : CString();
  }

  // With bit 0x4 of the settings word: moves wnd back inside the work area.
  void KeepInWorkArea(CWnd* wnd);
  // Empties the combo (releasing the contacts kept as item data) and, with
  // fill, lists the contacts by screen name (or id), leaving out those of
  // accept status 3.
  int FillComboFromDataList(IBuddyList* list, BOOL fill, CComboBox* combo);
  // ui.ini of the application folder: a missing number reads as 10, a
  // missing text as "" (at most 255 characters).
  void ReadUiIniString(CString section, CString key, CString& out);
  void ReadUiIniInt(CString section, CString key, int& out);
  // An edit's input limit from [char_limits] (EM_LIMITTEXT).
  void ApplyUiIniLimit(CWnd* edit, LPCWSTR limitKey);
  // An edit's validation type and accepted characters from [char_masks].
  void ApplyUiIniMask(CSkinnableEdit* edit, LPCWSTR maskKey, LPCWSTR validCharsKey);
  // A modeless box with the system message of key on behalf of the dialog:
  // param fills its bracketed placeholder (or replaces the text); an
  // unknown key shows "PC-ERROR" under the default caption. With
  // disableDialogs the dialogs are disabled around it.
  void ShowSysMsgByKey(CString key, CString param, CString unused = CString(), int unused2 = 0,
                       BOOL disableDialogs = FALSE, BOOL paramIsText = FALSE);

  // Ad slots. A dialog registers each of its ad views (browser controls);
  // once a view's browser is ready it shows the blank ad page, and
  // FillAdSlots navigates every view that the view context has an ad slot
  // for (for the session state) to its ad, retrying every 500 ms while a
  // browser is not ready. Runs on the first show and on the dialog's timers;
  // the main window calls FillAdSlots when it refreshes.
  void AddDeferredControl(int controlId);
  void FillAdSlots();
  void RunDeferredControls();

  // The notification-area icon (id 100, callback WM_TRAY_NOTIFY).
  void AddTrayIcon(CWnd* owner);
  void RemoveTrayIcon();
  void SetTrayIcon(HICON icon);
  void SetTrayTip(CString text);
  int GetTrayState() const { return m_nTrayState; }
  const NOTIFYICONDATAW& GetTrayData() const { return m_trayData; }

protected:
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  // The ad timers, then the skinned dialog's; dialogs that handle timers of
  // their own call this for the others.
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  CViewDlgEvent* m_pEventDlg = nullptr;

private:
  // Sets the caption and every control text the language gives for the
  // template.
  void ApplyLanguageTexts();
  CString UiIniPath() const;
  // The registered ad view of that id, or null when it has no window or is
  // not a browser control.
  CWebBrowserControl* AdView(int controlId);

  UINT m_nTemplateId;
  int m_nTrayState = 0;
  HICON m_hTrayIcon = nullptr;
  NOTIFYICONDATAW m_trayData;
  CStringArray m_dialogStrings;
  BOOL m_bFirstShow = TRUE;
  // One registered ad view: whether it shows the blank page yet, and the
  // ad address it was last sent to.
  struct DEFERRED_CONTROL {
    int id;
    bool blank;
    CString address;
  };
  std::vector<DEFERRED_CONTROL> m_deferredControls;
};
