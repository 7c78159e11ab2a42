// The language packs of the language folder: one CXMLData per subfolder that
// holds a well-formed Language.xml, kept by language name. The view context
// loads them once at start and reaches the current language's pack here.
#pragma once
#include "UI/Shell/CXMLData.h"

class CLanguagePackStore {
public:
  // The language of a settings file that names none, and the pack used when
  // the configured language has none.
  static const wchar_t* const s_defaultLanguage;
  static const wchar_t* const s_fileName;

  CLanguagePackStore() = default;
  ~CLanguagePackStore();
  CLanguagePackStore(const CLanguagePackStore&) = delete;
  CLanguagePackStore& operator=(const CLanguagePackStore&) = delete;

  // Drops the packs held and loads every pack of the folder (with or without
  // a trailing backslash); a subfolder without a readable, well-formed file
  // is skipped. Two packs of one name: the later folder (by name, without
  // regard to case) wins. Returns how many packs loaded.
  int ScanLanguages(const CString& languageFolder);

  // The pack of exactly that name, or null.
  CXMLData* Find(const CString& name) const;
  // The pack of that name; when there is none, the default language's, and
  // without that the first pack by name; null only when no pack loaded.
  CXMLData* FindOrFallback(const CString& name) const;

  INT_PTR GetCount() const { return m_packs.GetCount(); }
  // The names of the packs, sorted.
  void GetNames(CStringArray& names) const;

  void RemoveAll();

private:
  CMapStringToPtr m_packs;  // CXMLData*
};
