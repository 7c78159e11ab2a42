// One component library of the controller: its file, its module once
// loaded, the component object its CreateAppComInstance made, its place in
// the event ring and its state.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ApplicationCom.h"

class CApplicationComponent {
public:
  // Stores the path; no module, no object, no next, ACS_UNLOADED.
  explicit CApplicationComponent(const CString& path);
  // Releases the object's reference if one is still held; the library stays
  // loaded, since records and services it made may outlive the table.
  ~CApplicationComponent();
  CApplicationComponent(const CApplicationComponent&) = delete;
  CApplicationComponent& operator=(const CApplicationComponent&) = delete;

  // Loads the library (a non-null path replaces the stored one first) and
  // creates its component object; 0 or E_FAIL. A library whose export is
  // missing or makes no object stays loaded.
  HRESULT Load(LPCWSTR path = nullptr);
  // Destroys the object through DestroyAppComInstance and frees the library;
  // the export's result, or E_FAIL.
  HRESULT Unload();
  // The object with a reference added for the caller, or null.
  IApplicationCom* GetInterface();
  CString GetPath() const { return m_path; }
  void SetNext(CApplicationComponent* next) { m_next = next; }
  CApplicationComponent* GetNext() const { return m_next; }
  void SetState(tagAPPCOM_STATE state) { m_state = state; }
  tagAPPCOM_STATE GetState() const { return m_state; }
  HMODULE GetModule() const { return m_module; }

  static const wchar_t* const s_noCreateExportText;
  static const wchar_t* const s_noDestroyExportText;

private:
  CString m_path;
  HMODULE m_module = nullptr;
  IApplicationCom* m_object = nullptr;
  CApplicationComponent* m_next = nullptr;
  tagAPPCOM_STATE m_state = ACS_UNLOADED;
};
