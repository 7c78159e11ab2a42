// A dialog that a plug-in contributes (type code 13): the template and its
// initialisation data in the plug-in's module, the dialog's controls, its
// window once the host made it and the plug-in's event handler.
#pragma once
#include "Shared/IPluginWindow.h"
#include "Tessik/TRecordBase.h"

class CPluginWindowElement final
    : public TRecordBase<CPluginWindowElement, IPluginWindowElement, CDT_PLUGIN_WINDOW_ELEMENT> {
public:
  // Ids drawn by the default constructor run from 0 to this; later elements
  // get -1.
  static constexpr int kLastDrawnId = 5024;

  // Draws the next id of the process.
  CPluginWindowElement();
  // Id 0; nothing is drawn.
  CPluginWindowElement(HMODULE resourceModule, CRect rect, DWORD flags);
  // Keeps the source's id and holds a clone of each of its controls.
  CPluginWindowElement(const CPluginWindowElement& other);
  CPluginWindowElement& operator=(const CPluginWindowElement&) = delete;
  ~CPluginWindowElement();

  int LoadResource(HMODULE module) override;
  void UnloadResource(HMODULE module) override;
  HMODULE GetResourceHandle() override { return m_resourceModule; }
  LPCDLGTEMPLATE GetDialogTemplate() override { return m_dialogTemplate; }
  void* GetDialogInit() override { return m_dialogInit; }
  HWND GetHwnd() override { return m_hwnd; }
  int SetHwnd(HWND window) override;
  void SetDialogID(UINT dialogId) override { m_dialogId = dialogId; }
  UINT GetDialogID() override { return m_dialogId; }
  int GetID() override { return m_id; }
  void SetID(int id) override { m_id = id; }
  int AddControl(UINT id, CString label, CRect rect, DWORD style, DWORD bitmapId) override;
  int GetControls(CPluginWindowControlList& controls) override;
  IPluginWindowControl* GetControl(UINT id) override;
  int ShowWindow(int command) override;
  int GetCmdShow() override { return m_showCommand; }
  int SetWindowTextW(CString text) override;
  int MoveWindow(CRect rect, BOOL repaint) override;
  IPluginWindowElement* Copy() override { return static_cast<IPluginWindowElement*>(Clone()); }
  int SetEventHandler(IPluginWindowEventHandler* handler) override;
  IPluginWindowEventHandler* GetEventHandler() override { return m_eventHandler; }

  void SetDialogResource(LPCDLGTEMPLATE dialogTemplate, void* dialogInit);

private:
  static int DrawId();
  // The locked resource of type named by the dialog id, or null.
  void* LockDialogResource(HMODULE module, LPCWSTR type) const;
  void FileControl(UINT id, IPluginWindowControl* control);
  void ReleaseControls();
  // Calls visit(id, control) for every filed control, in the map's order.
  template <class Visit>
  void ForEachControl(const Visit& visit) const
  {
    POSITION pos = m_controls.GetStartPosition();
    while (pos != nullptr) {
      UINT id = 0;
      IPluginWindowControl* control = nullptr;
      m_controls.GetNextAssoc(pos, id, control);
      visit(id, control);
    }
  }

  CRect m_rect{0, 0, 0, 0};
  DWORD m_flags = 0;
  HWND m_hwnd = nullptr;
  CMap<UINT, UINT, IPluginWindowControl*, IPluginWindowControl*> m_controls;
  IPluginWindowEventHandler* m_eventHandler = nullptr;
  UINT m_dialogId = 0;
  int m_id = 0;
  HMODULE m_resourceModule = nullptr;
  LPCDLGTEMPLATE m_dialogTemplate = nullptr;
  void* m_dialogInit = nullptr;
  int m_showCommand = 0;
};
