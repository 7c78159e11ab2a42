// A host control of the main window or a chat window that plug-in items go
// into, as the dynamic UI builder's creators see it: the key of its host
// window ("000" for the main window, the contact's key for a chat window),
// whether it is a toolbar or a menu, the data source every action from it
// carries, and the toolbar or menu. The data source and the control are
// borrowed: the window that makes the container keeps both alive while the
// container is registered.
#pragma once
#include "DynamicUI/IUIElementContainer.h"

template <class T>
class CUIElementContainer : public IUIElementContainer<T> {
public:
  CUIElementContainer(CString key, tagCONTROL_TYPE type, IDataSource* source, T* control)
    : m_strKey(key), m_eControlType(type), m_pDataSource(source), m_pControl(control)
  {
  }

  void SetKey(CString key) override { m_strKey = key; }
  CString GetKey() override { return m_strKey; }
  IDataSource* GetDataSource() override { return m_pDataSource; }
  T* GetControl() override { return m_pControl; }
  void SetControl(T* control) override { m_pControl = control; }
  tagCONTROL_TYPE GetControlType() const { return m_eControlType; }

private:
  CString m_strKey;
  tagCONTROL_TYPE m_eControlType;
  IDataSource* m_pDataSource;
  T* m_pControl;
};
