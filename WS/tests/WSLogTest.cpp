// The layer's log: started by EVT_ENABLE_LOGS in the logs folder, one call
// log entry per call with its name, method, host, path and status, and no
// secret in it: no token, no API key, no password, no reply text.
#include "WSLayerHost.h"

namespace {

using namespace ws_test;

TEST(WSLog, TheCallLogNamesEachCallButHoldsNoSecret)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  EXPECT_EQ(host.Fire(EVT_ENABLE_LOGS, APPCOM_VIEW, nullptr), 3);
  int change = host.Send("password_change", {{"{msisdn}", "demo"}, {"old_password", "OldSecret7"},
                                             {"new_password", "NewSecret8"}, {"url", "demo"}});
  ASSERT_NE(host.WaitForResponse(change), nullptr);
  // A second start leaves the first log open and its lines in place.
  EXPECT_EQ(host.Fire(EVT_ENABLE_LOGS, APPCOM_VIEW, nullptr), 3);
  int retrieve = host.Send("password_retrieve", {{"{msisdn}", "demo"}, {"username", "demo"}});
  ASSERT_NE(host.WaitForResponse(retrieve), nullptr);
  host.Uninitialize();

  std::string log = ReadText(host.ConfigHost().UserFolderUnix() + "/Logs/TavuroWS.log");
  std::string gateway = "127.0.0.1:" + std::to_string(host.Gateway().Port());
  for (const std::string& expected : {
           "*name=password_change\t\t\n*method=PUT\t\t\n*result=200\t\t\n*url=" + gateway +
               "/tavuro.api.gateway/ORV/account/demo/password\t\t\n",
           "*name=password_retrieve\t\t\n*method=GET\t\t\n*result=200\t\t\n*url=" + gateway +
               "/tavuro.api.gateway/ORV/account/demo/password\t\t\n",
           std::string("][OFF]=**QUEUE THREAD BEGIN**\n"), std::string("[TavuroWS-")})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\nin:\n" << log;
  for (const char* secret : {"OldSecret7", "NewSecret8", "Tavuro-Token", "tok-", "Tavuro-Api",
                             "TAVUROLOCALGATEWAY", "d***@mail.example", "sent_to", "username"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\nin:\n" << log;
}

} // namespace
