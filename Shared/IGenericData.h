// Records that carry other records or loose values: the data source (a typed
// payload, code 14), the data collection (an ordered list of records, code
// 21), generic data (typed values by text key, code 30) and the generic event
// (an id, a name and a set of parameter names, code 24).
//
// Slots that share one name in the record model have distinct names here, so
// that no interface holds overloaded virtual methods; non-virtual inline
// overloads under the shared name forward to them.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

struct IBuddyProfile;
struct IUserProfile;

struct IDataSource : public IDataContainer {
  virtual void SetDataType(tagCONTAINER_DATATYPE type) = 0;
  // Keeps a clone of data in place of the record held before; null changes
  // nothing. The caller keeps its own reference.
  virtual void SetData(IDataContainer* data) = 0;
  virtual tagCONTAINER_DATATYPE GetDataType() = 0;
  // The kept record, lent; null when none.
  virtual IDataContainer* GetData() = 0;
  // The kept record's buddy-profile (2) or user-profile (1) part with one
  // reference for the caller and 1; null and 0 when there is none.
  virtual int GetDataInterfaceBuddyProfile(IBuddyProfile** out) = 0;
  virtual int GetDataInterfaceUserProfile(IUserProfile** out) = 0;

  using IDataContainer::GetDataInterface;
  int GetDataInterface(IBuddyProfile** out) { return GetDataInterfaceBuddyProfile(out); }
  int GetDataInterface(IUserProfile** out) { return GetDataInterfaceUserProfile(out); }
};

struct ITvDataCollection : public IDataContainer {
  virtual POSITION GetHeadPosition() = 0;
  // The record at pos, lent; pos moves on (null after the last).
  virtual IDataContainer* GetNext(POSITION& pos) = 0;
  // Appends a clone of record; returns 0. The caller keeps its reference.
  virtual int Add(IDataContainer* record) = 0;
  virtual int GetCount() = 0;
  virtual void SetDataType(tagCONTAINER_DATATYPE type) = 0;
  virtual tagCONTAINER_DATATYPE GetDataType() = 0;
  virtual void clear() = 0;
  // Releases and removes the record at pos; pos must not be used again.
  virtual void RemoveAt(POSITION& pos) = 0;
};

struct IGenericDataContainer : public IDataContainer {
  // Each setter makes the key's entry when it is missing and returns 1.
  // The record setter keeps a clone (record must not be null).
  virtual int SetValueData(CString key, IDataContainer* record) = 0;
  virtual int SetValueInt(CString key, int value) = 0;
  virtual int SetValueString(CString key, CString value) = 0;
  // A missing key gives 0 and leaves *out untouched. The record getter hands
  // out a clone owned by the caller, and 0 when the entry holds no record.
  virtual int GetValueData(CString key, IDataContainer** out) = 0;
  virtual int GetValueInt(CString key, int* out) = 0;
  virtual int GetValueString(CString key, CString* out) = 0;
  // *out is 1 when the entry's integer is not 0. BOOL is int, so this one
  // cannot share the name GetValue with the integer getter.
  virtual int GetValueBool(CString key, BOOL* out) = 0;

  int SetValue(CString key, IDataContainer* record) { return SetValueData(key, record); }
  int SetValue(CString key, int value) { return SetValueInt(key, value); }
  int SetValue(CString key, CString value) { return SetValueString(key, value); }
  int GetValue(CString key, IDataContainer** out) { return GetValueData(key, out); }
  int GetValue(CString key, int* out) { return GetValueInt(key, out); }
  int GetValue(CString key, CString* out) { return GetValueString(key, out); }
};

struct IGenericEvent : public IDataContainer {
  virtual int SetParam(CString name) = 0;
  // Nonzero when the name was there.
  virtual int RemoveParam(CString name) = 0;
  // Empties names, then appends every parameter name; returns how many.
  virtual int GetParamNames(CStringArray& names) = 0;
  virtual void SetId(int id) = 0;
  virtual int GetId() = 0;
  virtual void SetName(CString name) = 0;
  virtual CString GetName() = 0;
};
