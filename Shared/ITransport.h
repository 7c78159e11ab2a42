// The transport record (type code 22): nine plain values of a gateway
// transport, stored and returned without interpretation.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

struct ITransport : public IDataContainer {
  virtual void SetValue1(int value) = 0;
  virtual void SetText1(CString text) = 0;
  virtual void SetText2(CString text) = 0;
  virtual void SetText3(CString text) = 0;
  virtual void SetValue2(int value) = 0;
  virtual void SetValue3(int value) = 0;
  virtual void SetValue4(int value) = 0;
  virtual void SetValue5(int value) = 0;
  virtual int GetValue1() = 0;
  virtual CString GetText1() = 0;
  virtual CString GetText2() = 0;
  virtual CString GetText3() = 0;
  virtual int GetValue2() = 0;
  virtual int GetValue3() = 0;
  virtual int GetValue4() = 0;
  virtual int GetValue5() = 0;
  virtual void SetValue6(int value) = 0;
  virtual int GetValue6() = 0;
};
