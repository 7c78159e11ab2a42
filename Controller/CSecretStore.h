// The secret texts of the settings file. Every text of the connection and
// settings sections and every remembered password is stored encrypted with
// an RSA key pair of the user's own: it is made on first use and kept as two
// key files in the per-user data folder, so no key ships inside the program.
// The stored form is unchanged: a 1024-bit key gives one 172-character Base64
// block per 117 bytes of text; a longer text is stored as several blocks in a
// row, so that it loads back instead of being lost. A text with characters
// that the ANSI code page cannot carry is stored as a mark and the Base64 of
// its UTF-8 bytes, so that it too loads back as it was.
#pragma once
#include "Platform/Afx/Afx.h"

struct ISystemService;

class CSecretStore {
public:
  CSecretStore() = default;
  CSecretStore(const CSecretStore&) = delete;
  CSecretStore& operator=(const CSecretStore&) = delete;

  // Starts the service's key context with the user's key files in
  // dataFolder, making the pair first when it is missing or unusable. An
  // empty dataFolder starts the context without keys. The service is
  // borrowed; Detach before it goes.
  void Attach(ISystemService* service, const CString& dataFolder);
  void Detach();

  // Whether texts can be encrypted now (both key files still import).
  bool IsReady();

  // The Base64 text of one or more blocks; empty when anything fails.
  CString Encrypt(const CString& text);
  // The plain text of what Encrypt wrote; empty when anything fails.
  CString Decrypt(const CString& text);
  // The same, false when this key pair cannot read the text (another
  // user's key wrote it, or it is no encrypted text); an empty text is the
  // empty text.
  bool TryDecrypt(const CString& text, CString& plain);

  const CString& PublicKeyFile() const { return m_publicKeyFile; }
  const CString& PrivateKeyFile() const { return m_privateKeyFile; }

  // The file names of the pair inside the data folder.
  static const wchar_t* const s_publicKeyName;
  static const wchar_t* const s_privateKeyName;
  // Base64 characters of one block, and plain bytes one block holds.
  static constexpr int s_blockChars = 172;
  static constexpr int s_blockBytes = 117;

private:
  bool KeysImported() const;
  bool MakeKeyFiles(const CString& dataFolder);
  // The texts as the service carries them: bytes of the ANSI code page.
  CString EncryptAnsi(const CString& text);
  bool DecryptAnsi(const CString& text, CString& plain);
  CString EncryptBlock(const CString& text);

  ISystemService* m_service = nullptr;
  CString m_publicKeyFile;
  CString m_privateKeyFile;
};
