// The inline-handler interpreter: one page-function call with literal
// arguments, parsed strictly so that nothing else can run.
#include "Platform/HtmlView/CHtmlScript.h"
#include "Platform/HtmlView/CHtmlDocument.h"

namespace {

class CHandlerReader {
public:
  explicit CHandlerReader(const std::string& text) : m_text(text) {}

  bool Read(CHtmlCall* call)
  {
    SkipSpace();
    if (!Identifier(call->name))
      return false;
    SkipSpace();
    if (!Take('('))
      return false;
    SkipSpace();
    if (!Take(')')) {
      for (;;) {
        std::string arg;
        if (!Argument(arg))
          return false;
        call->args.push_back(arg);
        SkipSpace();
        if (Take(')'))
          break;
        if (!Take(','))
          return false;
        SkipSpace();
      }
    }
    SkipSpace();
    Take(';');
    SkipSpace();
    return m_pos == m_text.size();
  }

private:
  void SkipSpace()
  {
    while (m_pos < m_text.size() &&
           (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
      ++m_pos;
  }

  bool Take(char c)
  {
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
      ++m_pos;
      return true;
    }
    return false;
  }

  static bool IsIdentifierChar(char c, bool first)
  {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
           (!first && c >= '0' && c <= '9');
  }

  bool Identifier(std::string& name)
  {
    size_t start = m_pos;
    while (m_pos < m_text.size() && IsIdentifierChar(m_text[m_pos], m_pos == start))
      ++m_pos;
    name = m_text.substr(start, m_pos - start);
    return !name.empty();
  }

  bool Argument(std::string& value)
  {
    if (Take('\''))
      return StringRest(value);
    return Integer(value);
  }

  bool StringRest(std::string& value)
  {
    while (m_pos < m_text.size()) {
      char c = m_text[m_pos++];
      if (c == '\'')
        return true;
      if (c == '\\') {
        if (m_pos >= m_text.size())
          return false;
        char e = m_text[m_pos++];
        if (e != '\\' && e != '\'')
          return false;
        value += e;
        continue;
      }
      value += c;
    }
    return false;
  }

  bool Integer(std::string& value)
  {
    size_t start = m_pos;
    Take('-');
    size_t digits = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
      ++m_pos;
    if (m_pos == digits)
      return false;
    value = m_text.substr(start, m_pos - start);
    return true;
  }

  const std::string& m_text;
  size_t m_pos = 0;
};

}  // namespace

bool CHtmlScript::ParseHandler(const std::string& text, CHtmlCall* call)
{
  CHtmlCall parsed;
  if (!CHandlerReader(text).Read(&parsed))
    return false;
  if (call != nullptr)
    *call = parsed;
  return true;
}

HRESULT CHtmlScript::RunHandler(CHtmlDocument& document, const std::string& text)
{
  if (!document.IsOwnPage())
    return S_FALSE;
  CHtmlCall call;
  if (!ParseHandler(text, &call))
    return S_FALSE;
  return document.Functions().Call(call.name, call.args);
}
