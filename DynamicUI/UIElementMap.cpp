// UIElementMap: the items of one container and the elements behind them.
#include "DynamicUI/UIElementMap.h"

UIElementMap::UIElementMap(CString key, IPluginUIActionSender* sender)
    : m_pCreator(nullptr), m_pSender(sender), m_strKey(key)
{
}

UIElementMap::~UIElementMap() = default;

void UIElementMap::AddUIElement(int id, IPluginUIElement* element)
{
  m_elements.SetAt(id, element);
}

int UIElementMap::DeleteUIElement(int id)
{
  return m_elements.RemoveKey(id) ? 1 : 0;
}

int UIElementMap::DeleteUIElement(IPluginUIElement* element)
{
  const int id = FindUIElementId(element);
  return id != 0 ? DeleteUIElement(id) : 0;
}

IPluginUIElement* UIElementMap::GetUIElement(int id) const
{
  IPluginUIElement* element = nullptr;
  return m_elements.Lookup(id, element) ? element : nullptr;
}

int UIElementMap::FindUIElementId(IPluginUIElement* element) const
{
  for (POSITION pos = m_elements.GetStartPosition(); pos != nullptr;) {
    int id = 0;
    IPluginUIElement* held = nullptr;
    m_elements.GetNextAssoc(pos, id, held);
    if (held == element)
      return id;
  }
  return 0;
}

std::vector<int> UIElementMap::GetUIElementIds() const
{
  std::vector<int> ids;
  for (POSITION pos = m_elements.GetStartPosition(); pos != nullptr;) {
    int id = 0;
    IPluginUIElement* held = nullptr;
    m_elements.GetNextAssoc(pos, id, held);
    ids.push_back(id);
  }
  return ids;
}
