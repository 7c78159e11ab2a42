// CMenuHandler: a plug-in menu item clicked.
#include "DynamicUI/CMenuHandler.h"
#include "DynamicUI/CMenuUICreator.h"

CMenuHandler::CMenuHandler(CString key, IPluginUIActionSender* sender) : UIElementActionHandler(key, sender) {}

CMenuHandler::~CMenuHandler() = default;

int CMenuHandler::OnClick(UINT id)
{
  IPluginUIElement* element = GetUIElement(static_cast<int>(id));
  if (element == nullptr)
    return 0;
  CMenuUICreator* creator = static_cast<CMenuUICreator*>(GetUICreator());
  IDataSource* source = creator != nullptr ? creator->GetDataSourceOf(GetKey()) : nullptr;
  return SendAction(element, source);
}
