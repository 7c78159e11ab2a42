// Skin files. Only regular files are read, and a picture's size costs one
// bounded read of its first part.
#include "Sabrel/Core/SkinFiles.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Enough for the header of a PNG, BMP or GIF; a JPEG, icon or TIFF may need
// up to the larger amount (metadata segments before a JPEG's frame header).
constexpr DWORD kShortHeaderBytes = 4096;
constexpr DWORD kLongHeaderBytes = 256 * 1024;

class CHeaderBytes {
public:
  explicit CHeaderBytes(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
  size_t Size() const { return m_bytes.size(); }
  bool Has(size_t offset, size_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
  BYTE At(size_t offset) const { return m_bytes[offset]; }
  unsigned U16LE(size_t o) const { return m_bytes[o] | (m_bytes[o + 1] << 8); }
  unsigned U16BE(size_t o) const { return (m_bytes[o] << 8) | m_bytes[o + 1]; }
  unsigned U32LE(size_t o) const { return U16LE(o) | (U16LE(o + 2) << 16); }
  unsigned U32BE(size_t o) const { return (U16BE(o) << 16) | U16BE(o + 2); }
  bool Matches(size_t offset, const char* text, size_t count) const
  {
    return Has(offset, count) && std::memcmp(&m_bytes[offset], text, count) == 0;
  }

private:
  std::vector<BYTE> m_bytes;
};

HANDLE OpenRegularFile(LPCWSTR pszPath)
{
  HANDLE hFile = ::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile != INVALID_HANDLE_VALUE && ::GetFileType(hFile) != FILE_TYPE_DISK) {
    ::CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
  }
  return hFile;
}

bool SetSize(unsigned width, unsigned height, int* pWidth, int* pHeight)
{
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return false;
  *pWidth = static_cast<int>(width);
  *pHeight = static_cast<int>(height);
  return true;
}

bool PngSize(const CHeaderBytes& b, size_t at, int* pWidth, int* pHeight)
{
  if (!b.Matches(at, "\x89PNG\r\n\x1a\n", 8) || !b.Matches(at + 12, "IHDR", 4) || !b.Has(at + 16, 8))
    return false;
  return SetSize(b.U32BE(at + 16), b.U32BE(at + 20), pWidth, pHeight);
}

// The logical screen, or a frame that reaches beyond it.
bool GifSize(const CHeaderBytes& b, int* pWidth, int* pHeight)
{
  if (!b.Has(0, 13))
    return false;
  unsigned width = b.U16LE(6);
  unsigned height = b.U16LE(8);
  size_t at = 13;
  if (b.At(10) & 0x80)
    at += 3u * (2u << (b.At(10) & 7));
  while (b.Has(at, 1) && b.At(at) == 0x21) {
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (b.Has(at, 1) && b.At(at) != 0)
      at += 1 + b.At(at);
    at += 1;
  }
  if (b.Has(at, 10) && b.At(at) == 0x2C) {
    width = std::max(width, b.U16LE(at + 1) + b.U16LE(at + 5));
    height = std::max(height, b.U16LE(at + 3) + b.U16LE(at + 7));
  }
  return SetSize(width, height, pWidth, pHeight);
}

bool BmpSize(const CHeaderBytes& b, int* pWidth, int* pHeight)
{
  if (!b.Has(14, 12))
    return false;
  if (b.U32LE(14) == 12)
    return SetSize(b.U16LE(18), b.U16LE(20), pWidth, pHeight);
  if (!b.Has(14, 16))
    return false;
  int height = static_cast<int>(b.U32LE(22));
  unsigned magnitude = height < 0 ? 0u - static_cast<unsigned>(height) : static_cast<unsigned>(height);
  return SetSize(b.U32LE(18), magnitude, pWidth, pHeight);
}

bool JpegSize(const CHeaderBytes& b, int* pWidth, int* pHeight)
{
  size_t at = 2;
  while (b.Has(at, 4)) {
    if (b.At(at) != 0xFF)
      return false;
    BYTE marker = b.At(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9)
      return false;  // scan data or end before any frame header
    unsigned length = b.U16BE(at + 2);
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      return b.Has(at + 5, 4) && SetSize(b.U16BE(at + 7), b.U16BE(at + 5), pWidth, pHeight);
    if (length < 2)
      return false;
    at += 2 + length;
  }
  return false;
}

// The largest entry: its directory bytes, or the PNG stored in it.
bool IcoSize(const CHeaderBytes& b, int* pWidth, int* pHeight)
{
  unsigned count = b.U16LE(4);
  unsigned width = 0;
  unsigned height = 0;
  for (unsigned i = 0; i < count; ++i) {
    size_t entry = 6 + 16u * i;
    if (!b.Has(entry, 16))
      return false;
    unsigned w = b.At(entry) == 0 ? 256 : b.At(entry);
    unsigned h = b.At(entry + 1) == 0 ? 256 : b.At(entry + 1);
    size_t data = b.U32LE(entry + 12);
    int pngWidth = 0;
    int pngHeight = 0;
    if (PngSize(b, data, &pngWidth, &pngHeight)) {
      w = static_cast<unsigned>(pngWidth);
      h = static_cast<unsigned>(pngHeight);
    } else if (b.Matches(data, "\x89PNG", 4)) {
      return false;  // a PNG entry beyond the bytes read: size unknown
    }
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return SetSize(width, height, pWidth, pHeight);
}

// The first image directory's width and length.
bool TiffSize(const CHeaderBytes& b, int* pWidth, int* pHeight)
{
  const bool little = b.At(0) == 'I';
  auto u16 = [&](size_t o) { return little ? b.U16LE(o) : b.U16BE(o); };
  auto u32 = [&](size_t o) { return little ? b.U32LE(o) : b.U32BE(o); };
  size_t ifd = u32(4);
  if (!b.Has(ifd, 2))
    return false;
  unsigned count = u16(ifd);
  unsigned width = 0;
  unsigned height = 0;
  for (unsigned i = 0; i < count; ++i) {
    size_t entry = ifd + 2 + 12u * i;
    if (!b.Has(entry, 12))
      return false;
    unsigned tag = u16(entry);
    unsigned type = u16(entry + 2);
    unsigned value = type == 3 ? u16(entry + 8) : u32(entry + 8);
    if (tag == 256)
      width = value;
    else if (tag == 257)
      height = value;
  }
  return SetSize(width, height, pWidth, pHeight);
}

} // namespace

BOOL ReadImageSize(const BYTE* pData, size_t nData, int* pWidth, int* pHeight)
{
  if (pData == nullptr || pWidth == nullptr || pHeight == nullptr)
    return FALSE;
  CHeaderBytes b(std::vector<BYTE>(pData, pData + nData));
  if (b.Matches(0, "\x89PNG", 4))
    return PngSize(b, 0, pWidth, pHeight);
  if (b.Matches(0, "BM", 2))
    return BmpSize(b, pWidth, pHeight);
  if (b.Matches(0, "GIF87a", 6) || b.Matches(0, "GIF89a", 6))
    return GifSize(b, pWidth, pHeight);
  if (b.Matches(0, "\xFF\xD8", 2))
    return JpegSize(b, pWidth, pHeight);
  if (b.Matches(0, "\0\0\1\0", 4) || b.Matches(0, "\0\0\2\0", 4))
    return IcoSize(b, pWidth, pHeight);
  if (b.Matches(0, "II*\0", 4) || b.Matches(0, "MM\0*", 4))
    return TiffSize(b, pWidth, pHeight);
  return FALSE;
}

BOOL ReadImageFileSize(LPCWSTR pszPath, int* pWidth, int* pHeight)
{
  if (pszPath == nullptr)
    return FALSE;
  std::vector<BYTE> head = ReadFileHead(pszPath, kShortHeaderBytes);
  if (head.size() == kShortHeaderBytes && !(head[0] == 0x89 && head[1] == 'P') && !(head[0] == 'B' && head[1] == 'M'))
    head = ReadFileHead(pszPath, kLongHeaderBytes);
  return ReadImageSize(head.data(), head.size(), pWidth, pHeight);
}

BOOL IsReadableFile(LPCWSTR pszPath)
{
  HANDLE hFile = OpenRegularFile(pszPath);
  if (hFile == INVALID_HANDLE_VALUE)
    return FALSE;
  ::CloseHandle(hFile);
  return TRUE;
}

std::vector<BYTE> ReadFileHead(LPCWSTR pszPath, DWORD nBytes)
{
  std::vector<BYTE> bytes;
  HANDLE hFile = OpenRegularFile(pszPath);
  if (hFile == INVALID_HANDLE_VALUE)
    return bytes;
  bytes.resize(nBytes);
  DWORD nRead = 0;
  if (!::ReadFile(hFile, bytes.data(), nBytes, &nRead, nullptr))
    nRead = 0;
  bytes.resize(nRead);
  ::CloseHandle(hFile);
  return bytes;
}

BOOL ReadWholeFile(LPCWSTR pszPath, DWORD nMaxBytes, std::vector<BYTE>& bytes)
{
  bytes.clear();
  HANDLE hFile = OpenRegularFile(pszPath);
  if (hFile == INVALID_HANDLE_VALUE)
    return FALSE;
  LARGE_INTEGER size = {};
  BOOL ok = ::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= nMaxBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD nRead = 0;
    ok = ::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nRead, nullptr) && nRead == bytes.size();
  }
  ::CloseHandle(hFile);
  if (!ok)
    bytes.clear();
  return ok;
}
