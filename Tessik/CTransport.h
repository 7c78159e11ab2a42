// The transport record (type code 22): nine plain values of a gateway
// transport. The factory makes it; no component reads it.
#pragma once
#include "Shared/ITransport.h"
#include "Tessik/TRecordBase.h"

class CTransport final : public TRecordBase<CTransport, ITransport, CDT_TRANSPORT> {
public:
  CTransport();
  CTransport(const CTransport& other);
  CTransport& operator=(const CTransport& other);
  ~CTransport() = default;

  void SetValue1(int value) override { m_nValue1 = value; }
  void SetText1(CString text) override { m_strText1 = text; }
  void SetText2(CString text) override { m_strText2 = text; }
  void SetText3(CString text) override { m_strText3 = text; }
  void SetValue2(int value) override { m_nValue2 = value; }
  void SetValue3(int value) override { m_nValue3 = value; }
  void SetValue4(int value) override { m_nValue4 = value; }
  void SetValue5(int value) override { m_nValue5 = value; }
  int GetValue1() override { return m_nValue1; }
  CString GetText1() override { return m_strText1; }
  CString GetText2() override { return m_strText2; }
  CString GetText3() override { return m_strText3; }
  int GetValue2() override { return m_nValue2; }
  int GetValue3() override { return m_nValue3; }
  int GetValue4() override { return m_nValue4; }
  int GetValue5() override { return m_nValue5; }
  void SetValue6(int value) override { m_nValue6 = value; }
  int GetValue6() override { return m_nValue6; }

private:
  void CopyFrom(const CTransport& source);

  int m_nValue1 = 0;
  CString m_strText1;
  CString m_strText2;
  CString m_strText3;
  int m_nValue2 = 1;
  int m_nValue3 = 1;
  int m_nValue4 = 0;
  int m_nValue5 = 0;
  int m_nValue6 = 0;
};
