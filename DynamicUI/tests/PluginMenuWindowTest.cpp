// Plug-in menu items: an item at the location asked, chosen with the real
// mouse from the host's skinned menu bar, the order of inserted items, the
// command-id pool round its range and when it runs out, the commands the
// builder's command target takes, ignores or leaves to the host, show and
// enable, and one menu creator with two menus.
#include <deque>
#include "DynamicUI/CMenuCmdTarget.h"
#include "DynamicUI/CMenuCommandIdPool.h"
#include "DynamicUI/tests/DynamicUITestHelpers.h"

using namespace dynui_test;

namespace {

constexpr int kPlugin = 7;
constexpr PluginUILocation kStatusMenu = static_cast<PluginUILocation>(21);
constexpr PluginUILocation kPluginsMenu = static_cast<PluginUILocation>(20);

class PluginMenuTest : public BuilderTest {
protected:
  void SetUp() override
  {
    BuilderTest::SetUp();
    // Every id is back in the pool between tests; the counter starts anew.
    ASSERT_EQ(CMenuCommandIdPool::InUseCount(), 0);
    CMenuCommandIdPool::Reset();
  }

  TReleaseRef<IPluginUIElement> Item(int command, const char* label, PluginUILocation location = kStatusMenu)
  {
    return TReleaseRef<IPluginUIElement>(m_records.Element(kPlugin, command, location, label));
  }
  static UINT IdAt(CMenu& menu, int position) { return ::GetMenuItemID(menu.GetSafeHmenu(), position); }
};

TEST_F(PluginMenuTest, AnItemAtTheLocationAskedIsChosenWithTheMouseFromTheMenuBar)
{
  TReleaseRef<IPluginUIElement> element(Item(103, "Recorder settings"));
  EXPECT_EQ(m_builder->AddUIElement(element.Get()), 0);
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Recorder settings", "Available"}))
      << "inserted at the top of the menu of location 21";
  EXPECT_EQ(MenuTexts(Host().PluginsMenu()), (std::vector<std::string>{"Host item"}));
  EXPECT_EQ(IdAt(Host().StatusMenu(), 0), CMenuCommandIdPool::FIRST_ID);

  const POINT bar = Host().BarItemCentre("&Status");
  ASSERT_GE(bar.x, 0);
  HMENU status = Host().StatusMenu().GetSafeHmenu();
  bool opened = false;
  bool closed = false;
  ASSERT_TRUE(RunScript([&] {
    Click(bar);
    opened = WaitFor([&] { return OpenPopupMenu() == status; });
    CScreenshot shot("plugin-menu-item", 200);
    RECT item = {};
    ::GetMenuItemRect(Host().m_hWnd, status, 0, &item);
    Click(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    closed = WaitFor([&] { return OpenPopupMenu() == nullptr; });
  }));
  PumpFor(100);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  ASSERT_EQ(Host().actions.size(), 1u);
  EXPECT_EQ(Host().actions[0].plugin, kPlugin);
  EXPECT_EQ(Host().actions[0].command, 103);
  EXPECT_EQ(Host().actions[0].label, "Recorder settings");
  EXPECT_EQ(Host().actions[0].event, PE_UI_ELEMENT_CLICK);
  EXPECT_EQ(Host().actions[0].source, "000");
  EXPECT_TRUE(Host().ownCommands.empty()) << "the plug-in's command is not the host's";

  EXPECT_EQ(m_builder->DeleteUIElement(element.Get()), 1);
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Available"}));
  EXPECT_EQ(CMenuCommandIdPool::InUseCount(), 0) << "its id is back in the pool";
}

TEST_F(PluginMenuTest, TheLastItemStandsFirstAndIdsGoRoundThePool)
{
  TReleaseRef<IPluginUIElement> a(Item(1, "A"));
  TReleaseRef<IPluginUIElement> b(Item(2, "B"));
  m_builder->AddUIElement(a.Get());
  m_builder->AddUIElement(b.Get());
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"B", "A", "Available"}));
  EXPECT_EQ(IdAt(Host().StatusMenu(), 1), 65001u);
  EXPECT_EQ(IdAt(Host().StatusMenu(), 0), 65002u);

  m_builder->DeleteUIElement(a.Get());
  TReleaseRef<IPluginUIElement> c(Item(3, "C"));
  m_builder->AddUIElement(c.Get());
  EXPECT_EQ(IdAt(Host().StatusMenu(), 0), 65003u) << "a freed id waits until the counter comes round";

  // An id given back at the counter is handed out again at once.
  TReleaseRef<IPluginUIElement> d(Item(4, "D"));
  m_builder->AddUIElement(d.Get());
  m_builder->DeleteUIElement(d.Get());
  m_builder->AddUIElement(d.Get());
  EXPECT_EQ(IdAt(Host().StatusMenu(), 0), 65004u);

  // More items until the counter reaches the end of the range.
  std::deque<TReleaseRef<IPluginUIElement>> more;
  for (int command = 5; IdAt(Host().StatusMenu(), 0) < CMenuCommandIdPool::LAST_ID; ++command) {
    more.emplace_back(m_records.Element(kPlugin, command, kStatusMenu, "More"));
    m_builder->AddUIElement(more.back().Get());
    ASSERT_LT(command, 1000);
  }
  TReleaseRef<IPluginUIElement> wrapped(Item(2000, "Wrapped"));
  m_builder->AddUIElement(wrapped.Get());
  EXPECT_EQ(IdAt(Host().StatusMenu(), 0), 65001u) << "after 65512 the pool starts again at 65001";
  EXPECT_EQ(CMenuCommandIdPool::InUseCount(), 512);
}

TEST_F(PluginMenuTest, WhenEveryIdIsInUseAnElementGetsNoItemUntilOneIsFree)
{
  CMenuUICreator creator(static_cast<PluginUILocation>(25), 0);
  CMenu menu;
  menu.CreatePopupMenu();
  CTestContainer<CMenu> container("000", m_source.Get(), &menu);
  creator.RegisterControl(&container);
  const int count = static_cast<int>(CMenuCommandIdPool::LAST_ID - CMenuCommandIdPool::FIRST_ID + 1);
  std::deque<TReleaseRef<IPluginUIElement>> elements;
  for (int i = 0; i < count + 1; ++i) {
    elements.emplace_back(m_records.Element(kPlugin, i + 1, static_cast<PluginUILocation>(25), "Many"));
    creator.AddUIElement(elements.back().Get());
  }
  EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), count) << "the last element finds no free id";
  EXPECT_EQ(CMenuCommandIdPool::Take(), 0u);

  creator.DeleteUIElement(elements[10].Get());
  TReleaseRef<IPluginUIElement> late(m_records.Element(kPlugin, 9999, static_cast<PluginUILocation>(25), "Late"));
  creator.AddUIElement(late.Get());
  EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), count);
  EXPECT_EQ(IdAt(menu, 0), 65011u) << "the one id freed";
  creator.UnregisterControl(&container);
  EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 0);
  EXPECT_EQ(CMenuCommandIdPool::InUseCount(), 0);
}

TEST_F(PluginMenuTest, TheCommandTargetTakesPluginCommandsIgnoresTheReservedOnesAndLeavesTheRest)
{
  TReleaseRef<IPluginUIElement> element(Item(103, "Settings"));
  m_builder->AddUIElement(element.Get());
  struct COMMAND_CASE {
    const char* what;
    UINT id;
    bool action;
    bool host;
  };
  const COMMAND_CASE cases[] = {
    {"the plug-in item's command", 65001, true, false},
    {"a plug-in command no item has", 65002, false, false},
    {"the last plug-in command", 65512, false, false},
    {"the first reserved command", 0xF001, false, false},
    {"the last reserved command", 0xF101, false, false},
    {"just below the reserved ones", 0xF000, false, true},
    {"just above them", 0xF102, false, true},
    {"the host's own command", kHostCommand, false, true},
  };
  for (const COMMAND_CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Host().actions.clear();
    Host().ownCommands.clear();
    Host().SendMessageW(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    EXPECT_EQ(Host().actions.size(), c.action ? 1u : 0u);
    EXPECT_EQ(Host().ownCommands.size(), c.host ? 1u : 0u);
  }
}

TEST_F(PluginMenuTest, ShowingAndEnablingChangeTheItemInPlace)
{
  TReleaseRef<IPluginUIElement> element(Item(103, "Settings"));
  m_builder->AddUIElement(element.Get());
  HMENU status = Host().StatusMenu().GetSafeHmenu();
  m_builder->ShowUIElement(element.Get(), 1, L"");
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Settings", "Available"}))
      << "showing a shown item adds no second one";
  m_builder->ShowUIElement(element.Get(), 0, L"");
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Available"}));
  m_builder->ShowUIElement(element.Get(), 0, L"");
  m_builder->ShowUIElement(element.Get(), 1, L"000");
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Settings", "Available"}));
  m_builder->EnableUIElement(element.Get(), 0, L"");
  EXPECT_NE(::GetMenuState(status, 65001, MF_BYCOMMAND) & MF_GRAYED, 0u);
  m_builder->EnableUIElement(element.Get(), 1, L"");
  EXPECT_EQ(::GetMenuState(status, 65001, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(m_builder->ChangeUIElementState(element.Get(), 3, L""), 1) << "menus have no state";

  TReleaseRef<IPluginUIElement> unknown(Item(999, "Unknown"));
  m_builder->ShowUIElement(unknown.Get(), 1, L"");
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), (std::vector<std::string>{"Settings", "Available"}))
      << "an element the creator does not have gets no item";
}

TEST_F(PluginMenuTest, OneMenuCreatorFillsTwoMenusAndEachClickCarriesItsMenusSource)
{
  CMenu second;
  second.CreatePopupMenu();
  TReleaseRef<IDataSource> otherSource(m_records.Source("aux"));
  CTestContainer<CMenu> container("aux", otherSource.Get(), &second);
  m_menuCreators[0].RegisterControl(&container);
  TReleaseRef<IPluginUIElement> element(Item(103, "Both", kPluginsMenu));
  m_builder->AddUIElement(element.Get());
  const UINT first = IdAt(Host().PluginsMenu(), 0);
  const UINT other = IdAt(second, 0);
  EXPECT_NE(first, other) << "an id per item";
  Host().SendMessageW(WM_COMMAND, MAKEWPARAM(other, 0), 0);
  Host().SendMessageW(WM_COMMAND, MAKEWPARAM(first, 0), 0);
  ASSERT_EQ(Host().actions.size(), 2u);
  EXPECT_EQ(Host().actions[0].source, "aux");
  EXPECT_EQ(Host().actions[1].source, "000");

  m_builder->DeleteUIElement(element.Get());
  EXPECT_EQ(::GetMenuItemCount(second.GetSafeHmenu()), 0) << "deleting reaches both items";
  EXPECT_EQ(MenuTexts(Host().PluginsMenu()), (std::vector<std::string>{"Host item"}));
  m_menuCreators[0].UnregisterControl(&container);
}

TEST_F(PluginMenuTest, AMenuCreatorThatGoesWithItsContainerRegisteredLeavesNoHandlerBehind)
{
  const int handlers = CMenuCmdTarget::GetInstance().GetHandlerCount();
  CMenu menu;
  menu.CreatePopupMenu();
  {
    CMenuUICreator creator(static_cast<PluginUILocation>(26), 0);
    m_builder->RegisterCreator(&creator);
    CTestContainer<CMenu> container("000", m_source.Get(), &menu);
    EXPECT_EQ(creator.RegisterControl(&container), 0);
    EXPECT_EQ(creator.RegisterControl(&container), 0) << "a container registered twice is one container";
    EXPECT_EQ(creator.GetContainers().GetCount(), 1);
    TReleaseRef<IPluginUIElement> element(Item(103, "Settings", static_cast<PluginUILocation>(26)));
    m_builder->AddUIElement(element.Get());
    EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 1);
    EXPECT_EQ(CMenuCmdTarget::GetInstance().GetHandlerCount(), handlers + 1);
    m_builder->UnregisterCreator(&creator);
    // The host's menus go with the main window without unregistering their
    // containers: the creator takes its handler off the command target.
  }
  EXPECT_EQ(CMenuCmdTarget::GetInstance().GetHandlerCount(), handlers);
  EXPECT_EQ(CMenuCommandIdPool::InUseCount(), 0);
  Host().SendMessageW(WM_COMMAND, MAKEWPARAM(CMenuCommandIdPool::FIRST_ID, 0), 0);
  EXPECT_TRUE(Host().actions.empty());
}

} // namespace
