// Base of the record tests: loads Tessik, makes records through its factory
// and checks, when each test ends, that the test left no more records alive
// than it found.
#pragma once
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Tessik/tests/TessikModule.h"

// Holds one reference on a record part and gives it back at scope end, so a
// failed assertion leaks nothing.
template <class Part>
class CRecordRef {
public:
  explicit CRecordRef(Part* part = nullptr) : m_part(part) {}
  ~CRecordRef() { Reset(); }
  CRecordRef(const CRecordRef&) = delete;
  CRecordRef& operator=(const CRecordRef&) = delete;

  Part* operator->() const { return m_part; }
  Part* Get() const { return m_part; }
  explicit operator bool() const { return m_part != nullptr; }
  void Reset(Part* part = nullptr)
  {
    if (m_part != nullptr)
      m_part->Release();
    m_part = part;
  }
  // Hands the reference over to the caller.
  Part* Detach()
  {
    Part* part = m_part;
    m_part = nullptr;
    return part;
  }

private:
  Part* m_part;
};

// The part of code of record with a reference of its own, or null.
template <class Part>
Part* PartOf(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  void* part = nullptr;
  return record != nullptr && record->GetDataInterface(code, &part) == 1 ? static_cast<Part*>(part) : nullptr;
}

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
