// sysmsgs.json through the system-message tables: files of the format
// (a name, messages with event, message, type and header, headers with id
// and header), members of the wrong type, texts in the ANSI code page, in
// UTF-8 and UTF-16 with and without marks, and the shipped files, with the
// shared damage; the tables load a language folder that holds the case's
// file beside a shipped one, and are looked up by the keys it names.
#include <sys/stat.h>
#include "CFuzzInputs.h"
#include "Controller/CSystemMessageTables.h"
#include "Controller/ControllerModuleLink.h"
#include "FuzzJson.h"

namespace tavuro_fuzz {

namespace {

const char* const s_keys[] = {"PC-ERROR", "PC-LOGIN-ERR1", "PC-HDR-DEFAULT", "PC-ADD-EXIST", "", "pc-error", "x"};
const char* const s_names[] = {"TavuroDefault English", "Deutsch", "", "TavuroDefault English ", "x"};

class CSystemMessagesFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_shipped[0] = ShippedFile("Language/English/sysmsgs.json");
    m_shipped[1] = ShippedFile("Language/Deutsch/sysmsgs.json");
    m_folder = m_temp.Unix() + "/Language";
    ::mkdir(m_folder.c_str(), 0755);
    ::mkdir((m_folder + "/A").c_str(), 0755);
    ::mkdir((m_folder + "/B").c_str(), 0755);
    WriteFileBytes(m_folder + "/A/sysmsgs.json", m_shipped[0]);
    if (m_shipped[0].empty() || m_shipped[1].empty()) {
      why = "the shipped system-message files are missing";
      return false;
    }
    return true;
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string text = random.OneIn(5) ? m_shipped[random.Below(2)] : JsonWrite(File(random), random);
    if (!random.OneIn(3))
      DamageSome(text, FORMAT_JSON, random);
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    WriteFileBytes(m_folder + "/B/sysmsgs.json", input);
    CSystemMessageTables tables;
    tables.Load(DosPathOf(m_folder) + (random.OneIn(2) ? L"\\" : L""), CString(CA2W(random.Pick(s_names), CP_UTF8)));
    if (tables.GetTableCount() > 2 || tables.GetTableCount() == 0)
      return "the tables of two files are " + std::to_string(tables.GetTableCount());
    for (const char* key : s_keys) {
      SYSTEM_MESSAGE message;
      CString text;
      CString k(key);
      if (tables.Lookup(k, nullptr))
        return "a look-up without an out-record succeeded";
      BOOL found = tables.Lookup(k, &message);
      if (found != tables.LookupText(k, text) || (found && (text != message.message || message.event != k)))
        return "the two look-ups of one key disagree";
    }
    return std::string();
  }

private:
  static CFuzzJson File(CFuzzRandom& random)
  {
    CFuzzJson file = CFuzzJson::object();
    CFuzzJson messages = CFuzzJson::array();
    for (int i = random.Below(12); i > 0; --i) {
      CFuzzJson m = CFuzzJson::object();
      m["event"] = JsonMaybeWrong(random, random.OneIn(3) ? JsonFuzzText(random) : random.Pick(s_keys));
      m["message"] = JsonMaybeWrong(random, JsonFuzzText(random));
      m["type"] = JsonMaybeWrong(random, random.Between(-1, 64));
      m["header"] = JsonMaybeWrong(random, random.Pick(s_keys));
      messages.push_back(JsonMaybeWrong(random, m, 20));
    }
    CFuzzJson headers = CFuzzJson::array();
    for (int i = random.Below(6); i > 0; --i)
      headers.push_back(JsonMaybeWrong(
          random, CFuzzJson::object({{"id", JsonMaybeWrong(random, random.Pick(s_keys))},
                                     {"header", JsonMaybeWrong(random, JsonFuzzText(random))}}),
          20));
    // The members in any order; now and then one missing.
    const char* order[] = {"name", "messages", "headers"};
    for (int i = 0; i < 3; ++i)
      std::swap(order[i], order[random.Below(3)]);
    for (const char* member : order) {
      if (random.OneIn(12))
        continue;
      if (member[0] == 'n')
        file[member] = JsonMaybeWrong(random, random.Pick(s_names));
      else
        file[member] = JsonMaybeWrong(random, member[0] == 'm' ? messages : headers);
    }
    return file;
  }

  tavuro_test::CTempFolder m_temp;
  std::string m_folder;
  std::string m_shipped[2];
};

} // namespace

CFuzzInput* NewSystemMessagesFuzz()
{
  return new CSystemMessagesFuzz;
}

} // namespace tavuro_fuzz
