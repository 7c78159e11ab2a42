// The settings document "tavuroV5.json": the XMPP connection settings ("c"),
// the user's settings ("s") and the saved accounts ("TavuroErs"), with the
// built-in default that stands in for a missing, unreadable or older file.
// On disk it is UTF-16LE with a byte-order mark and compact JSON whose members
// keep their order; the texts of "c" and "s" and the remembered passwords are
// stored encrypted. The document is changed in memory and written at stop.
//
// The file lies in the application folder while the key pair is the user's
// own: a text that this user's key cannot decrypt (another Windows user's
// key wrote it) is kept as stored and written back unchanged, unless this
// run changes it; a connection value of that kind is served by the built-in
// default meanwhile, so that a sign-in is still possible.
#pragma once
#include <map>
#include <string>
#include "Controller/JsonText.h"
#include "Shared/IGlobalConfig2.h"

class CSecretStore;
struct IUserProfile;
struct IXMPPConnProperties;

class CSettingsFile {
public:
  // How the last load came to its document.
  enum tagLOAD_SOURCE {
    LOAD_NONE = 0,                 // nothing loaded yet
    LOAD_FILE = 1,                 // the file, migrated
    LOAD_DEFAULT_NO_FILE = 2,      // no file: the built-in default
    LOAD_DEFAULT_UNPARSABLE = 3,   // the file did not parse: the default
    LOAD_DEFAULT_MIGRATION = 4,    // the file's migration failed: the default
    LOAD_DEFAULT_UNREADABLE = 5,   // the file exists but could not be read: the default
  };

  CSettingsFile() = default;

  // The built-in default document as compact JSON.
  static const std::string& BuiltInDefault();
  // The member of "s" a setting key maps to, or null (key 5 and unknown keys).
  static const char* SettingName(UINT key);
  // The settings file's name in the application folder.
  static const wchar_t* const s_fileName;

  // Loads from the file's whole UTF-16 text (null when there is no file):
  // everything before the first "{" is dropped and text after the first
  // value ignored; the document is migrated by its "v".
  tagLOAD_SOURCE Load(const CString* fileText, CSecretStore& secrets);
  // The file's text (without the byte-order mark): the document with the
  // texts of "c" and "s" encrypted. The document in memory stays plain.
  CString SaveText(CSecretStore& secrets) const;
  bool HasDocument() const { return m_document.is_object(); }

  // Section "s".
  void GetSetting(UINT key, CONFIG_VALUE* out) const;
  BOOL SetSetting(UINT key, const CONFIG_VALUE& value);
  BOOL GetAdIds(CMapStringToString& ids) const;

  // Section "c": fills the record and gives the port list text.
  void ReadConnection(IXMPPConnProperties* properties, CString& portList) const;
  // Replaces section "c" by the record's settings.
  void WriteConnection(IXMPPConnProperties* properties);

  // Section "TavuroErs".
  int SaveAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus, CSecretStore& secrets);
  int LoadDefaultAccount(IUserProfile* profile, CSecretStore& secrets) const;
  int LoadAccountStatuses(const CString& id, IUserProfile* profile) const;

private:
  bool Migrate(CJsonValue& document, CSecretStore& secrets);
  // The texts of "c" and "s" in the clear; those this user's key cannot
  // read become kept texts.
  void DecryptSectionTexts(CJsonValue& document, CSecretStore& secrets);
  // The member of section "c", or the default's when the file lacks it or
  // holds it with another type.
  const CJsonValue* ConnectionMember(const char* name) const;
  CString ConnectionText(const char* name) const;
  int ConnectionInteger(const char* name) const;
  int ConnectionFlag(const char* name) const;
  static void ResetFromDefault(CJsonValue& document, const CJsonValue& defaults, const char* name);

  static CJsonValue BuildAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus,
                                 CSecretStore& secrets);

  // A text as the file holds it, and the text that serves for it in memory.
  struct CKeptText {
    std::string stored;
    std::string served;
  };

  CJsonValue m_document;  // null until loaded
  CJsonValue m_default;
  std::map<std::string, CKeptText> m_keptTexts;  // by section, a line feed and the member's name
};
