// The one dynamic UI builder of the process (IDynamicUIBuilder): it routes
// plug-in UI elements to the creator of their location and makes skinned
// modeless dialogs from plug-in window elements, each with a command target
// that hands the dialog's commands to the plug-in.
//
// A plug-in dialog lives from CreateWindowElement until it is destroyed by
// id, by a later element of the same id, by DestroyAllWindowElements or
// with the builder. Destroying it by id tells its plug-in; the other ways
// are for when the plug-ins have gone and call no plug-in code.
//
// UI thread only. The builder owns its dialogs, their command targets and
// its copies of the window elements; creators and sender are borrowed.
#pragma once
#include "DynamicUI/IDynamicUIBuilder.h"

class CWindowCmdTarget;

class CDynamicUIBuilder final : public IDynamicUIBuilder {
public:
  // One plug-in dialog.
  struct CWindowElementData {
    IPluginWindowElement* pElement;  // the builder's copy
    CWindowCmdTarget* pCmdTarget;
    CSkinnableDialog* pDialog;
  };

  explicit CDynamicUIBuilder(IPluginUIActionSender* sender);
  // Destroys the dialogs still open without telling their plug-ins.
  ~CDynamicUIBuilder();
  CDynamicUIBuilder(const CDynamicUIBuilder&) = delete;
  CDynamicUIBuilder& operator=(const CDynamicUIBuilder&) = delete;

  int RegisterCreator(IUICreator* creator) override;
  int UnregisterCreator(IUICreator* creator) override;
  IPluginUIActionSender* GetActionSender() override { return m_pSender; }
  int CreateWindowElement(IPluginWindowElement* element) override;
  int DestroyWindowElement(IPluginWindowElement* element) override;
  int ShowWindowElement(IPluginWindowElement* element) override;
  int AddUIElement(IPluginUIElement* element) override;
  int AddUIElements(CPluginUIElementList& elements) override;
  int DeleteUIElement(IPluginUIElement* element) override;
  int DestroyAllWindowElements() override;
  int RemoveAllUIElements() override;
  int DestroyAll() override;
  int ShowUIElement(IPluginUIElement* element, int show, CString key) override;
  int EnableUIElement(IPluginUIElement* element, int enable, CString key) override;
  int ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key) override;
  int ExecuteControlCommand(IPluginControlCommand* command) override;

  // The creator of a location, or null.
  IUICreator* GetCreator(PluginUILocation location) const;
  // The dialog made for that element id, or null.
  CSkinnableDialog* GetWindowElementDialog(int id) const;
  int GetWindowElementCount() const { return static_cast<int>(m_windows.GetCount()); }

private:
  IUICreator* CreatorOf(IPluginUIElement* element) const;
  // 0 for a null element, -1 when its location has no creator, else the
  // call with the creator and 1.
  template <class Fn>
  int WithCreator(IPluginUIElement* element, Fn&& call);
  // Gives the dialog's buttons the record's bitmap and label, and sends its
  // browsers to the record's page.
  static void PrepareControls(CSkinnableDialog* dialog, IPluginWindowElement* element);
  // Destroys a dialog and frees its record; tellPlugin lets the plug-in see
  // the destruction (command 0xFFFFFFFF).
  static void DestroyWindowData(CWindowElementData* data, bool tellPlugin);

  CMap<PluginUILocation, PluginUILocation, IUICreator*, IUICreator*> m_creators;
  IPluginUIActionSender* m_pSender;
  CMap<int, int, CWindowElementData*, CWindowElementData*> m_windows;
};
