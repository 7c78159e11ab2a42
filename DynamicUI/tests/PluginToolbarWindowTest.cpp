// Plug-in toolbar items: a main-toolbar button and chat-toolbar buttons in
// every chat window (and in one opened later) clicked with the real mouse,
// the image cells by bitmap size, UI filters (one that throws included),
// an element offered again, show and enable by container key, the
// voice-call strip, and a chat window that goes away.
#include "DynamicUI/tests/DynamicUITestHelpers.h"
#include "Sabrel/Controls/CVOIPControl.h"

using namespace dynui_test;

namespace {

constexpr int kPlugin = 7;
constexpr int kCommand = 101;

class PluginToolbarTest : public BuilderTest {
protected:
  void SetUp() override
  {
    BuilderTest::SetUp();
    m_strip = ToolbarStrip();
    ASSERT_NE(m_strip, nullptr);
    ParkMouse();
  }
  void TearDown() override
  {
    BuilderTest::TearDown();
    ::DeleteObject(m_strip);
  }
  static void ParkMouse() { MoveMouse(POINT{1000, 700}); }

  TReleaseRef<IPluginUIElement> ChatElement(int command, const char* label, IUiFilter* filter = nullptr)
  {
    return TReleaseRef<IPluginUIElement>(m_records.Element(kPlugin, command, PUL_CHAT_TOOLBAR, label, m_strip, filter));
  }

  HBITMAP m_strip = nullptr;
};

TEST_F(PluginToolbarTest, AMainToolbarButtonShowsTheStripAndItsClickReachesTheSender)
{
  TReleaseRef<IPluginUIElement> element(m_records.Element(kPlugin, kCommand, PUL_MAIN_TOOLBAR, "Record", m_strip));
  EXPECT_EQ(m_builder->AddUIElement(element.Get()), 0);
  std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(Host().Toolbar());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Narrow(items[0]->szKey), "7-101");
  EXPECT_EQ(Narrow(items[0]->szName), "Record");
  EXPECT_TRUE(items[0]->bVisible);

  const POINT centre = ItemCentre(items[0]);
  {
    CScreenshot shot("plugin-main-toolbar");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(NearColour(shot.At(centre), kStripNormal)) << Hex(shot.At(centre));
  }
  MoveMouse(centre, 300);
  {
    CScreenshot shot("plugin-main-toolbar-hover");
    EXPECT_TRUE(NearColour(shot.At(centre), kStripHover)) << "the hover cell: " << Hex(shot.At(centre));
  }
  Click(centre, MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 1u);
  const SENT_ACTION& sent = Host().actions[0];
  EXPECT_EQ(sent.plugin, kPlugin);
  EXPECT_EQ(sent.command, kCommand);
  EXPECT_EQ(sent.label, "Record");
  EXPECT_EQ(sent.event, PE_UI_ELEMENT_CLICK);
  EXPECT_EQ(sent.source, "000") << "the main window's data source";
  EXPECT_TRUE(Host().ownCommands.empty());

  EXPECT_EQ(m_builder->DeleteUIElement(element.Get()), 1);
  EXPECT_TRUE(PluginItems(Host().Toolbar()).empty());
}

TEST_F(PluginToolbarTest, TheImageGivesFourCellsOneCellOrNoButton)
{
  struct IMAGE_CASE {
    const char* what;
    int width;
    int height;
    bool button;
    CRect normal;
    CRect disabled;
  };
  const IMAGE_CASE cases[] = {
    {"a 128 x 32 strip has four cells", 128, 32, true, CRect(0, 0, 32, 32), CRect(96, 0, 128, 32)},
    {"a 96 x 32 strip uses its first cell for every state", 96, 32, true, CRect(0, 0, 32, 32), CRect(0, 0, 32, 32)},
    {"an image of exactly the button size", 32, 32, true, CRect(0, 0, 32, 32), CRect(0, 0, 32, 32)},
    {"24 x 24 is smaller than the button", 24, 24, false, CRect(), CRect()},
    {"wide enough but too low", 128, 24, false, CRect(), CRect()},
    {"no image at all", 0, 0, false, CRect(), CRect()},
  };
  int command = 200;
  for (const IMAGE_CASE& c : cases) {
    SCOPED_TRACE(c.what);
    HBITMAP image = c.width > 0 ? SolidBitmap(c.width, c.height, RGB(0x40, 0x80, 0xC0)) : nullptr;
    TReleaseRef<IPluginUIElement> element(m_records.Element(kPlugin, ++command, PUL_MAIN_TOOLBAR, "Sized", image));
    m_builder->AddUIElement(element.Get());
    std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(Host().Toolbar());
    ASSERT_EQ(items.size(), c.button ? 1u : 0u);
    if (c.button) {
      ASSERT_NE(items[0]->pControl, nullptr);
      EXPECT_EQ(items[0]->pControl->GetImageRect(BSTATE_NORMAL), c.normal);
      EXPECT_EQ(items[0]->pControl->GetImageRect(BSTATE_DISABLED), c.disabled);
    }
    m_builder->DeleteUIElement(element.Get());
    if (image != nullptr)
      ::DeleteObject(image);
  }
}

TEST_F(PluginToolbarTest, AChatButtonIsInEveryChatWindowAndInOneOpenedLaterAsItsFilterSays)
{
  CTestFilter filter;
  CTestChat& bob = OpenChat("bob");
  CTestChat& hidden = OpenChat("hidden-carol");
  TReleaseRef<IPluginUIElement> element(ChatElement(102, "Record this chat", &filter));
  EXPECT_EQ(m_builder->AddUIElement(element.Get()), 0);
  EXPECT_EQ(filter.calls, 2) << "asked once per chat window";
  EXPECT_TRUE(PluginItems(Host().Toolbar()).empty()) << "chat elements stay out of the main toolbar";

  CTestChat& dave = OpenChat("dave");
  EXPECT_EQ(filter.calls, 3) << "and once for the window opened later";
  struct SHOWN_CASE {
    const char* contact;
    CTestChat* chat;
    bool visible;
  };
  const SHOWN_CASE shown[] = {{"bob", &bob, true}, {"hidden-carol", &hidden, false}, {"dave", &dave, true}};
  for (const SHOWN_CASE& c : shown) {
    SCOPED_TRACE(c.contact);
    std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(c.chat->Toolbar());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->bVisible != FALSE, c.visible);
    EXPECT_EQ(::IsWindowVisible(items[0]->pWindow->GetSafeHwnd()) != FALSE, c.visible);
  }
  CScreenshot shot("plugin-chat-toolbars");
  ASSERT_TRUE(shot.Ok()) << shot.Error();

  Click(ItemCentre(PluginItems(dave.Toolbar())[0]), MOUSE_LEFT, 200);
  Click(ItemCentre(PluginItems(bob.Toolbar())[0]), MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 2u);
  EXPECT_EQ(Host().actions[0].source, "dave") << "each click carries its window's data source";
  EXPECT_EQ(Host().actions[1].source, "bob");
  EXPECT_EQ(Host().actions[1].command, 102);

  EXPECT_EQ(m_builder->DeleteUIElement(element.Get()), 1);
  for (const SHOWN_CASE& c : shown)
    EXPECT_TRUE(PluginItems(c.chat->Toolbar()).empty()) << c.contact;
}

TEST_F(PluginToolbarTest, AChatWindowThatGoesAwayIsNoLongerTouched)
{
  CTestChat& carol = OpenChat("carol");
  OpenChat("bob");
  TReleaseRef<IPluginUIElement> first(ChatElement(102, "First"));
  m_builder->AddUIElement(first.Get());
  CToolbarUICreator* chats = CToolbarUICreator::GetChatToolbarCreator();
  ASSERT_EQ(chats->GetContainers().GetCount(), 2);

  // The bob window closes: its OnDestroy unregisters its container.
  m_chats.pop_back();
  EXPECT_EQ(chats->GetContainers().GetCount(), 1);
  EXPECT_EQ(chats->GetContainer(L"bob"), nullptr);
  EXPECT_EQ(chats->GetWindowHandler(L"bob"), nullptr) << "its handler is freed with it";

  TReleaseRef<IPluginUIElement> second(ChatElement(103, "Second"));
  m_builder->AddUIElement(second.Get());
  m_builder->DeleteUIElement(first.Get());
  m_builder->ShowUIElement(second.Get(), 0, L"");
  m_builder->ShowUIElement(second.Get(), 1, L"");
  std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(carol.Toolbar());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Narrow(items[0]->szName), "Second");
  Click(ItemCentre(items[0]), MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 1u);
  EXPECT_EQ(Host().actions[0].source, "carol");
  EXPECT_EQ(chats->UnregisterControl(nullptr), 0);

  // A window that opens again for bob gets the buttons there are now.
  CTestChat& again = OpenChat("bob");
  items = PluginItems(again.Toolbar());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Narrow(items[0]->szName), "Second");
}

TEST_F(PluginToolbarTest, AnElementOfferedAgainReplacesItsButtons)
{
  CTestChat& bob = OpenChat("bob");
  TReleaseRef<IPluginUIElement> element(ChatElement(102, "Record"));
  const LONG before = LiveElements();
  m_builder->AddUIElement(element.Get());
  element->SetLabel(L"Recording");
  m_builder->AddUIElement(element.Get());
  std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(bob.Toolbar());
  ASSERT_EQ(items.size(), 1u) << "one button, not one per offer";
  EXPECT_EQ(Narrow(items[0]->szName), "Recording");
  EXPECT_EQ(CToolbarUICreator::GetChatToolbarCreator()->GetUIElementCount(), 1);
  EXPECT_EQ(LiveElements(), before + 1) << "the creator keeps one copy";

  Click(ItemCentre(items[0]), MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 1u);
  EXPECT_EQ(Host().actions[0].label, "Recording") << "the click carries the copy kept now";
  EXPECT_EQ(m_builder->DeleteUIElement(element.Get()), 1);
  EXPECT_TRUE(PluginItems(bob.Toolbar()).empty());
  EXPECT_EQ(LiveElements(), before);
}

TEST_F(PluginToolbarTest, ShowAndEnableReachTheContainersTheKeyNames)
{
  CTestChat& bob = OpenChat("bob");
  CTestChat& carol = OpenChat("carol");
  TReleaseRef<IPluginUIElement> element(ChatElement(102, "Record"));
  m_builder->AddUIElement(element.Get());
  auto item = [](CTestChat& chat) { return PluginItems(chat.Toolbar()).at(0); };

  struct KEY_CASE {
    const char* what;
    const wchar_t* key;
    bool bob;
    bool carol;
  };
  const KEY_CASE cases[] = {
    {"the key of one window", L"bob", false, true},
    {"a key that names no window", L"nobody", true, true},
    {"the empty key: every window", L"", false, false},
  };
  for (const KEY_CASE& c : cases) {
    SCOPED_TRACE(c.what);
    m_builder->ShowUIElement(element.Get(), 1, L"");
    m_builder->EnableUIElement(element.Get(), 1, L"");
    EXPECT_EQ(m_builder->ShowUIElement(element.Get(), 0, c.key), 1);
    EXPECT_EQ(m_builder->EnableUIElement(element.Get(), 0, c.key), 1);
    EXPECT_EQ(item(bob)->bVisible != FALSE, c.bob);
    EXPECT_EQ(item(carol)->bVisible != FALSE, c.carol);
    EXPECT_EQ(item(bob)->bEnabled != FALSE, c.bob);
    EXPECT_EQ(item(carol)->bEnabled != FALSE, c.carol);
  }
  TReleaseRef<IPluginUIElement> elsewhere(m_records.Element(kPlugin, 5, static_cast<PluginUILocation>(9), "x"));
  EXPECT_EQ(m_builder->ShowUIElement(elsewhere.Get(), 0, L""), -1) << "a location without creator";
  EXPECT_EQ(m_builder->ShowUIElement(nullptr, 0, L""), 0);
}

TEST_F(PluginToolbarTest, AVoiceCallElementBecomesAStripThatReportsItsButtons)
{
  CTestChat& bob = OpenChat("bob");
  TReleaseRef<IPluginUIElement> element(
      m_records.Element(kPlugin, 104, PUL_CHAT_TOOLBAR, "Calling bob", nullptr, nullptr, 1));
  m_builder->AddUIElement(element.Get());
  std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(bob.Toolbar());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->dwControlType, 1u);
  CVOIPControl* strip = DYNAMIC_DOWNCAST(CVOIPControl, items[0]->pWindow);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetToolbarState(), VOIPSTATE_IDLE);

  EXPECT_EQ(m_builder->ChangeUIElementState(element.Get(), VOIPSTATE_INCOMING, L""), 1);
  EXPECT_EQ(strip->GetToolbarState(), VOIPSTATE_INCOMING);
  CString status;
  strip->GetStatusLabel()->GetWindowTextW(status);
  EXPECT_EQ(Narrow(status), "Calling bob") << "the element's label is the status text";
  EXPECT_TRUE(::IsWindowVisible(strip->GetButton(VOIPBTN_ACCEPT)->GetSafeHwnd()));
  EXPECT_TRUE(::IsWindowVisible(strip->GetButton(VOIPBTN_REJECT)->GetSafeHwnd()));

  m_builder->ChangeUIElementState(element.Get(), VOIPSTATE_INCALL, L"");
  PumpFor(100);
  CScreenshot shot("plugin-chat-voice-call");
  CRect end;
  ::GetWindowRect(strip->GetButton(VOIPBTN_END)->GetSafeHwnd(), &end);
  Click(end.CenterPoint(), MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 1u);
  EXPECT_EQ(Host().actions[0].controlState, static_cast<DWORD>(VOIPBTN_END)) << "the strip button pressed";
  EXPECT_EQ(Host().actions[0].command, 104);
  EXPECT_EQ(Host().actions[0].source, "bob");

  TReleaseRef<IPluginUIElement> mainStrip(
      m_records.Element(kPlugin, 105, PUL_MAIN_TOOLBAR, "Strip", m_strip, nullptr, 1));
  m_builder->AddUIElement(mainStrip.Get());
  items = PluginItems(Host().Toolbar());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->dwControlType, 0u) << "only chat toolbars hold strips";
}

TEST_F(PluginToolbarTest, AFilterThatThrowsHidesOnlyItsElement)
{
  CTestFilter filter;
  filter.throws = true;
  CTestChat& bob = OpenChat("bob");
  TReleaseRef<IPluginUIElement> throwing(ChatElement(102, "Throws", &filter));
  TReleaseRef<IPluginUIElement> plain(ChatElement(103, "Plain"));
  m_builder->AddUIElement(throwing.Get());
  m_builder->AddUIElement(plain.Get());
  OpenChat("carol");
  EXPECT_EQ(filter.calls, 2);
  std::vector<const tagTOOLBAR_BUTTON*> items = PluginItems(bob.Toolbar());
  ASSERT_EQ(items.size(), 2u);
  for (const tagTOOLBAR_BUTTON* item : items)
    EXPECT_EQ(item->bVisible != FALSE, CString(item->szName) == L"Plain") << Narrow(item->szName);
  const tagTOOLBAR_BUTTON* shown = CString(items[0]->szName) == L"Plain" ? items[0] : items[1];
  Click(ItemCentre(shown), MOUSE_LEFT, 200);
  ASSERT_EQ(Host().actions.size(), 1u);
  EXPECT_EQ(Host().actions[0].label, "Plain");
}

} // namespace
