// The avatar selection popup (dialog key 60): the current skin's avatars and
// a browse link for an image file of one's own, in the skin engine's avatar
// chooser. It hides itself when it loses activation and after a choice.
// Made once by the dialog registry and only hidden when closed. UI thread
// only.
#pragma once
#include "Sabrel/Core/CSkinnableAvatarPopup.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVDlg.h"

class CDlgAvatarSelection : public CORVDlg, public IBrowserEventSink {
  DECLARE_DYNAMIC(CDlgAvatarSelection)
public:
  enum { IDC_CHOOSER = 19291 };

  CDlgAvatarSelection(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void OnSkinChanged() override;
  // A click in the chooser: the browse link or an avatar's tag.
  void ProcessEvent(CSkinHTMLEvent* pEvent) override;
  // The open-file dialog for an image of one's own, its type checked.
  virtual void BrowseForImage();
  // Takes the chosen image (a file path or a skin avatar's image); nothing
  // is done with it yet.
  virtual void ApplyAvatar(CString image);

  CSkinnableAvatarPopup& GetChooser() { return m_chooser; }
  // Whether the last three characters of path occur in the allowed types.
  static BOOL IsAllowedImage(const CString& path);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnDestroy();
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

private:
  enum { STYLE_TIMER = 1, STYLE_POLL_MS = 100 };
  // The chooser takes the current skin's avatars.
  void TakeSkinAvatars();

  CSkinnableAvatarPopup m_chooser;
  // The window rectangle at the first show.
  CRect m_firstRect;
};
