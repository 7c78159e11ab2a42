// Pixel probes: expected colours at named points, on screenshots and
// memory canvases alike.
#include "WindowTestHelpers.h"
#include <cstdio>
#include <cstdlib>

namespace tavuro_test {

namespace {

template <class Source>
::testing::AssertionResult Probe(const Source& source, const std::vector<PIXEL_PROBE>& probes, int tolerance)
{
  std::string missed;
  for (const PIXEL_PROBE& p : probes) {
    COLORREF seen = source.At(p.x, p.y);
    if (seen == CLR_INVALID || !NearColour(seen, p.colour, tolerance)) {
      char line[256];
      std::snprintf(line, sizeof line, "\n  %s at (%d, %d): expected %s, seen %s", p.what, p.x, p.y,
                    Hex(p.colour).c_str(), seen == CLR_INVALID ? "nothing (outside)" : Hex(seen).c_str());
      missed += line;
    }
  }
  if (missed.empty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel probes missed:" << missed;
}

template <class Source>
int Count(const Source& source, const RECT& rect, COLORREF colour, int tolerance)
{
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      COLORREF seen = source.At(x, y);
      if (seen != CLR_INVALID && NearColour(seen, colour, tolerance))
        ++count;
    }
  return count;
}

} // namespace

bool NearColour(COLORREF a, COLORREF b, int tolerance)
{
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Hex(COLORREF colour)
{
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

::testing::AssertionResult ProbesMatch(const CScreenshot& shot, const std::vector<PIXEL_PROBE>& probes, int tolerance)
{
  if (!shot.Ok())
    return ::testing::AssertionFailure() << "no screenshot: " << shot.Error();
  return Probe(shot, probes, tolerance);
}

::testing::AssertionResult ProbesMatch(const CMemoryCanvas& canvas, const std::vector<PIXEL_PROBE>& probes,
                                       int tolerance)
{
  return Probe(canvas, probes, tolerance);
}

int CountNear(const CScreenshot& shot, const RECT& rect, COLORREF colour, int tolerance)
{
  return Count(shot, rect, colour, tolerance);
}

int CountNear(const CMemoryCanvas& canvas, const RECT& rect, COLORREF colour, int tolerance)
{
  return Count(canvas, rect, colour, tolerance);
}

} // namespace tavuro_test
