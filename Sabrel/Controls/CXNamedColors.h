// One colour and its text forms: the colour parser of the XHTML static text
// (the COLOR attribute of FONT) and of its colour setters. A colour text is
// a colour name (the HTML names, then the system colour names), "#RRGGBB"
// or "r,g,b". Colour texts may come from outside (server texts, other
// users' markup): every form is read within its bounds, and anything that
// does not parse gives black.
//
// The value is a COLORREF (0x00BBGGRR), or 0x80000000 | n for system colour
// n (a GetSysColor index, 0 to 30), resolved whenever the colour is read.
#pragma once
#include <windows.h>
#include "Sabrel/SabrelModuleLink.h"

class CXNamedColors {
public:
  // The rows of the colour table: 140 HTML names, then 39 system names.
  static constexpr int kColorCount = 179;

  CXNamedColors();
  explicit CXNamedColors(COLORREF color);
  // A null text gives black.
  explicit CXNamedColors(LPCWSTR text);
  // System colour index 0 to 30; any other index gives black.
  explicit CXNamedColors(int sysColorIndex);
  CXNamedColors(const CXNamedColors& other) = default;
  CXNamedColors& operator=(const CXNamedColors& other) = default;
  virtual ~CXNamedColors() = default;

  // The value as stored (a system colour stays one).
  void SetRGB(COLORREF color) { m_value = color; }
  void SetRGB(BYTE r, BYTE g, BYTE b) { m_value = RGB(r, g, b); }
  // Parses a colour text; a null text changes nothing.
  void SetColorFromString(LPCWSTR text);
  // Changes nothing for an index outside 0 to 30.
  void SetSysColor(int index);
  // The first row of that name (any case), or black; null changes nothing.
  void SetName(LPCWSTR name);
  // "#" and three hex pairs, exactly 7 characters; any other text gives
  // black; null changes nothing.
  void SetHex(LPCWSTR text);

  // The plain colour; a system colour is read from the system now.
  COLORREF GetRGB() const;
  BYTE GetR() const { return GetRValue(GetRGB()); }
  BYTE GetG() const { return GetGValue(GetRGB()); }
  BYTE GetB() const { return GetBValue(GetRGB()); }
  BOOL IsSystemColor() const { return (m_value & kSystemFlag) != 0; }
  // Whether some row holds exactly the stored value.
  BOOL IsKnownColor() const { return GetColorIndex() >= 0; }
  // The first row holding exactly the stored value, or -1.
  int GetColorIndex() const;

  // The row's colour (system colours resolved), 0xFFFFFFFF outside the table.
  static COLORREF GetColorByIndex(int index);
  // The row's name. Buffer forms: the buffer is zero-filled, then at most
  // size - 1 characters are written; a null buffer, size 0 or an index
  // outside the table writes nothing.
  static void GetColorNameByIndex(int index, wchar_t* buf, DWORD size);
  // The name of the first row holding exactly the stored value; empty when
  // no row does.
  void GetName(wchar_t* buf, DWORD size) const;
  // "#RRGGBB" of the plain colour.
  void GetHex(wchar_t* buf, DWORD size) const;
  // "r,g,b" in decimal.
  void GetRGBString(wchar_t* buf, DWORD size) const;

private:
  static constexpr DWORD kSystemFlag = 0x80000000;
  static constexpr int kMaxSysColorIndex = 30;

  DWORD m_value;
};
