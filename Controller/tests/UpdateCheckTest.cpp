// The update check through the controller with the real web-service layer
// against the gateway stand-in, the stand-in UI, XMPP and plug-in layers,
// and the stand-in updater in the application folder's updater folder,
// which records how it was started.
#include "Controller/tests/ControllerHost.h"
#include "GatewayStandIn.h"
#include "TavuroGTest.h"

using namespace controller_test;
using tavuro_test::CGatewayJson;

namespace {

class UpdateCheckTest : public ::testing::Test {
protected:
  UpdateCheckTest() : m_folder(FILE_EVERYTHING & ~FILE_WS), m_gateway(m_folder.Path("ws.ini")) {}

  void SetUp() override
  {
    ASSERT_NE(m_gateway.Port(), 0);
    m_journal.Clear();
    const std::string app = tavuro_test::AppDirUnix();
    ASSERT_TRUE(CopyModuleFiles(app, "TavuroWS", m_folder.Unix()));
    std::string wsIni = ReadFileBytes(tavuro_test::SourceDirUnix() + "/data/ws.ini");
    const std::string shipped = "http://127.0.0.1:18480";
    for (size_t at = wsIni.find(shipped); at != std::string::npos; at = wsIni.find(shipped))
      wsIni.replace(at, shipped.size(), m_gateway.Origin());
    // A call that fails on a busy machine is sent again a second later.
    const std::string retry = "retry_wait_seconds=203";
    size_t wait = wsIni.find(retry);
    if (wait != std::string::npos)
      wsIni.replace(wait, retry.size(), "retry_wait_seconds=1");
    WriteFileBytes(m_folder.Path("ws.ini"), wsIni);
    ASSERT_EQ(Shell("mkdir -p '" + m_folder.Path("updater") + "' && cp '" + app +
                    "/updater/updater_TavuroV5.exe' '" + m_folder.Path("updater") + "/'"),
              0);
    // The brand's version carries the letter its form may start with.
    WriteFileBytes(m_folder.Path("Brand.xml"),
                   "<?xml version=\"1.0\"?>\n<brand>\n  <name>" + m_folder.BrandName() +
                       "</name>\n  <key>ctltest</key>\n  <version>v5</version>\n"
                       "  <nameVersion>Controller Test 5</nameVersion>\n</brand>\n");
    m_controller = NewController(m_folder);
    m_controller->GetConfig().SetCoreVersion(L"v02.01.00.015");
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
    GetCurrentDirectoryW(MAX_PATH, m_currentFolder);
  }

  void TearDown() override
  {
    if (m_controller)
      m_controller->StopApplication();
    m_controller.reset();
    // The modules' code is loaded from the module path, never from these
    // copies, and the folders are removed when the program ends: the large
    // files go now, so the end of the program stays short (Wine ends a
    // process that is slow to go).
    Shell("rm -f '" + m_folder.Unix() + "'/*.dll.so");
  }

  // Runs the client, fires the check from the UI (asked by the user or
  // not) and waits until the reply has gone round the ring to the UI.
  void Check(bool userAsked)
  {
    HRESULT run = RunWithScript(*m_controller, [&] {
      IDataContainer* data = userAsked ? NewRecord(*m_controller, CDT_MESSAGE) : nullptr;
      EXPECT_EQ(StandIn(*m_controller, APPCOM_VIEW)->Fire(EVT_CHECK_FOR_UPDATES, APPCOM_VIEW, data), S_OK);
      if (data != nullptr)
        data->Release();
      DWORD start = GetTickCount();
      while (m_journal.IndexOf(APPCOM_VIEW, SIC_HANDLE_EVENT, EVT_WEB_RESPONSE) < 0 && GetTickCount() - start < 40000)
        Sleep(20);
    });
    EXPECT_EQ(run, E_FAIL);
    ASSERT_GE(m_journal.IndexOf(APPCOM_VIEW, SIC_HANDLE_EVENT, EVT_WEB_RESPONSE), 0) << "no reply came";
  }

  // The layers that were handed an event id, in order.
  std::vector<LONG> Receivers(DWORD eventId) const
  {
    std::vector<LONG> keys;
    for (const STANDIN_ENTRY& entry : m_journal.Calls(SIC_HANDLE_EVENT))
      if (entry.eventId == eventId)
        keys.push_back(entry.key);
    return keys;
  }

  std::string LaunchesPath() const { return m_folder.Path("updater/launches.txt"); }

  // The updater's records once one has come (or after the wait).
  std::string WaitForLaunches(DWORD timeout = 15000) const
  {
    DWORD start = GetTickCount();
    while (!Exists(LaunchesPath()) && GetTickCount() - start < timeout)
      Sleep(50);
    // Time for a second launch, were there one.
    Sleep(500);
    return Exists(LaunchesPath()) ? ReadFileBytes(LaunchesPath()) : std::string();
  }

  std::string UpdaterFolderDos() const { return m_folder.DosNarrow() + "updater"; }

  CAppFolder m_folder;
  tavuro_test::CGatewayStandIn m_gateway;
  CJournal m_journal;
  CBoxRecorder m_boxes;
  CControllerPtr m_controller;
  WCHAR m_currentFolder[MAX_PATH] = {0};
};

// A 204 reaches the UI as "no update" only when the user asked.
TEST_F(UpdateCheckTest, ANoUpdateAnswerToTheUsersCheckIsToldToTheUIAlone)
{
  m_gateway.SetReply("updates_get", 204, "");
  Check(true);
  CGatewayJson requests = m_gateway.RequestsFor("updates_get");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/orvadminws/index.php/getupdates/02.01.00.015/" + m_folder.BrandName() + "/5");
  // The request went to the web-service layer alone, past the ring.
  EXPECT_EQ(Receivers(EVT_WEB_REQUEST), std::vector<LONG>{});
  EXPECT_EQ(Receivers(EVT_NO_UPDATE_AVAILABLE), std::vector<LONG>{APPCOM_VIEW});
  EXPECT_FALSE(Exists(LaunchesPath()));
}

TEST_F(UpdateCheckTest, ANoUpdateAnswerToAnAutomaticCheckShowsNothing)
{
  m_gateway.SetReply("updates_get", 204, "");
  Check(false);
  EXPECT_EQ(m_gateway.RequestsFor("updates_get").size(), 1u);
  EXPECT_EQ(Receivers(EVT_NO_UPDATE_AVAILABLE), std::vector<LONG>{});
  // The reply still travels the ring.
  EXPECT_EQ(Receivers(EVT_WEB_RESPONSE), (std::vector<LONG>{APPCOM_VIEW, APPCOM_XMPP, APPCOM_PLUGIN}));
  EXPECT_FALSE(Exists(LaunchesPath()));
}

struct REPLY_CASE {
  const char* name;
  int status;
  const char* body;
  bool launches;
};

void PrintTo(const REPLY_CASE& c, std::ostream* out)
{
  *out << c.name;
}

class UpdateReplyCheckTest : public UpdateCheckTest, public ::testing::WithParamInterface<REPLY_CASE> {};

TEST_P(UpdateReplyCheckTest, StartsTheUpdaterOnceOnlyForAValidNewerVersion)
{
  const REPLY_CASE& c = GetParam();
  m_gateway.SetReply("updates_get", c.status, c.body);
  Check(true);
  std::string launches = WaitForLaunches(c.launches ? 15000 : 1500);
  if (!c.launches) {
    EXPECT_EQ(launches, "");
    return;
  }
  std::string updater = UpdaterFolderDos() + "\\updater_TavuroV5.exe";
  EXPECT_EQ(launches, "\"" + updater + "\" /core_version=\"02.01.00.016\" /core_url=\"http://dl.example/core.exe\" /brand=\"" +
                          m_folder.BrandName() + "\" /brand_version=\"6\" /brand_url=\"https://dl.example/b?x=1&y=2\"\n" +
                          UpdaterFolderDos() + "\n");
  // This process's current folder stays where it was.
  WCHAR current[MAX_PATH] = {0};
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(Narrow(current), Narrow(m_currentFolder));
  // No "no update" for a reply with one.
  EXPECT_EQ(Receivers(EVT_NO_UPDATE_AVAILABLE), std::vector<LONG>{});
}

const char kNewer[] =
    "{\"core_version\":\"02.01.00.016\",\"core_url\":\"http://dl.example/core.exe\",\"brand_version\":\"6\","
    "\"brand_url\":\"https://dl.example/b?x=1&y=2\"}";

INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateReplyCheckTest,
    ::testing::Values(
        REPLY_CASE{"Newer", 200, kNewer, true},
        // The first key still matches, the others keep a space and a quote.
        REPLY_CASE{"SpacesAfterCommas", 200,
                   "{\"core_version\":\"02.01.00.016\", \"core_url\":\"http://dl.example/core.exe\", "
                   "\"brand_version\":\"6\", \"brand_url\":\"https://dl.example/b\"}",
                   false},
        REPLY_CASE{"AddressAddsArguments", 200,
                   "{\"core_version\":\"02.01.00.016\",\"core_url\":\"http://dl.example/c.exe\\\" /silent /run=\\\"x\","
                   "\"brand_version\":\"6\",\"brand_url\":\"https://dl.example/b\"}",
                   false},
        REPLY_CASE{"VersionAddsArguments", 200,
                   "{\"core_version\":\"9 /run=calc.exe\",\"core_url\":\"http://dl.example/c.exe\"}", false},
        REPLY_CASE{"NotNewer", 200,
                   "{\"core_version\":\"02.01.00.015\",\"core_url\":\"http://dl.example/c.exe\",\"brand_version\":\"5\","
                   "\"brand_url\":\"https://dl.example/b\"}",
                   false},
        REPLY_CASE{"ServerError", 500, kNewer, false}),
    [](const ::testing::TestParamInfo<REPLY_CASE>& info) { return std::string(info.param.name); });

} // namespace
