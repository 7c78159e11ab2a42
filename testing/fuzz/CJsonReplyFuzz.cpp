// JSON replies of the web-service gateway through the reply readers: for
// each call the reply its reader reads (credits, shutdown, archive messages
// with their dates and times, password, alerts, profiles, searches, update
// versions, settings), members of the wrong type, numbers past the int
// range, dates that are no dates, percent-encoded names, and replies to
// calls that have no reader or another status, with the shared damage.
// Each reply is read into a request as the call thread reads it, the result
// record is walked, and an update reply goes on to the update check's own
// reader, as the controller takes it.
#include "CFuzzInputs.h"
#include "Controller/CUpdateReply.h"
#include "Controller/tests/ConfigHost.h"
#include "FuzzJson.h"
#include "Shared/IAdsAndCredits.h"
#include "Shared/IBuddyList.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "Shared/IWebRequest.h"
#include "WS/CJSONParser.h"

namespace tavuro_fuzz {

namespace {

const char* const s_calls[] = {
    "credits_get",     "shutdown_api",         "archive_get_all",       "password_retrieve",
    "password_change", "alert_get_settings",   "alert_set_settings",    "alert_get_list",
    "profile_get_userprofile", "profile_search_userprofile", "search_name", "search_email",
    "search_tavuroid", "updates_get",          "settings_get",          "archive_clear_all",
    "alert_set_list",  "profile_set_userprofile", "no_such_call",
};

class CJsonReplyFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    if (!m_host.Start()) {
      why = "the configuration did not start";
      return false;
    }
    m_parser.SetContext(m_host.Config());
    return true;
  }

  // The input: the call's index, the status, a line end, the reply.
  std::string Generate(CFuzzRandom& random) override
  {
    int call = random.Below(static_cast<int>(sizeof s_calls / sizeof s_calls[0]));
    static const int s_statuses[] = {200, 200, 200, 200, 204, 401, 500, 0, -22};
    std::string reply = random.OneIn(10) ? JsonFuzzText(random) : JsonWrite(Reply(random, s_calls[call]), random);
    if (random.OneIn(2))
      DamageSome(reply, FORMAT_JSON, random);
    return std::to_string(call) + " " + std::to_string(random.Pick(s_statuses)) + "\n" + reply;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    size_t line = input.find('\n');
    int call = std::atoi(input.c_str());
    int status = std::atoi(input.c_str() + input.find(' ') + 1);
    std::string reply = input.substr(line + 1);
    TReleaseRef<IWebRequest> request(NewRequest());
    if (!request)
      return "no request record";
    std::string name = s_calls[call];
    request->SetName(CString::FromUtf8((random.OneIn(4) ? MixCase(random, name) : name).c_str()));
    request->SetResponse(status, WSREPLY_JSON, reinterpret_cast<const BYTE*>(reply.data()),
                         static_cast<int>(reply.size()));
    if (random.OneIn(2))
      request->SetParam(L"new_password", random.OneIn(3) ? L"" : L"n3w");
    request->SetParam(L"is_send_on", CString::FromUtf8(random.Number().c_str()));
    request->SetParam(L"message", L"alert text");
    tagREPLY_READ read = m_parser.ParseResponse(request.Get(), reply);
    if (read != REPLY_READ && read != REPLY_WRONG_SHAPE && read != REPLY_UNREADABLE)
      return "ParseResponse gave " + std::to_string(read);
    std::string fault = Walk(request->GetData());
    if (!fault.empty())
      return fault;
    if (name == "updates_get")
      ReadUpdate(request->GetData());
    return std::string();
  }

private:
  IWebRequest* NewRequest()
  {
    TReleaseRef<IDataFactory2> factory(m_host.Config()->GetDataFactory());
    IDataContainer* record = nullptr;
    if (!factory || !factory->CreateInstance(CDT_WEB_REQUEST, &record) || record == nullptr)
      return nullptr;
    IWebRequest* request = RecordPart<IWebRequest>(record, CDT_WEB_REQUEST);
    record->Release();
    return request;
  }

  // Every element of whatever the reader kept.
  static std::string Walk(IDataContainer* result)
  {
    if (result == nullptr)
      return std::string();
    if (TReleaseRef<ICreditList> credits{RecordPart<ICreditList>(result, CDT_CREDIT_LIST)}) {
      int n = 0;
      for (POSITION pos = credits->getHead(); pos != nullptr; ++n)
        if (ICredit* credit = credits->getNext(pos))
          (void)(credit->getProvider().GetLength() + credit->getTotalCredits() + credit->getUsedCredits());
      if (n != credits->size())
        return "the credit list walks another count than its size";
    }
    if (TReleaseRef<IMessageList> messages{RecordPart<IMessageList>(result, CDT_MESSAGE_LIST)}) {
      int n = 0;
      for (POSITION pos = messages->GetHeadPosition(); pos != nullptr; ++n)
        if (IMessage* message = messages->GetNext(pos))
          (void)(message->getMessage().GetLength() + message->getSender().GetLength() +
                 message->getTimeStamp().GetTime());
      if (n != messages->size())
        return "the message list walks another count than its size";
    }
    if (TReleaseRef<IBuddyList> buddies{RecordPart<IBuddyList>(result, CDT_BUDDY_LIST)}) {
      CBuddyPtrList list;
      if (buddies->getList(list) != buddies->size())
        return "the buddy list copies another count than its size";
      for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        ProfileRequest(list.GetNext(pos));
      buddies->clearCopyOfList(list);
    }
    if (TReleaseRef<IMessage> message{RecordPart<IMessage>(result, CDT_MESSAGE)}) {
      (void)message->getMessage().GetLength();
      message->getRecipientList(SEND_MEDIUM_MOBILE);
    }
    if (TReleaseRef<ISystemMessage> system{RecordPart<ISystemMessage>(result, CDT_SYSTEM_MESSAGE)})
      (void)system->getMsgContent().GetLength();
    ProfileRequest(result);
    return std::string();
  }

  static void ProfileRequest(IDataContainer* record)
  {
    if (TReleaseRef<IUserProfile_01> profile{RecordPart<IUserProfile_01>(record, CDT_USER_PROFILE_01)}) {
      CMapStringToString values;
      profile->GetProfileRqst(values);
    }
  }

  // The update check's reading of a reply that names versions.
  static void ReadUpdate(IDataContainer* result)
  {
    TReleaseRef<IMessage> message(result != nullptr ? RecordPart<IMessage>(result, CDT_MESSAGE) : nullptr);
    if (!message)
      return;
    CUpdateReply reply;
    reply.Parse(message->getMessage());
    if (reply.IsLaunchable(L"5.0.1", L"5.0"))
      (void)reply.BuildArguments(L"Tavuro").GetLength();
    CUpdateReply::CompareVersions(reply.Get(CUpdateReply::s_coreVersionKey), L"5.0.1");
  }

  static CFuzzJson Message(CFuzzRandom& random)
  {
    static const char* const s_dates[] = {"2024-02-29", "2023-02-29", "2024-13-01", "0-0-0", "99999-1-1",
                                          "2024-1", "", "-2024-01-01", "2024-01-01-01"};
    static const char* const s_times[] = {"12:30:15", "24:60:61", "23:59:59", "-1:-1:-1", "99999999999:0:0", "",
                                          "1", "12:30"};
    return CFuzzJson::object({{"date", JsonMaybeWrong(random, random.Pick(s_dates))},
                              {"time", JsonMaybeWrong(random, random.Pick(s_times))},
                              {"sender", JsonMaybeWrong(random, "alice@localhost")},
                              {"recipient", JsonMaybeWrong(random, JsonFuzzText(random))},
                              {"message", JsonMaybeWrong(random, JsonFuzzText(random))}});
  }

  static CFuzzJson Users(CFuzzRandom& random, bool profiles)
  {
    CFuzzJson users = CFuzzJson::object();
    for (int i = random.Below(6); i > 0; --i) {
      CFuzzJson user = CFuzzJson::object({{"first_name", JsonMaybeWrong(random, JsonFuzzText(random))},
                                          {"last_name", JsonMaybeWrong(random, "Smith")},
                                          {"email", JsonMaybeWrong(random, "a@b.test")}});
      if (profiles)
        user["tavuro_id"] = JsonMaybeWrong(random, "u" + std::to_string(i));
      users[random.OneIn(4) ? JsonFuzzText(random) : "user" + std::to_string(i)] = JsonMaybeWrong(random, user);
    }
    return users;
  }

  static CFuzzJson Reply(CFuzzRandom& random, const std::string& call)
  {
    CFuzzJson reply = CFuzzJson::object();
    if (call == "credits_get") {
      for (int i = random.Below(5); i > 0; --i)
        reply["p" + std::to_string(i)] = JsonMaybeWrong(
            random, CFuzzJson::object({{"long_name", JsonMaybeWrong(random, JsonFuzzText(random))},
                                       {"used", JsonMaybeWrong(random, random.Between(-10, 1000))},
                                       {"balance", JsonMaybeWrong(random, 99999999999LL)}}));
    } else if (call == "shutdown_api") {
      reply["application_up"] = JsonMaybeWrong(random, random.OneIn(2), 4);
      reply["desc"] = JsonMaybeWrong(random, JsonFuzzText(random));
    } else if (call == "archive_get_all") {
      for (int i = random.Below(4); i > 0; --i) {
        CFuzzJson messages = CFuzzJson::array();
        for (int m = random.Below(6); m > 0; --m)
          messages.push_back(JsonMaybeWrong(random, Message(random)));
        reply["day" + std::to_string(i)] = JsonMaybeWrong(random, messages);
      }
    } else if (call == "password_retrieve") {
      reply[random.OneIn(2) ? "password" : "x"] = JsonMaybeWrong(random, "s3cret", 4);
    } else if (call == "alert_get_settings") {
      reply["is_send_on"] = JsonMaybeWrong(random, true, 4);
      reply["message"] = JsonMaybeWrong(random, JsonFuzzText(random), 4);
    } else if (call == "alert_get_list") {
      CFuzzJson list = CFuzzJson::array();
      for (int i = random.Below(6); i > 0; --i)
        list.push_back(JsonMaybeWrong(random, "4915" + std::to_string(random.Next())));
      reply["alertlist"] = JsonMaybeWrong(random, list, 4);
    } else if (call == "profile_get_userprofile" || call == "settings_get") {
      static const char* const s_keys[] = {"first_name", "sound", "idle", "name%20x", "%zz", "", "email"};
      for (int i = random.Below(8); i > 0; --i)
        reply[random.Pick(s_keys)] = JsonAnyValue(random);
    } else if (call == "profile_search_userprofile" || call.compare(0, 7, "search_") == 0) {
      reply = Users(random, call[0] == 'p');
    } else if (call == "updates_get") {
      static const char* const s_versions[] = {"5.0.2", "5.0.1", "v6", "5..0", "99999999999.1", "", "5.0.2 ; x"};
      static const char* const s_urls[] = {"http://127.0.0.1/u.exe", "https://x/y", "file:///c:/x.exe",
                                           "http://a b", "\"http://x\"", ""};
      reply["core_version"] = JsonMaybeWrong(random, random.Pick(s_versions));
      reply["core_url"] = JsonMaybeWrong(random, random.Pick(s_urls));
      reply["brand_version"] = JsonMaybeWrong(random, random.Pick(s_versions));
      reply["brand_url"] = JsonMaybeWrong(random, random.Pick(s_urls));
    } else {
      reply["result"] = JsonAnyValue(random);
    }
    return random.OneIn(15) ? JsonAnyValue(random) : reply;
  }

  config_test::CConfigHost m_host;
  CJSONParser m_parser;
};

} // namespace

CFuzzInput* NewJsonReplyFuzz()
{
  return new CJsonReplyFuzz;
}

} // namespace tavuro_fuzz
