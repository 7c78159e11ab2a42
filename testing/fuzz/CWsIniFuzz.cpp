// ws.ini through the web-service configuration: files of [config] and of
// call sections with their .params sections, values of every kind (methods
// in any letter case, placeholders, null parameters, numbers past their
// bounds, values that hold "=" or "|", sections longer than the reader's
// buffer), and the shipped file, with the shared damage (UTF-16 and its
// marks included, which the profile functions read too). Each file is
// loaded into a new configuration and every call section it names, and a
// few it does not, is looked up and read.
#include "CFuzzInputs.h"
#include "FuzzIni.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "WS/CWSConfig.h"

namespace tavuro_fuzz {

namespace {

const char* const s_calls[] = {"shutdown_api", "updates_get", "password_retrieve", "search_name", "credits_get",
                               "archive_get_all", "settings_get", "Search_Name", "x", "config"};

class CWsIniFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_shipped = ShippedFile("ws.ini");
    m_previousHook = AfxSetMessageBoxHook([this](HWND, LPCWSTR, LPCWSTR, UINT) {
      ++m_boxes;
      return IDOK;
    });
    if (m_shipped.empty()) {
      why = "the shipped ws.ini is missing";
      return false;
    }
    return true;
  }

  ~CWsIniFuzz() override { AfxSetMessageBoxHook(m_previousHook); }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string text = random.OneIn(5) ? m_shipped : IniText(Sections(random), random);
    if (!random.OneIn(3))
      DamageSome(text, FORMAT_INI, random);
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    // A file of its own per case: the profile functions keep the files
    // they read, and a rewritten file of the same size and time may be
    // served from there.
    std::string path = m_folder.Unix() + "/ws" + std::to_string(++m_files) + ".ini";
    WriteFileBytes(path, input);
    CWSConfig* config = new CWSConfig;
    std::string fault = ReadConfig(*config, DosPathOf(path), input);
    config->Release();
    ::remove(path.c_str());
    return fault;
  }

private:
  static std::string ReadConfig(CWSConfig& config, const CString& path, const std::string& text)
  {
    config.Load(path);
    if (config.GetConnectionTimeoutSeconds() < 1 || config.GetConnectionTimeoutSeconds() > 3600 ||
        config.GetCallTimeoutSeconds() < 1 || config.GetCallTimeoutSeconds() > 3600 || config.GetMaxReplyBytes() < 1)
      return "a bound of [config] lies outside its range";
    (void)config.GetGatewayUrl().GetLength();
    (void)config.GetUpdaterUrl().GetLength();
    (void)config.GetApiKey().GetLength();
    (void)config.GetAppKey().GetLength();
    std::vector<std::string> names(std::begin(s_calls), std::end(s_calls));
    // Every section the text names, as far as it can be told.
    for (size_t open = text.find('['); open != std::string::npos && names.size() < 64;) {
      size_t close = text.find_first_of("]\r\n", open);
      if (close == std::string::npos)
        break;
      if (text[close] == ']')
        names.push_back(text.substr(open + 1, close - open - 1));
      open = text.find('[', close);
    }
    for (const std::string& name : names) {
      CString call = CString::FromUtf8(name.c_str());
      CWSEntry* entry = config.GetWS(call);
      if (entry == nullptr)
        continue;
      if (config.GetWS(call) != entry)
        return "a call's entry is not kept";
      int method = entry->GetMethodCode();
      if (method < WSMETHOD_GET || method > WSMETHOD_HEAD)
        return "a method code outside the codes";
      CMapStringToString params;
      entry->CopyParams(params);
      for (INT_PTR i = 0; i < entry->GetTemplateParams().GetSize(); ++i)
        (void)entry->GetTemplateParams()[i].GetLength();
      (void)entry->GetWN().GetLength();
      (void)entry->GetUrl().GetLength();
      (void)entry->GetContentType().GetLength();
      (void)entry->GetAccept().GetLength();
    }
    return std::string();
  }

  static std::vector<CIniSection> Sections(CFuzzRandom& random)
  {
    std::vector<CIniSection> sections;
    CIniSection config{"config", {}};
    static const char* const s_textKeys[] = {"gateway_url", "api_key", "app_key", "updater_url", "announcements_url"};
    static const char* const s_numberKeys[] = {"initial_token_count", "token_count", "retry_wait_seconds",
                                               "connection_timeout_seconds", "call_timeout_seconds",
                                               "max_reply_bytes"};
    for (const char* key : s_textKeys)
      if (!random.OneIn(4))
        config.lines.push_back({key, IniValue(random, "http://127.0.0.1:18480/tavuro.api.gateway/")});
    for (const char* key : s_numberKeys)
      if (!random.OneIn(4))
        config.lines.push_back({key, random.Number()});
    sections.push_back(config);
    static const char* const s_methods[] = {"GET", "get", "POST", "PUT", "delete", "HEAD", "PATCH", "", "G E T"};
    static const char* const s_types[] = {"application/json", "application/x-www-form-urlencoded", "text/html", "",
                                          "APPLICATION/JSON"};
    for (int i = random.Between(0, 6); i > 0; --i) {
      std::string name = random.OneIn(4) ? std::string(random.Pick(s_calls)) + std::to_string(i) : random.Pick(s_calls);
      CIniSection call{name, {}};
      call.lines.push_back({"call_direct", IniValue(random, random.OneIn(2) ? "true" : "TRUE")});
      call.lines.push_back({"wn", IniValue(random, random.OneIn(4) ? "orvupdater" : "account")});
      call.lines.push_back({"url", IniValue(random, "/{msisdn}/password/{brand}")});
      call.lines.push_back({"method", random.Pick(s_methods)});
      call.lines.push_back({"content_type", random.Pick(s_types)});
      call.lines.push_back({"accept", random.Pick(s_types)});
      call.lines.push_back({"template_param", IniValue(random, "{msisdn},{brand},,{x}")});
      if (random.OneIn(3))
        std::swap(call.lines[0], call.lines[static_cast<size_t>(random.Below(7))]);
      sections.push_back(call);
      if (random.OneIn(2)) {
        CIniSection params{name + ".params", {}};
        if (random.OneIn(6))
          params.lines.push_back({"0", "starts with a zero"});
        for (int p = random.Between(0, 8); p > 0; --p)
          params.lines.push_back({random.OneIn(3) ? "q" + std::to_string(p) : "msisdn", IniValue(random, "null")});
        sections.push_back(params);
      }
    }
    return sections;
  }

  tavuro_test::CTempFolder m_folder;
  std::string m_shipped;
  int m_files = 0;
  int m_boxes = 0;
  AFX_MESSAGEBOX_HOOK m_previousHook;
};

} // namespace

CFuzzInput* NewWsIniFuzz()
{
  return new CWsIniFuzz;
}

} // namespace tavuro_fuzz
