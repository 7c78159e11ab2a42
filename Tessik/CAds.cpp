#include "Tessik/CAds.h"

CAds::CAds(CString imagePath, CString url, ADSTYPE type, CString tooltip, unsigned sleepInterval,
           unsigned transitionAnimation)
{
  SetParameters(imagePath, url, type, tooltip, sleepInterval, transitionAnimation);
}

void CAds::SetParameters(CString imagePath, CString url, ADSTYPE type, CString tooltip, unsigned sleepInterval,
                         unsigned transitionAnimation)
{
  m_imagePath = imagePath;
  m_url = url;
  m_adsType = type;
  m_tooltip = tooltip;
  m_sleepInterval = sleepInterval;
  m_transitionAnimation = transitionAnimation;
}
