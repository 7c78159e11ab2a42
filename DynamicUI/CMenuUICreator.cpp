// CMenuUICreator: plug-in elements as menu items.
#include "DynamicUI/CMenuUICreator.h"
#include "DynamicUI/CMenuCmdTarget.h"
#include "DynamicUI/CMenuCommandIdPool.h"

CMenuUICreator::CMenuUICreator(PluginUILocation location, UINT insertPosition)
    : CUICreator<CMenu, CMenuHandler>(UICT_MENU, location), m_nInsertPosition(insertPosition)
{
}

CMenuUICreator::~CMenuUICreator()
{
  for (CMenuHandler* handler : GetWindowHandlers()) {
    CMenuCmdTarget::GetInstance().RemoveHandler(handler);
    for (int id : handler->GetUIElementIds())
      CMenuCommandIdPool::GiveBack(static_cast<UINT>(id));
  }
}

bool CMenuUICreator::MenuAndHandler(Container* container, CMenu*& menu, CMenuHandler*& handler)
{
  menu = container->GetControl();
  handler = GetWindowHandler(container->GetKey());
  return menu != nullptr && handler != nullptr;
}

UINT CMenuUICreator::ItemIdOf(Container* container, IPluginUIElement* element)
{
  CMenuHandler* handler = GetWindowHandler(container->GetKey());
  IPluginUIElement* copy = FindUIElement(element);
  if (handler == nullptr || copy == nullptr)
    return 0;
  return static_cast<UINT>(handler->FindUIElementId(copy));
}

int CMenuUICreator::OnRegisterControl(Container* container)
{
  IDynamicUIBuilder* builder = GetBuilder();
  CMenuHandler* handler = new CMenuHandler(container->GetKey(), builder != nullptr ? builder->GetActionSender() : nullptr);
  CMenuCmdTarget::GetInstance().AddHandler(handler);
  SetWindowHandler(container->GetKey(), handler);
  handler->SetUICreator(this);
  return 1;
}

int CMenuUICreator::OnUnregisterControl(Container* container)
{
  CMenuHandler* handler = GetWindowHandler(container->GetKey());
  if (handler != nullptr)
    CMenuCmdTarget::GetInstance().RemoveHandler(handler);
  return 1;
}

int CMenuUICreator::OnAddUIElement(Container* container, IPluginUIElement* element)
{
  CMenu* menu = nullptr;
  CMenuHandler* handler = nullptr;
  if (!MenuAndHandler(container, menu, handler))
    return 0;
  const UINT id = CMenuCommandIdPool::Take();
  if (id == 0)
    return 0;
  if (!::InsertMenuW(menu->GetSafeHmenu(), m_nInsertPosition, MF_BYPOSITION | MF_STRING, id, element->GetLabel())) {
    CMenuCommandIdPool::GiveBack(id);
    return 0;
  }
  handler->AddUIElement(static_cast<int>(id), element);
  return 1;
}

int CMenuUICreator::OnDeleteUIElement(Container* container, IPluginUIElement* element)
{
  CMenu* menu = nullptr;
  CMenuHandler* handler = nullptr;
  if (!MenuAndHandler(container, menu, handler))
    return 0;
  const UINT id = static_cast<UINT>(handler->FindUIElementId(element));
  if (id != 0) {
    ::DeleteMenu(menu->GetSafeHmenu(), id, MF_BYCOMMAND);
    handler->DeleteUIElement(static_cast<int>(id));
    CMenuCommandIdPool::GiveBack(id);
  }
  return 1;
}

int CMenuUICreator::OnShowUIElement(Container* container, IPluginUIElement* element, int show, CString)
{
  CMenu* menu = container->GetControl();
  const UINT id = ItemIdOf(container, element);
  if (menu == nullptr || id == 0)
    return 0;
  const bool present = ::GetMenuState(menu->GetSafeHmenu(), id, MF_BYCOMMAND) != static_cast<UINT>(-1);
  if (show != 0 && !present)
    ::InsertMenuW(menu->GetSafeHmenu(), m_nInsertPosition, MF_BYPOSITION | MF_STRING, id, element->GetLabel());
  else if (show == 0 && present)
    ::DeleteMenu(menu->GetSafeHmenu(), id, MF_BYCOMMAND);
  return 1;
}

int CMenuUICreator::OnEnableUIElement(Container* container, IPluginUIElement* element, int enable, CString)
{
  CMenu* menu = container->GetControl();
  const UINT id = ItemIdOf(container, element);
  if (menu == nullptr || id == 0)
    return 0;
  ::EnableMenuItem(menu->GetSafeHmenu(), id, MF_BYCOMMAND | (enable != 0 ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
  return 1;
}

int CMenuUICreator::OnChangeUIElementState(Container*, IPluginUIElement*, DWORD, CString)
{
  return 1;
}
