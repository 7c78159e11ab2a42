// The skin engine's LOGFONT.
#include "Sabrel/Core/CCustomLogFont.h"

CCustomLogFont::CCustomLogFont(LONG height, LONG weight, BYTE italic, LPCWSTR face) : LOGFONTW()
{
  lfHeight = height;
  lfWeight = weight;
  lfItalic = italic;
  lfOutPrecision = OUT_STROKE_PRECIS;
  lfClipPrecision = CLIP_STROKE_PRECIS;
  lfQuality = PROOF_QUALITY;
  lfPitchAndFamily = 0;
  SetFaceName(face);
}

void CCustomLogFont::SetFaceName(LPCWSTR face)
{
  if (face != nullptr)
    lstrcpynW(lfFaceName, face, LF_FACESIZE);
}

int CCustomLogFont::SetFontAngle(int escapement)
{
  int previous = lfEscapement;
  lfEscapement = escapement;
  return previous;
}

BOOL CCustomLogFont::SetUnderline(BOOL underline)
{
  BOOL previous = lfUnderline;
  lfUnderline = static_cast<BYTE>(underline != FALSE);
  return previous;
}

BOOL CCustomLogFont::SetStrikeOut(BOOL strikeOut)
{
  BOOL previous = lfStrikeOut;
  lfStrikeOut = static_cast<BYTE>(strikeOut != FALSE);
  return previous;
}
