// The brand description: one edition of the client (its name, key and
// version, its data keys, the plug-ins it allows and whether it offers the
// wallet), read from Brand.xml. The object is not reference counted: the
// controller owns it and everyone else borrows it through the configuration.
#pragma once
#include "Platform/Afx/Afx.h"

struct ITavuroBrand2 {
  virtual CString GetName() = 0;
  virtual CString GetKey() = 0;
  virtual CString GetVersion() = 0;
  virtual CString GetNameVersion() = 0;
  virtual CString GetExtra() = 0;  // always empty
  // TRUE when entry index of the data list is not empty.
  virtual BOOL HasDataKey(int index) = 0;
  virtual int IsLoginAllowed(CString login) = 0;         // always 1
  virtual int IsOnlineAlertAllowed(CString alert) = 0;   // always 1
  // 1 when the plug-in list holds exactly fileName (case matters).
  virtual int IsPluginAllowed(CString fileName) = 0;
  virtual BOOL HasWallet() = 0;
};
