// The settings document: load with migration, save form, settings,
// connection section and saved accounts.
#include "Controller/CSettingsFile.h"
#include <cstdlib>
#include "Controller/CSecretStore.h"
#include "Controller/CPortList.h"
#include "Shared/IUserProfile.h"
#include "Shared/ServiceDefaults.h"
#include "Shared/IXMPPConnProperties.h"

const wchar_t* const CSettingsFile::s_fileName = L"tavuroV5.json";

namespace {

// The built-in default; the hosts and addresses come from the service's
// defaults (filled in by BuiltInDefault).
const char s_defaultTemplate[] =
  "{\"v\":\"6.0\","
  "\"c\":{\"d\":\"\",\"s\":\"\",\"bosh\":\"\",\"p\":\"5222,80\",\"e\":3,"
  "\"r\":\"orv_desktop\",\"t\":1200,\"_w\":false,\"_ssl_warning\":false,\"_p_login\":true},"
  "\"s\":{\"p\":\"\",\"s\":\"Default V.5 Tavuro Theme\",\"l\":\"TavuroDefault English\","
  "\"url_bnr\":\"\",\"url_paidsvcs\":\"\","
  "\"ad_ids\":{\"807-1\":\"001\",\"807-2\":\"002\",\"1430\":\"003\"},"
  "\"i\":15,\"sb\":11,\"as\":false},"
  "\"TavuroErs\":{}}";

std::string MakeBuiltInDefault()
{
  CJsonValue document = CJsonValue::parse(s_defaultTemplate);
  document["c"]["d"] = JsonUtf8(TAVURO_DEFAULT_XMPP_DOMAIN);
  document["c"]["s"] = JsonUtf8(TAVURO_DEFAULT_XMPP_SERVER);
  document["c"]["bosh"] = JsonUtf8(TAVURO_DEFAULT_BOSH_SERVER);
  document["s"]["url_bnr"] = JsonUtf8(CString(L"http://") + TAVURO_DEFAULT_HTTP_HOST + L"/banners/");
  document["s"]["url_paidsvcs"] = JsonUtf8(CString(L"http://") + TAVURO_DEFAULT_HTTP_HOST + L"/paidservices/");
  return document.dump();
}

const char* const s_settingNames[] = {"p", "s", "l", "i", "sb", nullptr, "url_bnr", "ad_ids", "url_paidsvcs"};

// "v" as a decimal number; a version that is no number counts as 0.
double VersionNumber(const CJsonValue& version)
{
  if (version.is_number())
    return version.get<double>();
  if (version.is_string())
    return std::strtod(version.get_ref<const std::string&>().c_str(), nullptr);
  return 0.0;
}

const CJsonValue* TypedMember(const CJsonValue& object, const char* name, CJsonValue::value_t type)
{
  const CJsonValue* member = JsonMember(object, name);
  if (member == nullptr)
    return nullptr;
  if (type == CJsonValue::value_t::number_integer)
    return member->is_number_integer() ? member : nullptr;
  return member->type() == type ? member : nullptr;
}

const CJsonValue* IntegerMember(const CJsonValue& object, const char* name)
{
  return TypedMember(object, name, CJsonValue::value_t::number_integer);
}

const CJsonValue* BoolMember(const CJsonValue& object, const char* name)
{
  return TypedMember(object, name, CJsonValue::value_t::boolean);
}

int AsInt(const CJsonValue& integer)
{
  return static_cast<int>(integer.get<long long>());
}

CString TextOf(const CJsonValue& object, const char* name)
{
  const std::string* text = JsonTextMember(object, name);
  return text != nullptr ? JsonWide(*text) : CString();
}

CJsonValue SavedStatusJson(const eSAVED_STATUS& status)
{
  CJsonValue entry = CJsonValue::object();
  entry["msg"] = JsonUtf8(status.message);
  entry["state"] = static_cast<int>(status.state);
  entry["id"] = status.id;
  entry["selected"] = status.selected;
  return entry;
}

// At most the first three statuses of the map, in the map's order.
CJsonValue CustomStatusJson(CMapWordToPtr& statuses)
{
  CJsonValue custom = CJsonValue::object();
  int number = 0;
  POSITION pos = statuses.GetStartPosition();
  while (pos != nullptr && number < 3) {
    WORD key = 0;
    void* value = nullptr;
    statuses.GetNextAssoc(pos, key, value);
    if (value == nullptr)
      continue;
    ++number;
    custom["stat" + std::to_string(number)] = SavedStatusJson(*static_cast<eSAVED_STATUS*>(value));
  }
  return custom;
}

eSAVED_STATUS* SavedStatusFromJson(const CJsonValue& entry)
{
  const CJsonValue* state = IntegerMember(entry, "state");
  const CJsonValue* id = IntegerMember(entry, "id");
  const CJsonValue* selected = BoolMember(entry, "selected");
  return new eSAVED_STATUS(state != nullptr ? static_cast<tagSTATUS>(AsInt(*state)) : STATUS_AVAILABLE,
                           TextOf(entry, "msg"), id != nullptr ? AsInt(*id) : 0,
                           selected != nullptr && selected->get<bool>());
}

IUserProfile_01* ProfilePart01(IUserProfile* profile)
{
  IUserProfile_01* part = nullptr;
  if (profile->GetDataInterface(CDT_USER_PROFILE_01, reinterpret_cast<void**>(&part)) != 1)
    return nullptr;
  return part;
}

} // namespace

const std::string& CSettingsFile::BuiltInDefault()
{
  static const std::string s_default = MakeBuiltInDefault();
  return s_default;
}

const char* CSettingsFile::SettingName(UINT key)
{
  return key < sizeof(s_settingNames) / sizeof(s_settingNames[0]) ? s_settingNames[key] : nullptr;
}

CSettingsFile::tagLOAD_SOURCE CSettingsFile::Load(const CString* fileText, CSecretStore& secrets)
{
  m_document = CJsonValue();
  m_keptTexts.clear();
  JsonReadFirstValue(BuiltInDefault(), m_default);
  if (fileText == nullptr) {
    m_document = m_default;
    return LOAD_DEFAULT_NO_FILE;
  }
  // Whatever stands before the first "{" (the byte-order mark included) is
  // not part of the document.
  int brace = fileText->Find(L'{');
  CJsonValue parsed;
  if (brace < 0 ||
      !JsonReadFirstValue(JsonUtf8(fileText->GetString() + brace, fileText->GetLength() - brace), parsed) ||
      !parsed.is_object()) {
    m_document = m_default;
    return LOAD_DEFAULT_UNPARSABLE;
  }
  if (!Migrate(parsed, secrets)) {
    m_document = m_default;
    return LOAD_DEFAULT_MIGRATION;
  }
  m_document = std::move(parsed);
  return LOAD_FILE;
}

bool CSettingsFile::Migrate(CJsonValue& document, CSecretStore& secrets)
{
  const CJsonValue* defaultVersion = JsonMember(m_default, "v");
  if (document.empty() || defaultVersion == nullptr)
    return false;
  const CJsonValue* version = JsonMember(document, "v");
  if (version == nullptr) {
    document["v"] = *defaultVersion;
  } else if (VersionNumber(*version) >= VersionNumber(*defaultVersion)) {
    // A file of the current format holds its texts encrypted.
    DecryptSectionTexts(document, secrets);
    return true;
  }
  // An older (or unversioned) file keeps only its accounts.
  ResetFromDefault(document, m_default, "v");
  ResetFromDefault(document, m_default, "c");
  ResetFromDefault(document, m_default, "s");
  return true;
}

void CSettingsFile::ResetFromDefault(CJsonValue& document, const CJsonValue& defaults, const char* name)
{
  auto it = document.find(name);
  const CJsonValue* value = JsonMember(defaults, name);
  if (it != document.end() && value != nullptr)
    *it = *value;
}

namespace {

// Calls visit(section, member, text value) for every text member of "c"
// and "s", the sections whose texts are stored encrypted.
template <class F>
void ForEachSecretText(CJsonValue& document, F visit)
{
  for (auto& section : document.items()) {
    if ((section.key() != "s" && section.key() != "c") || !section.value().is_object())
      continue;
    for (auto& member : section.value().items()) {
      if (member.value().is_string())
        visit(section.key(), member.key(), member.value());
    }
  }
}

std::string KeptName(const std::string& section, const std::string& member)
{
  return section + "\n" + member;
}

} // namespace

void CSettingsFile::DecryptSectionTexts(CJsonValue& document, CSecretStore& secrets)
{
  const CJsonValue* defaults = JsonMember(m_default, "c");
  ForEachSecretText(document, [&](const std::string& section, const std::string& member, CJsonValue& value) {
    const std::string& stored = value.get_ref<const std::string&>();
    CString plain;
    if (secrets.TryDecrypt(JsonWide(stored), plain)) {
      value = JsonUtf8(plain);
      return;
    }
    const std::string* fallback =
      section == "c" && defaults != nullptr ? JsonTextMember(*defaults, member.c_str()) : nullptr;
    CKeptText kept = {stored, fallback != nullptr ? *fallback : std::string()};
    value = kept.served;
    m_keptTexts[KeptName(section, member)] = std::move(kept);
  });
}

CString CSettingsFile::SaveText(CSecretStore& secrets) const
{
  CJsonValue stored = m_document;
  ForEachSecretText(stored, [&](const std::string& section, const std::string& member, CJsonValue& value) {
    // A text this user could not read goes back as it came, unless this run
    // put another in its place.
    const std::string& text = value.get_ref<const std::string&>();
    auto kept = m_keptTexts.find(KeptName(section, member));
    if (kept != m_keptTexts.end() && text == kept->second.served)
      value = kept->second.stored;
    else
      value = JsonUtf8(secrets.Encrypt(JsonWide(text)));
  });
  return JsonWriteCompact(stored);
}

void CSettingsFile::GetSetting(UINT key, CONFIG_VALUE* out) const
{
  if (out == nullptr)
    return;
  *out = CONFIG_VALUE();
  const CJsonValue* section = JsonMember(m_document, "s");
  const char* name = SettingName(key);
  if (section == nullptr || name == nullptr)
    return;
  const CJsonValue* member = JsonMember(*section, name);
  if (member == nullptr)
    return;
  if (member->is_string()) {
    out->type = CFGVAL_STRING;
    out->text = JsonWide(member->get_ref<const std::string&>());
  } else if (member->is_boolean()) {
    out->type = CFGVAL_BOOL;
    out->flag = member->get<bool>();
  } else if (member->is_number_integer()) {
    out->type = CFGVAL_INT;
    out->number = AsInt(*member);
  }
}

BOOL CSettingsFile::SetSetting(UINT key, const CONFIG_VALUE& value)
{
  auto section = m_document.is_object() ? m_document.find("s") : m_document.end();
  const char* name = SettingName(key);
  if (section == m_document.end() || !section->is_object() || name == nullptr)
    return FALSE;
  auto member = section->find(name);
  // A member that the section lacks is not added; nothing was stored.
  if (member == section->end())
    return FALSE;
  switch (value.type) {
  case CFGVAL_INT:
    *member = value.number;
    return TRUE;
  case CFGVAL_BOOL:
    *member = value.flag;
    return TRUE;
  case CFGVAL_STRING:
    *member = JsonUtf8(value.text);
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL CSettingsFile::GetAdIds(CMapStringToString& ids) const
{
  const CJsonValue* section = JsonMember(m_document, "s");
  const CJsonValue* adIds = section != nullptr ? JsonMember(*section, "ad_ids") : nullptr;
  if (adIds != nullptr && adIds->is_object()) {
    for (const auto& entry : adIds->items()) {
      if (entry.value().is_string())
        ids.SetAt(JsonWide(entry.key()), JsonWide(entry.value().get_ref<const std::string&>()));
    }
  }
  return TRUE;
}

const CJsonValue* CSettingsFile::ConnectionMember(const char* name) const
{
  const CJsonValue* defaults = JsonMember(m_default, "c");
  const CJsonValue* fallback = defaults != nullptr ? JsonMember(*defaults, name) : nullptr;
  const CJsonValue* section = JsonMember(m_document, "c");
  const CJsonValue* member = section != nullptr ? JsonMember(*section, name) : nullptr;
  if (member == nullptr || fallback == nullptr)
    return fallback;
  bool sameType = member->is_number_integer() ? fallback->is_number_integer() : member->type() == fallback->type();
  return sameType ? member : fallback;
}

CString CSettingsFile::ConnectionText(const char* name) const
{
  const CJsonValue* member = ConnectionMember(name);
  return member != nullptr && member->is_string() ? JsonWide(member->get_ref<const std::string&>()) : CString();
}

int CSettingsFile::ConnectionInteger(const char* name) const
{
  const CJsonValue* member = ConnectionMember(name);
  return member != nullptr && member->is_number_integer() ? AsInt(*member) : 0;
}

int CSettingsFile::ConnectionFlag(const char* name) const
{
  const CJsonValue* member = ConnectionMember(name);
  return member != nullptr && member->is_boolean() && member->get<bool>() ? 1 : 0;
}

void CSettingsFile::ReadConnection(IXMPPConnProperties* properties, CString& portList) const
{
  portList.Empty();
  if (properties == nullptr)
    return;
  // Each member is taken with the type the default gives it; one that the
  // file lacks or holds with another type comes from the default, since
  // without a port list, say, the account could never reach its server.
  properties->SetDomain(ConnectionText("d"));
  portList = ConnectionText("p");
  CPortList ports(portList);
  if (ports.GetCount() > 0)
    properties->SetPort(ports.GetAt(0));
  properties->SetResource(ConnectionText("r"));
  properties->SetServer(ConnectionText("s"));
  const CJsonValue* timeout = ConnectionMember("t");
  if (timeout != nullptr && timeout->is_number_integer())
    properties->SetTimeout(static_cast<unsigned int>(timeout->get<long long>()));
  properties->SetEncryptionType(static_cast<tagXMPPCONN_ENCRYPTION_TYPE>(ConnectionInteger("e")));
  properties->SetSLLWarningIgnored(ConnectionFlag("_ssl_warning"));
  properties->SetPlainTextAllowed(ConnectionFlag("_p_login"));
  properties->SetWeb(ConnectionFlag("_w"));
  properties->SetBoshServer(ConnectionText("bosh"));
}

void CSettingsFile::WriteConnection(IXMPPConnProperties* properties)
{
  if (properties == nullptr)
    return;
  CJsonValue c = CJsonValue::object();
  c["d"] = JsonUtf8(properties->GetDomain());
  c["s"] = JsonUtf8(properties->GetServer());
  c["bosh"] = JsonUtf8(properties->GetBoshServer());
  c["p"] = std::to_string(properties->GetPort());
  c["e"] = static_cast<int>(properties->GetEncryptType());
  c["r"] = JsonUtf8(properties->GetResource());
  c["t"] = properties->GetTimeout();
  c["_w"] = properties->IsWeb() != 0;
  c["_ssl_warning"] = properties->IsSSLWarningIgnored() != 0;
  c["_p_login"] = properties->IsPlainTextAllowed() != 0;
  if (!m_document.is_object())
    m_document = CJsonValue::object();
  m_document["c"] = std::move(c);
}

CJsonValue CSettingsFile::BuildAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus,
                                       CSecretStore& secrets)
{
  IUserProfile_01* part = ProfilePart01(profile);
  CJsonValue account = CJsonValue::object();
  account["_d"] = makeDefault == 1;
  tagSTATUS status = useCurrentStatus != 0 || part == nullptr ? profile->getStatus() : part->GetLastStatus();
  account["def_stat"] = static_cast<int>(status);
  CMapWordToPtr* statuses = part != nullptr ? part->GetCustomStatus() : nullptr;
  if (statuses != nullptr && !statuses->IsEmpty())
    account["custom_stat"] = CustomStatusJson(*statuses);
  // The password is kept only when the user asked for it to be remembered
  // (the default account); otherwise any password stored before goes too.
  account["p"] = makeDefault == 1 ? JsonUtf8(secrets.Encrypt(profile->getPassword())) : std::string();
  if (part != nullptr)
    part->Release();
  return account;
}

int CSettingsFile::SaveAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus,
                               CSecretStore& secrets)
{
  if (profile == nullptr || !HasDocument())
    return 0;
  auto accounts = m_document.find("TavuroErs");
  if (accounts == m_document.end() || !accounts->is_object())
    return 0;
  std::string id = JsonUtf8(profile->getTavuroID());
  // Assigning to an existing member keeps its place; a new one is appended.
  (*accounts)[id] = BuildAccount(profile, makeDefault, useCurrentStatus, secrets);
  if (makeDefault != 0) {
    for (auto& other : accounts->items()) {
      if (other.key() == id || !other.value().is_object())
        continue;
      const CJsonValue* isDefault = BoolMember(other.value(), "_d");
      if (isDefault != nullptr && isDefault->get<bool>())
        other.value()["_d"] = false;
    }
  }
  return 1;
}

int CSettingsFile::LoadDefaultAccount(IUserProfile* profile, CSecretStore& secrets) const
{
  const CJsonValue* accounts = JsonMember(m_document, "TavuroErs");
  if (profile == nullptr || accounts == nullptr || !accounts->is_object())
    return 0;
  for (const auto& account : accounts->items()) {
    const CJsonValue* isDefault = BoolMember(account.value(), "_d");
    if (isDefault == nullptr || !isDefault->get<bool>())
      continue;
    profile->setTavuroID(JsonWide(account.key()));
    profile->setPassword(secrets.Decrypt(TextOf(account.value(), "p")));
    return 1;
  }
  return 0;
}

int CSettingsFile::LoadAccountStatuses(const CString& id, IUserProfile* profile) const
{
  const CJsonValue* accounts = JsonMember(m_document, "TavuroErs");
  const CJsonValue* account = accounts != nullptr ? JsonMember(*accounts, JsonUtf8(id).c_str()) : nullptr;
  if (profile == nullptr || account == nullptr || !account->is_object())
    return 0;
  IUserProfile_01* part = ProfilePart01(profile);
  if (part == nullptr)
    return 0;
  int result = 0;
  for (const auto& member : account->items()) {
    if (member.key() == "def_stat" && member.value().is_number_integer()) {
      int status = AsInt(member.value());
      part->SetLastStatus(static_cast<tagSTATUS>(status < 0 ? 0 : status));
    } else if (member.key() == "custom_stat" && member.value().is_object()) {
      for (const auto& entry : member.value().items()) {
        if (entry.value().is_object())
          part->AddStatus(SavedStatusFromJson(entry.value()));
      }
      result = 1;
      break;
    }
  }
  part->Release();
  return result;
}
