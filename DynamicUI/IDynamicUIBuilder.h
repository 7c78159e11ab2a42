// The dynamic UI builder's face to its host: the one builder of the process
// (made with CreateInstance by the host's main window, gone with
// DestroyInstance), the creators it routes plug-in UI elements to by
// location, the plug-in dialogs it makes from window elements, and the
// action sender through which clicks on plug-in items go back to the host.
//
// UI thread only; nothing here locks. The builder never deletes a creator
// (the host owns them) and keeps the sender and the data factory borrowed.
#pragma once
#include "DynamicUI/DynamicUIModuleLink.h"
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"
#include "Shared/IPlugin.h"

class CSkinnableDialog;
struct IUICreator;

// Implemented by the host (its main window). A component-style interface:
// no data and no virtual destructor.
struct IPluginUIActionSender {
  // A click on a plug-in item as an IPluginUIElementAction record, lent for
  // the call.
  virtual void SendUIAction(IDataContainer* action) = 0;
  // The host's dialog, whose commands the builder's menu command target
  // sees first; null when there is none.
  virtual CSkinnableDialog* GetHostDialog() = 0;
};

struct IDynamicUIBuilder {
  // The first call makes the builder with the sender and keeps the factory;
  // later calls return that builder and change nothing.
  static IDynamicUIBuilder* CreateInstance(IPluginUIActionSender* sender, IDataFactory2* factory);
  // The builder, or null.
  static IDynamicUIBuilder* GetInstance();
  // Destroys the builder (and every plug-in dialog still open, without
  // calling its plug-in) and clears the instance and the factory.
  static void DestroyInstance();
  // The factory CreateInstance kept; every action record is made with it.
  static IDataFactory2* GetDataFatory();

  // -1 for null; else the creator becomes the one of its location (an
  // earlier one is replaced) and learns its builder; 1.
  virtual int RegisterCreator(IUICreator* creator) = 0;
  // -1 for null; 0 when no creator has its location; else that location's
  // entry goes (whichever creator it held) and the given creator forgets
  // its builder; 1.
  virtual int UnregisterCreator(IUICreator* creator) = 0;
  virtual IPluginUIActionSender* GetActionSender() = 0;
  // A skinned modeless dialog from the element, hidden until shown. A
  // dialog that had the element's id already is destroyed first. 0.
  virtual int CreateWindowElement(IPluginWindowElement* element) = 0;
  // Destroys the dialog of the element's id (its plug-in hears of it as
  // command 0xFFFFFFFF); 1, or 0 when there is none.
  virtual int DestroyWindowElement(IPluginWindowElement* element) = 0;
  // Applies the element's show command to its dialog; 0.
  virtual int ShowWindowElement(IPluginWindowElement* element) = 0;
  // 0 for null; -1 when no creator has the element's location (the element
  // is kept nowhere); else the creator takes a copy; 0.
  virtual int AddUIElement(IPluginUIElement* element) = 0;
  // AddUIElement for each element in list order; 0. The list is lent (a
  // list of the class layer cannot be passed by value).
  virtual int AddUIElements(CPluginUIElementList& elements) = 0;
  // 0 for null; -1 without creator; else the creator drops its copy and
  // items; 1.
  virtual int DeleteUIElement(IPluginUIElement* element) = 0;
  // Destroys every plug-in dialog without calling any plug-in: for when the
  // plug-ins have gone (sign-out) or the host closes. 0.
  virtual int DestroyAllWindowElements() = 0;
  // Every registered creator drops every element and item; no plug-in code
  // runs. 0.
  virtual int RemoveAllUIElements() = 0;
  // DestroyAllWindowElements, then RemoveAllUIElements: what the host calls
  // when the plug-ins are unloaded (EVT_LOGGED_OUT). 0.
  virtual int DestroyAll() = 0;
  // The key names one container of the element's creator; empty: every
  // container. 0 for null, -1 without creator, else 1.
  virtual int ShowUIElement(IPluginUIElement* element, int show, CString key) = 0;
  virtual int EnableUIElement(IPluginUIElement* element, int enable, CString key) = 0;
  virtual int ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key) = 0;
  // A plug-in's command to a control of its dialog: 0; -1 when the dialog
  // has no control of the command's control id.
  virtual int ExecuteControlCommand(IPluginControlCommand* command) = 0;

  static IDynamicUIBuilder* m_pInstance;
  static IDataFactory2* m_pDataFactory;
};
