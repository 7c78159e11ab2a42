// The builder as the process's one object and as a router: what its
// statics answer, and how elements reach the creator of their location.
#include "DynamicUI/tests/DynamicUITestHelpers.h"

using namespace dynui_test;

namespace {

// A creator that notes what reaches it.
class CNotingCreator : public IUICreator {
public:
  explicit CNotingCreator(PluginUILocation location) : m_location(location) {}

  int AddUIElement(IPluginUIElement* element) override
  {
    added.push_back(element->GetCommandId());
    return 0;
  }
  int DeleteUIElement(IPluginUIElement* element) override
  {
    deleted.push_back(element->GetCommandId());
    return 1;
  }
  int ShowUIElement(IPluginUIElement*, int show, CString key) override
  {
    shown.push_back(Narrow(key) + "=" + std::to_string(show));
    return 1;
  }
  int EnableUIElement(IPluginUIElement*, int enable, CString key) override
  {
    enabled.push_back(Narrow(key) + "=" + std::to_string(enable));
    return 1;
  }
  int ChangeUIElementState(IPluginUIElement*, DWORD state, CString key) override
  {
    states.push_back(Narrow(key) + "=" + std::to_string(state));
    return 1;
  }
  IPluginUIElement* GetUIElement(int) override { return nullptr; }
  int GetUIElementCount() override { return 0; }
  void RemoveAllUIElements() override { ++removals; }
  tagCONTROL_TYPE GetControlType() override { return UICT_TOOLBAR; }
  PluginUILocation GetLocation() override { return m_location; }
  IDynamicUIBuilder* GetBuilder() override { return builder; }
  void SetBuilder(IDynamicUIBuilder* value) override { builder = value; }

  std::vector<int> added;
  std::vector<int> deleted;
  std::vector<std::string> shown;
  std::vector<std::string> enabled;
  std::vector<std::string> states;
  int removals = 0;
  IDynamicUIBuilder* builder = nullptr;

private:
  PluginUILocation m_location;
};

// A sender without a host dialog.
class CBareSender : public IPluginUIActionSender {
public:
  void SendUIAction(IDataContainer*) override {}
  CSkinnableDialog* GetHostDialog() override { return nullptr; }
};

class DynamicUIBuilderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(IDynamicUIBuilder::GetInstance(), nullptr);
    m_factory = m_tessik.Query<IDataFactory2>(IID_IDataFactory2);
    ASSERT_NE(m_factory, nullptr);
  }
  void TearDown() override
  {
    IDynamicUIBuilder::DestroyInstance();
    if (m_factory != nullptr)
      m_factory->Release();
  }
  TReleaseRef<IPluginUIElement> Element(int command, int location)
  {
    CRecordMaker records(m_factory);
    return TReleaseRef<IPluginUIElement>(
        records.Element(3, command, static_cast<PluginUILocation>(location), "element"));
  }

  CComponentModule m_tessik{"Tessik"};
  IDataFactory2* m_factory = nullptr;
  CBareSender m_sender;
  CBareSender m_otherSender;
};

TEST_F(DynamicUIBuilderTest, TheFirstCreateInstanceMakesTheOneBuilder)
{
  IDynamicUIBuilder::DestroyInstance();
  EXPECT_EQ(IDynamicUIBuilder::GetInstance(), nullptr) << "destroying no builder does nothing";
  IDynamicUIBuilder* builder = IDynamicUIBuilder::CreateInstance(&m_sender, m_factory);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->GetActionSender(), &m_sender);
  EXPECT_EQ(IDynamicUIBuilder::GetInstance(), builder);
  EXPECT_EQ(IDynamicUIBuilder::GetDataFatory(), m_factory);

  IDataFactory2* other = reinterpret_cast<IDataFactory2*>(0x1000);
  EXPECT_EQ(IDynamicUIBuilder::CreateInstance(&m_otherSender, other), builder) << "a second call changes nothing";
  EXPECT_EQ(builder->GetActionSender(), &m_sender);
  EXPECT_EQ(IDynamicUIBuilder::GetDataFatory(), m_factory);

  IDynamicUIBuilder::DestroyInstance();
  EXPECT_EQ(IDynamicUIBuilder::GetInstance(), nullptr);
  EXPECT_EQ(IDynamicUIBuilder::GetDataFatory(), nullptr);
}

TEST_F(DynamicUIBuilderTest, ElementsGoToTheCreatorOfTheirLocationOnly)
{
  IDynamicUIBuilder* builder = IDynamicUIBuilder::CreateInstance(&m_sender, m_factory);
  CNotingCreator first(PUL_MAIN_TOOLBAR);
  CNotingCreator second(PUL_MAIN_TOOLBAR);
  CNotingCreator chat(PUL_CHAT_TOOLBAR);
  EXPECT_EQ(builder->RegisterCreator(nullptr), -1);
  EXPECT_EQ(builder->RegisterCreator(&first), 1);
  EXPECT_EQ(first.builder, builder);
  EXPECT_EQ(builder->RegisterCreator(&second), 1) << "the second of a location replaces the first";
  EXPECT_EQ(builder->RegisterCreator(&chat), 1);

  TReleaseRef<IPluginUIElement> main1(Element(1, PUL_MAIN_TOOLBAR));
  TReleaseRef<IPluginUIElement> chat2(Element(2, PUL_CHAT_TOOLBAR));
  TReleaseRef<IPluginUIElement> lost3(Element(3, 9));
  struct ROUTE_CASE {
    const char* what;
    IPluginUIElement* element;
    int add;
    int remove;
    int show;
  };
  const ROUTE_CASE cases[] = {
    {"to the second main-toolbar creator", main1.Get(), 0, 1, 1},
    {"to the chat creator", chat2.Get(), 0, 1, 1},
    {"a location without creator is refused", lost3.Get(), -1, -1, -1},
    {"no element at all", nullptr, 0, 0, 0},
  };
  for (const ROUTE_CASE& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(builder->AddUIElement(c.element), c.add);
    EXPECT_EQ(builder->DeleteUIElement(c.element), c.remove);
    EXPECT_EQ(builder->ShowUIElement(c.element, 0, L"000"), c.show);
    EXPECT_EQ(builder->EnableUIElement(c.element, 1, L""), c.show);
    EXPECT_EQ(builder->ChangeUIElementState(c.element, 2, L"bob"), c.show);
  }
  EXPECT_TRUE(first.added.empty());
  EXPECT_EQ(second.added, std::vector<int>{1});
  EXPECT_EQ(second.deleted, std::vector<int>{1});
  EXPECT_EQ(second.shown, std::vector<std::string>{"000=0"});
  EXPECT_EQ(second.enabled, std::vector<std::string>{"=1"});
  EXPECT_EQ(second.states, std::vector<std::string>{"bob=2"});
  EXPECT_EQ(chat.added, std::vector<int>{2});

  CPluginUIElementList list;
  list.AddTail(chat2.Get());
  list.AddTail(lost3.Get());
  list.AddTail(main1.Get());
  EXPECT_EQ(builder->AddUIElements(list), 0);
  EXPECT_EQ(chat.added, (std::vector<int>{2, 2}));
  EXPECT_EQ(second.added, (std::vector<int>{1, 1}));

  EXPECT_EQ(builder->RemoveAllUIElements(), 0);
  EXPECT_EQ(second.removals + chat.removals, 2) << "every registered creator drops its elements";
  EXPECT_EQ(first.removals, 0);

  // Unregistering by location: the first creator's call takes the second's
  // entry away.
  EXPECT_EQ(builder->UnregisterCreator(&first), 1);
  EXPECT_EQ(first.builder, nullptr);
  EXPECT_EQ(builder->AddUIElement(main1.Get()), -1);
  EXPECT_EQ(builder->UnregisterCreator(&second), 0) << "the location has no creator any more";
  EXPECT_EQ(builder->UnregisterCreator(nullptr), -1);

  IDynamicUIBuilder::DestroyInstance();
  EXPECT_EQ(chat.builder, nullptr) << "a creator still registered forgets the builder that went";
}

} // namespace
