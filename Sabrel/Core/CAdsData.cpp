// One ad of the ads banner.
#include "Sabrel/Core/CAdsData.h"

CAdsData::CAdsData(CString strImage, CString strLink, UINT nFirst, CString strAltText, UINT nInterval, UINT nSecond)
    : m_strImage(strImage), m_strLink(strLink), m_strAltText(strAltText), m_nInterval(nInterval), m_nFirst(nFirst),
      m_nSecond(nSecond)
{
}
