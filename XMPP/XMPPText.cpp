#include "XMPP/XMPPText.h"
#include <atomic>
#include <cctype>

namespace tavuro_xmpp {

namespace {

std::atomic<bool> s_debugTrace{false};

const char* const kSecretElements[] = {"auth", "response", "challenge", "success", "password", "digest", "token"};
constexpr char kMask[] = "****";

bool IsNameChar(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' || c == ':';
}

// The local name of the element whose start tag opens at lt ("<name" or
// "<prefix:name"), or empty for an end tag, a comment or a declaration.
std::string ElementNameAt(const std::string& xml, size_t lt)
{
  size_t p = lt + 1;
  if (p >= xml.size() || xml[p] == '/' || xml[p] == '!' || xml[p] == '?')
    return std::string();
  size_t end = p;
  while (end < xml.size() && IsNameChar(xml[end]))
    ++end;
  std::string name = xml.substr(p, end - p);
  size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool IsSecretElement(const std::string& name)
{
  for (const char* secret : kSecretElements)
    if (name == secret)
      return true;
  return false;
}

// Replaces the text between the start tag that ends at gt and the next "<"
// with the mask, when there is any text; returns where scanning goes on.
size_t MaskContentAfter(std::string& xml, size_t gt)
{
  size_t contentStart = gt + 1;
  size_t next = xml.find('<', contentStart);
  if (next == std::string::npos)
    next = xml.size();
  if (next > contentStart) {
    xml.replace(contentStart, next - contentStart, kMask);
    return contentStart + sizeof(kMask) - 1;
  }
  return contentStart;
}

bool StartTagNamesPasswordField(const std::string& tag)
{
  return tag.find("var='password'") != std::string::npos || tag.find("var=\"password\"") != std::string::npos;
}

} // namespace

std::string WideToUtf8(const CString& text)
{
  return ToUtf8String(text);
}

CString Utf8ToWide(const std::string& text)
{
  return FromUtf8(text);
}

CString JidUserPart(const CString& jid)
{
  int at = jid.Find(L'@');
  CString user = at >= 0 ? jid.Left(at) : jid;
  user.Trim();
  return user;
}

CString JidUserPart(const std::string& jid)
{
  return JidUserPart(Utf8ToWide(jid));
}

bool SameBareJid(const std::string& a, const std::string& b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string MaskSecrets(const std::string& xml)
{
  std::string out = xml;
  bool inPasswordField = false;
  size_t pos = 0;
  while ((pos = out.find('<', pos)) != std::string::npos) {
    size_t gt = out.find('>', pos);
    if (gt == std::string::npos)
      break;
    std::string name = ElementNameAt(out, pos);
    bool selfClosing = gt > pos && out[gt - 1] == '/';
    if (name == "field") {
      inPasswordField = !selfClosing && StartTagNamesPasswordField(out.substr(pos, gt - pos));
    } else if (out.compare(pos, 8, "</field>") == 0) {
      inPasswordField = false;
    }
    bool secret = IsSecretElement(name) || (inPasswordField && name == "value");
    pos = secret && !selfClosing ? MaskContentAfter(out, gt) : gt + 1;
  }
  return out;
}

void SetDebugTraceEnabled(bool enabled)
{
  s_debugTrace = enabled;
}

bool IsDebugTraceEnabled()
{
  return s_debugTrace;
}

void DebugTrace(const CString& text)
{
  if (s_debugTrace)
    OutputDebugStringW(text);
}

} // namespace tavuro_xmpp
