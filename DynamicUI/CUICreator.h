// CUICreator<T, H>: what the two creators share. T is the host control
// (CMenu or CSkinnableToolbar), H the click handler each container gets
// (CMenuHandler or CToolbarHandler). The creator keeps its own copy of
// every element offered to it, keyed "%d-%d" by plug-in id and command id,
// and shows each copy in every registered container, in registration
// order; the notifications that touch a control are the derived creator's.
//
// Elements with a UI filter are shown in a container only when the
// plug-in's filter says so; a filter that throws counts as "hidden".
//
// Ownership: the element copies and the handlers are the creator's; the
// containers are the host's and must be unregistered before they go
// (UnregisterControl), which takes their items out and frees their
// handler. The destructor touches no container. UI thread only.
#pragma once
#include <vector>
#include "DynamicUI/IUICreator.h"

template <class T, class H>
class CUICreator : public IUICreator {
public:
  typedef IUIElementContainer<T> Container;
  typedef CList<Container*, Container*> ContainerList;

  CUICreator(tagCONTROL_TYPE type, PluginUILocation location);
  virtual ~CUICreator();
  CUICreator(const CUICreator&) = delete;
  CUICreator& operator=(const CUICreator&) = delete;

  // ---- IUICreator ----------------------------------------------------------
  int AddUIElement(IPluginUIElement* element) override;
  int DeleteUIElement(IPluginUIElement* element) override;
  int ShowUIElement(IPluginUIElement* element, int show, CString key) override;
  int EnableUIElement(IPluginUIElement* element, int enable, CString key) override;
  int ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key) override;
  IPluginUIElement* GetUIElement(int index) override;
  int GetUIElementCount() override;
  void RemoveAllUIElements() override;
  tagCONTROL_TYPE GetControlType() override { return m_eControlType; }
  PluginUILocation GetLocation() override { return m_eLocation; }
  IDynamicUIBuilder* GetBuilder() override { return m_pBuilder; }
  void SetBuilder(IDynamicUIBuilder* builder) override { m_pBuilder = builder; }

  // ---- Containers ----------------------------------------------------------
  // Appends the container and shows every element in it; its index. A
  // container registered already is not added again (its index is
  // returned); null gives -1.
  int RegisterControl(Container* container);
  // Takes the container's items out, frees its handler and forgets it; 1,
  // or 0 when it was not registered.
  int UnregisterControl(Container* container);
  // The first registered container whose key equals key exactly, or null.
  Container* GetContainer(CString key);
  ContainerList& GetContainers() { return m_containers; }
  CString GetLocationKey();
  void SetWindowHandler(CString key, H* handler);
  // An absent key reads as null.
  H* GetWindowHandler(CString key);
  // The data source of the container of that key, or null.
  IDataSource* GetDataSourceOf(CString key);

protected:
  // The notifications, per creator and container.
  virtual int OnAddUIElement(Container* container, IPluginUIElement* element) = 0;
  virtual int OnDeleteUIElement(Container* container, IPluginUIElement* element) = 0;
  virtual int OnShowUIElement(Container* container, IPluginUIElement* element, int show, CString key) = 0;
  virtual int OnChangeUIElementState(Container* container, IPluginUIElement* element, DWORD state, CString key) = 0;
  virtual int OnEnableUIElement(Container* container, IPluginUIElement* element, int enable, CString key) = 0;
  virtual int OnRegisterControl(Container* container) = 0;
  virtual int OnUnregisterControl(Container* container) = 0;

  CString GetUIElementKey(IPluginUIElement* element);
  // Empty key: every container, and their number; else the container of
  // that key and 1; a key that names none adds nothing and gives -1.
  int GetTargetContainers(CString key, ContainerList& targets);
  // The kept copy of the element's key, or null.
  IPluginUIElement* FindUIElement(IPluginUIElement* element);
  // Frees the container key's handler and clears its entry.
  void DeleteWindowHandler(CString key);
  // Every handler, for a creator's destructor.
  std::vector<H*> GetWindowHandlers();

private:
  // Whether the element shows in the container (its filter asked), stored
  // with SetVisible.
  void ApplyVisibility(Container* container, IPluginUIElement* element);
  // The notification for each target container of the key; 1.
  template <class Fn>
  int ForTargets(const CString& key, Fn&& notify);
  // Takes the copy's items out of every container, forgets it and
  // releases it.
  void DropUIElement(const CString& key, IPluginUIElement* copy);

  tagCONTROL_TYPE m_eControlType;
  PluginUILocation m_eLocation;
  IDynamicUIBuilder* m_pBuilder;
  CMap<CString, const CString&, IPluginUIElement*, IPluginUIElement*> m_elements;
  CMap<CString, const CString&, H*, H*> m_handlers;
  // The copies in the order added, for GetUIElement.
  CList<IPluginUIElement*, IPluginUIElement*> m_elementList;
  ContainerList m_containers;
};
