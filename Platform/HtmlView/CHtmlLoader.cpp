// Loading of the HTML view's pages.
#include "Platform/HtmlView/CHtmlLoader.h"
#include "Platform/HtmlView/CHtmlAddress.h"
#include "Platform/HtmlView/CHtmlParser.h"
#include "Platform/HtmlView/CHtmlSerializer.h"
#include "Platform/HtmlView/HtmlText.h"
#include "Shared/TextNumbers.h"
#include <wininet.h>
#include <algorithm>
#include <functional>
#include <map>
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
  int value = digits.size() <= 5 ? WholeNumber(digits) : -1;
  if (value >= 0 && value <= 0xFFFF)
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

void FetchImages(const std::shared_ptr<CHtmlLoader::CFetch>& fetch)
{
  CInternet internet;
  for (const std::u16string& url : fetch->imageUrls) {
    if (fetch->cancelled != 0)
      return;
    std::string image;
    if (!internet.Get(url, kMaxImageBytes, fetch->cancelled, &image, nullptr, nullptr))
      image.clear();
    fetch->images[url] = image;
  }
  fetch->ok = true;
}

void FetchNow(const std::shared_ptr<CHtmlLoader::CFetch>& fetch)
{
  if (!fetch->imageUrls.empty()) {
    FetchImages(fetch);
    return;
  }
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

bool IsTagSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Counts the elements a page keeps open as the parser reads it: start tags
// less the end tags that match an open element of their name. Only what the
// parser reads as end tags closes anything: not text in comments or
// attribute values, nor in the text of script-like elements (start tags in
// such text still count, which errs on the deep side).
class CNestingScan {
public:
  explicit CNestingScan(const std::string& text) : m_text(text) {}

  bool Run()
  {
    const std::string& s = m_text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] != '<') {
        ++i;
        continue;
      }
      bool plain = i >= m_endsIgnoredUntil;
      bool end = i + 1 < s.size() && s[i + 1] == '/';
      size_t nameAt = i + (end ? 2 : 1);
      if (nameAt < s.size() && IsAsciiLetter(s[nameAt])) {
        size_t nameEnd = nameAt;
        while (nameEnd < s.size() && !IsTagSpace(s[nameEnd]) && s[nameEnd] != '/' && s[nameEnd] != '>')
          ++nameEnd;
        std::string name = htmlview::AsciiLower(s.substr(nameAt, nameEnd - nameAt));
        if (!plain) {
          // Text that may be markup after all: its start tags count, and its
          // attributes are read on from the next "<".
          if (!end && !StartTag(name, nameEnd, false))
            return false;
          i = nameEnd;
          continue;
        }
        size_t tagEnd = TagEnd(nameEnd);
        if (end)
          EndTag(name);
        else if (!StartTag(name, tagEnd, true))
          return false;
        i = tagEnd;
        continue;
      }
      if (!plain) {
        ++i;
      } else if (s.compare(i, 4, "<!--") == 0) {
        i = std::min(After(s.find("-->", i + 2), 3), After(s.find("--!>", i + 4), 4));
      } else if (s.compare(i, 9, "<![CDATA[") == 0) {
        // Character data in SVG or MathML, a comment up to ">" elsewhere.
        m_endsIgnoredUntil = std::max(m_endsIgnoredUntil, After(s.find("]]>", i), 3));
        i = After(s.find('>', i), 1);
      } else if (end || (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?'))) {
        i = After(s.find('>', i), 1);
      } else {
        ++i;
      }
    }
    return true;
  }

private:
  static const size_t kNpos = std::string::npos;

  size_t After(size_t found, size_t length) const { return found == kNpos ? m_text.size() : found + length; }

  // The position after the ">" that ends the tag whose name ends at i,
  // reading its attributes as the parser does.
  size_t TagEnd(size_t i) const
  {
    const std::string& s = m_text;
    while (i < s.size()) {
      char c = s[i];
      if (c == '>')
        return i + 1;
      if (IsTagSpace(c) || c == '/') {
        ++i;
        continue;
      }
      // An attribute name (its first character may be "="), then its value.
      ++i;
      while (i < s.size() && !IsTagSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=')
        ++i;
      while (i < s.size() && IsTagSpace(s[i]))
        ++i;
      if (i >= s.size() || s[i] != '=')
        continue;
      ++i;
      while (i < s.size() && IsTagSpace(s[i]))
        ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        i = After(s.find(s[i], i + 1), 1);
        continue;
      }
      while (i < s.size() && !IsTagSpace(s[i]) && s[i] != '>')
        ++i;
    }
    return s.size();
  }

  // Whether the name, in any case, stands at i followed by a character that
  // ends a tag name.
  bool NameAt(const std::string& name, size_t i) const
  {
    if (i + name.size() >= m_text.size() || !htmlview::EqualsNoCase(m_text.substr(i, name.size()), name))
      return false;
    char after = m_text[i + name.size()];
    return IsTagSpace(after) || after == '/' || after == '>';
  }

  bool EndTagAt(const std::string& name, size_t i) const
  {
    return m_text.compare(i, 2, "</") == 0 && NameAt(name, i + 2);
  }

  // The first end tag of the name from i (each name's search resumes where
  // it last stopped, so the scan stays linear).
  size_t NextEndTag(const std::string& name, size_t from)
  {
    auto it = m_found.find(name);
    if (it != m_found.end() && it->second.first <= from && it->second.second >= from)
      return it->second.second;
    size_t at = from;
    while (at < m_text.size() && !EndTagAt(name, at))
      at = After(m_text.find("</", at + 1), 0);
    m_found[name] = std::make_pair(from, at);
    return at;
  }

  // Where script text from i ends: "<!--" escapes it, and inside that
  // "<script" makes "</script" end nothing until the next "-->".
  size_t ScriptEnd(size_t i) const
  {
    enum { DATA, ESCAPED, DOUBLE } state = DATA;
    for (; i < m_text.size(); ++i) {
      if (state == DATA && m_text.compare(i, 4, "<!--") == 0) {
        state = ESCAPED;
        i += 1;
      } else if (state != DATA && m_text.compare(i, 3, "-->") == 0) {
        state = DATA;
        i += 1;
      } else if (state != DOUBLE && EndTagAt("script", i)) {
        return i;
      } else if (state == ESCAPED && m_text[i] == '<' && NameAt("script", i + 1)) {
        state = DOUBLE;
      } else if (state == DOUBLE && EndTagAt("script", i)) {
        state = ESCAPED;
      }
    }
    return m_text.size();
  }

  bool StartTag(const std::string& name, size_t textFrom, bool exact)
  {
    if (++m_tags > kMaxTags)
      return false;
    if (CHtmlSerializer::IsVoidElement(name))
      return true;
    ++m_open[name];
    if (++m_depth > kMaxNesting)
      return false;
    // Elements whose content the parser reads as text up to their end tag.
    const bool text = CHtmlSerializer::IsRawTextElement(name) || name == "textarea" || name == "title" ||
                      name == "noscript";
    if (text) {
      size_t textEnd = name == "plaintext"               ? m_text.size()
                       : name == "script" && exact ? ScriptEnd(textFrom)
                                                   : NextEndTag(name, textFrom);
      m_endsIgnoredUntil = std::max(m_endsIgnoredUntil, textEnd);
    }
    return true;
  }

  void EndTag(const std::string& name)
  {
    auto it = m_open.find(name);
    if (it == m_open.end() || it->second == 0)
      return;
    --it->second;
    --m_depth;
  }

  const std::string& m_text;
  size_t m_endsIgnoredUntil = 0;
  size_t m_tags = 0;
  long m_depth = 0;
  std::map<std::string, long> m_open;
  std::map<std::string, std::pair<size_t, size_t>> m_found;
};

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
  InterlockedExchange(&start->fetch->done, 1);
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
  // of open elements bounds it.
  CNestingScan scan(utf8);
  return scan.Run();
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

std::shared_ptr<CHtmlLoader::CFetch> CHtmlLoader::StartImageFetch(const std::vector<std::u16string>& urls,
                                                                  HWND notify, UINT message, WPARAM serial)
{
  auto fetch = std::make_shared<CFetch>();
  fetch->imageUrls = urls;
  Start(fetch, notify, message, serial);
  return fetch;
}

std::shared_ptr<CHtmlLoader::CFetch> CHtmlLoader::StartFetch(const std::u16string& url, HWND notify, UINT message,
                                                             WPARAM serial)
{
  auto fetch = std::make_shared<CFetch>();
  fetch->url = url;
  Start(fetch, notify, message, serial);
  return fetch;
}

void CHtmlLoader::Start(const std::shared_ptr<CFetch>& fetch, HWND notify, UINT message, WPARAM serial)
{
  auto* start = new CFetchStart{fetch, notify, message, serial};
  HANDLE thread = CreateThread(nullptr, 0, FetchThread, start, 0, nullptr);
  if (thread == nullptr) {
    delete start;
    fetch->ok = false;
    InterlockedExchange(&fetch->done, 1);
    PostMessageW(notify, message, serial, 0);
    return;
  }
  CloseHandle(thread);
}
