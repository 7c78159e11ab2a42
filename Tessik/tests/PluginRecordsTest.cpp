// The plug-in description, UI element, action and event records: defaults,
// the two parts of an element, and what copies share and what they own.
#include "Shared/IPluginRecords.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class PluginRecords : public CRecordTest {};

IUiFilter* const kFilter = reinterpret_cast<IUiFilter*>(0x1234);
HBITMAP const kBitmap = reinterpret_cast<HBITMAP>(0x5678);

void FillInfo(IPluginInfo* info)
{
  info->SetAuthor(L"Author");
  info->SetCopyRight(L"(c) Someone");
  info->SetVersion(L"2.1");
  info->SetStatus(true);
  info->SetDescription(L"Does things");
  info->SetPluginPath(L"C:\\plugins\\p.dll");
  info->SetPluginType(PT_PLUGIN2);
  info->SetLoadingOption(PLO_BRAND_ONLY);
  info->SetBrandKey(L"brand");
  info->SetPluginId(7);
}

void ExpectFilledInfo(IPluginInfo* info, const char* what)
{
  EXPECT_EQ(info->GetAuthor(), CString(L"Author")) << what;
  EXPECT_EQ(info->GetCopyRight(), CString(L"(c) Someone")) << what;
  EXPECT_EQ(info->GetVersion(), CString(L"2.1")) << what;
  EXPECT_TRUE(info->GetStatus()) << what;
  EXPECT_EQ(info->GetDescription(), CString(L"Does things")) << what;
  EXPECT_EQ(info->GetPluginPath(), CString(L"C:\\plugins\\p.dll")) << what;
  EXPECT_EQ(info->GetPluginType(), PT_PLUGIN2) << what;
  EXPECT_EQ(info->GetLoadOption(), PLO_BRAND_ONLY) << what;
  EXPECT_EQ(info->GetBrandKey(), CString(L"brand")) << what;
  EXPECT_EQ(info->GetPluginId(), 7u) << what;
}

void FillElement(IPluginUIElement* element)
{
  element->SetPluginUILocation(PUL_CHAT_TOOLBAR);
  element->SetLabel(L"Call");
  element->SetCommandId(40001);
  element->SetImage(CString(L"call.png"));
  element->SetImageHandle(kBitmap);
  element->SetPluginId(3);
  element->SetPUiKey(L"ui-key");
  element->SetEnabled(1);
  element->SetVisible(1);
  element->SetUiFilter(kFilter);
  IPluginUIElement2* second = RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2);
  ASSERT_NE(second, nullptr);
  second->SetEventGUID(L"{guid}");
  second->SetControlType(1);
  second->SetControlState(0x20);
  second->Release();
}

void ExpectFilledElement(IPluginUIElement* element, const char* what)
{
  EXPECT_EQ(element->GetLocation(), PUL_CHAT_TOOLBAR) << what;
  EXPECT_EQ(element->GetLabel(), CString(L"Call")) << what;
  EXPECT_EQ(element->GetCommandId(), 40001) << what;
  EXPECT_EQ(element->GetImage(), CString(L"call.png")) << what;
  EXPECT_EQ(element->GetImageHandle(), kBitmap) << what;
  EXPECT_EQ(element->GetPluginId(), 3) << what;
  EXPECT_EQ(element->GetPUiKey(), CString(L"ui-key")) << what;
  EXPECT_EQ(element->IsEnabled(), 1) << what;
  EXPECT_EQ(element->IsVisible(), 1) << what;
  EXPECT_EQ(element->GetUiFilter(), kFilter) << what;
  TReleaseRef<IPluginUIElement2> second(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
  ASSERT_TRUE(second) << what;
  EXPECT_EQ(second->GetEventGUID(), CString(L"{guid}")) << what;
  EXPECT_EQ(second->GetControlType(), 1u) << what;
  EXPECT_EQ(second->GetControlState(), 0x20u) << what;
}

TEST_F(PluginRecords, NewRecordsHoldTheirDefaults)
{
  TReleaseRef<IPluginInfo> info(Make<IPluginInfo>(CDT_PLUGIN_INFO));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetPluginType(), 3);
  EXPECT_EQ(info->GetLoadOption(), PLO_ALWAYS);
  EXPECT_FALSE(info->GetStatus());
  EXPECT_EQ(info->GetPluginId(), 0u);
  EXPECT_TRUE(info->GetAuthor().IsEmpty() && info->GetBrandKey().IsEmpty());

  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  ASSERT_TRUE(element);
  EXPECT_EQ(element->IsEnabled(), 0);
  EXPECT_EQ(element->IsVisible(), 0);
  EXPECT_EQ(element->GetImageHandle(), nullptr);
  EXPECT_EQ(element->GetUiFilter(), nullptr);
  EXPECT_EQ(element->GetLocation(), 0);
  EXPECT_TRUE(element->GetLabel().IsEmpty() && element->GetImage().IsEmpty());

  TReleaseRef<IPluginUIElementAction> action(Make<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
  ASSERT_TRUE(action);
  EXPECT_EQ(action->GetPluginElement(), nullptr);
  EXPECT_EQ(action->GetData(), nullptr);
  EXPECT_EQ(action->GetPluginEvent(), 0);

  TReleaseRef<IPluginEventData> event(Make<IPluginEventData>(CDT_PLUGIN_EVENT_DATA));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->GetEventId(), 0);
  EXPECT_EQ(event->GetData(), nullptr);
}

TEST_F(PluginRecords, EachRecordAnswersOnlyItsOwnCodes)
{
  struct Case {
    tagCONTAINER_DATATYPE created;
    tagCONTAINER_DATATYPE asked;
    bool answers;
  };
  const Case cases[] = {
    {CDT_PLUGIN_INFO, CDT_PLUGIN_INFO, true},
    {CDT_PLUGIN_INFO, CDT_PLUGIN_UI_ELEMENT, false},
    {CDT_PLUGIN_UI_ELEMENT, CDT_PLUGIN_UI_ELEMENT, true},
    {CDT_PLUGIN_UI_ELEMENT, CDT_PLUGIN_UI_ELEMENT2, true},
    {CDT_PLUGIN_UI_ELEMENT, CDT_PLUGIN_UI_ELEMENT_ACTION, false},
    {CDT_PLUGIN_UI_ELEMENT2, CDT_PLUGIN_UI_ELEMENT, true},
    {CDT_PLUGIN_UI_ELEMENT_ACTION, CDT_PLUGIN_UI_ELEMENT_ACTION, true},
    {CDT_PLUGIN_UI_ELEMENT_ACTION, CDT_DATA_SOURCE, false},
    {CDT_PLUGIN_EVENT_DATA, CDT_PLUGIN_EVENT_DATA, true},
    {CDT_PLUGIN_EVENT_DATA, CDT_APPLICATION_EVENT, false},
  };
  for (const Case& c : cases) {
    TReleaseRef<IDataContainer> record(m_tessik.Create(c.created));
    ASSERT_TRUE(record) << c.created;
    void* part = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(record->GetDataInterface(c.asked, &part), c.answers ? 1 : 0) << c.created << " asked " << c.asked;
    if (c.answers)
      static_cast<IDataContainer*>(part)->Release();
    else
      EXPECT_EQ(part, reinterpret_cast<void*>(0x1)) << "left unwritten";
    EXPECT_EQ(record->GetDataInterface(c.asked, nullptr), 0);
  }
}

TEST_F(PluginRecords, PluginInfoCloneCopiesEveryField)
{
  TReleaseRef<IPluginInfo> info(Make<IPluginInfo>(CDT_PLUGIN_INFO));
  ASSERT_TRUE(info);
  FillInfo(info.Get());
  TReleaseRef<IPluginInfo> clone(CloneOf(info.Get()));
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.Get(), info.Get());
  EXPECT_EQ(clone->GetType(), CDT_PLUGIN_INFO);
  ExpectFilledInfo(clone.Get(), "clone");
  info.Reset();
  ExpectFilledInfo(clone.Get(), "clone after the source is gone");
}

TEST_F(PluginRecords, ElementPartsShareOneRecordAndOneCount)
{
  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  ASSERT_TRUE(element);
  IPluginUIElement2* second = RecordPart<IPluginUIElement2>(element.Get(), CDT_PLUGIN_UI_ELEMENT2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetType(), CDT_PLUGIN_UI_ELEMENT);

  // Members reached through the two parts are distinct.
  element->SetPluginId(11);
  second->SetControlType(22);
  element->SetPUiKey(L"key");
  second->SetEventGUID(L"guid");
  EXPECT_EQ(element->GetPluginId(), 11);
  EXPECT_EQ(second->GetControlType(), 22u);
  EXPECT_EQ(element->GetPUiKey(), CString(L"key"));
  EXPECT_EQ(second->GetEventGUID(), CString(L"guid"));

  // Either part's Release gives back a reference of the one record.
  LONG live = Live(CDT_PLUGIN_UI_ELEMENT);
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), live);
  second = RecordPart<IPluginUIElement2>(element.Get(), CDT_PLUGIN_UI_ELEMENT2);
  ASSERT_NE(second, nullptr);
  element.Detach()->Release();
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), live);
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), live - 1);
}

TEST_F(PluginRecords, ElementCopiesCarryBothPartsAndShareFilterAndHandle)
{
  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  ASSERT_TRUE(element);
  FillElement(element.Get());
  TReleaseRef<IPluginUIElement> copy(element->Copy());
  TReleaseRef<IPluginUIElement> clone(CloneOf(element.Get()));
  ASSERT_TRUE(copy);
  ASSERT_TRUE(clone);
  EXPECT_NE(copy.Get(), element.Get());
  EXPECT_NE(clone.Get(), element.Get());
  element->SetLabel(L"changed");
  ExpectFilledElement(copy.Get(), "Copy");
  ExpectFilledElement(clone.Get(), "Clone");
}

TEST_F(PluginRecords, ImageNumberBecomesResourceText)
{
  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  ASSERT_TRUE(element);
  const struct {
    unsigned short id;
    const wchar_t* text;
  } cases[] = {{0, L"#0"}, {123, L"#123"}, {65535, L"#65535"}};
  for (const auto& c : cases) {
    element->SetImage(c.id);
    EXPECT_EQ(element->GetImage(), CString(c.text)) << c.id;
  }
  element->SetImage(CString(L"file.bmp"));
  EXPECT_EQ(element->GetImage(), CString(L"file.bmp"));
}

TEST_F(PluginRecords, ActionKeepsItsOwnCopiesAndReplacesThem)
{
  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  TReleaseRef<IDataSource> source(Make<IDataSource>(CDT_DATA_SOURCE));
  TReleaseRef<IPluginUIElementAction> action(Make<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
  ASSERT_TRUE(element && source && action);
  FillElement(element.Get());
  source->SetDataType(CDT_USER_PROFILE);

  LONG elements = Live(CDT_PLUGIN_UI_ELEMENT);
  LONG sources = Live(CDT_DATA_SOURCE);
  action->SetPluginUIElement(element.Get());
  action->SetData(source.Get());
  action->SetPluginEvent(PE_UI_ELEMENT_CLICK);
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), elements + 1);
  EXPECT_EQ(Live(CDT_DATA_SOURCE), sources + 1);

  // Changes to what was passed in do not reach the action's copies.
  element->SetLabel(L"changed");
  source->SetDataType(CDT_BUDDY_PROFILE);
  ASSERT_NE(action->GetPluginElement(), nullptr);
  ASSERT_NE(action->GetData(), nullptr);
  EXPECT_NE(action->GetPluginElement(), element.Get());
  EXPECT_NE(action->GetData(), source.Get());
  ExpectFilledElement(action->GetPluginElement(), "action's element");
  EXPECT_EQ(action->GetData()->GetDataType(), CDT_USER_PROFILE);
  EXPECT_EQ(action->GetPluginEvent(), PE_UI_ELEMENT_CLICK);

  // Setting again releases the copies kept before; null keeps none.
  action->SetPluginUIElement(element.Get());
  action->SetData(source.Get());
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), elements + 1);
  EXPECT_EQ(Live(CDT_DATA_SOURCE), sources + 1);
  EXPECT_EQ(action->GetPluginElement()->GetLabel(), CString(L"changed"));
  EXPECT_EQ(action->GetData()->GetDataType(), CDT_BUDDY_PROFILE);
  action->SetPluginUIElement(nullptr);
  action->SetData(nullptr);
  EXPECT_EQ(action->GetPluginElement(), nullptr);
  EXPECT_EQ(action->GetData(), nullptr);
  EXPECT_EQ(Live(CDT_PLUGIN_UI_ELEMENT), elements);
  EXPECT_EQ(Live(CDT_DATA_SOURCE), sources);
}

TEST_F(PluginRecords, ActionCloneCopiesElementAndDataAgain)
{
  TReleaseRef<IPluginUIElement> element(Make<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
  TReleaseRef<IDataSource> source(Make<IDataSource>(CDT_DATA_SOURCE));
  TReleaseRef<IPluginUIElementAction> action(Make<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
  ASSERT_TRUE(element && source && action);
  FillElement(element.Get());
  source->SetDataType(CDT_BUDDY_PROFILE);
  action->SetPluginUIElement(element.Get());
  action->SetData(source.Get());
  action->SetPluginEvent(PE_UI_ELEMENT_CLICK);

  TReleaseRef<IPluginUIElementAction> clone(CloneOf(action.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetPluginEvent(), PE_UI_ELEMENT_CLICK);
  ASSERT_NE(clone->GetPluginElement(), nullptr);
  ASSERT_NE(clone->GetData(), nullptr);
  EXPECT_NE(clone->GetPluginElement(), action->GetPluginElement());
  EXPECT_NE(clone->GetData(), action->GetData());
  action.Reset();
  ExpectFilledElement(clone->GetPluginElement(), "clone's element");
  EXPECT_EQ(clone->GetData()->GetDataType(), CDT_BUDDY_PROFILE);
}

TEST_F(PluginRecords, EventDataCopiesShareTheDataPointer)
{
  int payload = 5;
  TReleaseRef<IPluginEventData> event(Make<IPluginEventData>(CDT_PLUGIN_EVENT_DATA));
  ASSERT_TRUE(event);
  event->SetEventId(PE_WEB_REQUEST);
  event->SetData(&payload);
  TReleaseRef<IPluginEventData> clone(CloneOf(event.Get()));
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.Get(), event.Get());
  EXPECT_EQ(clone->GetEventId(), PE_WEB_REQUEST);
  EXPECT_EQ(clone->GetData(), &payload);
  event.Reset();
  EXPECT_EQ(payload, 5) << "the data is not the record's to free";
  EXPECT_EQ(clone->GetData(), &payload);
}

} // namespace
