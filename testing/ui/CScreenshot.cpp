// Screenshots of the test display through ImageMagick's import, whose root
// capture shows every window as the X server composes it.
#include "WindowTestHelpers.h"
#include <cstdlib>
#include "GdiplusFiles.h"
#include "TestPaths.h"

namespace tavuro_test {

CScreenshot::CScreenshot(const std::string& name, DWORD settleMs)
{
  PumpFor(settleMs);
  ::GdiFlush();
  const std::string display = Env("DISPLAY");
  if (display.empty() || display.find('\'') != std::string::npos) {
    m_error = "no display: the program must run under the test runner's Xvfb (XVFB)";
    return;
  }
  CTempFolder folder;
  const std::string file = folder.Unix() + "/screen.png";
  const std::string command = "import -display '" + display + "' -window root png:'" + file + "'";
  if (std::system(command.c_str()) != 0) {
    m_error = "failed: " + command;
    return;
  }
  if (!ReadPng(file, m_pixels, m_width, m_height)) {
    m_error = "could not read " + file;
    m_pixels.clear();
    return;
  }
  if (!name.empty()) {
    m_kept = KeptImagePath(name);
    std::string copy = "cp '" + file + "' '" + m_kept + "'";
    if (m_kept.empty() || std::system(copy.c_str()) != 0)
      m_kept.clear();
  }
}

COLORREF CScreenshot::At(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return CLR_INVALID;
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

} // namespace tavuro_test
