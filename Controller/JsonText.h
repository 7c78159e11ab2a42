// JSON texts of the configuration: the conversions between the system's
// UTF-16 strings and the UTF-8 the JSON library speaks, and the tolerant
// reader that takes the first complete value of a text and ignores the rest.
#pragma once
#include <string>
#include <nlohmann/json.hpp>
#include "Platform/Afx/Afx.h"

typedef nlohmann::ordered_json CJsonValue;

std::string JsonUtf8(const CString& text);
std::string JsonUtf8(LPCWSTR text, int length);
CString JsonWide(const std::string& utf8);

// Parses the first complete JSON value of the text; what follows it is
// ignored. False when no value parses, or when its arrays and objects nest
// deeper than any configuration document does.
bool JsonReadFirstValue(const std::string& utf8, CJsonValue& out);

// The value compactly (no blanks or line breaks), members in their order.
CString JsonWriteCompact(const CJsonValue& value);

// Typed member access that never throws: null when the member is missing or
// of another type.
const CJsonValue* JsonMember(const CJsonValue& object, const char* name);
const std::string* JsonTextMember(const CJsonValue& object, const char* name);
