// tavuroV5.json through the settings document: files of the format (the
// version, the connection and user settings, the saved accounts with their
// statuses), their texts encrypted with this run's key pair, in the clear or
// damaged, members missing or of the wrong type, stray text before and after
// the document, written as UTF-16 with and without the mark and as UTF-8,
// with the shared damage. Each file is read as the start reads it, every
// setting, the connection and the accounts are taken from it, a few are
// changed as the client changes them, and the document is saved and read
// back: what the client saves must load again as it was.
#include "CFuzzInputs.h"
#include "Controller/CConfigFiles.h"
#include "Controller/CSecretStore.h"
#include "Controller/CSettingsFile.h"
#include "Controller/tests/ConfigHost.h"
#include "FuzzJson.h"
#include "Shared/IXMPPConnProperties.h"

namespace tavuro_fuzz {

namespace {

const char* const s_plainTexts[] = {
    "localhost", "127.0.0.1", "Default V.5 Tavuro Theme", "TavuroDefault English", "http://127.0.0.1/banners/", "",
    "5222,80", "80", "\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC", "\xF0\x9F\x98\x80",
    "a text longer than one block of the key holds, so that it is stored as several blocks in a row: "
    "0123456789012345678901234567890123456789",
};
const char* const s_accounts[] = {"alice", "bob", "", "Alice", "x@y", "\xC3\xA9"};
const char* const s_versions[] = {"6.0", "6.0", "6.0", "5.0", "6.1", "7", "abc", "", "6.0abc", "-1", "1e9"};

class CSettingsFileFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    if (!m_host.Start()) {
      why = "the configuration did not start";
      return false;
    }
    TReleaseRef<IUtilsServiceFactory> factory(m_host.Config()->GetUtilsServiceFactory());
    if (factory)
      factory->GetService(IID_ISystemService, reinterpret_cast<void**>(&m_system));
    if (m_system == nullptr) {
      why = "no system service";
      return false;
    }
    m_secrets.Attach(m_system, DosPathOf(m_keys.Unix()));
    // Texts encrypted once with this run's pair: decryption is what each
    // case pays for, encryption is not what it tests.
    for (const char* text : s_plainTexts)
      m_encrypted.push_back(ToUtf8String(m_secrets.Encrypt(CString::FromUtf8(text))));
    m_path = m_files.Unix() + "/tavuroV5.json";
    return !m_encrypted[0].empty();
  }

  ~CSettingsFileFuzz() override
  {
    m_secrets.Detach();
    if (m_system != nullptr)
      m_system->Release();
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string json = random.OneIn(8) ? CSettingsFile::BuiltInDefault() : JsonWrite(Document(random), random);
    if (random.OneIn(4))
      json = std::string(random.OneIn(2) ? "garbage before " : "\xEF\xBB\xBF") + json;
    if (random.OneIn(4))
      json += random.OneIn(2) ? "}}} trailing" : ",{\"v\":\"9\"}";
    if (random.OneIn(2))
      DamageSome(json, FORMAT_JSON, random);
    // On disk: UTF-16LE with its mark, as the client writes it, or not.
    std::string bytes = random.OneIn(6) ? json : config_test::Utf16File(json);
    if (random.OneIn(6))
      bytes = bytes.substr(random.OneIn(2) ? 2 : 0);
    if (random.OneIn(8))
      DamageSome(bytes, FORMAT_TEXT, random, 1);
    return bytes;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    WriteFileBytes(m_path, input);
    CString text;
    if (!CConfigFiles::ReadUtf16File(DosPathOf(m_path), text))
      return "the file cannot be read back";
    CSettingsFile settings;
    settings.Load(&text, m_secrets);
    if (!settings.HasDocument())
      return "no document after the load";
    CONFIG_VALUE values[9];
    for (UINT key = 0; key < 9; ++key)
      settings.GetSetting(key, &values[key]);
    CMapStringToString ads;
    settings.GetAdIds(ads);
    TReleaseRef<IXMPPConnProperties> connection(m_host.NewConnection());
    CString ports;
    settings.ReadConnection(connection.Get(), ports);
    TReleaseRef<IUserProfile> profile(m_host.NewProfile());
    int hasDefault = settings.LoadDefaultAccount(profile.Get(), m_secrets);
    CString defaultId = profile->getTavuroID();
    for (const char* id : s_accounts) {
      TReleaseRef<IUserProfile> statuses(m_host.NewProfile());
      settings.LoadAccountStatuses(CString::FromUtf8(id), statuses.Get());
    }
    // What the client changes before it saves.
    if (random.OneIn(3)) {
      CONFIG_VALUE value;
      value.type = static_cast<tagCONFIG_VALUE_TYPE>(random.Between(0, 3));
      value.number = random.Between(-1, 100);
      value.text = CString::FromUtf8(random.Pick(s_plainTexts));
      UINT key = static_cast<UINT>(random.Below(9));
      if (settings.SetSetting(key, value))
        settings.GetSetting(key, &values[key]);
    }
    if (random.OneIn(4)) {
      profile->setTavuroID(CString::FromUtf8(random.Pick(s_accounts)));
      profile->setPassword(L"secret");
      if (settings.SaveAccount(profile.Get(), 1, random.Below(2), m_secrets) == 1)
        hasDefault = 1, defaultId = profile->getTavuroID();
    }
    // Saving costs a key import per text: one case in four.
    return random.OneIn(4) ? ReadBack(settings, values, hasDefault, defaultId) : std::string();
  }

private:
  // The saved text loads as the document it was, with the same settings.
  std::string ReadBack(const CSettingsFile& settings, const CONFIG_VALUE (&values)[9], int hasDefault,
                       const CString& defaultId)
  {
    CString saved = settings.SaveText(m_secrets);
    CSettingsFile again;
    if (again.Load(&saved, m_secrets) != CSettingsFile::LOAD_FILE)
      return "the saved document does not load again";
    for (UINT key = 0; key < 9; ++key) {
      CONFIG_VALUE value;
      again.GetSetting(key, &value);
      if (value.type != values[key].type || (value.type == CFGVAL_STRING && value.text != values[key].text) ||
          (value.type == CFGVAL_INT && value.number != values[key].number) ||
          (value.type == CFGVAL_BOOL && value.flag != values[key].flag))
        return "setting " + std::to_string(key) + " changed on its way through the saved file";
    }
    TReleaseRef<IUserProfile> profile(m_host.NewProfile());
    if (again.LoadDefaultAccount(profile.Get(), m_secrets) != hasDefault ||
        (hasDefault && profile->getTavuroID() != defaultId))
      return "the default account changed on its way through the saved file";
    return std::string();
  }

  std::string Secret(CFuzzRandom& random)
  {
    const std::string& encrypted = m_encrypted[static_cast<size_t>(random.Below(static_cast<int>(m_encrypted.size())))];
    switch (random.Below(8)) {
    case 0:
    case 1:
    case 2: return encrypted;
    case 3: return encrypted.substr(0, static_cast<size_t>(random.Below(static_cast<int>(encrypted.size()))));
    case 4: return "QUJD" + std::string(static_cast<size_t>(random.Between(0, 400)), 'A');
    default: return random.Pick(s_plainTexts);
    }
  }

  CFuzzJson Document(CFuzzRandom& random)
  {
    CFuzzJson c = CFuzzJson::object();
    for (const char* text : {"d", "s", "bosh", "p", "r"})
      c[text] = JsonMaybeWrong(random, Secret(random));
    c["e"] = JsonMaybeWrong(random, random.Between(-1, 4));
    c["t"] = JsonMaybeWrong(random, random.OneIn(5) ? CFuzzJson(4294967296LL) : CFuzzJson(random.Between(0, 5000)));
    for (const char* flag : {"_w", "_ssl_warning", "_p_login"})
      c[flag] = JsonMaybeWrong(random, random.OneIn(2));
    CFuzzJson s = CFuzzJson::object();
    for (const char* text : {"p", "s", "l", "url_bnr", "url_paidsvcs"})
      s[text] = JsonMaybeWrong(random, Secret(random));
    s["ad_ids"] = JsonMaybeWrong(random, CFuzzJson::object({{"807-1", "001"}, {"807-2", JsonFuzzText(random)},
                                                            {"1430", JsonAnyValue(random)}}));
    s["i"] = JsonMaybeWrong(random, random.Between(-5, 120));
    s["sb"] = JsonMaybeWrong(random, random.Between(0, 255));
    s["as"] = JsonMaybeWrong(random, false);
    CFuzzJson accounts = CFuzzJson::object();
    for (int i = random.Below(4); i > 0; --i) {
      CFuzzJson account = CFuzzJson::object();
      account["_d"] = JsonMaybeWrong(random, random.OneIn(2));
      account["def_stat"] = JsonMaybeWrong(random, random.Between(-2, 255));
      if (random.OneIn(2)) {
        CFuzzJson custom = CFuzzJson::object();
        for (int n = random.Between(1, 5); n > 0; --n)
          custom["stat" + std::to_string(n)] = JsonMaybeWrong(
              random, CFuzzJson::object({{"msg", JsonFuzzText(random)},
                                         {"state", JsonMaybeWrong(random, random.Between(0, 7))},
                                         {"id", JsonMaybeWrong(random, random.Between(-1, 70000))},
                                         {"selected", JsonMaybeWrong(random, random.OneIn(2))}}));
        account["custom_stat"] = custom;
      }
      account["p"] = JsonMaybeWrong(random, Secret(random));
      accounts[random.Pick(s_accounts)] = JsonMaybeWrong(random, account, 20);
    }
    CFuzzJson document = CFuzzJson::object();
    if (!random.OneIn(10))
      document["v"] = random.OneIn(10) ? CFuzzJson(6.0) : CFuzzJson(random.Pick(s_versions));
    if (!random.OneIn(12))
      document["c"] = JsonMaybeWrong(random, c, 20);
    if (!random.OneIn(12))
      document["s"] = JsonMaybeWrong(random, s, 20);
    if (!random.OneIn(12))
      document["TavuroErs"] = JsonMaybeWrong(random, accounts, 20);
    return document;
  }

  config_test::CConfigHost m_host;
  tavuro_test::CTempFolder m_keys;
  tavuro_test::CTempFolder m_files;
  ISystemService* m_system = nullptr;
  CSecretStore m_secrets;
  std::vector<std::string> m_encrypted;
  std::string m_path;
};

} // namespace

CFuzzInput* NewSettingsFileFuzz()
{
  return new CSettingsFileFuzz;
}

} // namespace tavuro_fuzz
