// UIElementActionHandler: a click on a plug-in item becomes an action.
#include "DynamicUI/UIElementActionHandler.h"
#include "Shared/ReleaseRef.h"

UIElementActionHandler::UIElementActionHandler(CString key, IPluginUIActionSender* sender)
    : UIElementMap(key, sender)
{
}

UIElementActionHandler::~UIElementActionHandler() = default;

int UIElementActionHandler::SendAction(IPluginUIElement* element, IDataSource* source)
{
  IPluginUIActionSender* sender = GetActionSender();
  IDataFactory2* factory = IDynamicUIBuilder::GetDataFatory();
  if (element == nullptr || sender == nullptr || factory == nullptr)
    return 0;
  IDataContainer* record = nullptr;
  if (factory->CreateInstance(CDT_PLUGIN_UI_ELEMENT_ACTION, &record) != 1 || record == nullptr)
    return 0;
  TReleaseRef<IDataContainer> held(record);
  TReleaseRef<IPluginUIElementAction> action(RecordPart<IPluginUIElementAction>(record, CDT_PLUGIN_UI_ELEMENT_ACTION));
  if (!action)
    return 0;
  action->SetData(source);
  action->SetPluginEvent(PE_UI_ELEMENT_CLICK);
  action->SetPluginUIElement(element);
  sender->SendUIAction(action.Get());
  return 1;
}
