// StopApplication while another layer's thread is still inside an event
// that the controller accepted before the stop: nothing is unloaded until
// that event has left the ring, and a library stays loaded when it does not
// leave it in time.
#include "Controller/tests/RingFixture.h"

using namespace controller_test;

namespace {

// Sets an event after a delay, from a thread of its own.
class CDelayedRelease {
public:
  CDelayedRelease(HANDLE event, DWORD delay) : m_event(event), m_delay(delay)
  {
    m_thread = CreateThread(nullptr, 0, &CDelayedRelease::Entry, this, 0, nullptr);
  }
  ~CDelayedRelease()
  {
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
  }
  CDelayedRelease(const CDelayedRelease&) = delete;
  CDelayedRelease& operator=(const CDelayedRelease&) = delete;

private:
  static DWORD WINAPI Entry(LPVOID parameter)
  {
    return AfxCallGuarded("CDelayedRelease::Entry", [&] {
      auto* self = static_cast<CDelayedRelease*>(parameter);
      Sleep(self->m_delay);
      SetEvent(self->m_event);
      return DWORD(0);
    }, DWORD(1));
  }

  HANDLE m_event;
  DWORD m_delay;
  HANDLE m_thread = nullptr;
};

class StopDrainTest : public RingTest {
protected:
  void SetUp() override
  {
    RingTest::SetUp();
    m_entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override
  {
    SetEvent(m_release);
    RingTest::TearDown();
    CloseHandle(m_entered);
    CloseHandle(m_release);
  }

  // The UI's run, during which an XMPP thread fires one event that the web
  // service holds; the run ends while the event is still in the ring.
  void RunWithHeldEvent()
  {
    RunWithScript(*m_controller, [&] {
      Layer(APPCOM_WS)->SetHold(EVT_MESSAGE_RECEIVED, m_entered, m_release);
      ASSERT_TRUE(Layer(APPCOM_XMPP)->StartFiring(1, 1, EVT_MESSAGE_RECEIVED, APPCOM_XMPP, CDT_MESSAGE));
      ASSERT_EQ(WaitForSingleObject(m_entered, 30000), WAIT_OBJECT_0);
    });
    EXPECT_EQ(m_controller->GetEventsInFlight(), 1);
  }

  HANDLE m_entered = nullptr;
  HANDLE m_release = nullptr;
};

TEST_F(StopDrainTest, StopsTheOtherLayersAndUnloadsTheUIOnlyAfterTheEventHasLeftTheRing)
{
  RunWithHeldEvent();
  IStandInControl* xmpp = Layer(APPCOM_XMPP);
  {
    CDelayedRelease release(m_release, 300);
    EXPECT_EQ(Stop(), S_OK);
  }

  STANDIN_FIRE_RESULT fired = {};
  ASSERT_TRUE(xmpp->WaitFiring(30000, &fired));
  EXPECT_EQ(fired.accepted, 1);
  // The held event went on to the UI while the UI was still loaded, after the
  // other layers had stopped.
  int offered = m_journal.IndexOf(APPCOM_VIEW, SIC_HANDLE_EVENT, EVT_MESSAGE_RECEIVED);
  int unloaded = m_journal.IndexOf(APPCOM_VIEW, SIC_UNLOAD);
  ASSERT_GE(offered, 0);
  ASSERT_GE(unloaded, 0);
  EXPECT_LT(offered, m_journal.IndexOf(APPCOM_VIEW, SIC_DESTROY));
  EXPECT_LT(offered, unloaded);
  EXPECT_LT(m_journal.IndexOf(APPCOM_WS, SIC_UNINITIALIZE), offered);
  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->GetState(), ACS_UNLOADED);
  EXPECT_EQ(m_controller->GetEventsInFlight(), 0);
}

TEST_F(StopDrainTest, LeavesTheUILoadedWhenTheEventDoesNotLeaveTheRingInTime)
{
  m_controller->SetDrainTimeout(200);
  RunWithHeldEvent();
  IStandInControl* xmpp = Layer(APPCOM_XMPP);

  EXPECT_EQ(Stop(), S_OK);

  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->GetState(), ACS_LOADED);
  EXPECT_NE(m_controller->GetComponent(APPCOM_VIEW)->GetModule(), nullptr);
  EXPECT_LT(m_journal.IndexOf(APPCOM_VIEW, SIC_UNLOAD), 0);
  // The settings are saved all the same.
  EXPECT_TRUE(Exists(m_folder.Path("tavuroV5.json")));

  SetEvent(m_release);
  STANDIN_FIRE_RESULT fired = {};
  ASSERT_TRUE(xmpp->WaitFiring(30000, &fired));
  EXPECT_GE(m_journal.IndexOf(APPCOM_VIEW, SIC_HANDLE_EVENT, EVT_MESSAGE_RECEIVED), 0);
  EXPECT_EQ(m_controller->GetEventsInFlight(), 0);
  // Once the event has gone the library can go too, so that later tests load
  // the UI stand-in afresh.
  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->Unload(), S_OK);
  EXPECT_GE(m_journal.IndexOf(APPCOM_VIEW, SIC_UNLOAD), 0);
}

} // namespace
