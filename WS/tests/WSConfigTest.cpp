// ws.ini as the configuration reads it: [config] with its defaults, call
// sections and their parameters, method codes, the entry cache and the
// message for a call without a section.
#include <fstream>
#include <string>
#include <vector>
#include "Platform/Afx/AfxMessageBox.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WS/CWSConfig.h"

namespace {

using tavuro_test::CTempFolder;

// A configuration loaded from a ws.ini with the given text (or from no file
// at all), with message boxes recorded instead of shown.
class CConfigFixture {
public:
  explicit CConfigFixture(const char* iniText)
  {
    if (iniText != nullptr)
      std::ofstream(m_folder.Unix() + "/ws.ini", std::ios::binary) << iniText;
    m_previousHook = AfxSetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      m_boxes.push_back(ToUtf8String(CString(text)));
      return IDOK;
    });
    m_config = new CWSConfig();
    m_config->Load(CString(tavuro_test::W(m_folder.Dos("ws.ini"))));
  }
  ~CConfigFixture()
  {
    m_config->Release();
    AfxSetMessageBoxHook(m_previousHook);
  }
  CWSConfig* operator->() const { return m_config; }
  const std::vector<std::string>& Boxes() const { return m_boxes; }

private:
  CTempFolder m_folder;
  CWSConfig* m_config;
  std::vector<std::string> m_boxes;
  AFX_MESSAGEBOX_HOOK m_previousHook;
};

std::string Utf8(const CString& text)
{
  return ToUtf8String(text);
}

const char* const s_missingEntry = "CWSConfig::GetWS -- WS can't find the WS ini entry!\n";

TEST(WSConfig, WithoutAFileEveryValueIsItsDefaultAndEveryLookupShowsTheMessage)
{
  CConfigFixture config(nullptr);
  EXPECT_EQ(Utf8(config->GetAppKey()), "ORV");
  EXPECT_EQ(config->GetTokenCount(), 5);
  EXPECT_EQ(config->GetInitialTokenCount(), 10);
  EXPECT_EQ(config->GetRetryWaitSeconds(), 203);
  EXPECT_EQ(Utf8(config->GetGatewayUrl()), "http://127.0.0.1:18480/tavuro.api.gateway/");
  EXPECT_EQ(Utf8(config->GetUpdaterUrl()), "http://127.0.0.1:18480/orvadminws/index.php/getupdates");
  EXPECT_EQ(Utf8(config->GetApiKey()), "") << "the API key is a setting only";
  EXPECT_EQ(config->GetWS(L"credits_get"), nullptr);
  EXPECT_EQ(config->GetWS(L"credits_get"), nullptr);
  EXPECT_THAT(config.Boxes(), ::testing::ElementsAre(s_missingEntry, s_missingEntry));
}

TEST(WSConfig, ConfigKeysAreReadInAnyLetterCase)
{
  CConfigFixture config("[config]\nGATEWAY_URL=http://gw:81/g/\nApi_Key=KEY\napp_key=XYZ\n"
                        "updater_url=http://up/u\ntoken_count=7\nretry_wait_seconds=2\n");
  EXPECT_EQ(Utf8(config->GetGatewayUrl()), "http://gw:81/g/");
  EXPECT_EQ(Utf8(config->GetApiKey()), "KEY");
  EXPECT_EQ(Utf8(config->GetAppKey()), "XYZ");
  EXPECT_EQ(Utf8(config->GetUpdaterUrl()), "http://up/u");
  EXPECT_EQ(config->GetTokenCount(), 7);
  EXPECT_EQ(config->GetRetryWaitSeconds(), 2);
}

TEST(WSConfig, TheBoundsOfACallTakeOnlyValuesThatBoundIt)
{
  struct Case {
    const char* what;
    const char* lines;
    int connection;
    int call;
    int reply;
  } cases[] = {
    {"no keys", "", 30, 60, 8 << 20},
    {"set", "connection_timeout_seconds=5\ncall_timeout_seconds=20\nmax_reply_bytes=100000\n", 5, 20, 100000},
    {"zero, negative and beyond reason give the default",
     "connection_timeout_seconds=0\ncall_timeout_seconds=-4\nmax_reply_bytes=99999999999\n", 30, 60, 8 << 20},
    {"not a number", "connection_timeout_seconds=soon\ncall_timeout_seconds=\nmax_reply_bytes=big\n", 30, 60, 8 << 20},
  };
  for (const Case& c : cases) {
    CConfigFixture config((std::string("[config]\n") + c.lines).c_str());
    EXPECT_EQ(config->GetConnectionTimeoutSeconds(), c.connection) << c.what;
    EXPECT_EQ(config->GetCallTimeoutSeconds(), c.call) << c.what;
    EXPECT_EQ(config->GetMaxReplyBytes(), c.reply) << c.what;
  }
}

TEST(WSConfig, MethodTextsGiveTheirCodes)
{
  struct Case {
    const char* line;  // the method line of the section, or ""
    tagWS_METHOD code;
  } cases[] = {
    {"method=GET", WSMETHOD_GET},   {"method=get", WSMETHOD_GET},       {"method=PATCH", WSMETHOD_POST},
    {"", WSMETHOD_POST},            {"method=POST", WSMETHOD_POST},     {"method=Put", WSMETHOD_PUT},
    {"method=delete", WSMETHOD_DELETE}, {"method=HEAD", WSMETHOD_HEAD},
  };
  for (const Case& c : cases) {
    std::string ini = std::string("[call]\nwn=w\n") + c.line + "\n";
    CConfigFixture config(ini.c_str());
    CWSEntry* entry = config->GetWS(L"call");
    ASSERT_NE(entry, nullptr) << c.line;
    EXPECT_EQ(entry->GetMethodCode(), c.code) << c.line;
  }
}

TEST(WSConfig, CallSectionsGiveTheirEntries)
{
  CConfigFixture config(
      "[direct_upper]\ncall_direct=TRUE\nwn=status\n"
      "[direct_one]\ncall_direct=1\nwn=status\n"
      "[updates]\nwn=orvupdater\nurl=/{core_version}/{brand}\ntemplate_param={core_version},{brand}\n"
      "content_type=application/json\naccept=text/plain\n"
      "[updates.params]\nq=a=b\nkeep=null\nq2=1\nq2=2\n"
      "[exact_keys]\nWN=upper\nwn=lower\n"
      "[zero_params]\nwn=z\n"
      "[zero_params.params]\n0key=1\nother=2\n");
  CWSEntry* direct = config->GetWS(L"direct_upper");
  CWSEntry* one = config->GetWS(L"direct_one");
  CWSEntry* updates = config->GetWS(L"updates");
  CWSEntry* exact = config->GetWS(L"exact_keys");
  CWSEntry* zero = config->GetWS(L"zero_params");
  ASSERT_TRUE(direct && one && updates && exact && zero);
  EXPECT_EQ(direct->IsCallDirect(), 1) << "TRUE selects the direct engine";
  EXPECT_EQ(one->IsCallDirect(), 0) << "1 does not";
  EXPECT_EQ(updates->IsCallDirect(), 0) << "no key: the token engine";

  EXPECT_EQ(Utf8(updates->GetWN()), "orvupdater");
  EXPECT_EQ(Utf8(updates->GetUrl()), "/{core_version}/{brand}");
  EXPECT_EQ(Utf8(updates->GetContentType()), "application/json");
  EXPECT_EQ(Utf8(updates->GetAccept()), "text/plain");
  EXPECT_EQ(Utf8(updates->GetMethod()), "") << "the method as written";
  const CStringArray& placeholders = updates->GetTemplateParams();
  ASSERT_EQ(placeholders.GetSize(), 2);
  EXPECT_EQ(Utf8(placeholders[0]), "{core_version}");
  EXPECT_EQ(Utf8(placeholders[1]), "{brand}");

  CMapStringToString params;
  updates->CopyParams(params);
  CString value;
  EXPECT_EQ(params.GetCount(), 3);
  EXPECT_TRUE(params.Lookup(L"q", value) && value == L"a") << "a value ends at the next equals sign";
  EXPECT_TRUE(params.Lookup(L"keep", value) && value == L"null");
  EXPECT_TRUE(params.Lookup(L"q2", value) && value == L"2") << "a repeated key keeps its last value";

  EXPECT_EQ(Utf8(exact->GetWN()), "lower") << "call keys are matched with their letter case";
  CMapStringToString none;
  zero->CopyParams(none);
  EXPECT_EQ(none.GetCount(), 0) << "a params section whose text begins with 0 is ignored";
  EXPECT_EQ(config->GetWS(L"updates"), updates) << "entries are kept";
  EXPECT_TRUE(config.Boxes().empty());
}

} // namespace
