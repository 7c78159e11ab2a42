// CJSONParser: the reply readers, one per call name. Replies are read with
// the JSON library in its ordered form, so members keep the gateway's order.
// A member of an unexpected type is skipped; a reader never stops half-way.
#include "WS/CJSONParser.h"
#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include "Shared/IAdsAndCredits.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "Shared/IWebRequest.h"
#include "Shared/JsonNesting.h"
#include "Shared/ReleaseRef.h"
#include "Shared/TextNumbers.h"
#include "WS/CFormParser.h"

namespace {

typedef nlohmann::ordered_json CJsonValue;

// What a reader works with: the data factory, the request and its reply.
struct CReaderContext {
  IDataFactory2* factory;
  IWebRequest* request;
  const CJsonValue& root;
  const CString& reply;

  // A new record of the type, as the interface T (count 1, the caller's).
  template <class T>
  T* Create(tagCONTAINER_DATATYPE code) const
  {
    IDataContainer* record = nullptr;
    if (!factory->CreateInstance(code, &record) || record == nullptr)
      return nullptr;
    T* part = RecordPart<T>(record, code);
    record->Release();
    return part;
  }

  CString Param(LPCWSTR key) const
  {
    CString value;
    request->GetParam(key, value);
    return value;
  }
};

typedef IDataContainer* (*PFN_READER)(const CReaderContext& context);

// No reply of the gateway nests deeper than a few levels.
constexpr int s_maxReplyDepth = 64;

CString Wide(const std::string& utf8)
{
  return FromUtf8(utf8);
}

// The text of a member, or empty when it is missing or not a text.
CString TextMember(const CJsonValue& object, const char* name)
{
  auto found = object.find(name);
  if (found == object.end() || !found->is_string())
    return CString();
  return Wide(found->get<std::string>());
}

// An integer member, or fallback when it is missing or not an integer; a
// value beyond the int range stays at the range's end instead of wrapping.
int IntMember(const CJsonValue& object, const char* name, int fallback)
{
  auto found = object.find(name);
  if (found == object.end() || !found->is_number_integer())
    return fallback;
  if (found->is_number_unsigned())
    return static_cast<int>(std::min<unsigned long long>(found->get<unsigned long long>(), INT_MAX));
  long long value = found->get<long long>();
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(value, INT_MAX)));
}

// The text before the first "@", trimmed.
CString UserPart(const CString& id)
{
  int at = id.Find(L'@');
  CString user = at >= 0 ? id.Left(at) : id;
  user.Trim();
  return user;
}

// A decimal integer with an optional sign; "true" and "false" (any letter
// case) count as 1 and 0. Anything else reads as far as it has digits. A
// number beyond the int range stays at its largest value, so it never wraps
// round into a small one.
int IntegerText(const CString& text)
{
  if (text.CompareNoCase(L"true") == 0)
    return 1;
  return LeadingInteger(text);
}

int DaysInMonth(int year, int month)
{
  static const int s_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : s_days[month - 1];
}

// Up to three numbers separated by the mark; missing ones are 0.
void SplitNumbers(const CString& text, WCHAR mark, int numbers[3])
{
  int start = 0;
  for (int i = 0; i < 3; ++i) {
    numbers[i] = 0;
    if (start < 0 || start > text.GetLength())
      continue;
    int end = text.Find(mark, start);
    CString piece = end >= 0 ? text.Mid(start, end - start) : text.Mid(start);
    numbers[i] = IntegerText(piece);
    start = end >= 0 ? end + 1 : -1;
  }
}

// The archive's "date" (year-month-day) and "time" (hours:minutes:seconds)
// as a local time; hours above 23 become 23 and minutes and seconds above
// 59 become 59. A date that is no calendar date gives the time 0.
CTime ArchiveTime(const CString& date, const CString& time)
{
  int ymd[3];
  int hms[3];
  SplitNumbers(date, L'-', ymd);
  SplitNumbers(time, L':', hms);
  int hour = hms[0] >= 24 ? 23 : hms[0];
  int minute = hms[1] >= 60 ? 59 : hms[1];
  int second = hms[2] >= 60 ? 59 : hms[2];
  if (ymd[0] < 1970 || ymd[0] > 3000 || ymd[1] < 1 || ymd[1] > 12 || ymd[2] < 1 ||
      ymd[2] > DaysInMonth(ymd[0], ymd[1]) || hour < 0 || minute < 0 || second < 0)
    return CTime();
  try {
    return CTime(ymd[0], ymd[1], ymd[2], hour, minute, second);
  } catch (CException* e) {
    e->Delete();
    return CTime();
  }
}

IDataContainer* ReadCredits(const CReaderContext& context)
{
  ICreditList* list = context.Create<ICreditList>(CDT_CREDIT_LIST);
  if (list == nullptr)
    return nullptr;
  for (const auto& member : context.root.items()) {
    const CJsonValue& value = member.value();
    if (!value.is_object())
      continue;
    TReleaseRef<ICredit> credit(context.Create<ICredit>(CDT_CREDIT));
    if (!credit)
      continue;
    credit->setProvider(TextMember(value, "long_name"));
    credit->setTotalCredits(IntMember(value, "balance", 0));
    credit->setUsedCredits(IntMember(value, "used", 0));
    list->putCredit(credit.Get());
  }
  return list;
}

IDataContainer* ReadShutdown(const CReaderContext& context)
{
  auto up = context.root.find("application_up");
  if (up == context.root.end() || !up->is_boolean() || up->get<bool>())
    return nullptr;
  ISystemMessage* message = context.Create<ISystemMessage>(CDT_SYSTEM_MESSAGE);
  if (message != nullptr)
    message->SetParameters(TextMember(context.root, "desc"), 0, static_cast<SYSTEM_MSG_TYPE>(1));
  return message;
}

IDataContainer* ReadArchive(const CReaderContext& context)
{
  IMessageList* list = context.Create<IMessageList>(CDT_MESSAGE_LIST);
  if (list == nullptr)
    return nullptr;
  for (const auto& member : context.root.items()) {
    if (!member.value().is_array())
      continue;
    for (const CJsonValue& item : member.value()) {
      if (!item.is_object())
        continue;
      TReleaseRef<IMessage> message(context.Create<IMessage>(CDT_MESSAGE));
      if (!message)
        continue;
      message->setTimeStamp(ArchiveTime(TextMember(item, "date"), TextMember(item, "time")));
      message->setSender(UserPart(TextMember(item, "sender")));
      message->setRecipient(UserPart(TextMember(item, "recipient")));
      message->setMessage(TextMember(item, "message"));
      list->AddMessage(message.Get());
    }
  }
  return list;
}

IDataContainer* ReadPasswordRetrieve(const CReaderContext& context)
{
  auto first = context.root.begin();
  if (first == context.root.end() || !first->is_string())
    return nullptr;
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message != nullptr)
    message->setMessage(Wide(first->get<std::string>()));
  return message;
}

IDataContainer* ReadPasswordChange(const CReaderContext& context)
{
  CString password = context.Param(L"new_password");
  if (password.IsEmpty())
    return nullptr;
  IUserProfile* profile = context.Create<IUserProfile>(CDT_USER_PROFILE);
  if (profile != nullptr)
    profile->setPassword(password);
  return profile;
}

IDataContainer* ReadAlertSettings(const CReaderContext& context)
{
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message == nullptr)
    return nullptr;
  auto on = context.root.find("is_send_on");
  if (on != context.root.end() && on->is_boolean())
    message->SetStatus(on->get<bool>() ? 1 : 0);
  auto text = context.root.find("message");
  if (text != context.root.end() && text->is_string())
    message->setMessage(Wide(text->get<std::string>()));
  return message;
}

// The settings just sent, once the gateway took them.
IDataContainer* ReadAlertSetSettings(const CReaderContext& context)
{
  if (context.request->GetStatusCode() != 200)
    return nullptr;
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message == nullptr)
    return nullptr;
  message->SetStatus(IntegerText(context.Param(L"is_send_on")));
  message->setMessage(context.Param(L"message"));
  return message;
}

IDataContainer* ReadAlertList(const CReaderContext& context)
{
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message == nullptr)
    return nullptr;
  auto list = context.root.find("alertlist");
  if (list != context.root.end() && list->is_array()) {
    for (const CJsonValue& id : *list) {
      if (id.is_string())
        message->addRecipient(Wide(id.get<std::string>()), SEND_MEDIUM_MOBILE);
    }
  }
  return message;
}

// A user profile whose profile request is the map; null for an empty map.
IDataContainer* ProfileWithRequest(const CReaderContext& context, CMapStringToString& values)
{
  if (values.GetCount() == 0)
    return nullptr;
  IUserProfile* profile = context.Create<IUserProfile>(CDT_USER_PROFILE);
  TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(profile, CDT_USER_PROFILE_01));
  if (part)
    part->SetProfileRqst(values, 1);
  return profile;
}

IDataContainer* ReadUserProfile(const CReaderContext& context)
{
  CMapStringToString values;
  for (const auto& member : context.root.items()) {
    CString name = Wide(member.key());
    if (member.value().is_string())
      values.SetAt(name, Wide(member.value().get<std::string>()));
    else if (member.value().is_boolean())
      values.SetAt(CFormParser::DecodeText(name), member.value().get<bool>() ? L"true" : L"false");
  }
  return ProfileWithRequest(context, values);
}

IDataContainer* ReadSettings(const CReaderContext& context)
{
  CMapStringToString values;
  for (const auto& member : context.root.items()) {
    CString name = CFormParser::DecodeText(Wide(member.key()));
    const CJsonValue& value = member.value();
    if (value.is_string())
      values.SetAt(name, CFormParser::DecodeText(Wide(value.get<std::string>())));
    else if (value.is_boolean())
      values.SetAt(name, value.get<bool>() ? L"1" : L"0");
    else if (value.is_number_unsigned())
      values.SetAt(name, value.get<unsigned long long>() > 0 ? L"1" : L"0");
    else if (value.is_number_integer())
      values.SetAt(name, value.get<long long>() > 0 ? L"1" : L"0");
  }
  return ProfileWithRequest(context, values);
}

IDataContainer* ReadProfileSearch(const CReaderContext& context)
{
  IBuddyList* list = context.Create<IBuddyList>(CDT_BUDDY_LIST);
  if (list == nullptr)
    return nullptr;
  for (const auto& member : context.root.items()) {
    if (!member.value().is_object())
      continue;
    TReleaseRef<IBuddyProfile> buddy(context.Create<IBuddyProfile>(CDT_BUDDY_PROFILE));
    if (!buddy)
      continue;
    CMapStringToString values;
    for (const auto& field : member.value().items()) {
      if (field.value().is_string())
        values.SetAt(CFormParser::DecodeText(Wide(field.key())),
                     CFormParser::DecodeText(Wide(field.value().get<std::string>())));
    }
    if (values.GetCount() > 0) {
      TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(buddy.Get(), CDT_USER_PROFILE_01));
      if (part)
        part->SetProfileRqst(values, 1);
    }
    list->addBuddyRecord(buddy.Get());
  }
  return list;
}

IDataContainer* ReadSearch(const CReaderContext& context)
{
  TReleaseRef<IBuddyList> list(context.Create<IBuddyList>(CDT_BUDDY_LIST));
  if (!list)
    return nullptr;
  int added = 0;
  for (const auto& member : context.root.items()) {
    const CJsonValue& user = member.value();
    if (!user.is_object())
      continue;
    TReleaseRef<IBuddyProfile> buddy(context.Create<IBuddyProfile>(CDT_BUDDY_PROFILE));
    TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(buddy.Get(), CDT_USER_PROFILE));
    if (!profile)
      continue;
    profile->setTavuroID(Wide(member.key()));
    profile->setName(TextMember(user, "first_name"), TextMember(user, "last_name"));
    profile->setEmail(TextMember(user, "email"));
    added += list->addBuddyRecord(buddy.Get()) ? 1 : 0;
  }
  if (added == 0)
    return nullptr;
  IBuddyList* result = list.Get();
  result->AddRef();
  return result;
}

IDataContainer* ReadUpdates(const CReaderContext& context)
{
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message != nullptr)
    message->setMessage(context.reply);
  return message;
}

IDataContainer* ReadNothing(const CReaderContext&)
{
  return nullptr;
}

struct CReader {
  const wchar_t* call;
  PFN_READER read;
  bool needsObject;  // the reader looks into the reply's root object
};

const CReader s_readers[] = {
  {L"credits_get", ReadCredits, true},
  {L"shutdown_api", ReadShutdown, true},
  {L"archive_get_all", ReadArchive, false},
  {L"password_retrieve", ReadPasswordRetrieve, true},
  {L"password_change", ReadPasswordChange, false},
  {L"alert_get_settings", ReadAlertSettings, true},
  {L"alert_set_settings", ReadAlertSetSettings, false},
  {L"alert_get_list", ReadAlertList, true},
  {L"profile_get_userprofile", ReadUserProfile, true},
  {L"profile_search_userprofile", ReadProfileSearch, true},
  {L"search_name", ReadSearch, true},
  {L"search_email", ReadSearch, true},
  {L"search_tavuroid", ReadSearch, true},
  {L"updates_get", ReadUpdates, false},
  {L"settings_get", ReadSettings, true},
  {L"archive_clear_all", ReadNothing, false},
  {L"alert_set_list", ReadNothing, false},
  {L"profile_set_userprofile", ReadNothing, false},
};

const CReader* FindReader(const CString& call)
{
  for (const CReader& reader : s_readers) {
    if (call.CompareNoCase(reader.call) == 0)
      return &reader;
  }
  return nullptr;
}

} // namespace

void CJSONParser::ParseResponse(IWebRequest* request, const CString& reply)
{
  if (request == nullptr || reply.IsEmpty() || m_pConfig == nullptr)
    return;
  const CReader* reader = FindReader(request->GetName());
  if (reader == nullptr)
    return;
  std::string text = ToUtf8String(reply);
  if (JsonNestsDeeperThan(text, s_maxReplyDepth))
    return;
  CJsonValue root = CJsonValue::parse(text, nullptr, false);
  if (root.is_discarded())
    return;
  // The archive's list exists for any valid reply; an archive that is not an
  // object simply holds no message.
  static const CJsonValue s_emptyObject = CJsonValue::object();
  const CJsonValue& object = root.is_object() ? root : s_emptyObject;
  if (reader->needsObject && !root.is_object())
    return;
  TReleaseRef<IDataFactory2> factory(m_pConfig->GetDataFactory());
  if (!factory)
    return;
  CReaderContext context = {factory.Get(), request, object, reply};
  TReleaseRef<IDataContainer> result(reader->read(context));
  if (result)
    request->SetData(result.Get());
}
