// Loading and look-up of the per-language system-message tables.
#include "Controller/CSystemMessageTables.h"
#include "Controller/JsonText.h"
#include "Shared/SubFolders.h"

const wchar_t* const CSystemMessageTables::s_fileName = L"sysmsgs.json";

namespace {

// The text of a message file's bytes. The files are written in the ANSI code
// page; one that an editor saved with a UTF-8 byte-order mark, or in UTF-16
// (with its mark, or without it: JSON text begins with an ASCII character,
// so a zero byte beside it tells UTF-16), is read as what it is.
CString MessageFileText(const std::string& bytes)
{
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    return FromUtf8(bytes.data() + 3, static_cast<int>(n - 3));
  bool little = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] != 0 && b[1] == 0));
  bool big = n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0 && b[1] != 0));
  if (!little && !big)
    return FromAnsi(bytes.data(), static_cast<int>(n));
  bool marked = (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF);
  size_t start = marked ? 2 : 0;
  CString text;
  int chars = static_cast<int>((n - start) / 2);
  LPWSTR out = text.GetBuffer(chars);
  for (int i = 0; i < chars; ++i) {
    unsigned char first = b[start + 2 * static_cast<size_t>(i)];
    unsigned char second = b[start + 2 * static_cast<size_t>(i) + 1];
    out[i] = static_cast<WCHAR>(little ? first | (second << 8) : (first << 8) | second);
  }
  text.ReleaseBuffer(chars);
  return text;
}

// The file's text as UTF-8, for the JSON reader.
bool ReadMessageFileAsUtf8(const CString& path, std::string& out)
{
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  std::string bytes;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x10000000;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
  }
  CloseHandle(file);
  if (!ok)
    return false;
  out = JsonUtf8(MessageFileText(bytes));
  return true;
}

CString TextOf(const CJsonValue& object, const char* name)
{
  const std::string* text = JsonTextMember(object, name);
  return text != nullptr ? JsonWide(*text) : CString();
}

int TypeOf(const CJsonValue& object)
{
  const CJsonValue* type = JsonMember(object, "type");
  return type != nullptr && type->is_number_integer() ? static_cast<int>(type->get<long long>()) : 0;
}

void FileMessages(const CJsonValue& root, CSystemMessageTables::CTable& table)
{
  const CJsonValue* messages = JsonMember(root, "messages");
  if (messages == nullptr || !messages->is_array())
    return;
  for (const CJsonValue& entry : *messages) {
    if (!entry.is_object())
      continue;
    SYSTEM_MESSAGE message;
    message.event = TextOf(entry, "event");
    message.type = TypeOf(entry);
    message.header = TextOf(entry, "header");
    message.message = TextOf(entry, "message");
    table[message.event] = message;
  }
}

void FileHeaders(const CJsonValue& root, CSystemMessageTables::CTable& table)
{
  const CJsonValue* headers = JsonMember(root, "headers");
  if (headers == nullptr || !headers->is_array())
    return;
  for (const CJsonValue& entry : *headers) {
    if (!entry.is_object())
      continue;
    SYSTEM_MESSAGE header;
    header.event = TextOf(entry, "id");
    header.message = TextOf(entry, "header");
    table[header.event] = header;
  }
}

} // namespace

void CSystemMessageTables::Clear()
{
  m_tables.clear();
  m_currentLanguage.Empty();
}

void CSystemMessageTables::Load(const CString& languageFolder, const CString& currentLanguage)
{
  Clear();
  m_currentLanguage = currentLanguage;
  CString folder = languageFolder;
  folder.TrimRight(L'\\');
  if (folder.IsEmpty())
    return;  // no language folder yet: no tables
  for (const CString& name : SortedSubFolders(folder)) {
    CString path;
    path.Format(L"%s\\%s", (LPCWSTR)(folder + L"\\" + name), s_fileName);
    LoadFile(path);
  }
}

bool CSystemMessageTables::LoadFile(const CString& path)
{
  std::string text;
  if (!ReadMessageFileAsUtf8(path, text))
    return false;  // no file in this folder
  CJsonValue root;
  if (!JsonReadFirstValue(text, root) || !root.is_object())
    return false;  // a broken file is skipped; the other languages still load
  const std::string* name = JsonTextMember(root, "name");
  if (name == nullptr)
    return false;  // a table without a name could never be selected
  CTable table;
  FileMessages(root, table);
  FileHeaders(root, table);
  m_tables[JsonWide(*name)] = std::move(table);
  return true;
}

const SYSTEM_MESSAGE* CSystemMessageTables::Find(const CString& key) const
{
  auto table = m_tables.find(m_currentLanguage);
  if (table == m_tables.end())
    return nullptr;
  auto entry = table->second.find(key);
  return entry != table->second.end() ? &entry->second : nullptr;
}

BOOL CSystemMessageTables::Lookup(const CString& key, SYSTEM_MESSAGE* out) const
{
  const SYSTEM_MESSAGE* found = Find(key);
  if (found == nullptr || out == nullptr)
    return FALSE;
  *out = *found;
  return TRUE;
}

BOOL CSystemMessageTables::LookupText(const CString& key, CString& text) const
{
  const SYSTEM_MESSAGE* found = Find(key);
  if (found == nullptr)
    return FALSE;
  text = found->message;
  return TRUE;
}
