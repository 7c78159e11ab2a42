// The window element's process-wide ids and the second constructors of the
// plug-in window element and control.
#include <set>
#include <thread>
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "TavuroGTest.h"
#include "Tessik/CPluginWindowControl.h"
#include "Tessik/CPluginWindowElement.h"

namespace {

TEST(PluginWindowClasses, TwoThreadsDrawEveryIdOnceThenMinusOne)
{
  int first = CPluginWindowElement().GetID();
  ASSERT_GE(first, 0);
  const int perThread = 3000;
  std::vector<int> drawn[2];
  auto draw = [perThread](std::vector<int>* ids) {
    for (int i = 0; i < perThread; ++i)
      ids->push_back(CPluginWindowElement().GetID());
  };
  std::thread a(draw, &drawn[0]);
  std::thread b(draw, &drawn[1]);
  a.join();
  b.join();

  std::set<int> ids;
  int exhausted = 0;
  for (const std::vector<int>& list : drawn)
    for (int id : list) {
      if (id == -1)
        ++exhausted;
      else
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " drawn twice";
    }
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(*ids.begin(), first + 1);
  EXPECT_EQ(*ids.rbegin(), CPluginWindowElement::kLastDrawnId);
  EXPECT_EQ(static_cast<int>(ids.size()), CPluginWindowElement::kLastDrawnId - first);
  EXPECT_EQ(exhausted, 2 * perThread - static_cast<int>(ids.size()));
}

TEST(PluginWindowClasses, ElementFromAModuleHasIdZeroAndDrawsNone)
{
  HMODULE module = GetModuleHandleW(nullptr);
  CPluginWindowElement drawn;
  CPluginWindowElement given(module, CRect(1, 2, 3, 4), 0x8);
  CPluginWindowElement next;
  EXPECT_EQ(given.GetID(), 0);
  EXPECT_EQ(given.GetResourceHandle(), module);
  int id = drawn.GetID();
  EXPECT_EQ(next.GetID(), id >= 0 && id < CPluginWindowElement::kLastDrawnId ? id + 1 : -1);
  EXPECT_EQ(drawn.GetResourceHandle(), nullptr);
}

TEST(PluginWindowClasses, ControlTakesItsValuesFromTheConstructor)
{
  CPluginWindowControl control(12, L"label", CRect(1, 2, 30, 40), WS_CHILD | BS_PUSHBUTTON, 0x10000 | 300);
  EXPECT_EQ(control.GetID(), 12u);
  EXPECT_EQ(control.GetLabel(), CString(L"label"));
  EXPECT_TRUE(control.GetRect() == CRect(1, 2, 30, 40));
  EXPECT_EQ(control.GetStyle(), static_cast<DWORD>(WS_CHILD | BS_PUSHBUTTON));
  EXPECT_EQ(control.GetHwnd(), nullptr);
  EXPECT_EQ(control.GetBitmap(), nullptr);
}

} // namespace
