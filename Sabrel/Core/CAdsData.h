// One ad of the ads banner: the image shown, the address its click opens,
// the image's alternative text and how long it stays.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CAdsData {
public:
  // The two further numbers are kept; nothing reads them.
  CAdsData(CString strImage, CString strLink, UINT nFirst, CString strAltText, UINT nInterval, UINT nSecond);

  CString GetImage() const { return m_strImage; }
  CString GetLink() const { return m_strLink; }
  CString GetAltText() const { return m_strAltText; }
  // Milliseconds.
  UINT GetInterval() const { return m_nInterval; }
  UINT GetFirstNumber() const { return m_nFirst; }
  UINT GetSecondNumber() const { return m_nSecond; }

private:
  CString m_strImage;
  CString m_strLink;
  CString m_strAltText;
  UINT m_nInterval;
  UINT m_nFirst;
  UINT m_nSecond;
};
