// JSON text conversions and the tolerant reader of the configuration files.
#include "Controller/JsonText.h"
#include <sstream>

std::string JsonUtf8(LPCWSTR text, int length)
{
  if (text == nullptr || length <= 0)
    return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::string JsonUtf8(const CString& text)
{
  return JsonUtf8(text.GetString(), text.GetLength());
}

CString JsonWide(const std::string& utf8)
{
  return CString::FromUtf8(utf8.c_str(), static_cast<int>(utf8.size()));
}

namespace {

// Arrays and objects may nest this deep in a configuration file, far more
// than any of its documents needs. Copying and writing a value recurse once
// per level, so a deeper (damaged or hostile) file would exhaust the stack.
const int s_maxNesting = 64;

// Whether the first container of the text nests no deeper than the limit;
// brackets inside texts do not count.
bool NestsWithinLimit(const std::string& text)
{
  int depth = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > s_maxNesting)
        return false;
    } else if ((c == ']' || c == '}') && depth > 0 && --depth == 0) {
      return true;
    }
  }
  return true;
}

} // namespace

bool JsonReadFirstValue(const std::string& utf8, CJsonValue& out)
{
  if (!NestsWithinLimit(utf8))
    return false;
  // Reading from a stream stops after the first complete value, which is the
  // tolerance the settings and message files need.
  try {
    std::istringstream in(utf8);
    CJsonValue value;
    in >> value;
    out = std::move(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

CString JsonWriteCompact(const CJsonValue& value)
{
  try {
    return JsonWide(value.dump(-1, ' ', false, CJsonValue::error_handler_t::replace));
  } catch (const std::exception&) {
    return CString();
  }
}

const CJsonValue* JsonMember(const CJsonValue& object, const char* name)
{
  if (!object.is_object())
    return nullptr;
  auto it = object.find(name);
  return it != object.end() ? &*it : nullptr;
}

const std::string* JsonTextMember(const CJsonValue& object, const char* name)
{
  const CJsonValue* member = JsonMember(object, name);
  return member != nullptr && member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
}
