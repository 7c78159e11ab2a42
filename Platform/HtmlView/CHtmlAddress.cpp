// Address parsing of the HTML view.
#include "Platform/HtmlView/CHtmlAddress.h"
#include "Platform/HtmlView/HtmlText.h"
#include <windows.h>
#include <wininet.h>

namespace {

bool StartsWithNoCase(const std::u16string& text, const char* prefix)
{
  size_t n = 0;
  for (; prefix[n] != '\0'; ++n) {
    if (n >= text.size())
      return false;
    char16_t c = text[n];
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<char16_t>(prefix[n]))
      return false;
  }
  return true;
}

bool IsDriveLetter(char16_t c)
{
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsWindowsPath(const std::u16string& p)
{
  return (p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == u':' && (p[2] == u'\\' || p[2] == u'/')) ||
         (p.size() >= 3 && p[0] == u'\\' && p[1] == u'\\');
}

int HexValue(char16_t c)
{
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

}  // namespace

CHtmlAddress::tagSCHEME CHtmlAddress::SchemeOf(const std::u16string& url)
{
  if (StartsWithNoCase(url, "res:"))
    return SCHEME_RES;
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
    return SCHEME_HTTP;
  if (StartsWithNoCase(url, "about:"))
    return SCHEME_ABOUT;
  if (StartsWithNoCase(url, "file:"))
    return SCHEME_FILE;
  if (IsWindowsPath(url))
    return SCHEME_NONE;
  size_t colon = url.find(u':');
  return colon != std::u16string::npos && colon > 1 ? SCHEME_OTHER : SCHEME_NONE;
}

bool CHtmlAddress::ParseResource(const std::u16string& url, bool withType, CResource* out)
{
  if (!StartsWithNoCase(url, "res://"))
    return false;
  std::u16string rest = url.substr(6);
  size_t last = rest.rfind(u'/');
  if (last == std::u16string::npos || last == 0 || last + 1 >= rest.size())
    return false;
  CResource r;
  r.name = rest.substr(last + 1);
  std::u16string module = rest.substr(0, last);
  if (withType) {
    size_t typeSlash = module.rfind(u'/');
    if (typeSlash == std::u16string::npos || typeSlash == 0 || typeSlash + 1 >= module.size())
      return false;
    r.type = module.substr(typeSlash + 1);
    module = module.substr(0, typeSlash);
  }
  r.module = PercentDecode(module);
  r.name = PercentDecode(r.name);
  if (out != nullptr)
    *out = r;
  return true;
}

std::u16string CHtmlAddress::PercentDecode(const std::u16string& text)
{
  // Percent escapes name UTF-8 bytes.
  std::string bytes;
  std::u16string out;
  auto flush = [&]() {
    if (!bytes.empty()) {
      out += htmlview::U16FromUtf8(bytes);
      bytes.clear();
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    flush();
    out += text[i];
  }
  flush();
  return out;
}

std::u16string CHtmlAddress::LocalPath(const std::u16string& src)
{
  std::u16string path;
  if (StartsWithNoCase(src, "file:")) {
    size_t i = 5;
    while (i < src.size() && (src[i] == u'/' || src[i] == u'\\'))
      ++i;
    path = PercentDecode(src.substr(i));
    // "file:///C|/x" is an old spelling of the drive.
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u'|')
      path[1] = u':';
  } else {
    path = src;
  }
  if (!IsWindowsPath(path))
    return std::u16string();
  for (char16_t& c : path)
    if (c == u'/')
      c = u'\\';
  return path;
}

std::u16string CHtmlAddress::Combine(const std::u16string& base, const std::u16string& relative)
{
  if (base.empty() || SchemeOf(relative) != SCHEME_NONE)
    return relative;
  WCHAR buffer[INTERNET_MAX_URL_LENGTH];
  DWORD size = INTERNET_MAX_URL_LENGTH;
  if (!InternetCombineUrlW(htmlview::WidePtr(base), htmlview::WidePtr(relative), buffer, &size,
                           ICU_NO_ENCODE))
    return relative;
  return htmlview::U16FromWide(buffer);
}
