// The record model: the base interface of every record that crosses
// components, the type codes, and the two data factories of Tessik.
#pragma once
#include <windows.h>
#include "Shared/ApplicationCom.h"

// Type codes of records; they double as the ids of interface parts.
// 26 and 31 name parts only and are never created.
enum tagCONTAINER_DATATYPE {
  CDT_USER_PROFILE = 1,
  CDT_BUDDY_PROFILE = 2,
  CDT_BUDDY_LIST = 3,
  CDT_CREDIT = 4,
  CDT_CREDIT_LIST = 5,
  CDT_CONNECTION_PROPERTIES = 6,
  CDT_SYSTEM_MESSAGE = 7,
  CDT_MESSAGE = 8,
  CDT_PLUGIN_INFO = 9,
  CDT_PLUGIN_UI_ELEMENT = 10,
  CDT_PLUGIN_UI_ELEMENT_ACTION = 11,
  CDT_PLUGIN_EVENT_DATA = 12,
  CDT_PLUGIN_WINDOW_ELEMENT = 13,
  CDT_DATA_SOURCE = 14,
  CDT_MESSAGE_ATTACHMENT = 15,
  CDT_ADS = 16,
  CDT_ADS_LIST = 17,
  CDT_PLUGIN_CONTROL_COMMAND = 18,
  CDT_MESSAGE_LIST = 19,
  CDT_APPLICATION_EVENT = 20,
  CDT_DATA_COLLECTION = 21,
  CDT_TRANSPORT = 22,
  CDT_WEB_REQUEST = 23,
  CDT_GENERIC_EVENT = 24,
  CDT_PLUGIN_WINDOW_CONTROL = 25,
  CDT_USER_PROFILE_01 = 26,
  CDT_MESSAGE_01 = 27,
  CDT_BUDDY_PROFILE_01 = 28,
  CDT_PLUGIN_UI_ELEMENT2 = 29,
  CDT_GENERIC_DATA = 30,
  CDT_USER_PROFILE_02 = 31,
  CDT_MESSAGE_02 = 32,
  CDT_XMPP_CONN_PROPERTIES = 33,
  CDT_PEK_TOKENS = 34,
};

constexpr int CDT_FIRST = CDT_USER_PROFILE;
constexpr int CDT_LAST = CDT_PEK_TOKENS;

// Base of every record interface. Records are reference counted from 1;
// AddRef returns 1, Release returns 1 when it took a reference and 0 when the
// count was already 0.
struct IDataContainer {
  virtual tagCONTAINER_DATATYPE GetType() = 0;
  virtual IDataContainer* Clone() = 0;
  virtual int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) = 0;
  virtual int AddRef() = 0;
  virtual int Release() = 0;
};

// Tessik's component object: creates records by type code.
struct IDataFactory2 : public IApplicationCom {
  virtual int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) = 0;
  virtual int ReleaseInstance(IDataContainer** in) = 0;
};

// The older factory behind Tessik's CreateDataFactoryInstance export.
struct IDataFactory {
  virtual int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) = 0;
  virtual int Copy(tagCONTAINER_DATATYPE code, IDataContainer** source, IDataContainer** target) = 0;
  virtual int ReleaseInstance(tagCONTAINER_DATATYPE code, IDataContainer** in) = 0;
};

extern "C" {
typedef HRESULT(WINAPI* PFN_CreateDataFactoryInstance)(IDataFactory** out);
typedef HRESULT(WINAPI* PFN_FreeDataFactoryInstance)(IDataFactory** pp);
}
