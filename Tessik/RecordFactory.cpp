#include "Tessik/RecordFactory.h"
#include <new>
#include "Tessik/CApplicationEvent.h"
#include "Tessik/CBuddyList.h"
#include "Tessik/CBuddyProfile.h"
#include "Tessik/CConnectionProperties.h"
#include "Tessik/CMessage.h"
#include "Tessik/CMessageAttachment.h"
#include "Tessik/CNMessageList.h"
#include "Tessik/CPekTokens.h"
#include "Tessik/CSystemMessage.h"
#include "Tessik/CTransport.h"
#include "Tessik/CUserProfile.h"
#include "Tessik/CWebRequest.h"
#include "Tessik/CXMPPConnProperties.h"
#include "Tessik/CAds.h"
#include "Tessik/CCredit.h"
#include "Tessik/CCreditList.h"
#include "Tessik/CGenericData.h"
#include "Tessik/CGenericEvent.h"
#include "Tessik/CIAdsList.h"
#include "Tessik/CPluginControlCommand.h"
#include "Tessik/CPluginInfo.h"
#include "Tessik/CPluginUIElement.h"
#include "Tessik/CPluginUIElementAction.h"
#include "Tessik/CPluginWindowControl.h"
#include "Tessik/CPluginWindowElement.h"
#include "Tessik/CTvDataCollection.h"
#include "Tessik/CTvDataSource.h"
#include "Tessik/PluginEventData.h"

namespace {

// Hands out the record as the part named by code, keeping exactly one
// reference: the part's own, which the caller owns.
IDataContainer* AsPart(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  if (record == nullptr)
    return nullptr;
  void* part = nullptr;
  int found = record->GetDataInterface(code, &part);
  record->Release();
  return found ? static_cast<IDataContainer*>(part) : nullptr;
}

// Codes 27, 28, 29 and 32 create the class of another code and differ only
// in the part handed out.
tagCONTAINER_DATATYPE MainCode(tagCONTAINER_DATATYPE code)
{
  switch (code) {
  case CDT_MESSAGE_01:
  case CDT_MESSAGE_02:
    return CDT_MESSAGE;
  case CDT_BUDDY_PROFILE_01:
    return CDT_BUDDY_PROFILE;
  case CDT_PLUGIN_UI_ELEMENT2:
    return CDT_PLUGIN_UI_ELEMENT;
  default:
    return code;
  }
}

IDataContainer* CreateMainRecord(tagCONTAINER_DATATYPE code)
{
  switch (code) {
  case CDT_APPLICATION_EVENT:
    return new (std::nothrow) CApplicationEvent();
  case CDT_USER_PROFILE:
    return static_cast<IUserProfile*>(new (std::nothrow) CUserProfile());
  case CDT_BUDDY_PROFILE:
    return static_cast<IBuddyProfile*>(new (std::nothrow) CBuddyProfile());
  case CDT_BUDDY_LIST:
    return new (std::nothrow) CBuddyList();
  case CDT_CONNECTION_PROPERTIES:
    return new (std::nothrow) CConnectionProperties();
  case CDT_SYSTEM_MESSAGE:
    return new (std::nothrow) CSystemMessage();
  case CDT_MESSAGE:
    return static_cast<IMessage*>(new (std::nothrow) CMessage());
  case CDT_MESSAGE_ATTACHMENT:
    return new (std::nothrow) CMessageAttachment();
  case CDT_MESSAGE_LIST:
    return new (std::nothrow) CNMessageList();
  case CDT_TRANSPORT:
    return new (std::nothrow) CTransport();
  case CDT_WEB_REQUEST:
    return new (std::nothrow) CWebRequest();
  case CDT_XMPP_CONN_PROPERTIES:
    return new (std::nothrow) CXMPPConnProperties();
  case CDT_PEK_TOKENS:
    return new (std::nothrow) CPekTokens();
  case CDT_PLUGIN_INFO:
    return new (std::nothrow) CPluginInfo();
  case CDT_PLUGIN_UI_ELEMENT:
    return static_cast<IPluginUIElement*>(new (std::nothrow) CPluginUIElement());
  case CDT_PLUGIN_UI_ELEMENT_ACTION:
    return new (std::nothrow) CPluginUIElementAction();
  case CDT_PLUGIN_EVENT_DATA:
    return new (std::nothrow) PluginEventData();
  case CDT_PLUGIN_WINDOW_ELEMENT:
    return new (std::nothrow) CPluginWindowElement();
  case CDT_PLUGIN_WINDOW_CONTROL:
    return new (std::nothrow) CPluginWindowControl();
  case CDT_PLUGIN_CONTROL_COMMAND:
    return new (std::nothrow) CPluginControlCommand();
  case CDT_CREDIT:
    return new (std::nothrow) CCredit();
  case CDT_CREDIT_LIST:
    return new (std::nothrow) CCreditList();
  case CDT_ADS:
    return new (std::nothrow) CAds();
  case CDT_ADS_LIST:
    return new (std::nothrow) CIAdsList();
  case CDT_DATA_SOURCE:
    return new (std::nothrow) CTvDataSource();
  case CDT_DATA_COLLECTION:
    return new (std::nothrow) CTvDataCollection();
  case CDT_GENERIC_DATA:
    return new (std::nothrow) CGenericData();
  case CDT_GENERIC_EVENT:
    return new (std::nothrow) CGenericEvent();
  default:
    return nullptr;
  }
}

} // namespace

IDataContainer* CreateRecord(tagCONTAINER_DATATYPE code)
{
  if (code < CDT_FIRST || code > CDT_LAST || code == CDT_USER_PROFILE_01 || code == CDT_USER_PROFILE_02)
    return nullptr;
  return AsPart(CreateMainRecord(MainCode(code)), code);
}
