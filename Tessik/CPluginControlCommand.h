// A command that a plug-in sends to a control of its shown dialog (type
// code 18): which dialog, control and function, the command type and
// numbered parameters of three types, each in a map of its own.
#pragma once
#include "Shared/IPluginWindow.h"
#include "Tessik/TRecordBase.h"

class CPluginControlCommand final
    : public TRecordBase<CPluginControlCommand, IPluginControlCommand, CDT_PLUGIN_CONTROL_COMMAND> {
public:
  CPluginControlCommand() = default;
  CPluginControlCommand(const CPluginControlCommand& other);
  CPluginControlCommand& operator=(const CPluginControlCommand&) = delete;

  void AddParamInt(UINT key, int value) override { m_ints.SetAt(key, value); }
  void AddParamDword(UINT key, DWORD value) override { m_numbers.SetAt(key, value); }
  void AddParamString(UINT key, CString value) override { m_texts.SetAt(key, value); }
  void SetCommandType(tagUI_COMMAND_TYPE type) override { m_commandType = type; }
  void SetDialogId(int dialogId) override { m_dialogId = dialogId; }
  void SetControlId(int controlId) override { m_controlId = controlId; }
  void SetFunctionId(int functionId) override { m_functionId = functionId; }
  int GetParamInt(UINT key, int& value) override { return m_ints.Lookup(key, value) ? 1 : 0; }
  int GetParamDword(UINT key, DWORD& value) override { return m_numbers.Lookup(key, value) ? 1 : 0; }
  int GetParamString(UINT key, CString& value) override { return m_texts.Lookup(key, value) ? 1 : 0; }
  int GetDialogId() override { return m_dialogId; }
  int GetControlId() override { return m_controlId; }
  int GetFunctionId() override { return m_functionId; }
  tagUI_COMMAND_TYPE GetCommandType() override { return m_commandType; }

private:
  int m_dialogId = 0;
  int m_controlId = 0;
  int m_functionId = 0;
  tagUI_COMMAND_TYPE m_commandType = static_cast<tagUI_COMMAND_TYPE>(0);
  CMap<UINT, UINT, CString, LPCWSTR> m_texts;
  CMap<UINT, UINT, DWORD, DWORD> m_numbers;
  CMap<UINT, UINT, int, int> m_ints;
};
