// The plug-in elements of one host container by the id the host control
// gave their item (a menu command id or a toolbar control id), with the
// container's key, its creator and the sender that clicks go to. The
// elements are the creator's copies: the map only lends them.
#pragma once
#include <vector>
#include "DynamicUI/IDynamicUIBuilder.h"

class UIElementMap {
public:
  UIElementMap(CString key, IPluginUIActionSender* sender);
  ~UIElementMap();
  UIElementMap(const UIElementMap&) = delete;
  UIElementMap& operator=(const UIElementMap&) = delete;

  CString GetKey() const { return m_strKey; }
  void SetUICreator(IUICreator* creator) { m_pCreator = creator; }
  IUICreator* GetUICreator() const { return m_pCreator; }
  IPluginUIActionSender* GetActionSender() const { return m_pSender; }

  // map[id] = element, replacing.
  void AddUIElement(int id, IPluginUIElement* element);
  // 1 when an entry was removed, else 0.
  int DeleteUIElement(int id);
  // Removes the first entry that holds the element; 1 or 0.
  int DeleteUIElement(IPluginUIElement* element);
  IPluginUIElement* GetUIElement(int id) const;
  // The id of the first entry that holds the element; 0 when none does.
  int FindUIElementId(IPluginUIElement* element) const;
  // Every id of the map.
  std::vector<int> GetUIElementIds() const;

private:
  IUICreator* m_pCreator;
  CMap<int, int, IPluginUIElement*, IPluginUIElement*> m_elements;
  IPluginUIActionSender* m_pSender;
  CString m_strKey;
};
