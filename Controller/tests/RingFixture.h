// The fixture of the ring tests: a controller started on a temporary
// application folder with the four stand-in layers, stopped at the end
// unless the test stopped it.
#pragma once
#include "Controller/tests/ControllerHost.h"
#include "TavuroGTest.h"

namespace controller_test {

inline const LONG kRing[] = {APPCOM_VIEW, APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS};

class RingTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_journal.Clear();
    m_controller = NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
    for (LONG key : kRing) {
      IStandInControl* control = StandIn(*m_controller, static_cast<tagAPPCOM_ID>(key));
      ASSERT_NE(control, nullptr) << key;
      ASSERT_EQ(control->GetKey(), key);
    }
  }

  void TearDown() override
  {
    if (!m_stopped)
      Stop();
  }

  HRESULT Stop()
  {
    m_stopped = true;
    return m_controller->StopApplication();
  }

  IStandInControl* Layer(tagAPPCOM_ID key) { return StandIn(*m_controller, key); }

  // The layers' journal entries of one call, by key.
  std::vector<STANDIN_ENTRY> Entries(tagSTANDIN_CALL call) const { return m_journal.Calls(call); }

  CAppFolder m_folder;
  CJournal m_journal;
  CBoxRecorder m_boxes;
  CControllerPtr m_controller;
  bool m_stopped = false;
};

} // namespace controller_test
