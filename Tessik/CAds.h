// One advertisement banner entry (type code 16): image, link, tool tip,
// how long it shows, its transition and its kind.
#pragma once
#include "Shared/IAdsAndCredits.h"
#include "Tessik/TRecordBase.h"

class CAds final : public TRecordBase<CAds, IAds, CDT_ADS> {
public:
  CAds() = default;
  CAds(CString imagePath, CString url, ADSTYPE type, CString tooltip, unsigned sleepInterval,
       unsigned transitionAnimation);
  CAds(const CAds&) = default;
  CAds& operator=(const CAds&) = default;
  // Public: a plain ad list deletes its ads outright.
  ~CAds() = default;

  void SetParameters(CString imagePath, CString url, ADSTYPE type, CString tooltip, unsigned sleepInterval,
                     unsigned transitionAnimation) override;
  void SetImagePath(CString imagePath) override { m_imagePath = imagePath; }
  CString GetImagePath() override { return m_imagePath; }
  CString GetURL() override { return m_url; }
  CString GetTooltip() override { return m_tooltip; }
  unsigned GetSleepInterval() override { return m_sleepInterval; }
  unsigned GetTransitionAnimation() override { return m_transitionAnimation; }
  ADSTYPE GetAdsType() override { return m_adsType; }
  IAds* Copy() override { return static_cast<IAds*>(Clone()); }

private:
  CString m_imagePath;
  CString m_url;
  CString m_tooltip;
  unsigned m_sleepInterval = 0;
  unsigned m_transitionAnimation = 0;
  ADSTYPE m_adsType = ADSTYPE_IMAGE;
};
