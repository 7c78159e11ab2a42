// PNG files for the screenshots and canvases, through the platform's GDI+.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace tavuro_test {

// Reads a PNG (Unix path) into top-down COLORREF pixels; false on failure.
bool ReadPng(const std::string& unixPath, std::vector<COLORREF>& pixels, int& width, int& height);
// Writes top-down 0x00RRGGBB pixels as an opaque PNG; false on failure.
bool WritePng(const std::string& unixPath, const DWORD* bits, int width, int height);
// Where kept screenshots and canvases go ($TAVURO_SCREENSHOT_DIR, else
// <build>/screenshots), made when missing; the file name is the given name
// with anything but letters, digits, '-', '_' and '.' replaced by '_'.
std::string KeptImagePath(const std::string& name);

} // namespace tavuro_test
