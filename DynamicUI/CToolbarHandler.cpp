// CToolbarHandler: a plug-in toolbar button or strip pressed.
#include "DynamicUI/CToolbarHandler.h"
#include "DynamicUI/CToolbarUICreator.h"
#include "Shared/ReleaseRef.h"

CToolbarHandler::CToolbarHandler(CString key, IPluginUIActionSender* sender) : UIElementActionHandler(key, sender) {}

CToolbarHandler::~CToolbarHandler() = default;

void CToolbarHandler::OnToolbarButtonClick(UINT nID)
{
  Send(nID, false, 0);
}

void CToolbarHandler::OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void*)
{
  Send(nCtrlID, true, MAKELONG(nButton, nReserved));
}

void CToolbarHandler::Send(UINT nID, bool setState, DWORD state)
{
  IPluginUIElement* element = GetUIElement(static_cast<int>(nID));
  if (element == nullptr || GetActionSender() == nullptr)
    return;
  if (setState) {
    TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
    if (element2)
      element2->SetControlState(state);
  }
  CToolbarUICreator* creator = static_cast<CToolbarUICreator*>(GetUICreator());
  SendAction(element, creator != nullptr ? creator->GetDataSourceOf(GetKey()) : nullptr);
}
