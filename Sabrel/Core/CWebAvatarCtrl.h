// The avatar view: one picture in the engine's avatar page (RT_HTML 11011),
// scaled to the control, whose click reaches the owner as the page event
// {EVENTID 0, TAG "avatar"}. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/SabrelModuleLink.h"

class CWebAvatarCtrl : public CWebBrowserControl {
  DECLARE_DYNCREATE(CWebAvatarCtrl)
public:
  CWebAvatarCtrl();
  virtual ~CWebAvatarCtrl();

  // Connects the owner's sink, then loads the avatar page.
  void RegisterEventHandler(IBrowserEventSink* pSink) override;
  void BrowserReady() override {}
  // Shows the picture (a local path or an address) at the control's client
  // size; nothing while the page is not loaded.
  void SetAvatar(CString strImagePath);
};
