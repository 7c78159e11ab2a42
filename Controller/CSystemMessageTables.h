// The system messages: one table per language, read from the "sysmsgs.json"
// of every language folder, and the look-ups in the current language's table.
// A file's "messages" are filed under their "event", its "headers" under
// their "id" (type 0, the header text as the message); headers come second,
// so a header replaces a message of the same key.
#pragma once
#include <map>
#include "Shared/IGlobalConfig2.h"

class CSystemMessageTables {
public:
  typedef std::map<CString, SYSTEM_MESSAGE> CTable;

  // The file of every language folder's name.
  static const wchar_t* const s_fileName;

  // Reloads every table from the sub-folders of languageFolder and makes
  // currentLanguage the table of the look-ups. Folders are taken in the
  // order of their names, so that of two files with the same "name" the one
  // in the later folder wins whatever order the file system lists them in;
  // a file that does not parse is skipped.
  void Load(const CString& languageFolder, const CString& currentLanguage);
  void Clear();

  BOOL Lookup(const CString& key, SYSTEM_MESSAGE* out) const;
  BOOL LookupText(const CString& key, CString& text) const;

  const CString& GetCurrentLanguage() const { return m_currentLanguage; }
  bool HasTable(const CString& language) const { return m_tables.count(language) != 0; }
  size_t GetTableCount() const { return m_tables.size(); }

private:
  bool LoadFile(const CString& path);
  const SYSTEM_MESSAGE* Find(const CString& key) const;

  std::map<CString, CTable> m_tables;
  CString m_currentLanguage;
};
