// CFormParser: form bodies and the percent-encoding of the reserved set.
#include "WS/CFormParser.h"
#include <string>

namespace {

const char s_reservedMarks[] = "%=\"<>\\^[]`+$,@:;/!#?&'";

int HexValue(WCHAR ch)
{
  if (ch >= L'0' && ch <= L'9')
    return ch - L'0';
  if (ch >= L'A' && ch <= L'F')
    return ch - L'A' + 10;
  return -1;
}

// The byte that "%XX" at text[i] encodes, or -1 when there is no such
// group of a reserved byte.
int EncodedByteAt(const CString& text, int i)
{
  if (i + 2 >= text.GetLength() || text[i] != L'%')
    return -1;
  int high = HexValue(text[i + 1]);
  int low = HexValue(text[i + 2]);
  if (high < 0 || low < 0)
    return -1;
  int byte = high * 16 + low;
  return CFormParser::IsReserved(static_cast<unsigned char>(byte)) ? byte : -1;
}

// Bytes above 127 as UTF-8 when they are valid UTF-8, else as Latin-1.
CString HighBytes(const std::string& bytes)
{
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n > 0)
    return FromUtf8(bytes);
  CString latin;
  for (unsigned char byte : bytes)
    latin.AppendChar(static_cast<WCHAR>(byte));
  return latin;
}

} // namespace

bool CFormParser::IsReserved(unsigned char byte)
{
  if ((byte >= 1 && byte <= 32) || byte >= 124)
    return true;
  for (const char* mark = s_reservedMarks; *mark != 0; ++mark) {
    if (static_cast<unsigned char>(*mark) == byte)
      return true;
  }
  return false;
}

CString CFormParser::EncodeText(const CString& text)
{
  static const char s_hex[] = "0123456789ABCDEF";
  std::string bytes = ToUtf8String(text);
  CString encoded;
  encoded.Preallocate(static_cast<int>(bytes.size()));
  for (unsigned char byte : bytes) {
    if (IsReserved(byte)) {
      encoded.AppendChar(L'%');
      encoded.AppendChar(static_cast<WCHAR>(s_hex[byte >> 4]));
      encoded.AppendChar(static_cast<WCHAR>(s_hex[byte & 0x0F]));
    } else {
      encoded.AppendChar(static_cast<WCHAR>(byte));
    }
  }
  return encoded;
}

CString CFormParser::DecodeText(const CString& text)
{
  CString decoded;
  std::string high;
  int length = text.GetLength();
  for (int i = 0; i < length;) {
    int byte = EncodedByteAt(text, i);
    if (byte >= 128) {
      high += static_cast<char>(byte);
      i += 3;
      continue;
    }
    if (!high.empty()) {
      decoded += HighBytes(high);
      high.clear();
    }
    if (byte >= 0) {
      decoded.AppendChar(static_cast<WCHAR>(byte));
      i += 3;
    } else {
      decoded.AppendChar(text[i]);
      ++i;
    }
  }
  if (!high.empty())
    decoded += HighBytes(high);
  return decoded;
}

CString CFormParser::EncodePairs(const CMapStringToString& params)
{
  CString pairs;
  CString key;
  CString value;
  for (POSITION pos = params.GetStartPosition(); pos != nullptr;) {
    params.GetNextAssoc(pos, key, value);
    if (value.CompareNoCase(L"null") == 0)
      continue;
    pairs.AppendFormat(L"%s=%s&", EncodeText(key), EncodeText(value));
  }
  if (!pairs.IsEmpty())
    pairs.Delete(pairs.GetLength() - 1);
  return pairs;
}

CString CFormParser::BuildRequest(const CMapStringToString& params)
{
  return EncodePairs(params);
}
