// The application event record: setting once, cloning, and its count.
#include <thread>
#include "Tessik/tests/TessikModule.h"

namespace {

class ApplicationEvent : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(m_tessik.Factory(), nullptr); }
  CTessikModule m_tessik;
};

TEST_F(ApplicationEvent, NewEventIsUnset)
{
  IApplicationEvent* evt = m_tessik.CreateEvent();
  ASSERT_NE(evt, nullptr);
  EXPECT_EQ(evt->GetType(), CDT_APPLICATION_EVENT);
  EXPECT_EQ(evt->GetEventId(), 0u);
  EXPECT_EQ(evt->GetSource(), APPCOM_UNSET);
  EXPECT_EQ(evt->GetData(), nullptr);
  evt->Release();
}

TEST_F(ApplicationEvent, SetParametersRefusesBadSourceAndZeroIdThenSetsOnce)
{
  struct Case {
    DWORD id;
    int source;
    HRESULT expected;
    const char* what;
  };
  const Case cases[] = {
    {EVT_MESSAGE_RECEIVED, 9, E_FAIL, "source APPCOM_UNSET"},
    {EVT_MESSAGE_RECEIVED, -1, E_FAIL, "negative source is above 8 unsigned"},
    {0, APPCOM_VIEW, E_FAIL, "id 0"},
    {EVT_STOP, APPCOM_VIEW, S_OK, "first valid call"},
    {EVT_LOGOUT, APPCOM_XMPP, APPEVENT_E_ALREADY_SET, "second call"},
  };
  IApplicationEvent* evt = m_tessik.CreateEvent();
  ASSERT_NE(evt, nullptr);
  for (const Case& c : cases)
    EXPECT_EQ(evt->SetParameters(c.id, static_cast<tagAPPCOM_ID>(c.source), nullptr), c.expected) << c.what;
  EXPECT_EQ(evt->GetEventId(), static_cast<DWORD>(EVT_STOP));
  EXPECT_EQ(evt->GetSource(), APPCOM_VIEW);
  EXPECT_EQ(evt->GetData(), nullptr);
  evt->Release();
}

TEST_F(ApplicationEvent, KeepsItsOwnCloneOfTheData)
{
  IApplicationEvent* data = m_tessik.CreateEvent();
  ASSERT_EQ(data->SetParameters(EVT_LOGIN, APPCOM_VIEW, nullptr), S_OK);
  IApplicationEvent* evt = m_tessik.CreateEvent();
  ASSERT_EQ(evt->SetParameters(EVT_WEB_REQUEST, APPCOM_VIEW, data), S_OK);

  // The caller keeps and may release its record; the event's copy lives on.
  data->Release();
  IDataContainer* held = evt->GetData();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, static_cast<IDataContainer*>(data));
  IApplicationEvent* heldEvent = nullptr;
  ASSERT_EQ(held->GetDataInterface(CDT_APPLICATION_EVENT, reinterpret_cast<void**>(&heldEvent)), 1);
  EXPECT_EQ(heldEvent->GetEventId(), static_cast<DWORD>(EVT_LOGIN));
  heldEvent->Release();
  evt->Release();
}

TEST_F(ApplicationEvent, CloneRepeatsTheParametersWithAFreshDataClone)
{
  IApplicationEvent* data = m_tessik.CreateEvent();
  data->SetParameters(EVT_LOGIN, APPCOM_VIEW, nullptr);
  IApplicationEvent* evt = m_tessik.CreateEvent();
  evt->SetParameters(EVT_SEND_MESSAGE, APPCOM_VIEW, data);
  data->Release();

  IDataContainer* copy = evt->Clone();
  ASSERT_NE(copy, nullptr);
  IApplicationEvent* copyEvent = static_cast<IApplicationEvent*>(copy);
  EXPECT_EQ(copyEvent->GetEventId(), static_cast<DWORD>(EVT_SEND_MESSAGE));
  EXPECT_EQ(copyEvent->GetSource(), APPCOM_VIEW);
  ASSERT_NE(copyEvent->GetData(), nullptr);
  EXPECT_NE(copyEvent->GetData(), evt->GetData());
  evt->Release();
  EXPECT_EQ(static_cast<IApplicationEvent*>(copyEvent->GetData())->GetEventId(), static_cast<DWORD>(EVT_LOGIN));
  copy->Release();

  IApplicationEvent* unset = m_tessik.CreateEvent();
  IApplicationEvent* unsetCopy = static_cast<IApplicationEvent*>(unset->Clone());
  EXPECT_EQ(unsetCopy->GetEventId(), 0u);
  EXPECT_EQ(unsetCopy->GetSource(), APPCOM_UNSET);
  EXPECT_EQ(unsetCopy->SetParameters(EVT_STOP, APPCOM_VIEW, nullptr), S_OK) << "an unset clone can still be set";
  unsetCopy->Release();
  unset->Release();
}

TEST_F(ApplicationEvent, AnswersOnlyItsOwnPart)
{
  IApplicationEvent* evt = m_tessik.CreateEvent();
  void* out = nullptr;
  EXPECT_EQ(evt->GetDataInterface(CDT_APPLICATION_EVENT, &out), 1);
  EXPECT_EQ(out, static_cast<void*>(evt));
  static_cast<IApplicationEvent*>(out)->Release();
  out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(evt->GetDataInterface(CDT_WEB_REQUEST, &out), 0);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
  evt->Release();
}

TEST_F(ApplicationEvent, CountSurvivesTwoThreadsHammeringIt)
{
  IApplicationEvent* evt = m_tessik.CreateEvent();
  evt->SetParameters(EVT_STOP, APPCOM_VIEW, nullptr);
  constexpr int kRounds = 200000;
  auto hammer = [evt] {
    for (int i = 0; i < kRounds; ++i) {
      evt->AddRef();
      evt->Release();
    }
  };
  std::thread a(hammer);
  std::thread b(hammer);
  a.join();
  b.join();
  // One reference is left: one Release takes it (and destroys), the next
  // call would find 0. Check before the last release that it is still alive.
  EXPECT_EQ(evt->GetEventId(), static_cast<DWORD>(EVT_STOP));
  EXPECT_EQ(evt->Release(), 1);
}

} // namespace
