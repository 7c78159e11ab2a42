// StartApplication against a temporary application folder: the load order
// and the file names, the configuration services, the folders, the core
// version, the connection settings, "pid.txt", and the failures.
#include "ComponentModule.h"
#include "Controller/tests/ControllerHost.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IXMPPConnProperties.h"
#include "TavuroGTest.h"

using namespace controller_test;

namespace {

class StartApplicationTest : public ::testing::Test {
protected:
  void SetUp() override { m_journal.Clear(); }

  CJournal m_journal;
  CBoxRecorder m_boxes;
};

TEST_F(StartApplicationTest, LoadsTheSixLibrariesFromTheApplicationFolderAndBuildsTheConfiguration)
{
  CAppFolder folder;
  WriteFileBytes(folder.Path("pid.txt"), "9999999\r\n");
  CControllerPtr controller = NewController(folder);

  ASSERT_EQ(controller->StartApplication(), S_OK);

  EXPECT_TRUE(controller->IsRunning());
  // The four layers are the stand-ins (they answer the stand-in export), in
  // the load order WS, Plugin, UI, XMPP after Tessik and TavuroUtils.
  EXPECT_EQ(m_journal.Keys(SIC_CREATE), (std::vector<LONG>{APPCOM_WS, APPCOM_PLUGIN, APPCOM_VIEW, APPCOM_XMPP}));
  const struct {
    tagAPPCOM_ID key;
    const char* file;
    bool standIn;
  } libraries[] = {
    {APPCOM_DATAFACTORY, "Tessik.dll", false}, {APPCOM_UTILS, "TavuroUtils.dll", false},
    {APPCOM_WS, "TavuroWS.dll", true},         {APPCOM_PLUGIN, "Plugin.dll", true},
    {APPCOM_VIEW, "TavuroUI.dll", true},       {APPCOM_XMPP, "TavuroXMPP.dll", true},
  };
  for (const auto& library : libraries) {
    SCOPED_TRACE(library.file);
    CApplicationComponent* component = controller->GetComponent(library.key);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(Narrow(component->GetPath()), folder.DosNarrow() + library.file);
    EXPECT_EQ(component->GetState(), ACS_LOADED);
    ASSERT_NE(component->GetModule(), nullptr);
    bool hasStandInExport = GetProcAddress(component->GetModule(), STANDIN_CONTROL_EXPORT) != nullptr;
    EXPECT_EQ(hasStandInExport, library.standIn);
  }
  for (tagAPPCOM_ID key : {APPCOM_PROTOCOL, APPCOM_BRAND, APPCOM_NETWORK})
    EXPECT_EQ(controller->GetComponent(key), nullptr) << key;

  CGlobalConfig& config = controller->GetConfig();
  IDataFactory2* data = config.GetDataFactory();
  IUtilsServiceFactory* utils = config.GetUtilsServiceFactory();
  EXPECT_NE(data, nullptr);
  EXPECT_NE(utils, nullptr);
  if (data != nullptr)
    data->Release();
  if (utils != nullptr)
    utils->Release();
  EXPECT_NE(config.GetSystemService(), nullptr);
  CString runKey;
  EXPECT_TRUE(config.GetRegistryKey(REGKEY_APP, runKey));
  EXPECT_EQ(Narrow(runKey), "Software\\" + folder.BrandName());

  // Every folder of the table exists; the core version is the controller
  // library's file version.
  for (UINT id = 0; id < CONFIG_FOLDER_COUNT; ++id) {
    CString path;
    ASSERT_TRUE(config.GetFolderPath(id, path)) << id;
    EXPECT_TRUE(IsFolder(Narrow(path))) << id << " " << Narrow(path);
  }
  EXPECT_EQ(Narrow(config.GetCoreVersion()), "v05.00.00.001");

  IXMPPConnProperties* connection = config.GetConnectionProperties();
  EXPECT_NE(connection, nullptr);
  if (connection != nullptr)
    connection->Release();
  CString text;
  EXPECT_TRUE(config.GetSystemMessageText(L"PC-ERROR", text));
  EXPECT_FALSE(text.IsEmpty());

  // Only the digits of the process id, the old content gone.
  EXPECT_EQ(ReadFileBytes(folder.Path("pid.txt")), std::to_string(GetCurrentProcessId()));
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(StartApplicationTest, FailsAtTheFirstLibraryThatDoesNotLoadAndKeepsTheOnesBefore)
{
  const struct {
    const char* name;
    tagAPP_FILE missing;
    std::vector<LONG> created;
  } cases[] = {
    {"Tessik", FILE_TESSIK, {}},
    {"TavuroUtils", FILE_UTILS, {}},
    {"TavuroWS", FILE_WS, {}},
    {"Plugin", FILE_PLUGIN, {APPCOM_WS}},
    {"TavuroUI", FILE_UI, {APPCOM_WS, APPCOM_PLUGIN}},
    {"TavuroXMPP", FILE_XMPP, {APPCOM_WS, APPCOM_PLUGIN, APPCOM_VIEW}},
  };
  const tagAPPCOM_ID loadOrder[] = {APPCOM_DATAFACTORY, APPCOM_UTILS, APPCOM_WS,
                                    APPCOM_PLUGIN,      APPCOM_VIEW,  APPCOM_XMPP};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_journal.Clear();
    CAppFolder folder(FILE_EVERYTHING & ~c.missing);
    CControllerPtr controller = NewController(folder);

    EXPECT_EQ(controller->StartApplication(), E_FAIL);

    EXPECT_EQ(m_journal.Keys(SIC_CREATE), c.created);
    // Libraries before the missing one stay loaded; none after it is tried.
    bool reached = false;
    for (tagAPPCOM_ID key : loadOrder) {
      CApplicationComponent* component = controller->GetComponent(key);
      reached = reached || Narrow(component->GetPath()) == folder.DosNarrow() + c.name + ".dll";
      EXPECT_EQ(component->GetState(), reached ? ACS_UNLOADED : ACS_LOADED) << key;
      EXPECT_EQ(component->GetModule() == nullptr, reached) << key;
    }
    EXPECT_FALSE(Exists(folder.Path("pid.txt")));
    EXPECT_TRUE(m_boxes.Texts().empty());
  }
}

TEST_F(StartApplicationTest, WithoutABrandTheControllerSaysSoAndTheStartFails)
{
  CAppFolder folder(FILE_EVERYTHING & ~FILE_BRAND);
  CControllerPtr controller = NewController(folder);

  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Unable to load Brand XML!"});
  EXPECT_EQ(controller->GetConfig().GetBrand(), nullptr);
  EXPECT_EQ(controller->StartApplication(), E_FAIL);
  EXPECT_FALSE(Exists(folder.Path("pid.txt")));
}

TEST_F(StartApplicationTest, EventsBeforeTheStartAndAfterTheStopAreRefused)
{
  CAppFolder folder;
  CControllerPtr started = NewController(folder);
  ASSERT_EQ(started->StartApplication(), S_OK);
  IDataContainer* record = NewRecord(*started, CDT_APPLICATION_EVENT);
  ASSERT_NE(record, nullptr);
  IApplicationEvent* evt = static_cast<IApplicationEvent*>(record);
  ASSERT_EQ(evt->SetParameters(EVT_MESSAGE_RECEIVED, APPCOM_XMPP, nullptr), S_OK);

  CAppFolder other;
  CControllerPtr fresh = NewController(other);
  EXPECT_EQ(fresh->OnEvent(evt), E_FAIL);
  EXPECT_EQ(started->OnEvent(evt), S_OK);
  started->StopApplication();
  EXPECT_EQ(started->OnEvent(evt), E_FAIL);

  // Only the accepted one reached the ring.
  EXPECT_EQ(m_journal.OffersOf(reinterpret_cast<ULONG_PTR>(evt)),
            (std::vector<LONG>{APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW}));
  evt->Release();
}

TEST_F(StartApplicationTest, TheModulesExportHandsOutTheControllerForTheLauncher)
{
  // Outside the launcher's folder there is no Brand.xml: the box says so.
  tavuro_test::CComponentModule module("TavuroController");
  ASSERT_NE(module.Component(), nullptr);
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Unable to load Brand XML!"});

  IApplicationCom* object = module.Component();
  for (const IID* iid : {&IID_TavuroIUnknown, &IID_IApplicationCom, &IID_IApplicationLayer, &IID_IControllerLayer2}) {
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(object));
    // The query added one reference: it is 2 now and 1 after the release.
    EXPECT_EQ(object->AddRef(), 3u);
    object->Release();
    EXPECT_EQ(object->Release(), 1u);
  }
  void* untouched = &untouched;
  EXPECT_EQ(object->QueryInterface(IID_IGlobalConfig2, &untouched), E_NOINTERFACE);
  EXPECT_EQ(untouched, static_cast<void*>(&untouched));
  DWORD version = 0;
  EXPECT_EQ(object->GetVersion(&version), S_OK);
  EXPECT_EQ(version, TAVURO_COMPONENT_VERSION);
  IApplicationCom* none = nullptr;
  EXPECT_EQ(module.Destroy()(&none), E_FAIL);
}

} // namespace
