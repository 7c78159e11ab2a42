// CMenuCmdTarget: plug-in menu commands to their handlers.
#include "DynamicUI/CMenuCmdTarget.h"
#include "DynamicUI/CMenuCommandIdPool.h"
#include "DynamicUI/CMenuHandler.h"

namespace {

CMenuCmdTarget s_menuCmdTarget;

} // namespace

CMenuCmdTarget& CMenuCmdTarget::GetInstance()
{
  return s_menuCmdTarget;
}

BEGIN_MESSAGE_MAP(CMenuCmdTarget, CCmdTarget)
  ON_COMMAND_RANGE(CMenuCommandIdPool::FIRST_ID, CMenuCommandIdPool::LAST_ID, &CMenuCmdTarget::OnPluginMenuCommand)
  ON_COMMAND_RANGE(0xF001, 0xF101, &CMenuCmdTarget::OnReservedCommand)
END_MESSAGE_MAP()

void CMenuCmdTarget::AddHandler(CMenuHandler* handler)
{
  if (handler != nullptr)
    m_handlers.AddTail(handler);
}

void CMenuCmdTarget::RemoveHandler(CMenuHandler* handler)
{
  POSITION pos = m_handlers.Find(handler);
  if (pos != nullptr)
    m_handlers.RemoveAt(pos);
}

void CMenuCmdTarget::OnPluginMenuCommand(UINT nID)
{
  for (POSITION pos = m_handlers.GetHeadPosition(); pos != nullptr;)
    if (m_handlers.GetNext(pos)->OnClick(nID) != 0)
      return;
}

void CMenuCmdTarget::OnReservedCommand(UINT)
{
}
