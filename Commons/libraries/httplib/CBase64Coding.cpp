// Base64 encoding and decoding for the proxy socket's authorization headers.
#include "Commons/libraries/httplib/CBase64Coding.h"
#include <vector>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr BYTE kBlank = 254;
constexpr BYTE kInvalid = 255;
constexpr int kLineBreakAt = 72;

} // namespace

CBase64Coding::CBase64Coding()
{
  ZeroMemory(m_decodeTable, sizeof(m_decodeTable));
}

CBase64Coding::~CBase64Coding() {}

void CBase64Coding::BuildDecodeTable()
{
  FillMemory(m_decodeTable, sizeof(m_decodeTable), kInvalid);
  for (int i = 0; i < 64; ++i)
    m_decodeTable[static_cast<BYTE>(kAlphabet[i])] = static_cast<BYTE>(i);
  m_decodeTable['\t'] = kBlank;
  m_decodeTable['\n'] = kBlank;
  m_decodeTable['\r'] = kBlank;
  m_decodeTable[' '] = kBlank;
}

CStringA CBase64Coding::EncodeText(const CByteArray& in, bool lineBreak)
{
  CStringA text;
  const int length = static_cast<int>(in.GetSize());
  int i = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned int group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += kAlphabet[(group >> 6) & 0x3F];
    text += kAlphabet[group & 0x3F];
    if (lineBreak && text.GetLength() % kLineBreakAt == 0)
      text += "\r\n";
  }
  const int rest = length - i;
  if (rest > 0) {
    const unsigned int group = (in[i] << 16) | (rest == 2 ? (in[i + 1] << 8) : 0);
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

int CBase64Coding::Encode(const CByteArray& in, CString& out)
{
  out = CString(EncodeText(in, true));
  return 1;
}

int CBase64Coding::Encode(const CByteArray& in, CByteArray& out)
{
  CStringA text = EncodeText(in, false);
  out.SetSize(text.GetLength());
  for (int i = 0; i < text.GetLength(); ++i)
    out[i] = static_cast<BYTE>(text[i]);
  return 1;
}

int CBase64Coding::Decode(const CString& in, CByteArray& out)
{
  return DecodeUnits(in.GetString(), in.GetLength(), out);
}

int CBase64Coding::Decode(const CByteArray& in, CByteArray& out)
{
  std::vector<WCHAR> units(static_cast<size_t>(in.GetSize()));
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = in[static_cast<INT_PTR>(i)];
  return DecodeUnits(units.data(), static_cast<int>(units.size()), out);
}

int CBase64Coding::DecodeUnits(const WCHAR* units, int count, CByteArray& out)
{
  if (m_decodeTable[0] == 0)
    BuildDecodeTable();
  out.SetSize(1 + (count * 3 + 3) / 4);
  int written = 0;
  int pos = 0;
  for (;;) {
    BYTE values[4];
    int have = 0;
    while (have < 4) {
      while (pos < count && units[pos] < 256 && m_decodeTable[units[pos]] == kBlank)
        ++pos;
      if (pos >= count) {
        // Ending right after a complete group (with nothing skipped) is the
        // only good end without padding.
        if (have == 0 && pos > 0 && units[pos - 1] < 256 && m_decodeTable[units[pos - 1]] != kBlank) {
          out.SetSize(written);
          return 1;
        }
        if (have == 0 && count == 0) {
          out.SetSize(0);
          return 1;
        }
        out.RemoveAll();
        return 0;
      }
      const WCHAR c = units[pos++];
      if (c == '=') {
        if (have == 2)
          out[written++] = static_cast<BYTE>((values[0] << 2) | (values[1] >> 4));
        else if (have == 3) {
          out[written++] = static_cast<BYTE>((values[0] << 2) | (values[1] >> 4));
          out[written++] = static_cast<BYTE>((values[1] << 4) | (values[2] >> 2));
        }
        out.SetSize(written);
        return 1;
      }
      const BYTE value = c < 256 ? m_decodeTable[c] : kInvalid;
      if (value == kInvalid) {
        out.RemoveAll();
        return 0;
      }
      values[have++] = value;
    }
    out[written++] = static_cast<BYTE>((values[0] << 2) | (values[1] >> 4));
    out[written++] = static_cast<BYTE>((values[1] << 4) | (values[2] >> 2));
    out[written++] = static_cast<BYTE>((values[2] << 6) | values[3]);
  }
}
