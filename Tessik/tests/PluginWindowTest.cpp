// The plug-in window element, its controls and control commands: ids, the
// control map, copies, keyed values and loading resources from a plug-in's
// module.
#include "Shared/IPluginWindow.h"
#include "Tessik/tests/RecordTest.h"
#include "Tessik/tests/fixtures/PluginResources/PluginResourceIds.h"

namespace {

class PluginWindow : public CRecordTest {
protected:
  IPluginWindowElement* MakeElement() const { return Make<IPluginWindowElement>(CDT_PLUGIN_WINDOW_ELEMENT); }
};

// The fixture module that stands in for a plug-in's own module.
class PluginWindowResources : public PluginWindow {
protected:
  void SetUp() override
  {
    PluginWindow::SetUp();
    std::string folder = tavuro_test::Env("TAVURO_BINARY_DIR") + "/fixtures/PluginResources";
    // Loaded by the path of its ELF part: Wine takes a Winelib module from
    // there even outside the DLL search path.
    m_module = LoadLibraryW(tavuro_test::W(tavuro_test::DosPath(folder + "/pluginresources.dll.so")));
    ASSERT_NE(m_module, nullptr) << "fixture module in " << folder;
  }
  void TearDown() override
  {
    if (m_module != nullptr)
      FreeLibrary(m_module);
    PluginWindow::TearDown();
  }
  HMODULE m_module = nullptr;
};

TEST_F(PluginWindow, IdsRunUpTo5024ThenEveryLaterElementGetsMinusOne)
{
  TReleaseRef<IPluginWindowElement> first(MakeElement());
  ASSERT_TRUE(first);
  int previous = first->GetID();
  ASSERT_GE(previous, 0) << "earlier tests used up the ids";

  // A clone keeps the id and draws none.
  TReleaseRef<IPluginWindowElement> clone(first->Copy());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetID(), previous);

  int made = 0;
  while (previous < 5024) {
    TReleaseRef<IPluginWindowElement> next(MakeElement());
    ASSERT_TRUE(next);
    ASSERT_EQ(next->GetID(), previous + 1);
    previous = next->GetID();
    ++made;
  }
  EXPECT_GT(made, 0);
  for (int i = 0; i < 3; ++i) {
    TReleaseRef<IPluginWindowElement> later(MakeElement());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->GetID(), -1);
  }
}

TEST_F(PluginWindow, ControlsAreFiledByIdAndReplaced)
{
  TReleaseRef<IPluginWindowElement> element(MakeElement());
  ASSERT_TRUE(element);
  LONG controls = Live(CDT_PLUGIN_WINDOW_CONTROL);
  EXPECT_EQ(element->AddControl(7, L"first", CRect(0, 0, 10, 10), WS_CHILD, 0), 0);
  EXPECT_EQ(element->AddControl(7, L"second", CRect(1, 2, 30, 40), BS_PUSHBUTTON, IDB_CELLS), 0);
  EXPECT_EQ(element->AddControl(8, L"other", CRect(), 0, 0), 0);
  EXPECT_EQ(Live(CDT_PLUGIN_WINDOW_CONTROL), controls + 2) << "the replaced control is released";

  IPluginWindowControl* seven = element->GetControl(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->GetType(), CDT_PLUGIN_WINDOW_CONTROL);
  EXPECT_EQ(seven->GetID(), 7u);
  EXPECT_EQ(seven->GetLabel(), CString(L"second"));
  EXPECT_TRUE(seven->GetRect() == CRect(1, 2, 30, 40));
  EXPECT_EQ(seven->GetStyle(), static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(seven->GetBitmap(), nullptr);
  EXPECT_EQ(element->GetControl(9), nullptr);

  // GetControls empties the list it is given first.
  CPluginWindowControlList list;
  list.AddTail(seven);
  list.AddTail(seven);
  list.AddTail(seven);
  EXPECT_EQ(element->GetControls(list), 2);
  ASSERT_EQ(list.GetCount(), 2);
  IPluginWindowControl* a = list.GetHead();
  IPluginWindowControl* b = list.GetTail();
  EXPECT_TRUE((a->GetID() == 7 && b->GetID() == 8) || (a->GetID() == 8 && b->GetID() == 7));

  element.Reset();
  EXPECT_EQ(Live(CDT_PLUGIN_WINDOW_CONTROL), controls) << "the element releases its controls";
}

TEST_F(PluginWindow, CloneHoldsClonesOfTheControlsAndEveryValue)
{
  TReleaseRef<IPluginWindowElement> element(MakeElement());
  ASSERT_TRUE(element);
  HWND window = reinterpret_cast<HWND>(0x10);
  auto* handler = reinterpret_cast<IPluginWindowEventHandler*>(0x20);
  element->SetDialogID(IDD_PANEL);
  element->SetHwnd(window);
  element->SetEventHandler(handler);
  element->ShowWindow(SW_SHOWNA);
  element->SetID(4242);
  element->AddControl(1, L"one", CRect(0, 0, 5, 5), 0, 0);
  element->GetControl(1)->AddResource(PCRK_URL, CString(L"http://127.0.0.1/page"));
  element->GetControl(1)->AddResource(PCRK_URL, static_cast<DWORD>(99));
  element->GetControl(1)->SetHwnd(window);

  LONG controls = Live(CDT_PLUGIN_WINDOW_CONTROL);
  TReleaseRef<IPluginWindowElement> clone(element->Copy());
  ASSERT_TRUE(clone);
  EXPECT_EQ(Live(CDT_PLUGIN_WINDOW_CONTROL), controls + 1);
  IPluginWindowControl* theirs = element->GetControl(1);
  IPluginWindowControl* mine = clone->GetControl(1);
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, theirs);

  element.Reset();
  EXPECT_EQ(clone->GetDialogID(), static_cast<UINT>(IDD_PANEL));
  EXPECT_EQ(clone->GetHwnd(), window);
  EXPECT_EQ(clone->GetEventHandler(), handler);
  EXPECT_EQ(clone->GetCmdShow(), SW_SHOWNA);
  EXPECT_EQ(clone->GetID(), 4242);
  EXPECT_EQ(mine->GetLabel(), CString(L"one"));
  EXPECT_EQ(mine->GetHwnd(), window);
  CString url;
  DWORD number = 0;
  EXPECT_EQ(mine->GetResource(PCRK_URL, url), 1);
  EXPECT_EQ(url, CString(L"http://127.0.0.1/page"));
  EXPECT_EQ(mine->GetResource(PCRK_URL, number), 1);
  EXPECT_EQ(number, 99u);
}

TEST_F(PluginWindow, ControlResourcesKeepNumbersAndTextsApart)
{
  TReleaseRef<IPluginWindowControl> control(Make<IPluginWindowControl>(CDT_PLUGIN_WINDOW_CONTROL));
  ASSERT_TRUE(control);
  const auto key2 = static_cast<tagPLUGINCONTROL_RES_KEY>(2);
  EXPECT_EQ(control->AddResource(PCRK_URL, CString(L"first")), 1);
  EXPECT_EQ(control->AddResource(PCRK_URL, CString(L"second")), 1);
  EXPECT_EQ(control->AddResource(key2, static_cast<DWORD>(5)), 1);

  struct Case {
    tagPLUGINCONTROL_RES_KEY key;
    int textFound;
    const wchar_t* text;
    int numberFound;
    DWORD number;
  };
  const Case cases[] = {
    {PCRK_URL, 1, L"second", 0, 1234},  // replaced text; no number under it
    {key2, 0, L"untouched", 1, 5},      // a number only
    {static_cast<tagPLUGINCONTROL_RES_KEY>(3), 0, L"untouched", 0, 1234},
  };
  for (const Case& c : cases) {
    CString text(L"untouched");
    DWORD number = 1234;
    EXPECT_EQ(control->GetResource(c.key, text), c.textFound) << c.key;
    EXPECT_EQ(text, CString(c.text)) << c.key;
    EXPECT_EQ(control->GetResource(c.key, number), c.numberFound) << c.key;
    EXPECT_EQ(number, c.number) << c.key;
  }
}

TEST_F(PluginWindow, WindowCallsWithoutAWindowAnswerZero)
{
  TReleaseRef<IPluginWindowElement> element(MakeElement());
  TReleaseRef<IPluginWindowControl> control(Make<IPluginWindowControl>(CDT_PLUGIN_WINDOW_CONTROL));
  ASSERT_TRUE(element && control);
  EXPECT_EQ(element->SetWindowTextW(L"title"), 0);
  EXPECT_EQ(element->MoveWindow(CRect(0, 0, 10, 10), TRUE), 0);
  EXPECT_EQ(control->ShowWindow(SW_SHOW), 0);
  EXPECT_EQ(control->SetWindowTextW(L"text"), 0);
  EXPECT_EQ(control->MoveWindow(CRect(0, 0, 10, 10), FALSE), 0);
  // The element's show command is only stored, for the host to apply.
  EXPECT_EQ(element->ShowWindow(SW_HIDE), 1);
  EXPECT_EQ(element->GetCmdShow(), SW_HIDE);
  EXPECT_EQ(element->SetHwnd(nullptr), 1);
}

TEST_F(PluginWindow, CommandParametersLiveInOneMapPerType)
{
  TReleaseRef<IPluginControlCommand> command(Make<IPluginControlCommand>(CDT_PLUGIN_CONTROL_COMMAND));
  ASSERT_TRUE(command);
  command->SetDialogId(3);
  command->SetControlId(1001);
  command->SetFunctionId(104);
  command->SetCommandType(UICMD_INVOKE_METHOD);
  command->AddParam(5, CString(L"text"));
  command->AddParam(6, -7);
  command->AddParam(6, -8);
  command->AddParam(7, static_cast<DWORD>(0xFFFFFFFF));

  TReleaseRef<IPluginControlCommand> clone(CloneOf(command.Get()));
  ASSERT_TRUE(clone);
  command.Reset();
  EXPECT_EQ(clone->GetDialogId(), 3);
  EXPECT_EQ(clone->GetControlId(), 1001);
  EXPECT_EQ(clone->GetFunctionId(), 104);
  EXPECT_EQ(clone->GetCommandType(), UICMD_INVOKE_METHOD);

  struct Case {
    UINT key;
    int intFound;
    int intValue;
    int dwordFound;
    DWORD dwordValue;
    int textFound;
    const wchar_t* text;
  };
  const Case cases[] = {
    {5, 0, 42, 0, 42, 1, L"text"},         // a text only: the int getter finds nothing
    {6, 1, -8, 0, 42, 0, L"untouched"},    // replaced int
    {7, 0, 42, 1, 0xFFFFFFFF, 0, L"untouched"},
    {8, 0, 42, 0, 42, 0, L"untouched"},
  };
  for (const Case& c : cases) {
    int i = 42;
    DWORD d = 42;
    CString s(L"untouched");
    EXPECT_EQ(clone->GetParam(c.key, i), c.intFound) << c.key;
    EXPECT_EQ(i, c.intValue) << c.key;
    EXPECT_EQ(clone->GetParam(c.key, d), c.dwordFound) << c.key;
    EXPECT_EQ(d, c.dwordValue) << c.key;
    EXPECT_EQ(clone->GetParam(c.key, s), c.textFound) << c.key;
    EXPECT_EQ(s, CString(c.text)) << c.key;
  }
}

TEST_F(PluginWindowResources, LoadResourceFindsTemplateInitDataAndBitmaps)
{
  // The initialisation data of IDD_PANEL, word by word, as the .rc writes it.
  const WORD panelInit[] = {IDC_PANEL_COMBO, 0x0403, 4, 0, 0x6552, 0x0064, 0};
  struct Case {
    UINT dialogId;
    bool useModule;
    int result;
    WORD controlsInTemplate;
    bool hasInit;
    const char* what;
  };
  const Case cases[] = {
    {IDD_PANEL, true, 1, 2, true, "dialog with initialisation data"},
    {IDD_PLAIN, true, 1, 1, false, "dialog without"},
    {IDD_MISSING, true, 0, 0, false, "no such dialog"},
    {IDD_PANEL, false, 0, 0, false, "no module"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IPluginWindowElement> element(MakeElement());
    ASSERT_TRUE(element);
    element->SetDialogID(c.dialogId);
    element->AddControl(IDC_PANEL_BUTTON, L"Go", CRect(0, 0, 10, 10), 0, IDB_CELLS);
    EXPECT_EQ(element->LoadResource(c.useModule ? m_module : nullptr), c.result) << c.what;
    LPCDLGTEMPLATE tmpl = element->GetDialogTemplate();
    if (c.result == 0) {
      EXPECT_EQ(tmpl, nullptr) << c.what;
      EXPECT_EQ(element->GetDialogInit(), nullptr) << c.what;
    } else {
      ASSERT_NE(tmpl, nullptr) << c.what;
      EXPECT_EQ(tmpl->cdit, c.controlsInTemplate) << c.what;
      const WORD* init = static_cast<const WORD*>(element->GetDialogInit());
      EXPECT_EQ(init != nullptr, c.hasInit) << c.what;
      if (init != nullptr) {
        EXPECT_EQ(memcmp(init, panelInit, sizeof(panelInit)), 0) << c.what;
      }
    }
    // The controls' bitmaps load whether or not the template was found.
    IPluginWindowControl* button = element->GetControl(IDC_PANEL_BUTTON);
    EXPECT_EQ(button->GetBitmap() != nullptr, c.useModule) << c.what;
    button->UnloadControlResource(m_module);

    element->UnloadResource(m_module);
    EXPECT_EQ(element->GetDialogTemplate(), nullptr) << c.what;
    EXPECT_EQ(element->GetDialogInit(), nullptr) << c.what;
  }
}

TEST_F(PluginWindowResources, ControlLoadsTheBitmapNamedByItsLowWord)
{
  struct Case {
    DWORD bitmapId;
    int result;
    bool loaded;
    const char* what;
  };
  const Case cases[] = {
    {0, 1, false, "no bitmap: nothing to load is success"},
    {IDB_CELLS, 1, true, "the bitmap"},
    {0x10000 | IDB_CELLS, 1, true, "only the low 16 bits name it"},
    {IDB_MISSING, 0, false, "a bitmap the module lacks"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IPluginWindowElement> element(MakeElement());
    ASSERT_TRUE(element);
    element->AddControl(1, L"", CRect(), 0, c.bitmapId);
    IPluginWindowControl* control = element->GetControl(1);
    EXPECT_EQ(control->LoadControlResource(m_module), c.result) << c.what;
    HBITMAP bitmap = control->GetBitmap();
    EXPECT_EQ(bitmap != nullptr, c.loaded) << c.what;
    if (bitmap != nullptr) {
      BITMAP info = {};
      ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info))) << c.what;
      EXPECT_EQ(info.bmWidth, 41) << c.what;
      EXPECT_EQ(info.bmHeight, 10) << c.what;
    }
    EXPECT_EQ(control->UnloadControlResource(m_module), c.loaded ? 1 : 0) << c.what;
    EXPECT_EQ(control->GetBitmap(), nullptr) << c.what;
    EXPECT_EQ(control->UnloadControlResource(m_module), 0) << c.what;
  }
}

} // namespace

namespace {

bool IsLiveBitmap(HBITMAP bitmap)
{
  BITMAP info = {};
  return bitmap != nullptr && GetObjectW(bitmap, sizeof(info), &info) == static_cast<int>(sizeof(info));
}

// A copy of a loaded control shows the same bitmap; whichever of the two is
// unloaded first must leave the other's bitmap alive, and the last one
// unloaded deletes it.
TEST_F(PluginWindowResources, CopiesShareTheBitmapUntilTheLastOneUnloads)
{
  for (bool cloneFirst : {true, false}) {
    TReleaseRef<IPluginWindowElement> element(MakeElement());
    ASSERT_TRUE(element);
    element->AddControl(1, L"", CRect(), 0, IDB_CELLS);
    IPluginWindowControl* source = element->GetControl(1);
    ASSERT_EQ(source->LoadControlResource(m_module), 1);
    TReleaseRef<IPluginWindowElement> clone(element->Copy());
    ASSERT_TRUE(clone);
    IPluginWindowControl* copy = clone->GetControl(1);
    HBITMAP bitmap = source->GetBitmap();
    ASSERT_EQ(copy->GetBitmap(), bitmap);

    IPluginWindowControl* first = cloneFirst ? copy : source;
    IPluginWindowControl* last = cloneFirst ? source : copy;
    EXPECT_EQ(first->UnloadControlResource(m_module), 1) << cloneFirst;
    EXPECT_EQ(first->GetBitmap(), nullptr) << cloneFirst;
    EXPECT_EQ(last->GetBitmap(), bitmap) << cloneFirst;
    EXPECT_TRUE(IsLiveBitmap(bitmap)) << "the other copy still shows it; " << cloneFirst;
    EXPECT_EQ(last->UnloadControlResource(m_module), 1) << cloneFirst;
    EXPECT_FALSE(IsLiveBitmap(bitmap)) << "the last holder deletes it; " << cloneFirst;
  }

  // A copy released without unloading leaves the bitmap to the source.
  TReleaseRef<IPluginWindowElement> element(MakeElement());
  ASSERT_TRUE(element);
  element->AddControl(1, L"", CRect(), 0, IDB_CELLS);
  IPluginWindowControl* source = element->GetControl(1);
  ASSERT_EQ(source->LoadControlResource(m_module), 1);
  HBITMAP bitmap = source->GetBitmap();
  element->Copy()->Release();
  EXPECT_TRUE(IsLiveBitmap(bitmap));
  EXPECT_EQ(source->UnloadControlResource(m_module), 1);
  EXPECT_FALSE(IsLiveBitmap(bitmap));
}

} // namespace
