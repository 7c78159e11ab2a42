// The reply readers, end to end: the gateway answers a call with a fixture
// reply, and the answered request carries the record the reader made of it
// (or none), its status, its reply type and its body. A reply of another
// shape than the reader reads is answered as a failure, and so, at once and
// without its text, is one that is no JSON at all.
#include "Shared/IAdsAndCredits.h"
#include "Shared/IBuddyList.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "WS/CWSRequestEngine.h"
#include "WSLayerHost.h"
#include <algorithm>

namespace {

using namespace ws_test;
typedef std::vector<std::pair<std::string, std::string>> CParams;

template <class T>
T* Part(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  void* part = nullptr;
  return record != nullptr && record->GetDataInterface(code, &part) ? static_cast<T*>(part) : nullptr;
}

std::string TimeText(const CTime& time)
{
  return time.GetTime() == 0 ? "0" : Utf8(time.Format(L"%Y-%m-%d %H:%M:%S"));
}

std::string MapText(CMapStringToString& map)
{
  std::vector<std::string> pairs;
  CString key;
  CString value;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    pairs.push_back(Utf8(key) + "=" + Utf8(value));
  }
  std::sort(pairs.begin(), pairs.end());
  std::string text;
  for (const std::string& pair : pairs)
    text += (text.empty() ? "" : ",") + pair;
  return "{" + text + "}";
}

std::string MessageText(IMessage* message)
{
  std::string recipients;
  CRecipientList* list = message->getRecipientList(SEND_MEDIUM_MOBILE);
  for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;)
    recipients += (recipients.empty() ? "" : ",") + Utf8(list->GetNext(pos));
  return "message[status=" + std::to_string(message->getStatus()) + ";text=" + Utf8(message->getMessage()) +
         ";recipients=" + recipients + "]";
}

// The result record of an answered request as one line of text.
std::string ResultText(IDataContainer* result)
{
  if (result == nullptr)
    return "none";
  std::string text;
  switch (result->GetType()) {
  case CDT_CREDIT_LIST: {
    ICreditList* list = Part<ICreditList>(result, CDT_CREDIT_LIST);
    for (POSITION pos = list->getHead(); pos != nullptr;) {
      ICredit* credit = list->getNext(pos);
      text += (text.empty() ? "" : "|") + Utf8(credit->getProvider()) + " " +
              std::to_string(credit->getTotalCredits()) + "/" + std::to_string(credit->getUsedCredits());
    }
    list->Release();
    return "credits[" + text + "]";
  }
  case CDT_SYSTEM_MESSAGE: {
    ISystemMessage* message = Part<ISystemMessage>(result, CDT_SYSTEM_MESSAGE);
    text = "sysmsg[" + Utf8(message->getMsgContent()) + ";id=" + std::to_string(message->getMsgID()) +
           ";type=" + std::to_string(message->getMsgType()) + "]";
    message->Release();
    return text;
  }
  case CDT_MESSAGE_LIST: {
    IMessageList* list = Part<IMessageList>(result, CDT_MESSAGE_LIST);
    std::vector<std::string> items;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
      IMessage* message = list->GetNext(pos);
      items.push_back(Utf8(message->getSender()) + ">" + Utf8(message->getRecipient()) + "@" +
                      TimeText(message->getTimeStamp()) + ":" + Utf8(message->getMessage()));
    }
    list->Release();
    std::sort(items.begin(), items.end());
    for (const std::string& item : items)
      text += (text.empty() ? "" : "|") + item;
    return "messages[" + text + "]";
  }
  case CDT_MESSAGE: {
    IMessage* message = Part<IMessage>(result, CDT_MESSAGE);
    text = MessageText(message);
    message->Release();
    return text;
  }
  case CDT_USER_PROFILE: {
    IUserProfile* profile = Part<IUserProfile>(result, CDT_USER_PROFILE);
    IUserProfile_01* part = Part<IUserProfile_01>(result, CDT_USER_PROFILE_01);
    CMapStringToString request;
    part->GetProfileRqst(request);
    text = "profile[password=" + Utf8(profile->getPassword()) + ";request=" + MapText(request) + "]";
    part->Release();
    profile->Release();
    return text;
  }
  case CDT_BUDDY_LIST: {
    IBuddyList* list = Part<IBuddyList>(result, CDT_BUDDY_LIST);
    CBuddyPtrList buddies;
    list->getList(buddies);
    std::vector<std::string> items;
    for (POSITION pos = buddies.GetHeadPosition(); pos != nullptr;) {
      IBuddyProfile* buddy = buddies.GetNext(pos);
      items.push_back(Utf8(buddy->getTavuroID()) + ":" + Utf8(buddy->getFirstName()) + " " +
                      Utf8(buddy->getLastName()) + ":" + Utf8(buddy->getEmail()));
    }
    list->clearCopyOfList(buddies);
    list->Release();
    std::sort(items.begin(), items.end());
    for (const std::string& item : items)
      text += (text.empty() ? "" : "|") + item;
    return "buddies[" + text + "]";
  }
  default:
    return "record of type " + std::to_string(result->GetType());
  }
}

// What the answer says of the reply.
enum tagOUTCOME {
  READ,         // answered with the reply's status
  WRONG_SHAPE,  // answered as a failure, with what the reader kept
  UNREADABLE,   // answered at once as a failure without a reply
};

struct ReaderCase {
  const char* what;
  const char* call;
  CParams params;
  int status;        // of the gateway's reply
  const char* body;  // the reply
  std::string result;
  tagOUTCOME outcome = READ;
};

// profile_search_userprofile is read but sent by nobody; the readers' host
// knows it.
CWsIniOptions ReaderOptions()
{
  CWsIniOptions options;
  options.extraSections = "[profile_search_userprofile]\nwn=profile\nurl=/search\nmethod=GET\naccept=application/json\n";
  return options;
}

void RunCases(const std::vector<ReaderCase>& cases)
{
  CWSLayerHost host(ReaderOptions());
  ASSERT_TRUE(host.Ready());
  for (const ReaderCase& c : cases) {
    host.Gateway().SetReply(c.call, c.status, c.body);
    CParams params = c.params;
    params.push_back({"{msisdn}", "demo"});
    int id = host.Send(c.call, params);
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr) << c.what;
    int status = c.outcome == WRONG_SHAPE  ? CWSRequestEngine::s_replyWrongShape
                 : c.outcome == UNREADABLE ? CWSRequestEngine::s_replyUnreadable
                                           : c.status;
    EXPECT_EQ(answer->GetStatusCode(), status) << c.what;
    EXPECT_EQ(answer->GetResponseType(), c.outcome == UNREADABLE ? 0 : 9) << c.what;
    EXPECT_EQ(answer->GetRetryCount(), 0) << c.what << ": answered from its first attempt";
    EXPECT_EQ(ResultText(answer->GetData()), c.result) << c.what;
  }
}

const char* const s_none = "none";

TEST(WSReaders, CreditsArchiveAndShutdown)
{
  RunCases({
    {"credits in the gateway's order", "credits_get", {}, 200,
     R"({"sms":{"long_name":"SMS","used":12,"balance":50},"mms":{"long_name":"MMS","used":1,"balance":10}})",
     "credits[SMS 50/12|MMS 10/1]"},
    {"no credits", "credits_get", {}, 200, "{}", "credits[]"},
    {"a member that is no object", "credits_get", {}, 200,
     R"({"a":5,"b":{"long_name":"B","used":1,"balance":2}})", s_none, WRONG_SHAPE},
    {"a number written as a text", "credits_get", {}, 200,
     R"({"c":{"long_name":"C","used":"12","balance":3}})", s_none, WRONG_SHAPE},
    {"a missing number", "credits_get", {}, 200, R"({"b":{"long_name":"B","balance":2}})", s_none, WRONG_SHAPE},
    {"numbers beyond the integers stay at the range's ends", "credits_get", {}, 200,
     R"({"x":{"long_name":"X","used":-4294967297,"balance":4294967297},"y":{"long_name":"Y","used":18446744073709551615,"balance":1}})",
     "credits[X 2147483647/-2147483648|Y 1/2147483647]"},
    {"a root that is an array", "credits_get", {}, 200, "[1,2]", s_none, WRONG_SHAPE},
    {"a root that is null", "credits_get", {}, 200, "null", s_none, WRONG_SHAPE},
    {"invalid JSON", "credits_get", {}, 200, R"({"sms":)", s_none, UNREADABLE},
    {"an empty reply", "credits_get", {}, 200, "", s_none, UNREADABLE},
    {"an error status carries no reply text", "credits_get", {}, 500, R"({"sms":{"long_name":"SMS"}})", s_none},
    {"the service is down", "shutdown_api", {}, 200, R"({"application_up":false,"desc":"Down for maintenance"})",
     "sysmsg[Down for maintenance;id=0;type=1]"},
    {"down without a text", "shutdown_api", {}, 200, R"({"application_up":false})", "sysmsg[;id=0;type=1]"},
    {"the service is up", "shutdown_api", {}, 200, R"({"application_up":true,"desc":"x"})", s_none},
    {"up is no boolean", "shutdown_api", {}, 200, R"({"application_up":"false","desc":"x"})", s_none, WRONG_SHAPE},
    {"no word on being up", "shutdown_api", {}, 200, R"({"desc":"x"})", s_none, WRONG_SHAPE},
    {"archive times are clamped and ids cut at the at sign", "archive_get_all", {}, 200,
     R"({"a":[{"date":"2011-02-25","time":"24:60:61","sender":" alice@tavuro.example ","recipient":"demo@x","message":"Hi"}]})",
     "messages[alice>demo@2011-02-25 23:59:59:Hi]"},
    {"missing time parts are 0", "archive_get_all", {}, 200,
     R"({"a":[{"date":"2011-02-25","time":"14","sender":"s","recipient":"r","message":"m"}]})",
     "messages[s>r@2011-02-25 14:00:00:m]"},
    {"a date that is no calendar date gives no time", "archive_get_all", {}, 200,
     R"({"a":[{"date":"2011-02-30","time":"10:00:00","message":"m"},{"date":"2011-13-01","message":"n"}]})",
     "messages[>@0:m|>@0:n]"},
    {"a message without its text keeps the list read so far", "archive_get_all", {}, 200,
     R"({"a":[{"date":"2011-02-25","time":"10:00:00","message":"m"},{"sender":"s"}]})",
     "messages[>@2011-02-25 10:00:00:m|s>@0:]", WRONG_SHAPE},
    {"numbers beyond the integers are clamped, not wrapped", "archive_get_all", {}, 200,
     R"({"a":[{"date":"4294969307-01-01","time":"10:00:00","message":"m"},{"date":"2011-02-25","time":"4294967306:4294967326:00","message":"n"}]})",
     "messages[>@0:m|>@2011-02-25 23:59:00:n]"},
    {"members and items of other types are a wrong reply, and the list keeps the rest", "archive_get_all", {}, 200,
     R"({"a":5,"b":[1,{"message":"only"}],"c":[{"date":"2012-01-02","time":"03:04:05","message":"two"}]})",
     "messages[>@0:only|>@2012-01-02 03:04:05:two]", WRONG_SHAPE},
    {"an empty archive still gives its list", "archive_get_all", {}, 200, "{}", "messages[]"},
    {"an archive that is no object gives an empty list", "archive_get_all", {}, 200, "[]", "messages[]", WRONG_SHAPE},
    {"clearing gives no record", "archive_clear_all", {}, 200, "{}", s_none},
  });
}

TEST(WSReaders, PasswordsAlertsAndUpdates)
{
  const char* update = R"({"core_version":"02.02.00.001","core_url":"http://u/c","brand_version":"6","brand_url":"http://u/b"})";
  RunCases({
    {"the first member of a retrieval", "password_retrieve", {}, 200, R"({"sent_to":"d***@mail.example","x":"y"})",
     "message[status=0;text=d***@mail.example;recipients=]"},
    {"a first member that is no text", "password_retrieve", {}, 200, R"({"n":5,"sent_to":"x"})", s_none, WRONG_SHAPE},
    {"an empty retrieval", "password_retrieve", {}, 200, "{}", s_none, WRONG_SHAPE},
    {"a changed password", "password_change", {{"new_password", "abc1"}}, 200, "{}",
     "profile[password=abc1;request={}]"},
    {"a change without a new password", "password_change", {}, 200, "{}", s_none},
    {"alert settings", "alert_get_settings", {}, 200, R"({"is_send_on":true,"message":"On"})",
     "message[status=1;text=On;recipients=]"},
    {"alert settings of other types", "alert_get_settings", {}, 200, R"({"is_send_on":"yes","message":5})", s_none,
     WRONG_SHAPE},
    {"alert settings without their text", "alert_get_settings", {}, 200, R"({"is_send_on":true})", s_none,
     WRONG_SHAPE},
    {"settings sent as true read as on", "alert_set_settings", {{"message", "Hi"}, {"is_send_on", "true"}}, 200, "{}",
     "message[status=1;text=Hi;recipients=]"},
    {"settings sent as false", "alert_set_settings", {{"is_send_on", "false"}}, 200, "{}",
     "message[status=0;text=;recipients=]"},
    {"settings sent as a number", "alert_set_settings", {{"is_send_on", "1"}}, 200, "{}",
     "message[status=1;text=;recipients=]"},
    {"a status other than 200", "alert_set_settings", {{"is_send_on", "true"}}, 201, "{}", s_none},
    {"the alert list", "alert_get_list", {}, 200, R"({"alertlist":["4915550001","4915550002"]})",
     "message[status=0;text=;recipients=4915550001,4915550002]"},
    {"an empty alert list", "alert_get_list", {}, 200, R"({"alertlist":[]})", "message[status=0;text=;recipients=]"},
    {"an alert list with a number", "alert_get_list", {}, 200, R"({"alertlist":["4915550001",3]})", s_none,
     WRONG_SHAPE},
    {"an alert list that is no array", "alert_get_list", {}, 200, R"({"alertlist":"a"})", s_none, WRONG_SHAPE},
    {"no alert list", "alert_get_list", {}, 200, "{}", s_none, WRONG_SHAPE},
    {"setting the list gives no record", "alert_set_list", {{"alertlist", "a"}}, 200, "{}", s_none},
    {"an update reply is kept whole", "updates_get", {}, 200, update,
     std::string("message[status=0;text=") + update + ";recipients=]"},
    {"no update", "updates_get", {}, 204, "", s_none},
  });
}

TEST(WSReaders, ProfilesSettingsAndSearches)
{
  // Nested far beyond any reply of the gateway, beside a second member.
  const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"sound\":true}";
  const std::string texted = "{\"theme\":\"\\\"" + std::string(100, '[') + "\"}";
  RunCases({
    {"a reply nested beyond reason is refused", "settings_get", {}, 200, deep.c_str(), s_none, WRONG_SHAPE},
    {"settings that are no object", "settings_get", {}, 200, "[]", s_none, WRONG_SHAPE},
    {"a profile that is no object", "profile_get_userprofile", {}, 200, "\"x\"", s_none, WRONG_SHAPE},
    {"brackets inside a text are no nesting", "settings_get", {}, 200, texted.c_str(),
     "profile[password=;request={theme=\"" + std::string(100, '[') + "}]"},
    {"texts as they are, booleans with decoded names", "profile_get_userprofile", {}, 200,
     R"({"first_name":"Demo","is_listed":true,"is%20verified":false,"na%20me":"x%20y","age":5,"list":[1]})",
     "profile[password=;request={first_name=Demo,is verified=false,is_listed=true,na%20me=x%20y}]"},
    {"a profile with nothing to keep", "profile_get_userprofile", {}, 200, R"({"age":5})", s_none},
    {"settings as flags with decoded names and values", "settings_get", {}, 200,
     R"({"sound":true,"idle":15,"popup":false,"zero":0,"neg":-3,"theme":"dark%20blue","na%20me":"v","list":[1]})",
     "profile[password=;request={idle=1,na me=v,neg=0,popup=0,sound=1,theme=dark blue,zero=0}]"},
    {"an integer beyond the signed range is above 0", "settings_get", {}, 200,
     R"({"idle":18446744073709551615,"sound":9223372036854775808})", "profile[password=;request={idle=1,sound=1}]"},
    {"settings with nothing to keep", "settings_get", {}, 200, R"({"list":[1],"x":null})", s_none},
    {"setting the profile gives no record", "profile_set_userprofile", {}, 204, "", s_none},
    {"search results keyed by their ids", "search_email", {}, 200,
     R"({"4915550001":{"first_name":"Alice","last_name":"Archer","email":"alice@mail.example"},"4915550002":{"first_name":"Bob"}})",
     "buddies[4915550001:Alice Archer:alice@mail.example|4915550002:Bob :]"},
    {"missing, null and non-text members count as empty", "search_tavuroid", {}, 200,
     R"({"491":{"first_name":"A","last_name":null,"email":7}})", "buddies[491:A :]"},
    {"no user found", "search_email", {}, 200, "{}", s_none},
    {"a user that is no object", "search_tavuroid", {}, 200, R"({"491":{"first_name":"A"},"x":5})", s_none,
     WRONG_SHAPE},
    {"only members of other types", "search_name", {}, 200, R"({"x":5,"y":"z"})", s_none, WRONG_SHAPE},
    {"a search that is no object", "search_email", {}, 200, "[]", s_none, WRONG_SHAPE},
    {"the profile search decodes its members", "profile_search_userprofile", {}, 200,
     R"({"1":{"first_name":"A%20B","email":"a@x","n":5}})", "buddies[:A B :a@x]"},
    {"a profile search with a member that is no object", "profile_search_userprofile", {}, 200,
     R"({"1":{"first_name":"A"},"2":[]})", s_none, WRONG_SHAPE},
  });
}

TEST(WSReaders, TheGatewaysOwnSearchAndAReplyBeyondAsciiArriveAsTheirCharacters)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  int search = host.Send("search_name", {{"{msisdn}", "demo"}, {"last_name", "Archer"}});
  IWebRequest* found = host.WaitForResponse(search);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(ResultText(found->GetData()),
            "buddies[4915550001:Alice Archer:alice@mail.example|4915550003:Carla Archer:carla@mail.example]");

  const std::string provider = "Cr\xC3\xA9" "dits \xE2\x82\xAC \xF0\x9F\x98\x80";
  std::string reply = "{\"sms\":{\"long_name\":\"" + provider + "\",\"used\":1,\"balance\":2}}";
  host.Gateway().SetReply("credits_get", 200, reply);
  int credits = host.Send("credits_get", {{"{msisdn}", "demo"}});
  IWebRequest* answer = host.WaitForResponse(credits);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(ResultText(answer->GetData()), "credits[" + provider + " 2/1]");
  // The stored body is the reply in the thread's ANSI code page, whole.
  CStringA ansi = ToAnsi(FromUtf8(reply));
  ASSERT_EQ(answer->GetResponseLength(), ansi.GetLength());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer->GetResponseBody())), std::string(ansi.GetString()));

  // A reply whose bytes are no UTF-8 (Latin-1 here) is still read, each
  // such byte as the replacement character.
  host.Gateway().SetReply("credits_get", 200, "{\"sms\":{\"long_name\":\"Cr\xC3\xA9" "dits\",\"used\":1,\"balance\":2}}",
                          "latin-1");
  int latin = host.Send("credits_get", {{"{msisdn}", "demo"}});
  IWebRequest* read = host.WaitForResponse(latin);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetStatusCode(), 200);
  EXPECT_EQ(ResultText(read->GetData()), "credits[Cr\xEF\xBF\xBD" "dits 2/1]");
}

} // namespace
