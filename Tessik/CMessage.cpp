#include "Tessik/CMessage.h"
#include <new>
#include "Tessik/CMessageAttachment.h"
#include "Tessik/RecordParts.h"
#include "Tessik/RecordValues.h"

namespace {

constexpr int kTimeTextLength = 12;
constexpr int kTimeYearBase = 2000;

// A two-digit field of a time text, or -1 when it is not two digits.
int TwoDigits(const CString& text, int at)
{
  WCHAR tens = text[at];
  WCHAR ones = text[at + 1];
  if (tens < L'0' || tens > L'9' || ones < L'0' || ones > L'9')
    return -1;
  return (tens - L'0') * 10 + (ones - L'0');
}

bool IsAllZeroDigits(const CString& text)
{
  int i = 0;
  while (i < text.GetLength() && text[i] == L'0')
    ++i;
  return i == text.GetLength();
}

} // namespace

CMessage::CMessage() : m_live(CDT_MESSAGE) {}

CMessage::CMessage(CString sender, CString message) : m_live(CDT_MESSAGE), m_strSender(sender), m_strMessage(message)
{
}

CMessage::CMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM medium, bool unicode)
  : m_live(CDT_MESSAGE), m_strSender(sender), m_strRecipient(recipient), m_strMessage(message), m_bUnicode(unicode),
    m_timeStamp(time)
{
  addRecipient(recipient, medium);
}

CMessage::CMessage(CString sender, CString recipient, CString message, CString time, tagSEND_MEDIUM medium,
                   bool unicode)
  : CMessage(sender, recipient, message, ConvertStringToTime(time), medium, unicode)
{
}

CMessage::CMessage(const CMessage& other) : IMessage_02(), IMessage_01(), IMessage(), m_live(CDT_MESSAGE)
{
  CopyFrom(other);
}

CMessage& CMessage::operator=(const CMessage& other)
{
  if (this != &other)
    CopyFrom(other);
  return *this;
}

CMessage::~CMessage()
{
  ClearReceipients();
  removeAttachment();
  if (m_pBuddyProfile != nullptr)
    m_pBuddyProfile->Release();
}

IMessage* CMessage::Copy()
{
  return new (std::nothrow) CMessage(*this);
}

int CMessage::GetDataInterface(tagCONTAINER_DATATYPE code, void** out)
{
  void* part = nullptr;
  if (code == CDT_MESSAGE)
    part = static_cast<IMessage*>(this);
  else if (code == CDT_MESSAGE_01)
    part = static_cast<IMessage_01*>(this);
  else if (code == CDT_MESSAGE_02)
    part = static_cast<IMessage_02*>(this);
  return AnswerRecordPart(static_cast<IMessage*>(this), part, out);
}

// Every id goes under the medium that the first call with a nonzero medium
// chose, whatever medium later calls name.
void CMessage::addRecipient(CString id, tagSEND_MEDIUM medium)
{
  if (m_sendMedium == SEND_MEDIUM_CHAT) {
    m_sendMedium = medium;
    m_strRecipient = id;
  }
  WORD key = static_cast<WORD>(m_sendMedium);
  CRecipientList* list = nullptr;
  if (m_recipients.Lookup(key, list)) {
    if (list->Find(id) == nullptr)
      list->AddTail(id);
    return;
  }
  list = new CRecipientList();
  list->AddTail(id);
  m_recipients.SetAt(key, list);
}

CRecipientList* CMessage::getRecipientList(tagSEND_MEDIUM medium)
{
  CRecipientList* list = nullptr;
  return m_recipients.Lookup(static_cast<WORD>(medium), list) ? list : nullptr;
}

int CMessage::getRecipientCount(tagSEND_MEDIUM medium)
{
  CRecipientList* list = getRecipientList(medium);
  return list != nullptr ? static_cast<int>(list->GetCount()) : 0;
}

void CMessage::ClearReceipients()
{
  WORD key = 0;
  CRecipientList* list = nullptr;
  for (POSITION pos = m_recipients.GetStartPosition(); pos != nullptr;) {
    m_recipients.GetNextAssoc(pos, key, list);
    delete list;
  }
  m_recipients.RemoveAll();
}

void CMessage::setAttachment(CString content, tagATTACHMENT_TYPE type)
{
  CMessageAttachment* attachment = new CMessageAttachment(content, type);
  removeAttachment();
  m_pAttachment = attachment;
}

void CMessage::removeAttachment()
{
  if (m_pAttachment != nullptr)
    m_pAttachment->Release();
  m_pAttachment = nullptr;
}

IMessageAttachment* CMessage::getAttachmentInterface()
{
  return m_pAttachment;
}

void CMessage::SetParameters(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium, CTime time)
{
  m_strSender = sender;
  m_strRecipient = recipient;
  m_strMessage = message;
  m_sendMedium = medium;
  m_timeStamp = time;
}

void CMessage::SetParametersText(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium,
                                 CString time)
{
  SetParameters(sender, recipient, message, medium, ConvertStringToTime(time));
}

void CMessage::SetBuddyProfile(IBuddyProfile* contact, tagSEND_MEDIUM medium)
{
  if (contact == nullptr)
    return;
  IBuddyProfile* copy = contact->Copy();
  if (copy == nullptr)
    return;
  if (m_pBuddyProfile != nullptr)
    m_pBuddyProfile->Release();
  m_pBuddyProfile = copy;
  m_sendMedium = medium;
}

CTime CMessage::ConvertStringToTime(const CString& text)
{
  if (text.GetLength() != kTimeTextLength || IsAllZeroDigits(text.SpanIncluding(L"0123456789")))
    return CTime(0);
  int fields[6];
  for (int i = 0; i < 6; ++i) {
    fields[i] = TwoDigits(text, 2 * i);
    if (fields[i] < 0)
      return CTime(0);
  }
  // A text whose fields are out of range is no time at all, rather than the
  // arbitrary time the platform would normalise it to.
  CTime time(0);
  if (!LocalTimeFromFields(kTimeYearBase + fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], time))
    return CTime(0);
  return time;
}

void CMessage::CopyAttachmentOf(const CMessage& source)
{
  CMessageAttachment* attachment =
    source.m_pAttachment != nullptr ? new CMessageAttachment(*source.m_pAttachment) : nullptr;
  removeAttachment();
  m_pAttachment = attachment;
}

void CMessage::CopyBasicsFrom(const CMessage& source)
{
  m_strSender = source.m_strSender;
  m_strRecipient = source.m_strRecipient;
  m_strMessage = source.m_strMessage;
  m_sendMedium = source.m_sendMedium;
  m_timeStamp = source.m_timeStamp;
  m_bUnicode = source.m_bUnicode;
  CopyAttachmentOf(source);
}

// The status time stays the target's own: a new copy has it at 0.
void CMessage::CopyFrom(const CMessage& source)
{
  CopyBasicsFrom(source);
  m_strWalletUserKey = source.m_strWalletUserKey;
  m_chargingOption = source.m_chargingOption;
  m_nStatus = source.m_nStatus;
  ClearReceipients();
  WORD key = 0;
  CRecipientList* list = nullptr;
  for (POSITION pos = source.m_recipients.GetStartPosition(); pos != nullptr;) {
    source.m_recipients.GetNextAssoc(pos, key, list);
    CRecipientList* copy = new CRecipientList();
    copy->AddTail(list);
    m_recipients.SetAt(key, copy);
  }
  IBuddyProfile* contact = source.m_pBuddyProfile != nullptr ? source.m_pBuddyProfile->Copy() : nullptr;
  if (m_pBuddyProfile != nullptr)
    m_pBuddyProfile->Release();
  m_pBuddyProfile = contact;
}
