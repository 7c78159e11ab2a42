// Base64 encoding and decoding.
#include "Platform/Afx/AfxBase64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kLineLength = 76;

int DecodeChar(char ch)
{
  if (ch >= 'A' && ch <= 'Z')
    return ch - 'A';
  if (ch >= 'a' && ch <= 'z')
    return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9')
    return ch - '0' + 52;
  if (ch == '+')
    return 62;
  if (ch == '/')
    return 63;
  return -1;
}

// Characters of the encoding before line breaks.
int EncodedChars(int nSrcLen, DWORD dwFlags)
{
  int rest = nSrcLen % 3;
  int chars = nSrcLen / 3 * 4;
  if (rest != 0)
    chars += (dwFlags & ATL_BASE64_FLAG_NOPAD) != 0 ? rest + 1 : 4;
  return chars;
}

int LineBreaks(int chars, DWORD dwFlags)
{
  if ((dwFlags & ATL_BASE64_FLAG_NOCRLF) != 0 || chars == 0)
    return 0;
  return (chars - 1) / kLineLength;
}

}  // namespace

int Base64EncodeGetRequiredLength(int nSrcLen, DWORD dwFlags)
{
  if (nSrcLen < 0)
    return 0;
  int chars = EncodedChars(nSrcLen, dwFlags);
  return chars + 2 * LineBreaks(chars, dwFlags);
}

int Base64DecodeGetRequiredLength(int nSrcLen)
{
  return nSrcLen > 0 ? nSrcLen : 0;
}

BOOL Base64Encode(const BYTE* pbSrcData, int nSrcLen, LPSTR szDest, int* pnDestLen, DWORD dwFlags)
{
  if ((pbSrcData == nullptr && nSrcLen > 0) || nSrcLen < 0 || szDest == nullptr || pnDestLen == nullptr)
    return FALSE;
  if (*pnDestLen < Base64EncodeGetRequiredLength(nSrcLen, dwFlags))
    return FALSE;

  bool breakLines = (dwFlags & ATL_BASE64_FLAG_NOCRLF) == 0;
  int written = 0;
  int onLine = 0;
  auto put = [&](char ch) {
    if (breakLines && onLine == kLineLength) {
      szDest[written++] = '\r';
      szDest[written++] = '\n';
      onLine = 0;
    }
    szDest[written++] = ch;
    ++onLine;
  };
  for (int i = 0; i < nSrcLen; i += 3) {
    int count = nSrcLen - i < 3 ? nSrcLen - i : 3;
    DWORD group = static_cast<DWORD>(pbSrcData[i]) << 16;
    if (count > 1)
      group |= static_cast<DWORD>(pbSrcData[i + 1]) << 8;
    if (count > 2)
      group |= pbSrcData[i + 2];
    // count bytes give count + 1 characters, padded to four.
    for (int k = 0; k <= count; ++k)
      put(kAlphabet[(group >> (18 - 6 * k)) & 0x3F]);
    if ((dwFlags & ATL_BASE64_FLAG_NOPAD) == 0)
      for (int k = count + 1; k < 4; ++k)
        put('=');
  }
  *pnDestLen = written;
  return TRUE;
}

BOOL Base64Decode(LPCSTR szSrc, int nSrcLen, BYTE* pbDest, int* pnDestLen)
{
  if (szSrc == nullptr || pnDestLen == nullptr)
    return FALSE;
  bool overflow = pbDest == nullptr;
  int written = 0;
  DWORD bits = 0;
  int nBits = 0;
  for (int i = 0; i < nSrcLen && szSrc[i] != 0; ++i) {
    int value = DecodeChar(szSrc[i]);
    if (value < 0)
      continue;
    bits = (bits << 6) | static_cast<DWORD>(value);
    nBits += 6;
    if (nBits >= 8) {
      nBits -= 8;
      if (!overflow && written >= *pnDestLen)
        overflow = true;
      if (!overflow)
        pbDest[written] = static_cast<BYTE>(bits >> nBits);
      ++written;
    }
  }
  *pnDestLen = written;
  return overflow ? FALSE : TRUE;
}
