// The attachment record (type code 15) that a message owns: a content text
// and its type.
#pragma once
#include "Shared/IMessage.h"
#include "Tessik/TRecordBase.h"

class CMessageAttachment final : public TRecordBase<CMessageAttachment, IMessageAttachment, CDT_MESSAGE_ATTACHMENT> {
public:
  CMessageAttachment();
  CMessageAttachment(CString content, tagATTACHMENT_TYPE type);
  CMessageAttachment(const CMessageAttachment& other);
  CMessageAttachment& operator=(const CMessageAttachment&) = delete;
  ~CMessageAttachment() = default;

  tagATTACHMENT_TYPE getAttachmentType() override { return m_type; }
  CString getAttachment() override { return m_strContent; }
  void SetAttachmentType(tagATTACHMENT_TYPE type) override { m_type = type; }
  void SetAttachment(CString content) override { m_strContent = content; }

private:

  CString m_strContent;
  tagATTACHMENT_TYPE m_type = static_cast<tagATTACHMENT_TYPE>(0);
};
