// Plug-in dialogs: a dialog made from a window element with its controls
// prepared from the plug-in's records (button cells, labels, the browser's
// page), its commands and notifications reaching the plug-in's handler
// through real clicks and keys while it stays open, the plug-in's control
// commands, a second dialog of one id, dialogs dropped without calls, and a
// handler that throws.
#include <algorithm>
#include "DynamicUI/CDynamicUIBuilder.h"
#include "DynamicUI/tests/DynamicUITestHelpers.h"
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Controls/CSkinnableButton.h"

using namespace dynui_test;

namespace {

constexpr UINT kInitCommand = 0;
constexpr UINT kDestroyCommand = 0xFFFFFFFF;
constexpr COLORREF kCellNormal = RGB(0xD0, 0x20, 0x20);
// Where the records put the Go button (10 x 10, the cells' size).
const CRect kGoRect(120, 12, 130, 22);

std::string Location(HWND browser)
{
  IHtmlView* view = HtmlViewFromWindow(browser);
  BSTR url = nullptr;
  if (view == nullptr || view->get_LocationURL(&url) != S_OK || url == nullptr)
    return std::string();
  std::string text = Narrow(url);
  ::SysFreeString(url);
  return text;
}

// The test program's page resource, as a plug-in names its pages.
CString PageAddress()
{
  WCHAR module[MAX_PATH] = {0};
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  CString address;
  address.Format(L"res://%s/%d", module, IDH_TEST_PAGE);
  return address;
}

class PluginDialogTest : public BuilderTest {
protected:
  // A window element of the test template: records for the Go button (a
  // 41 x 10 bitmap, a 10 x 10 rectangle), the Plain button (no bitmap) and
  // the browser (a page address); none for OK.
  // The caller releases it.
  IPluginWindowElement* NewElement(CTestWindowHandler* handler)
  {
    IPluginWindowElement* element = m_records.NewPart<IPluginWindowElement>(CDT_PLUGIN_WINDOW_ELEMENT);
    if (element == nullptr)
      return nullptr;
    element->SetDialogID(IDD_TEST_PLUGIN);
    element->AddControl(IDC_PLUGIN_GO, L"Record", kGoRect, BS_PUSHBUTTON, IDB_TEST_CELLS);
    element->AddControl(IDC_PLUGIN_PLAIN, L"Renamed", CRect(0, 0, 5, 5), BS_PUSHBUTTON, 0);
    element->AddControl(IDC_PLUGIN_BROWSER, L"", CRect(), 0, 0);
    element->GetControl(IDC_PLUGIN_BROWSER)->AddResource(PCRK_URL, CString(L"about:blank"));
    element->SetEventHandler(handler);
    element->ShowWindow(SW_SHOW);
    element->LoadResource(::GetModuleHandleW(nullptr));
    return element;
  }
  CDynamicUIBuilder* Builder() const { return static_cast<CDynamicUIBuilder*>(m_builder); }
  CSkinnableDialog* DialogOf(IPluginWindowElement* element) const
  {
    return Builder()->GetWindowElementDialog(element->GetID());
  }
  HWND Control(IPluginWindowElement* element, int id) const
  {
    CSkinnableDialog* dialog = DialogOf(element);
    return dialog != nullptr ? ::GetDlgItem(dialog->GetSafeHwnd(), id) : nullptr;
  }
  // A dialog made and shown at the left of the screen; the caller releases
  // the element.
  IPluginWindowElement* ShownDialog(CTestWindowHandler* handler)
  {
    IPluginWindowElement* element = NewElement(handler);
    m_builder->CreateWindowElement(element);
    if (CSkinnableDialog* dialog = DialogOf(element)) {
      dialog->SetWindowPos(nullptr, 40, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      m_builder->ShowWindowElement(element);
      dialog->SetForegroundWindow();
    }
    PumpFor(200);
    return element;
  }
  static std::vector<UINT> Ids(const std::vector<CTestWindowHandler::EVENT>& events)
  {
    std::vector<UINT> ids;
    for (const CTestWindowHandler::EVENT& event : events)
      ids.push_back(event.id);
    return ids;
  }

  CTestWindowHandler m_handler;
  CTestWindowHandler m_second;
};

TEST_F(PluginDialogTest, ADialogIsMadeFromItsElementWithItsControlsAsTheRecordsSay)
{
  TReleaseRef<IPluginWindowElement> element(NewElement(&m_handler));
  ASSERT_NE(element->GetDialogTemplate(), nullptr);
  EXPECT_EQ(m_builder->CreateWindowElement(element.Get()), 0);
  CSkinnableDialog* dialog = DialogOf(element.Get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsWindowVisible()) << "hidden until shown";
  ASSERT_EQ(m_handler.events.size(), 1u);
  EXPECT_EQ(m_handler.events[0].id, kInitCommand) << "the plug-in hears of its dialog's initialisation";
  EXPECT_EQ(m_handler.events[0].dialog, dialog);

  // The Go button: four cells of the record's size, one pixel apart, and the
  // record's place and label.
  HWND go = Control(element.Get(), IDC_PLUGIN_GO);
  CSkinnableButton* button = DYNAMIC_DOWNCAST(CSkinnableButton, CWnd::FromHandlePermanent(go));
  ASSERT_NE(button, nullptr);
  const struct {
    BUTTONSTATE state;
    CRect cell;
  } cells[] = {{BSTATE_NORMAL, CRect(0, 0, 10, 10)},
               {BSTATE_HOVER, CRect(11, 0, 21, 10)},
               {BSTATE_PRESS, CRect(22, 0, 32, 10)},
               {BSTATE_DISABLED, CRect(33, 0, 43, 10)}};
  for (const auto& c : cells)
    EXPECT_EQ(button->GetImageRect(c.state), c.cell) << c.state;
  EXPECT_EQ(button->GetImage(), element->GetControl(IDC_PLUGIN_GO)->GetBitmap());
  CRect place;
  ::GetWindowRect(go, &place);
  dialog->ScreenToClient(&place);
  EXPECT_EQ(place, kGoRect);
  EXPECT_EQ(WindowText(go), "Record");

  struct TEXT_CASE {
    const char* what;
    int id;
    const char* text;
  };
  const TEXT_CASE texts[] = {
    {"a record without bitmap gives its label", IDC_PLUGIN_PLAIN, "Renamed"},
    {"a button without record is left alone", IDC_PLUGIN_OK, "OK"},
    {"so is a label", IDC_PLUGIN_LABEL, "Label"},
  };
  for (const TEXT_CASE& c : texts)
    EXPECT_EQ(WindowText(Control(element.Get(), c.id)), c.text) << c.what;
  CRect plain;
  ::GetWindowRect(Control(element.Get(), IDC_PLUGIN_PLAIN), &plain);
  EXPECT_GT(plain.Width(), 5) << "only a record with a bitmap moves its button";

  EXPECT_EQ(Location(Control(element.Get(), IDC_PLUGIN_BROWSER)), "about:blank") << "the browser goes to its page";

  EXPECT_EQ(m_builder->ShowWindowElement(element.Get()), 0);
  dialog->SetWindowPos(nullptr, 40, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PumpFor(200);
  EXPECT_TRUE(dialog->IsWindowVisible());
  CRect goScreen;
  ::GetWindowRect(go, &goScreen);
  CScreenshot shot("plugin-dialog");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  EXPECT_TRUE(NearColour(shot.At(goScreen.CenterPoint()), kCellNormal)) << Hex(shot.At(goScreen.CenterPoint()));
}

TEST_F(PluginDialogTest, TheDialogsCommandsReachThePluginAndTheDialogStaysOpen)
{
  TReleaseRef<IPluginWindowElement> element(ShownDialog(&m_handler));
  CSkinnableDialog* dialog = DialogOf(element.Get());
  ASSERT_NE(dialog, nullptr);
  m_handler.events.clear();

  HWND ok = Control(element.Get(), IDC_PLUGIN_OK);
  CRect rc;
  ::GetWindowRect(ok, &rc);
  Click(rc.CenterPoint(), MOUSE_LEFT, 200);
  std::vector<CTestWindowHandler::EVENT> events = m_handler.Of(IDC_PLUGIN_OK);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dialog, dialog);
  EXPECT_EQ(events[0].control, ok);
  EXPECT_EQ(events[0].code, 0) << "BN_CLICKED";
  EXPECT_TRUE(dialog->IsWindowVisible()) << "the plug-in's OK does not close its dialog";

  ::GetWindowRect(Control(element.Get(), IDC_PLUGIN_GO), &rc);
  Click(rc.CenterPoint(), MOUSE_LEFT, 200);
  EXPECT_EQ(m_handler.Of(IDC_PLUGIN_GO).size(), 1u);

  HWND edit = Control(element.Get(), IDC_PLUGIN_EDIT);
  ::GetWindowRect(edit, &rc);
  Click(rc.CenterPoint(), MOUSE_LEFT, 100);
  TypeText("hi", 100);
  std::vector<int> editCodes;
  for (const CTestWindowHandler::EVENT& event : m_handler.Of(IDC_PLUGIN_EDIT))
    editCodes.push_back(event.code);
  EXPECT_NE(std::count(editCodes.begin(), editCodes.end(), EN_CHANGE), 0) << "notifications carry their code";
  EXPECT_NE(std::count(editCodes.begin(), editCodes.end(), EN_SETFOCUS), 0);

  PressKey(VK_ESCAPE, 200);
  EXPECT_FALSE(m_handler.Of(IDCANCEL).empty()) << "Escape is the plug-in's to handle";
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(Host().actions.empty()) << "nothing of it is a UI action";
}

TEST_F(PluginDialogTest, ControlCommandsSendMessagesAndNavigateTheBrowser)
{
  TReleaseRef<IPluginWindowElement> element(NewElement(&m_handler));
  m_builder->CreateWindowElement(element.Get());
  HWND edit = Control(element.Get(), IDC_PLUGIN_EDIT);
  ::SetWindowTextW(edit, L"0123456789");
  HWND browser = Control(element.Get(), IDC_PLUGIN_BROWSER);
  auto command = [&](tagUI_COMMAND_TYPE type, int dialog, int control, int function) {
    IPluginControlCommand* made = m_records.NewPart<IPluginControlCommand>(CDT_PLUGIN_CONTROL_COMMAND);
    made->SetCommandType(type);
    made->SetDialogId(dialog);
    made->SetControlId(control);
    made->SetFunctionId(function);
    return TReleaseRef<IPluginControlCommand>(made);
  };
  const int id = element->GetID();

  TReleaseRef<IPluginControlCommand> select(command(UICMD_SEND_MESSAGE, id, IDC_PLUGIN_EDIT, EM_SETSEL));
  select->AddParam(0, static_cast<DWORD>(5));
  select->AddParam(1, static_cast<DWORD>(7));
  EXPECT_EQ(m_builder->ExecuteControlCommand(select.Get()), 0);
  DWORD from = 0;
  DWORD to = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 5u);
  EXPECT_EQ(to, 7u);

  TReleaseRef<IPluginControlCommand> signedParams(command(UICMD_SEND_MESSAGE, id, IDC_PLUGIN_EDIT, EM_SETSEL));
  signedParams->AddParam(0, 2);
  signedParams->AddParam(1, 3);
  m_builder->ExecuteControlCommand(signedParams.Get());
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 2u) << "parameters filed as integers count too";
  EXPECT_EQ(to, 3u);

  TReleaseRef<IPluginControlCommand> noParams(command(UICMD_SEND_MESSAGE, id, IDC_PLUGIN_EDIT, EM_SETSEL));
  m_builder->ExecuteControlCommand(noParams.Get());
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u) << "absent parameters are 0";
  EXPECT_EQ(to, 0u);

  TReleaseRef<IPluginControlCommand> other(command(UICMD_INVOKE_METHOD, id, IDC_PLUGIN_BROWSER, 105));
  other->AddParam(0, PageAddress());
  EXPECT_EQ(m_builder->ExecuteControlCommand(other.Get()), 0);
  PumpFor(100);
  EXPECT_EQ(Location(browser), "about:blank") << "only Navigate (104) is a method";
  TReleaseRef<IPluginControlCommand> navigate(command(UICMD_INVOKE_METHOD, id, IDC_PLUGIN_BROWSER, 104));
  navigate->AddParam(0, PageAddress());
  EXPECT_EQ(m_builder->ExecuteControlCommand(navigate.Get()), 0);
  IHtmlView* view = HtmlViewFromWindow(browser);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    IHtmlElement* found = nullptr;
    const bool there = view->FindElement(L"hello", &found) == S_OK && found != nullptr;
    if (found != nullptr)
      found->Release();
    return there;
  }));
  EXPECT_EQ(Location(browser), Narrow(PageAddress()));

  struct FAIL_CASE {
    const char* what;
    int dialog;
    int control;
    int result;
  };
  const FAIL_CASE fails[] = {
    {"a control the dialog does not have", id, 4321, -1},
    {"a dialog the builder does not have", id + 1000, IDC_PLUGIN_EDIT, 0},
  };
  for (const FAIL_CASE& c : fails) {
    TReleaseRef<IPluginControlCommand> made(command(UICMD_SEND_MESSAGE, c.dialog, c.control, EM_SETSEL));
    EXPECT_EQ(m_builder->ExecuteControlCommand(made.Get()), c.result) << c.what;
  }
  EXPECT_EQ(m_builder->ExecuteControlCommand(nullptr), 0);
}

TEST_F(PluginDialogTest, ASecondDialogOfTheSameIdDestroysTheFirst)
{
  TReleaseRef<IPluginWindowElement> first(NewElement(&m_handler));
  TReleaseRef<IPluginWindowElement> second(NewElement(&m_second));
  second->SetID(first->GetID());
  m_builder->CreateWindowElement(first.Get());
  HWND firstWindow = DialogOf(first.Get())->GetSafeHwnd();
  m_builder->CreateWindowElement(second.Get());
  EXPECT_FALSE(::IsWindow(firstWindow)) << "no dialog is left alive out of reach";
  EXPECT_EQ(Ids(m_handler.events), (std::vector<UINT>{kInitCommand, kDestroyCommand}))
      << "the first dialog's plug-in hears of its end";
  EXPECT_EQ(Ids(m_second.events), (std::vector<UINT>{kInitCommand}));
  EXPECT_EQ(Builder()->GetWindowElementCount(), 1);
  HWND secondWindow = DialogOf(second.Get())->GetSafeHwnd();
  EXPECT_TRUE(::IsWindow(secondWindow));

  EXPECT_EQ(m_builder->DestroyWindowElement(first.Get()), 1) << "the id names the second dialog now";
  EXPECT_FALSE(::IsWindow(secondWindow));
  EXPECT_EQ(Ids(m_second.events), (std::vector<UINT>{kInitCommand, kDestroyCommand}));
  EXPECT_EQ(m_builder->DestroyWindowElement(second.Get()), 0);
  EXPECT_EQ(m_builder->DestroyWindowElement(nullptr), 0);
  EXPECT_EQ(m_builder->ShowWindowElement(second.Get()), 0);

  // An element whose template was not found makes no dialog and keeps no
  // entry.
  TReleaseRef<IPluginWindowElement> bare(m_records.NewPart<IPluginWindowElement>(CDT_PLUGIN_WINDOW_ELEMENT));
  bare->SetEventHandler(&m_handler);
  EXPECT_EQ(m_builder->CreateWindowElement(bare.Get()), 0);
  EXPECT_EQ(Builder()->GetWindowElementCount(), 0);
  EXPECT_EQ(m_builder->DestroyWindowElement(bare.Get()), 0);
}

TEST_F(PluginDialogTest, DialogsDroppedForGonePluginsCallNone)
{
  TReleaseRef<IPluginWindowElement> first(NewElement(&m_handler));
  TReleaseRef<IPluginWindowElement> second(NewElement(&m_second));
  m_builder->CreateWindowElement(first.Get());
  m_builder->CreateWindowElement(second.Get());
  HWND windows[2] = {DialogOf(first.Get())->GetSafeHwnd(), DialogOf(second.Get())->GetSafeHwnd()};
  m_handler.events.clear();
  m_second.events.clear();
  EXPECT_EQ(m_builder->DestroyAllWindowElements(), 0);
  for (HWND window : windows)
    EXPECT_FALSE(::IsWindow(window));
  EXPECT_TRUE(m_handler.events.empty());
  EXPECT_TRUE(m_second.events.empty());
  EXPECT_EQ(Builder()->GetWindowElementCount(), 0);

  // The builder going takes its dialogs along, again without a call.
  m_builder->CreateWindowElement(first.Get());
  HWND left = DialogOf(first.Get())->GetSafeHwnd();
  m_handler.events.clear();
  IDynamicUIBuilder::DestroyInstance();
  EXPECT_FALSE(::IsWindow(left));
  EXPECT_TRUE(m_handler.events.empty());
}

TEST_F(PluginDialogTest, AHandlerThatThrowsIsCaughtAndTheDialogGoesOn)
{
  m_handler.throws = true;
  TReleaseRef<IPluginWindowElement> element(ShownDialog(&m_handler));
  CSkinnableDialog* dialog = DialogOf(element.Get());
  ASSERT_NE(dialog, nullptr) << "a throw at initialisation does not stop the dialog";
  HWND ok = Control(element.Get(), IDC_PLUGIN_OK);
  CRect rc;
  ::GetWindowRect(ok, &rc);
  Click(rc.CenterPoint(), MOUSE_LEFT, 200);
  EXPECT_EQ(m_handler.Of(IDC_PLUGIN_OK).size(), 1u);
  EXPECT_TRUE(dialog->IsWindowVisible());
  m_handler.throws = false;
  Click(rc.CenterPoint(), MOUSE_LEFT, 200);
  EXPECT_EQ(m_handler.Of(IDC_PLUGIN_OK).size(), 2u) << "the next click reaches the plug-in again";
}

} // namespace
