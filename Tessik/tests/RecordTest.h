// Base of the record tests: loads Tessik, makes records through its factory
// and checks, when each test ends, that the test left no more records alive
// than it found.
#pragma once
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/ReleaseRef.h"
#include "Tessik/tests/TessikModule.h"

class CRecordTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_NE(m_tessik.Factory(), nullptr);
    m_liveBefore = m_tessik.LiveRecords();
    ASSERT_GE(m_liveBefore, 0) << "Tessik counts no records";
  }
  void TearDown() override { EXPECT_EQ(m_tessik.LiveRecords(), m_liveBefore) << "records left alive"; }

  // A new record of code as the part the factory hands out, or null.
  template <class Part>
  Part* Make(tagCONTAINER_DATATYPE code) const
  {
    return static_cast<Part*>(m_tessik.Create(code));
  }
  // A clone of record as the same part type.
  template <class Part>
  static Part* CloneOf(Part* record)
  {
    return static_cast<Part*>(record->Clone());
  }
  LONG Live(tagCONTAINER_DATATYPE code) const { return m_tessik.LiveRecords(code); }

  CTessikModule m_tessik;
  LONG m_liveBefore = 0;
};
