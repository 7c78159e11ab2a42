// CJSONParser: the reply readers, one per call name. Replies are read with
// the JSON library in its ordered form, so members keep the gateway's order.
// A reader never stops half-way: a member of an unexpected type is skipped
// where the reply's form allows other members, and otherwise marks the reply
// as one of the wrong shape, which the answer reports as a failure.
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

// What a reader works with: the data factory, the request and its reply;
// the reader sets wrongShape when the reply is not what it reads.
struct CReaderContext {
  IDataFactory2* factory;
  IWebRequest* request;
  const CJsonValue& root;
  const std::string& reply;
  mutable bool wrongShape;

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

// What a member must be for the reader.
enum tagMEMBER_NEED {
  MEMBER_OPTIONAL,  // may be missing; when present it has the reader's type
  MEMBER_NEEDED,    // must be present with the reader's type
};

// Whether a member has the type, or is an optional one that is missing; a
// member that fails marks the reply's shape as wrong.
bool MemberFits(const CReaderContext& context, const CJsonValue& object, const char* name,
                bool (CJsonValue::*isType)() const noexcept, tagMEMBER_NEED need)
{
  auto found = object.find(name);
  bool fits = found == object.end() ? need == MEMBER_OPTIONAL : ((*found).*isType)();
  if (!fits)
    context.wrongShape = true;
  return fits && found != object.end();
}

// The text of a member, or empty when it is missing or not a text.
CString TextMember(const CJsonValue& object, const char* name)
{
  auto found = object.find(name);
  if (found == object.end() || !found->is_string())
    return CString();
  return FromUtf8(found->get<std::string>());
}

// A text member the reader reads (see MemberFits); empty when it is not one.
CString TextMember(const CReaderContext& context, const CJsonValue& object, const char* name, tagMEMBER_NEED need)
{
  return MemberFits(context, object, name, &CJsonValue::is_string, need) ? TextMember(object, name) : CString();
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

// An integer member the reader needs; 0 when it is not one.
int NeededIntMember(const CReaderContext& context, const CJsonValue& object, const char* name)
{
  return MemberFits(context, object, name, &CJsonValue::is_number_integer, MEMBER_NEEDED) ? IntMember(object, name, 0)
                                                                                         : 0;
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
    if (!value.is_object()) {
      context.wrongShape = true;
      continue;
    }
    TReleaseRef<ICredit> credit(context.Create<ICredit>(CDT_CREDIT));
    if (!credit)
      continue;
    credit->setProvider(TextMember(context, value, "long_name", MEMBER_NEEDED));
    credit->setTotalCredits(NeededIntMember(context, value, "balance"));
    credit->setUsedCredits(NeededIntMember(context, value, "used"));
    list->putCredit(credit.Get());
  }
  return list;
}

IDataContainer* ReadShutdown(const CReaderContext& context)
{
  if (!MemberFits(context, context.root, "application_up", &CJsonValue::is_boolean, MEMBER_NEEDED) ||
      context.root.at("application_up").get<bool>())
    return nullptr;
  CString desc = TextMember(context, context.root, "desc", MEMBER_OPTIONAL);
  ISystemMessage* message = context.Create<ISystemMessage>(CDT_SYSTEM_MESSAGE);
  if (message != nullptr)
    message->SetParameters(desc, 0, static_cast<SYSTEM_MSG_TYPE>(1));
  return message;
}

IDataContainer* ReadArchive(const CReaderContext& context)
{
  IMessageList* list = context.Create<IMessageList>(CDT_MESSAGE_LIST);
  if (list == nullptr)
    return nullptr;
  for (const auto& member : context.root.items()) {
    if (!member.value().is_array()) {
      context.wrongShape = true;
      continue;
    }
    for (const CJsonValue& item : member.value()) {
      if (!item.is_object()) {
        context.wrongShape = true;
        continue;
      }
      TReleaseRef<IMessage> message(context.Create<IMessage>(CDT_MESSAGE));
      if (!message)
        continue;
      CString date = TextMember(context, item, "date", MEMBER_OPTIONAL);
      CString time = TextMember(context, item, "time", MEMBER_OPTIONAL);
      message->setTimeStamp(ArchiveTime(date, time));
      message->setSender(UserPart(TextMember(context, item, "sender", MEMBER_OPTIONAL)));
      message->setRecipient(UserPart(TextMember(context, item, "recipient", MEMBER_OPTIONAL)));
      message->setMessage(TextMember(context, item, "message", MEMBER_NEEDED));
      list->AddMessage(message.Get());
    }
  }
  return list;
}

IDataContainer* ReadPasswordRetrieve(const CReaderContext& context)
{
  auto first = context.root.begin();
  if (first == context.root.end() || !first->is_string()) {
    context.wrongShape = true;
    return nullptr;
  }
  IMessage* message = context.Create<IMessage>(CDT_MESSAGE);
  if (message != nullptr)
    message->setMessage(FromUtf8(first->get<std::string>()));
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
  if (MemberFits(context, context.root, "is_send_on", &CJsonValue::is_boolean, MEMBER_NEEDED))
    message->SetStatus(context.root.at("is_send_on").get<bool>() ? 1 : 0);
  message->setMessage(TextMember(context, context.root, "message", MEMBER_NEEDED));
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
  if (!MemberFits(context, context.root, "alertlist", &CJsonValue::is_array, MEMBER_NEEDED))
    return message;
  for (const CJsonValue& id : context.root.at("alertlist")) {
    if (id.is_string())
      message->addRecipient(FromUtf8(id.get<std::string>()), SEND_MEDIUM_MOBILE);
    else
      context.wrongShape = true;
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
    CString name = FromUtf8(member.key());
    if (member.value().is_string())
      values.SetAt(name, FromUtf8(member.value().get<std::string>()));
    else if (member.value().is_boolean())
      values.SetAt(CFormParser::DecodeText(name), member.value().get<bool>() ? L"true" : L"false");
  }
  return ProfileWithRequest(context, values);
}

IDataContainer* ReadSettings(const CReaderContext& context)
{
  CMapStringToString values;
  for (const auto& member : context.root.items()) {
    CString name = CFormParser::DecodeText(FromUtf8(member.key()));
    const CJsonValue& value = member.value();
    if (value.is_string())
      values.SetAt(name, CFormParser::DecodeText(FromUtf8(value.get<std::string>())));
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
    if (!member.value().is_object()) {
      context.wrongShape = true;
      continue;
    }
    TReleaseRef<IBuddyProfile> buddy(context.Create<IBuddyProfile>(CDT_BUDDY_PROFILE));
    if (!buddy)
      continue;
    CMapStringToString values;
    for (const auto& field : member.value().items()) {
      if (field.value().is_string())
        values.SetAt(CFormParser::DecodeText(FromUtf8(field.key())),
                     CFormParser::DecodeText(FromUtf8(field.value().get<std::string>())));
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
    if (!user.is_object()) {
      context.wrongShape = true;
      continue;
    }
    TReleaseRef<IBuddyProfile> buddy(context.Create<IBuddyProfile>(CDT_BUDDY_PROFILE));
    TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(buddy.Get(), CDT_USER_PROFILE));
    if (!profile)
      continue;
    profile->setTavuroID(FromUtf8(member.key()));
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
    message->setMessage(FromUtf8(context.reply));
  return message;
}

IDataContainer* ReadNothing(const CReaderContext&)
{
  return nullptr;
}

// How a reader uses the reply.
enum tagREPLY_USE {
  USE_OBJECT,       // reads the root object: another value is the wrong shape, and gives no record
  USE_OBJECT_LIST,  // the same, but its list is given for every valid reply (the archive's)
  USE_TEXT,         // keeps the reply's text as it is (the update check reads it)
  USE_NONE,         // its record comes from the request, not from the reply
};

struct CReader {
  const wchar_t* call;
  PFN_READER read;
  tagREPLY_USE use;
};

const CReader s_readers[] = {
  {L"credits_get", ReadCredits, USE_OBJECT},
  {L"shutdown_api", ReadShutdown, USE_OBJECT},
  {L"archive_get_all", ReadArchive, USE_OBJECT_LIST},
  {L"password_retrieve", ReadPasswordRetrieve, USE_OBJECT},
  {L"password_change", ReadPasswordChange, USE_NONE},
  {L"alert_get_settings", ReadAlertSettings, USE_OBJECT},
  {L"alert_set_settings", ReadAlertSetSettings, USE_NONE},
  {L"alert_get_list", ReadAlertList, USE_OBJECT},
  {L"profile_get_userprofile", ReadUserProfile, USE_OBJECT},
  {L"profile_search_userprofile", ReadProfileSearch, USE_OBJECT},
  {L"search_name", ReadSearch, USE_OBJECT},
  {L"search_email", ReadSearch, USE_OBJECT},
  {L"search_tavuroid", ReadSearch, USE_OBJECT},
  {L"updates_get", ReadUpdates, USE_TEXT},
  {L"settings_get", ReadSettings, USE_OBJECT},
  {L"archive_clear_all", ReadNothing, USE_NONE},
  {L"alert_set_list", ReadNothing, USE_NONE},
  {L"profile_set_userprofile", ReadNothing, USE_NONE},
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

tagREPLY_READ CJSONParser::ParseResponse(IWebRequest* request, const std::string& reply)
{
  if (request == nullptr || m_pConfig == nullptr)
    return REPLY_READ;
  const CReader* reader = FindReader(request->GetName());
  if (reader == nullptr)
    return REPLY_READ;
  // Only a 200 carries a reply; another status is read as it is.
  bool readsValue = reader->use == USE_OBJECT || reader->use == USE_OBJECT_LIST;
  bool judged = readsValue && request->GetStatusCode() == 200;
  if (reply.empty())
    return judged ? REPLY_UNREADABLE : REPLY_READ;
  if (JsonNestsDeeperThan(reply, s_maxReplyDepth))
    return judged ? REPLY_WRONG_SHAPE : REPLY_READ;
  // Bytes that are no UTF-8 read as the replacement character, as the
  // platform's conversion reads them; the JSON reader would refuse them.
  std::string repaired;
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reply.data(), static_cast<int>(reply.size()), nullptr, 0) ==
      0)
    repaired = ToUtf8String(FromUtf8(reply));
  CJsonValue root = CJsonValue::parse(repaired.empty() ? reply : repaired, nullptr, false);
  if (root.is_discarded())
    return judged ? REPLY_UNREADABLE : REPLY_READ;
  // The archive's list exists for any valid reply; an archive that is not an
  // object holds no message.
  static const CJsonValue s_emptyObject = CJsonValue::object();
  const CJsonValue& object = root.is_object() ? root : s_emptyObject;
  bool wrongShape = readsValue && !root.is_object();
  if (wrongShape && reader->use == USE_OBJECT)
    return judged ? REPLY_WRONG_SHAPE : REPLY_READ;
  TReleaseRef<IDataFactory2> factory(m_pConfig->GetDataFactory());
  if (!factory)
    return REPLY_READ;
  CReaderContext context = {factory.Get(), request, object, reply, wrongShape};
  TReleaseRef<IDataContainer> result(reader->read(context));
  wrongShape = readsValue && context.wrongShape;
  // A reply of the wrong shape keeps only a list that every reply gives.
  if (result && (!wrongShape || reader->use == USE_OBJECT_LIST))
    request->SetData(result.Get());
  return wrongShape && judged ? REPLY_WRONG_SHAPE : REPLY_READ;
}
