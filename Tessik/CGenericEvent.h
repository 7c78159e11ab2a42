// An event with an id, a name and a set of parameter names (type code 24).
#pragma once
#include "Shared/IGenericData.h"
#include "Tessik/TRecordBase.h"

class CGenericEvent final : public TRecordBase<CGenericEvent, IGenericEvent, CDT_GENERIC_EVENT> {
public:
  CGenericEvent() = default;
  CGenericEvent(const CGenericEvent& other);
  CGenericEvent& operator=(const CGenericEvent&) = delete;

  int SetParam(CString name) override;
  int RemoveParam(CString name) override { return m_paramNames.RemoveKey(name) ? 1 : 0; }
  int GetParamNames(CStringArray& names) override;
  void SetId(int id) override { m_id = id; }
  int GetId() override { return m_id; }
  void SetName(CString name) override { m_name = name; }
  CString GetName() override { return m_name; }

private:
  // Each name maps to itself: the map serves as a set.
  CMapStringToString m_paramNames{10};
  int m_id = 0;
  CString m_name;
};
