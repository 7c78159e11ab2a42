// Text conversions of the HTML view, on the platform's converters.
#include "Platform/HtmlView/HtmlText.h"

namespace htmlview {

std::string Utf8FromWide(LPCWSTR text, int length)
{
  if (text == nullptr)
    return std::string();
  if (length < 0)
    length = lstrlenW(text);
  if (length == 0)
    return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::string Utf8FromU16(const std::u16string& text)
{
  return Utf8FromWide(WidePtr(text), static_cast<int>(text.size()));
}

std::u16string U16FromUtf8(const char* text, size_t length)
{
  if (length == 0)
    return std::u16string();
  int n = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length),
                      reinterpret_cast<LPWSTR>(&out[0]), n);
  return out;
}

std::u16string U16FromUtf8(const std::string& text)
{
  return U16FromUtf8(text.data(), text.size());
}

std::u16string U16FromWide(LPCWSTR text)
{
  if (text == nullptr)
    return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(lstrlenW(text)));
}

BSTR BstrFromU16(const std::u16string& text)
{
  return SysAllocStringLen(WidePtr(text), static_cast<UINT>(text.size()));
}

BSTR BstrFromUtf8(const std::string& text)
{
  return BstrFromU16(U16FromUtf8(text));
}

std::string AsciiLower(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Trim(const std::string& text)
{
  size_t b = text.find_first_not_of(" \t\r\n\f");
  if (b == std::string::npos)
    return std::string();
  size_t e = text.find_last_not_of(" \t\r\n\f");
  return text.substr(b, e - b + 1);
}

bool IsValidUtf8(const std::string& bytes)
{
  return bytes.empty() ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                             static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

std::string Utf8FromCodePage(const std::string& bytes, UINT codePage)
{
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string wide((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                      (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    return Utf8FromU16(wide);
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    return bytes.substr(3);
  if (codePage == CP_UTF8 || bytes.empty())
    return bytes;
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0)
    return bytes;
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<LPWSTR>(&wide[0]), n);
  return Utf8FromU16(wide);
}

}  // namespace htmlview
