#include "Tessik/CMessageAttachment.h"
#include <new>

CMessageAttachment::CMessageAttachment() = default;

CMessageAttachment::CMessageAttachment(CString content, tagATTACHMENT_TYPE type)
  : m_strContent(content), m_type(type)
{
}

CMessageAttachment::CMessageAttachment(const CMessageAttachment& other)
  : TRecordBase(other), m_strContent(other.m_strContent), m_type(other.m_type)
{
}

