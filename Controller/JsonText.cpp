// JSON text conversions and the tolerant reader of the configuration files.
#include "Controller/JsonText.h"
#include <sstream>
#include "Shared/JsonNesting.h"

// The class layer's UTF-8 conversion, in the forms the JSON library takes.
std::string JsonUtf8(LPCWSTR text, int length)
{
  if (text == nullptr || length <= 0)
    return std::string();
  CStringA utf8 = ToUtf8(text, length);
  return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

std::string JsonUtf8(const CString& text)
{
  return ToUtf8String(text);
}

CString JsonWide(const std::string& utf8)
{
  return FromUtf8(utf8);
}

namespace {

// Arrays and objects may nest this deep in a configuration file, far more
// than any of its documents needs.
const int s_maxNesting = 64;

} // namespace

bool JsonReadFirstValue(const std::string& utf8, CJsonValue& out)
{
  if (JsonNestsDeeperThan(utf8, s_maxNesting))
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
