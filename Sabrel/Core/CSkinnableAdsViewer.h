// The ads banner: the engine's ads page (RT_HTML 11001) showing a list of
// ads one after the other, each an image that links to an address and stays
// for its own time, styled by the skin's per-control ADS_CSS_TEXT.
//
// Ads come from the service: only http and https links are taken, images
// only from http or https addresses or local files (no network shares), and
// every value is escaped where it goes into the page. A click on an ad opens
// its address in the user's browser.
//
// Runs on the UI thread (window timer 1); GetState may be asked from any
// thread.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CAdsDataList.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

enum tagADSVIEWER_STATE {
  ADSVIEWER_STOPPED = 0,
  ADSVIEWER_RUNNING = 1,
  ADSVIEWER_STOPPING = 2,
};

class CSkinnableAdsViewer : public CWebBrowserControl, public ISkinnableObject {
public:
  CSkinnableAdsViewer();
  virtual ~CSkinnableAdsViewer();

  // Appends an ad; 0 (nothing added) when the image or the link is empty or
  // not of a form the banner takes, else 1.
  int AddAds(CString strImage, CString strLink, UINT nFirst, CString strAltText, UINT nInterval, UINT nSecond);
  CAdsDataList* GetAds() { return &m_listAds; }
  // Makes the ad the current one while the page is ready; 0.
  int SetAds(CAdsData* pAds);
  CAdsData* GetCurrentAds() const { return m_pCurrentAds; }
  // Shows the first ad after 100 ms, then each next one after the interval of
  // the one shown; 1.
  int Start();
  int Stop();
  UINT GetState();

  // Connects the owner's sink, registers with the skin manager and loads the
  // ads page.
  void RegisterEventHandler(IBrowserEventSink* pSink) override;
  void BrowserReady() override;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return CString(); }
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void SetState(UINT nState);
  // The ad at the rotation's position (the position moves on); null when
  // the list is empty or that ad's image file cannot be read.
  CAdsData* GetNextAds();

  CMutex m_lock;
  CAdsDataList m_listAds;
  UINT m_nState;
  CAdsData* m_pCurrentAds;
  POSITION m_posNext;
  CString m_strStyle;
};
