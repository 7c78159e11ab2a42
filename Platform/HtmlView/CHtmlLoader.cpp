// Loading of the HTML view's pages.
#include "Platform/HtmlView/CHtmlLoader.h"
#include "Platform/HtmlView/CHtmlAddress.h"
#include "Platform/HtmlView/CHtmlParser.h"
#include "Platform/HtmlView/HtmlText.h"
#include <wininet.h>
#include <algorithm>
#include <functional>
#include <set>

namespace {

const size_t kMaxPageBytes = 8u * 1024u * 1024u;
const size_t kMaxImageBytes = 4u * 1024u * 1024u;
const size_t kMaxImages = 64;
const DWORD kTimeoutMs = 20000;
const size_t kMaxTags = 50000;
const long kMaxNesting = 1000;

LPCWSTR ResourceName(const std::u16string& name, std::u16string& storage)
{
  std::u16string digits = !name.empty() && name[0] == u'#' ? name.substr(1) : name;
  bool numeric = !digits.empty() && digits.size() <= 5;
  UINT value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') {
      numeric = false;
      break;
    }
    value = value * 10 + static_cast<UINT>(c - u'0');
  }
  if (numeric && value <= 0xFFFF)
    return MAKEINTRESOURCEW(value);
  storage = name;
  return htmlview::WidePtr(storage);
}

bool ReadModuleResource(const std::u16string& module, const std::u16string& type, const std::u16string& name,
                        std::string* bytes)
{
  HMODULE handle = GetModuleHandleW(htmlview::WidePtr(module));
  bool loaded = false;
  if (handle == nullptr) {
    handle = LoadLibraryExW(htmlview::WidePtr(module), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    loaded = handle != nullptr;
  }
  if (handle == nullptr)
    return false;
  std::u16string nameStorage, typeStorage;
  LPCWSTR typeId = type.empty() ? MAKEINTRESOURCEW(23) : ResourceName(type, typeStorage);
  HRSRC info = FindResourceW(handle, ResourceName(name, nameStorage), typeId);
  bool ok = false;
  if (info != nullptr) {
    HGLOBAL data = LoadResource(handle, info);
    const void* p = data != nullptr ? LockResource(data) : nullptr;
    DWORD size = SizeofResource(handle, info);
    if (p != nullptr) {
      bytes->assign(static_cast<const char*>(p), size);
      ok = true;
    }
  }
  if (loaded)
    FreeLibrary(handle);
  return ok;
}

UINT CodePageOfCharset(std::string charset)
{
  charset = htmlview::AsciiLower(htmlview::Trim(charset));
  if (!charset.empty() && (charset.front() == '"' || charset.front() == '\''))
    charset = charset.substr(1, charset.size() - 2);
  struct CName {
    const char* name;
    UINT codePage;
  };
  static const CName names[] = {
    {"utf-8", CP_UTF8},       {"utf8", CP_UTF8},         {"iso-8859-1", 1252},  {"latin1", 1252},
    {"us-ascii", 1252},       {"windows-1250", 1250},    {"windows-1251", 1251}, {"windows-1252", 1252},
    {"windows-1253", 1253},   {"windows-1254", 1254},    {"windows-1255", 1255}, {"windows-1256", 1256},
    {"windows-1257", 1257},   {"windows-1258", 1258},    {"iso-8859-2", 28592},  {"iso-8859-5", 28595},
    {"iso-8859-7", 28597},    {"iso-8859-9", 28599},     {"iso-8859-15", 28605}, {"koi8-r", 20866},
    {"shift_jis", 932},       {"euc-jp", 20932},         {"gb2312", 936},        {"gbk", 936},
    {"big5", 950},            {"euc-kr", 949},
  };
  for (const CName& n : names)
    if (charset == n.name)
      return n.codePage;
  return 0;
}

std::string CharsetIn(const std::string& text)
{
  std::string lower = htmlview::AsciiLower(text);
  size_t at = lower.find("charset=");
  if (at == std::string::npos)
    return std::string();
  at += 8;
  while (at < lower.size() && (lower[at] == '"' || lower[at] == '\''))
    ++at;
  size_t end = lower.find_first_of("\"'; >/\r\n", at);
  return lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class CInternet {
public:
  CInternet()
  {
    m_session = InternetOpenW(L"Tavuro", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (m_session != nullptr) {
      DWORD timeout = kTimeoutMs;
      InternetSetOptionW(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout));
      InternetSetOptionW(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
      InternetSetOptionW(m_session, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof(timeout));
    }
  }
  ~CInternet()
  {
    if (m_session != nullptr)
      InternetCloseHandle(m_session);
  }

  bool Get(const std::u16string& url, size_t limit, const volatile LONG& cancelled, std::string* body,
           std::string* contentType, std::u16string* finalUrl)
  {
    if (m_session == nullptr)
      return false;
    HINTERNET request = InternetOpenUrlW(m_session, htmlview::WidePtr(url), nullptr, 0,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI, 0);
    if (request == nullptr)
      return false;
    WCHAR buffer[1024];
    DWORD size = sizeof(buffer);
    DWORD index = 0;
    if (contentType != nullptr && HttpQueryInfoW(request, HTTP_QUERY_CONTENT_TYPE, buffer, &size, &index))
      *contentType = htmlview::Utf8FromWide(buffer, static_cast<int>(size / sizeof(WCHAR)));
    WCHAR location[INTERNET_MAX_URL_LENGTH];
    size = sizeof(location);
    if (finalUrl != nullptr && InternetQueryOptionW(request, INTERNET_OPTION_URL, location, &size))
      *finalUrl = htmlview::U16FromWide(location);
    char chunk[16384];
    DWORD read = 0;
    bool ok = true;
    while (cancelled == 0) {
      if (!InternetReadFile(request, chunk, sizeof(chunk), &read)) {
        ok = false;
        break;
      }
      if (read == 0)
        break;
      body->append(chunk, read);
      if (body->size() > limit) {
        ok = false;
        break;
      }
    }
    InternetCloseHandle(request);
    return ok && cancelled == 0;
  }

private:
  HINTERNET m_session = nullptr;
};

std::set<std::u16string> ImageAddresses(const CHtmlNode::Ptr& root)
{
  std::set<std::u16string> found;
  std::function<void(const CHtmlNode&)> walk = [&](const CHtmlNode& node) {
    std::string src;
    if (node.IsElement("img") && node.GetAttribute("src", &src) && !src.empty() && found.size() < kMaxImages)
      found.insert(htmlview::U16FromUtf8(src));
    for (const auto& child : node.Children())
      if (child->IsElement())
        walk(*child);
  };
  walk(*root);
  return found;
}

void FetchNow(const std::shared_ptr<CHtmlLoader::CFetch>& fetch)
{
  CInternet internet;
  std::string bytes, contentType;
  fetch->ok = internet.Get(fetch->url, kMaxPageBytes, fetch->cancelled, &bytes, &contentType, &fetch->finalUrl);
  if (fetch->finalUrl.empty())
    fetch->finalUrl = fetch->url;
  if (!fetch->ok)
    return;
  std::string utf8 = CHtmlLoader::DecodePage(bytes, contentType);
  // The page is parsed here, off the window's thread, and only when its
  // markup is of a size and depth that parse in reasonable time.
  if (!CHtmlLoader::IsReasonablePage(utf8)) {
    fetch->ok = false;
    return;
  }
  fetch->root = CHtmlParser::ParseDocument(utf8);
  // Outside pages show only images from the web, never local files.
  for (const std::u16string& src : ImageAddresses(fetch->root)) {
    if (fetch->cancelled != 0)
      return;
    std::u16string absolute = CHtmlAddress::Combine(fetch->finalUrl, src);
    if (CHtmlAddress::SchemeOf(absolute) != CHtmlAddress::SCHEME_HTTP)
      continue;
    std::string image;
    if (internet.Get(absolute, kMaxImageBytes, fetch->cancelled, &image, nullptr, nullptr))
      fetch->images[src] = image;
  }
}

struct CFetchStart {
  std::shared_ptr<CHtmlLoader::CFetch> fetch;
  HWND notify;
  UINT message;
  WPARAM serial;
};

DWORD WINAPI FetchThread(void* param)
{
  auto* start = static_cast<CFetchStart*>(param);
  try {
    FetchNow(start->fetch);
  } catch (...) {
    start->fetch->ok = false;
  }
  if (start->fetch->cancelled == 0)
    PostMessageW(start->notify, start->message, start->serial, 0);
  delete start;
  return 0;
}

}  // namespace

bool CHtmlLoader::LoadResourcePage(const std::u16string& url, std::string* utf8)
{
  std::string bytes;
  bool found = false;
  for (bool withType : {false, true}) {
    CHtmlAddress::CResource r;
    if (CHtmlAddress::ParseResource(url, withType, &r) && ReadModuleResource(r.module, r.type, r.name, &bytes)) {
      found = true;
      break;
    }
  }
  if (!found)
    return false;
  *utf8 = htmlview::IsValidUtf8(bytes) ? htmlview::Utf8FromCodePage(bytes, CP_UTF8)
                                         : htmlview::Utf8FromCodePage(bytes, CP_ACP);
  return true;
}

bool CHtmlLoader::IsReasonablePage(const std::string& utf8)
{
  // The HTML5 parser takes time quadratic in the nesting depth; a rough count
  // of open elements (start tags less end tags, void elements aside) bounds it.
  static const char* const voids[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                      "link", "meta", "param", "source", "track", "wbr"};
  size_t tags = 0;
  long depth = 0, deepest = 0;
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (utf8[i] != '<')
      continue;
    bool end = utf8[i + 1] == '/';
    size_t at = i + (end ? 2 : 1);
    size_t nameEnd = at;
    while (nameEnd < utf8.size() && ((utf8[nameEnd] >= 'a' && utf8[nameEnd] <= 'z') ||
                                     (utf8[nameEnd] >= 'A' && utf8[nameEnd] <= 'Z') ||
                                     (utf8[nameEnd] >= '0' && utf8[nameEnd] <= '9')))
      ++nameEnd;
    if (nameEnd == at)
      continue;
    std::string name = htmlview::AsciiLower(utf8.substr(at, nameEnd - at));
    if (end) {
      depth = std::max(0L, depth - 1);
      continue;
    }
    ++tags;
    bool isVoid = false;
    for (const char* v : voids)
      isVoid = isVoid || name == v;
    if (!isVoid)
      deepest = std::max(deepest, ++depth);
  }
  return tags <= kMaxTags && deepest <= kMaxNesting;
}

std::string CHtmlLoader::DecodePage(const std::string& bytes, const std::string& contentType)
{
  UINT codePage = CodePageOfCharset(CharsetIn(contentType));
  if (codePage == 0)
    codePage = CodePageOfCharset(CharsetIn(bytes.substr(0, 2048)));
  if (codePage == 0)
    codePage = htmlview::IsValidUtf8(bytes) ? CP_UTF8 : 1252;
  return htmlview::Utf8FromCodePage(bytes, codePage);
}

std::shared_ptr<CHtmlLoader::CFetch> CHtmlLoader::StartFetch(const std::u16string& url, HWND notify, UINT message,
                                                             WPARAM serial)
{
  auto fetch = std::make_shared<CFetch>();
  fetch->url = url;
  auto* start = new CFetchStart{fetch, notify, message, serial};
  HANDLE thread = CreateThread(nullptr, 0, FetchThread, start, 0, nullptr);
  if (thread == nullptr) {
    delete start;
    fetch->ok = false;
    PostMessageW(notify, message, serial, 0);
    return fetch;
  }
  CloseHandle(thread);
  return fetch;
}
