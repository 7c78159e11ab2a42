#include "Tessik/CPluginControlCommand.h"
#include "Tessik/RecordMaps.h"

CPluginControlCommand::CPluginControlCommand(const CPluginControlCommand& other)
    : TRecordBase(other), m_dialogId(other.m_dialogId), m_controlId(other.m_controlId),
      m_functionId(other.m_functionId), m_commandType(other.m_commandType)
{
  CopyMap(other.m_texts, m_texts);
  CopyMap(other.m_numbers, m_numbers);
  CopyMap(other.m_ints, m_ints);
}
