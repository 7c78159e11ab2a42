// At sign-out the plug-in manager has unloaded every plug-in before the UI
// hears of it: DestroyAll then drops every plug-in item and dialog without
// calling any plug-in filter or handler, and nothing of the session is left
// for the windows that open afterwards.
#include "DynamicUI/CDynamicUIBuilder.h"
#include "DynamicUI/tests/DynamicUITestHelpers.h"

using namespace dynui_test;

namespace {

class PluginSignOutTest : public BuilderTest {
protected:
  void TearDown() override
  {
    BuilderTest::TearDown();
    ::DeleteObject(m_strip);
  }
  HBITMAP m_strip = ToolbarStrip();
  CTestFilter m_filter;
  CTestWindowHandler m_handler;
};

TEST_F(PluginSignOutTest, DestroyAllDropsEveryItemAndDialogWithoutCallingAPlugin)
{
  CTestChat& bob = OpenChat("bob");
  CTestChat& carol = OpenChat("carol");
  const LONG before = LiveElements();
  struct ELEMENT_CASE {
    int command;
    int location;
    IUiFilter* filter;
  };
  const ELEMENT_CASE offered[] = {
    {101, PUL_MAIN_TOOLBAR, nullptr}, {102, PUL_CHAT_TOOLBAR, &m_filter}, {103, 21, nullptr}, {104, 20, &m_filter}};
  for (const ELEMENT_CASE& c : offered) {
    TReleaseRef<IPluginUIElement> element(
        m_records.Element(9, c.command, static_cast<PluginUILocation>(c.location), "Session item", m_strip, c.filter));
    m_builder->AddUIElement(element.Get());
  }
  TReleaseRef<IPluginWindowElement> window(m_records.NewPart<IPluginWindowElement>(CDT_PLUGIN_WINDOW_ELEMENT));
  window->SetDialogID(IDD_TEST_PLUGIN);
  window->SetEventHandler(&m_handler);
  window->LoadResource(::GetModuleHandleW(nullptr));
  m_builder->CreateWindowElement(window.Get());
  HWND dialog = static_cast<CDynamicUIBuilder*>(m_builder)->GetWindowElementDialog(window->GetID())->GetSafeHwnd();
  ASSERT_EQ(PluginItems(Host().Toolbar()).size(), 1u);
  ASSERT_EQ(PluginItems(bob.Toolbar()).size(), 1u);
  ASSERT_EQ(MenuTexts(Host().StatusMenu()).size(), 2u);
  ASSERT_EQ(MenuTexts(Host().PluginsMenu()).size(), 2u);
  EXPECT_EQ(LiveElements(), before + 4) << "one copy per element";
  const int filterCalls = m_filter.calls;
  const size_t handlerEvents = m_handler.events.size();

  EXPECT_EQ(m_builder->DestroyAll(), 0);
  EXPECT_TRUE(PluginItems(Host().Toolbar()).empty());
  EXPECT_TRUE(PluginItems(bob.Toolbar()).empty());
  EXPECT_TRUE(PluginItems(carol.Toolbar()).empty());
  EXPECT_EQ(MenuTexts(Host().StatusMenu()), std::vector<std::string>{"Available"});
  EXPECT_EQ(MenuTexts(Host().PluginsMenu()), std::vector<std::string>{"Host item"});
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(m_filter.calls, filterCalls) << "no filter of a gone plug-in is asked";
  EXPECT_EQ(m_handler.events.size(), handlerEvents) << "no handler of a gone plug-in is told";
  EXPECT_EQ(LiveElements(), before) << "every copy is released";

  // The next session's windows start empty.
  CTestChat& later = OpenChat("dave");
  EXPECT_TRUE(PluginItems(later.Toolbar()).empty());
  EXPECT_EQ(m_filter.calls, filterCalls);
  CScreenshot shot("plugin-after-sign-out");
  EXPECT_TRUE(shot.Ok()) << shot.Error();
}

} // namespace
