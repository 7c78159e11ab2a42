// A LOGFONT with the skin engine's defaults and setters.
#pragma once
#include <windows.h>
#include "Sabrel/SabrelModuleLink.h"

class CCustomLogFont : public LOGFONTW {
public:
  // Every other field 0, stroke output and clip precision, proof quality;
  // at most 31 characters of the face.
  CCustomLogFont(LONG height = 80, LONG weight = 400, BYTE italic = 0, LPCWSTR face = L"MS Sans Serif");
  CCustomLogFont(const CCustomLogFont& other) = default;
  CCustomLogFont& operator=(const CCustomLogFont& other) = default;

  // A null face is ignored.
  void SetFaceName(LPCWSTR face);
  // Each returns the previous value.
  int SetFontAngle(int escapement);
  BOOL SetUnderline(BOOL underline);
  BOOL SetStrikeOut(BOOL strikeOut);
};
