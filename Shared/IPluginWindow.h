// Dialogs that plug-ins contribute: the window element (code 13) describes
// one dialog of a plug-in's module, its controls (code 25) and the event
// handler that receives the dialog's notifications; control commands (code
// 18) steer the controls of a shown dialog.
//
// Slots that share one name in the record model have distinct names here, so
// that no interface holds overloaded virtual methods; non-virtual inline
// overloads under the shared name forward to them.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

class CWnd;

// Resource type of the class library's dialog-initialisation data.
constexpr WORD RT_TAVURO_DLGINIT = 240;

// Keys of a control's resources.
enum tagPLUGINCONTROL_RES_KEY : int {
  PCRK_URL = 1,  // the page an embedded browser control shows
};

// What a control command does; the builder that executes it decides how.
enum tagUI_COMMAND_TYPE : int {
  UICMD_SEND_MESSAGE = 1,
  UICMD_INVOKE_METHOD = 2,
};

// Implemented by plug-ins: every command and notification of their dialog.
struct IPluginWindowEventHandler {
  virtual void OnWindowEvent(UINT controlId, CWnd* dialog, CWnd* control, int code) = 0;
};

struct IPluginWindowControl : public IDataContainer {
  virtual void SetHwnd(HWND window) = 0;
  virtual HWND GetHwnd() = 0;
  virtual UINT GetID() = 0;
  virtual CString GetLabel() = 0;
  virtual CRect GetRect() = 0;
  virtual DWORD GetStyle() = 0;
  virtual HBITMAP GetBitmap() = 0;
  // The three window calls answer 0 without a window. ShowWindow answers 1
  // once the call is made; MoveWindow always repaints.
  virtual int ShowWindow(int command) = 0;
  virtual int SetWindowTextW(CString text) = 0;
  virtual int MoveWindow(CRect rect, BOOL repaint) = 0;
  // Loads the bitmap whose resource id is the low 16 bits of the control's
  // bitmap id; 1 when it loaded or the id is 0.
  virtual int LoadControlResource(HMODULE module) = 0;
  // Deletes the bitmap; 0 when there is none.
  virtual int UnloadControlResource(HMODULE module) = 0;
  // Numbers and texts are filed apart: a key may hold one of each.
  virtual int AddResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD value) = 0;
  virtual int AddResourceText(tagPLUGINCONTROL_RES_KEY key, CString value) = 0;
  // 1 and the value when the key is filed; 0 and value unchanged otherwise.
  virtual int GetResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD& value) = 0;
  virtual int GetResourceText(tagPLUGINCONTROL_RES_KEY key, CString& value) = 0;

  int AddResource(tagPLUGINCONTROL_RES_KEY key, DWORD value) { return AddResourceNumber(key, value); }
  int AddResource(tagPLUGINCONTROL_RES_KEY key, CString value) { return AddResourceText(key, value); }
  int GetResource(tagPLUGINCONTROL_RES_KEY key, DWORD& value) { return GetResourceNumber(key, value); }
  int GetResource(tagPLUGINCONTROL_RES_KEY key, CString& value) { return GetResourceText(key, value); }
};

typedef CList<IPluginWindowControl*, IPluginWindowControl*> CPluginWindowControlList;

struct IPluginWindowElement : public IDataContainer {
  // Finds the dialog template named by the dialog id in module, its
  // initialisation data if any, and every control's bitmap; 1 when the
  // template was found.
  virtual int LoadResource(HMODULE module) = 0;
  // Lets go of the template and the initialisation data.
  virtual void UnloadResource(HMODULE module) = 0;
  virtual HMODULE GetResourceHandle() = 0;
  virtual LPCDLGTEMPLATE GetDialogTemplate() = 0;
  virtual void* GetDialogInit() = 0;
  virtual HWND GetHwnd() = 0;
  virtual int SetHwnd(HWND window) = 0;
  virtual void SetDialogID(UINT dialogId) = 0;
  virtual UINT GetDialogID() = 0;
  virtual int GetID() = 0;
  virtual void SetID(int id) = 0;
  // Files a new control under id, replacing one filed there; returns 0.
  virtual int AddControl(UINT id, CString label, CRect rect, DWORD style, DWORD bitmapId) = 0;
  // Empties controls, appends every control (lent) and returns the count.
  virtual int GetControls(CPluginWindowControlList& controls) = 0;
  // The control filed under id, lent, or null.
  virtual IPluginWindowControl* GetControl(UINT id) = 0;
  // Stores the show command for the host to apply; 1.
  virtual int ShowWindow(int command) = 0;
  virtual int GetCmdShow() = 0;
  // The window calls answer 0 without a window.
  virtual int SetWindowTextW(CString text) = 0;
  virtual int MoveWindow(CRect rect, BOOL repaint) = 0;
  virtual IPluginWindowElement* Copy() = 0;
  // Kept as passed: the element neither owns nor counts the handler.
  virtual int SetEventHandler(IPluginWindowEventHandler* handler) = 0;
  virtual IPluginWindowEventHandler* GetEventHandler() = 0;
};

struct IPluginControlCommand : public IDataContainer {
  // Each type has a map of its own: a key may hold one value of each.
  virtual void AddParamInt(UINT key, int value) = 0;
  virtual void AddParamDword(UINT key, DWORD value) = 0;
  virtual void AddParamString(UINT key, CString value) = 0;
  virtual void SetCommandType(tagUI_COMMAND_TYPE type) = 0;
  virtual void SetDialogId(int dialogId) = 0;
  virtual void SetControlId(int controlId) = 0;
  virtual void SetFunctionId(int functionId) = 0;
  // 1 and the value when the key is filed in that type's map; 0 and value
  // unchanged otherwise.
  virtual int GetParamInt(UINT key, int& value) = 0;
  virtual int GetParamDword(UINT key, DWORD& value) = 0;
  virtual int GetParamString(UINT key, CString& value) = 0;
  virtual int GetDialogId() = 0;
  virtual int GetControlId() = 0;
  virtual int GetFunctionId() = 0;
  virtual tagUI_COMMAND_TYPE GetCommandType() = 0;

  void AddParam(UINT key, int value) { AddParamInt(key, value); }
  void AddParam(UINT key, DWORD value) { AddParamDword(key, value); }
  void AddParam(UINT key, CString value) { AddParamString(key, value); }
  int GetParam(UINT key, int& value) { return GetParamInt(key, value); }
  int GetParam(UINT key, DWORD& value) { return GetParamDword(key, value); }
  int GetParam(UINT key, CString& value) { return GetParamString(key, value); }
};
