// Pieces of GIF files written by tests: little-endian 16-bit fields and
// the image data of 8-bit pixels as LZW codes sent uncompressed.
#pragma once
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>

namespace tavuro_test {

inline void GifPut16(std::string& out, UINT value)
{
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// LZW data of 8-bit codes sent uncompressed: 9-bit codes, a clear code
// before the table would grow, in sub-blocks of at most 255 bytes and the
// block terminator.
inline std::string GifLzw(const std::vector<BYTE>& pixels)
{
  std::string codes;
  unsigned accumulator = 0;
  int bits = 0;
  auto emit = [&](unsigned code) {
    accumulator |= code << bits;
    bits += 9;
    while (bits >= 8) {
      codes += static_cast<char>(accumulator & 0xFF);
      accumulator >>= 8;
      bits -= 8;
    }
  };
  emit(256);
  int run = 0;
  for (BYTE p : pixels) {
    if (run == 250) {
      emit(256);
      run = 0;
    }
    emit(p);
    ++run;
  }
  emit(257);
  if (bits > 0)
    codes += static_cast<char>(accumulator & 0xFF);
  std::string blocks;
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    blocks += static_cast<char>(n);
    blocks += codes.substr(at, n);
  }
  blocks += '\0';
  return blocks;
}

} // namespace tavuro_test
