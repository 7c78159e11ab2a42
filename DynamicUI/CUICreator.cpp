// CUICreator: element copies, containers and handlers of a creator, and the
// two instances the library exports.
#include "DynamicUI/CUICreator.h"
#include "DynamicUI/CMenuHandler.h"
#include "DynamicUI/CToolbarHandler.h"
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Shared/PluginCall.h"

template <class T, class H>
CUICreator<T, H>::CUICreator(tagCONTROL_TYPE type, PluginUILocation location)
    : m_eControlType(type), m_eLocation(location), m_pBuilder(nullptr), m_elements(10), m_handlers(10),
      m_elementList(10), m_containers(10)
{
}

template <class T, class H>
CUICreator<T, H>::~CUICreator()
{
  for (H* handler : GetWindowHandlers())
    delete handler;
  m_handlers.RemoveAll();
  for (POSITION pos = m_elementList.GetHeadPosition(); pos != nullptr;)
    m_elementList.GetNext(pos)->Release();
  m_elementList.RemoveAll();
  m_elements.RemoveAll();
  m_containers.RemoveAll();
}

// ---- Elements -------------------------------------------------------------------------------

template <class T, class H>
CString CUICreator<T, H>::GetUIElementKey(IPluginUIElement* element)
{
  CString key;
  if (element != nullptr)
    key.Format(L"%d-%d", element->GetPluginId(), element->GetCommandId());
  return key;
}

template <class T, class H>
IPluginUIElement* CUICreator<T, H>::FindUIElement(IPluginUIElement* element)
{
  IPluginUIElement* copy = nullptr;
  return element != nullptr && m_elements.Lookup(GetUIElementKey(element), copy) ? copy : nullptr;
}

template <class T, class H>
void CUICreator<T, H>::ApplyVisibility(Container* container, IPluginUIElement* element)
{
  int visible = 1;
  IUiFilter* filter = element->GetUiFilter();
  if (filter != nullptr) {
    visible = 0;
    CString plugin;
    plugin.Format(L"%d", element->GetPluginId());
    CallPlugin(plugin, L"IUiFilter::Apply", [&] {
      visible = filter->Apply(element->GetLocation(), container->GetDataSource(), element) != 0 ? 1 : 0;
    });
  }
  element->SetVisible(visible);
}

template <class T, class H>
int CUICreator<T, H>::AddUIElement(IPluginUIElement* element)
{
  if (element == nullptr)
    return -1;
  const CString key = GetUIElementKey(element);
  // An element offered again replaces the one of its key, items and all:
  // no item may be left pointing at a released copy.
  IPluginUIElement* previous = nullptr;
  if (m_elements.Lookup(key, previous))
    DropUIElement(key, previous);
  IPluginUIElement* copy = element->Copy();
  if (copy == nullptr)
    return static_cast<int>(m_elements.GetCount()) - 1;
  m_elements.SetAt(key, copy);
  m_elementList.AddTail(copy);
  for (POSITION pos = m_containers.GetHeadPosition(); pos != nullptr;) {
    Container* container = m_containers.GetNext(pos);
    ApplyVisibility(container, copy);
    OnAddUIElement(container, copy);
  }
  return static_cast<int>(m_elements.GetCount()) - 1;
}

template <class T, class H>
void CUICreator<T, H>::DropUIElement(const CString& key, IPluginUIElement* copy)
{
  for (POSITION pos = m_containers.GetHeadPosition(); pos != nullptr;)
    OnDeleteUIElement(m_containers.GetNext(pos), copy);
  m_elements.RemoveKey(key);
  POSITION listed = m_elementList.Find(copy);
  if (listed != nullptr)
    m_elementList.RemoveAt(listed);
  copy->Release();
}

template <class T, class H>
int CUICreator<T, H>::DeleteUIElement(IPluginUIElement* element)
{
  IPluginUIElement* copy = FindUIElement(element);
  if (copy == nullptr)
    return 0;
  DropUIElement(GetUIElementKey(element), copy);
  return 1;
}

template <class T, class H>
void CUICreator<T, H>::RemoveAllUIElements()
{
  for (POSITION pos = m_elementList.GetHeadPosition(); pos != nullptr;) {
    IPluginUIElement* copy = m_elementList.GetNext(pos);
    for (POSITION at = m_containers.GetHeadPosition(); at != nullptr;)
      OnDeleteUIElement(m_containers.GetNext(at), copy);
  }
  for (POSITION pos = m_elementList.GetHeadPosition(); pos != nullptr;)
    m_elementList.GetNext(pos)->Release();
  m_elementList.RemoveAll();
  m_elements.RemoveAll();
}

template <class T, class H>
template <class Fn>
int CUICreator<T, H>::ForTargets(const CString& key, Fn&& notify)
{
  ContainerList targets;
  GetTargetContainers(key, targets);
  for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;)
    notify(targets.GetNext(pos));
  return 1;
}

template <class T, class H>
int CUICreator<T, H>::ShowUIElement(IPluginUIElement* element, int show, CString key)
{
  return ForTargets(key, [&](Container* container) { OnShowUIElement(container, element, show, key); });
}

template <class T, class H>
int CUICreator<T, H>::EnableUIElement(IPluginUIElement* element, int enable, CString key)
{
  return ForTargets(key, [&](Container* container) { OnEnableUIElement(container, element, enable, key); });
}

template <class T, class H>
int CUICreator<T, H>::ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key)
{
  return ForTargets(key, [&](Container* container) { OnChangeUIElementState(container, element, state, key); });
}

template <class T, class H>
IPluginUIElement* CUICreator<T, H>::GetUIElement(int index)
{
  if (index < 0)
    return nullptr;
  POSITION pos = m_elementList.FindIndex(index);
  return pos != nullptr ? m_elementList.GetAt(pos) : nullptr;
}

template <class T, class H>
int CUICreator<T, H>::GetUIElementCount()
{
  return static_cast<int>(m_elementList.GetCount());
}

// ---- Containers -----------------------------------------------------------------------------

template <class T, class H>
int CUICreator<T, H>::RegisterControl(Container* container)
{
  if (container == nullptr)
    return -1;
  int index = 0;
  for (POSITION pos = m_containers.GetHeadPosition(); pos != nullptr; ++index)
    if (m_containers.GetNext(pos) == container)
      return index;
  m_containers.AddTail(container);
  OnRegisterControl(container);
  for (POSITION pos = m_elementList.GetHeadPosition(); pos != nullptr;) {
    IPluginUIElement* copy = m_elementList.GetNext(pos);
    ApplyVisibility(container, copy);
    OnAddUIElement(container, copy);
  }
  return static_cast<int>(m_containers.GetCount()) - 1;
}

template <class T, class H>
int CUICreator<T, H>::UnregisterControl(Container* container)
{
  POSITION listed = container != nullptr ? m_containers.Find(container) : nullptr;
  if (listed == nullptr)
    return 0;
  // The items go while the handler still knows them; then the handler.
  for (POSITION pos = m_elementList.GetHeadPosition(); pos != nullptr;)
    OnDeleteUIElement(container, m_elementList.GetNext(pos));
  OnUnregisterControl(container);
  DeleteWindowHandler(container->GetKey());
  m_containers.RemoveAt(listed);
  return 1;
}

template <class T, class H>
typename CUICreator<T, H>::Container* CUICreator<T, H>::GetContainer(CString key)
{
  for (POSITION pos = m_containers.GetHeadPosition(); pos != nullptr;) {
    Container* container = m_containers.GetNext(pos);
    if (container->GetKey() == key)
      return container;
  }
  return nullptr;
}

template <class T, class H>
int CUICreator<T, H>::GetTargetContainers(CString key, ContainerList& targets)
{
  if (key.IsEmpty()) {
    targets.AddTail(&m_containers);
    return static_cast<int>(m_containers.GetCount());
  }
  Container* container = GetContainer(key);
  if (container == nullptr)
    return -1;
  targets.AddTail(container);
  return 1;
}

template <class T, class H>
CString CUICreator<T, H>::GetLocationKey()
{
  CString key;
  key.Format(L"%d", static_cast<int>(m_eLocation));
  return key;
}

template <class T, class H>
IDataSource* CUICreator<T, H>::GetDataSourceOf(CString key)
{
  Container* container = GetContainer(key);
  return container != nullptr ? container->GetDataSource() : nullptr;
}

// ---- Handlers -------------------------------------------------------------------------------

template <class T, class H>
void CUICreator<T, H>::SetWindowHandler(CString key, H* handler)
{
  m_handlers.SetAt(key, handler);
}

template <class T, class H>
H* CUICreator<T, H>::GetWindowHandler(CString key)
{
  H* handler = nullptr;
  return m_handlers.Lookup(key, handler) ? handler : nullptr;
}

template <class T, class H>
void CUICreator<T, H>::DeleteWindowHandler(CString key)
{
  H* handler = GetWindowHandler(key);
  m_handlers.RemoveKey(key);
  delete handler;
}

template <class T, class H>
std::vector<H*> CUICreator<T, H>::GetWindowHandlers()
{
  std::vector<H*> handlers;
  for (POSITION pos = m_handlers.GetStartPosition(); pos != nullptr;) {
    CString key;
    H* handler = nullptr;
    m_handlers.GetNextAssoc(pos, key, handler);
    if (handler != nullptr)
      handlers.push_back(handler);
  }
  return handlers;
}

template class CUICreator<CMenu, CMenuHandler>;
template class CUICreator<CSkinnableToolbar, CToolbarHandler>;
