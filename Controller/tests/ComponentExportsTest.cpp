// Component libraries that lack one of the two exports, or whose export
// makes no object. This program runs with the variant stand-ins first in
// WINEDLLPATH: TavuroXMPP.dll has no CreateAppComInstance and TavuroUI.dll
// no DestroyAppComInstance.
#include "Controller/tests/ControllerHost.h"
#include "TavuroGTest.h"

using namespace controller_test;

namespace {

class ComponentExportsTest : public ::testing::Test {
protected:
  void SetUp() override { m_journal.Clear(); }

  CJournal m_journal;
  CBoxRecorder m_boxes;
};

TEST_F(ComponentExportsTest, StartFailsWithItsMessageWhenALibraryLacksCreateAppComInstance)
{
  CAppFolder folder;
  CControllerPtr controller = NewController(folder);

  EXPECT_EQ(controller->StartApplication(), E_FAIL);

  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Unable to load CreateAppComInstance"});
  // The five libraries before it are loaded; it stays loaded without an object.
  CApplicationComponent* xmpp = controller->GetComponent(APPCOM_XMPP);
  EXPECT_NE(xmpp->GetModule(), nullptr);
  EXPECT_EQ(xmpp->GetInterface(), nullptr);
  EXPECT_EQ(xmpp->GetState(), ACS_UNLOADED);
  for (tagAPPCOM_ID key : {APPCOM_DATAFACTORY, APPCOM_UTILS, APPCOM_WS, APPCOM_PLUGIN, APPCOM_VIEW})
    EXPECT_EQ(controller->GetComponent(key)->GetState(), ACS_LOADED) << key;
  EXPECT_EQ(m_journal.Keys(SIC_CREATE), (std::vector<LONG>{APPCOM_WS, APPCOM_PLUGIN, APPCOM_VIEW}));
}

TEST_F(ComponentExportsTest, LoadAndUnloadOfOneLibrary)
{
  CAppFolder folder;
  struct EXPORT_CASE {
    const char* name;
    const char* file;
    bool nullObject;
    HRESULT load;
    bool loadedAfterLoad;
    bool object;
    HRESULT unload;
    std::vector<std::string> boxes;
  };
  const EXPORT_CASE cases[] = {
    {"no DestroyAppComInstance: freed all the same", "TavuroUI.dll", false, S_OK, true, true, E_FAIL,
     {"Unable to load DestroyAppComInstance"}},
    {"no object from CreateAppComInstance", "TavuroUI.dll", true, E_FAIL, true, false, E_FAIL, {}},
    {"no CreateAppComInstance", "TavuroXMPP.dll", false, E_FAIL, true, false, E_FAIL,
     {"Unable to load CreateAppComInstance"}},
    {"a full stand-in", "Plugin.dll", false, S_OK, true, true, S_OK, {}},
    {"no file", "Missing.dll", false, E_FAIL, false, false, E_FAIL, {}},
  };
  for (const EXPORT_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    CBoxRecorder boxes;
    SetEnvironmentVariableW(STANDIN_NULL_OBJECT_VARIABLE, c.nullObject ? L"1" : nullptr);
    CApplicationComponent component(folder.Dos() + L"Nothing.dll");

    EXPECT_EQ(component.Load(folder.Dos() + CString::FromUtf8(c.file)), c.load);
    SetEnvironmentVariableW(STANDIN_NULL_OBJECT_VARIABLE, nullptr);

    EXPECT_EQ(Narrow(component.GetPath()), folder.DosNarrow() + c.file);
    EXPECT_EQ(component.GetModule() != nullptr, c.loadedAfterLoad);
    EXPECT_EQ(component.GetState(), c.load == S_OK ? ACS_LOADED : ACS_UNLOADED);
    IApplicationCom* object = component.GetInterface();
    EXPECT_EQ(object != nullptr, c.object);
    if (object != nullptr)
      object->Release();

    EXPECT_EQ(component.Unload(), c.unload);
    EXPECT_EQ(component.GetModule(), nullptr);
    EXPECT_EQ(component.GetState(), ACS_UNLOADED);
    EXPECT_EQ(component.GetInterface(), nullptr);
    EXPECT_EQ(boxes.Texts(), c.boxes);
  }
}

} // namespace
