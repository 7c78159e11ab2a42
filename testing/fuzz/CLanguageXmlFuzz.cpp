// Language.xml through the language pack store: packs built from the
// format's sections (buttons, system-message headers and messages, settings,
// dialogs, the menus old and new), nested where the reader must still find
// them, with attribute counts and numbers at and past their bounds, and the
// shipped packs, all with the shared damage; the store scans a language
// folder of one or two packs and every accessor of every pack is asked.
#include <sys/stat.h>
#include "CFuzzInputs.h"
#include "FuzzXml.h"
#include "UI/Shell/CLanguagePackStore.h"

namespace tavuro_fuzz {

namespace {

const char* const s_sysMsgKeys[] = {"PC-ERROR", "PC-LOGIN-ERR1", "PC-ADD-EXIST", "PC-HDR-DEFAULT", "", "pc-error",
                                    "PC-LOGOUT-NONET"};
const UINT s_dialogIds[] = {15, 100, 101, 0, 1, 65535, 65536, 4294967295u};

class CLanguageXmlFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_shipped[0] = ShippedFile("Language/English/Language.xml");
    m_shipped[1] = ShippedFile("Language/Deutsch/Language.xml");
    m_folder = m_temp.Unix() + "/Language";
    ::mkdir(m_folder.c_str(), 0755);
    ::mkdir((m_folder + "/A").c_str(), 0755);
    ::mkdir((m_folder + "/B").c_str(), 0755);
    if (m_shipped[0].empty() || m_shipped[1].empty()) {
      why = "the shipped language packs are missing";
      return false;
    }
    return true;
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string xml = random.OneIn(5) ? m_shipped[random.Below(2)] : Pack(random);
    if (!random.OneIn(3))
      DamageSome(xml, FORMAT_XML, random);
    // The first byte: whether a second folder holds the same pack.
    return (random.OneIn(4) ? "2" : "1") + xml;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    const std::string xml = input.substr(1);
    WriteFileBytes(m_folder + "/A/Language.xml", xml);
    if (input[0] == '2')
      WriteFileBytes(m_folder + "/B/Language.xml", xml);
    else
      ::remove((m_folder + "/B/Language.xml").c_str());
    CLanguagePackStore store;
    int loaded = store.ScanLanguages(DosPathOf(m_folder));
    // Two packs of one name are kept as one.
    if (loaded > 2 || store.GetCount() > loaded || (loaded > 0 && store.GetCount() == 0))
      return "ScanLanguages loaded " + std::to_string(loaded) + " packs and keeps " + std::to_string(store.GetCount());
    CStringArray names;
    store.GetNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      std::string fault = Walk(store.Find(names[i]));
      if (!fault.empty())
        return fault;
    }
    if (loaded > 0 && store.FindOrFallback(L"no such language") == nullptr)
      return "FindOrFallback gave no pack";
    return std::string();
  }

private:
  // A pack of random sections.
  static std::string Pack(CFuzzRandom& random)
  {
    std::string body;
    for (int i = random.Between(1, 10); i > 0; --i) {
      std::string section = Section(random);
      // Sections are found at any depth.
      if (random.OneIn(4))
        section = XmlElement(random.OneIn(2) ? "GROUP_OF" : "DIALOG", {}, section);
      body += section + (random.OneIn(5) ? "<!-- between -->" : "\n");
    }
    CXmlAttributes root;
    if (!random.OneIn(20))
      root.push_back({random.OneIn(8) ? "x" : "name", random.OneIn(3) ? "TavuroDefault English" : XmlText(random)});
    if (random.OneIn(4))
      root.push_back({"version", random.Number()});
    static const char* const s_roots[] = {"LANGUAGE", "language", "x", "BUTTONS"};
    const char* rootName = random.Pick(s_roots);
    return XmlDeclaration(random) + XmlDoctype(random, rootName) + XmlElement(rootName, root, body) + "\n";
  }

  static CXmlAttributes SomeAttributes(CFuzzRandom& random, int count)
  {
    static const char* const s_names[] = {"id", "key", "type", "header", "page", "keyed", "mask", "caption", "a"};
    CXmlAttributes attributes;
    for (int i = 0; i < count; ++i)
      attributes.push_back({std::string(random.Pick(s_names)) + std::to_string(i), random.OneIn(2) ? random.Number()
                                                                                                     : XmlText(random)});
    return attributes;
  }

  static std::string Children(CFuzzRandom& random, const char* name, int attributesFrom, int attributesTo)
  {
    std::string out;
    for (int i = random.Between(0, 8); i > 0; --i)
      out += XmlElement(name, SomeAttributes(random, random.Between(attributesFrom, attributesTo)), XmlText(random));
    return out;
  }

  static std::string Section(CFuzzRandom& random)
  {
    switch (random.Below(9)) {
    case 0:
      return XmlElement("BUTTONS", {}, Children(random, "BUTTON", 0, 1));
    case 1:
      return XmlElement("SYSMSGHDR", {}, Children(random, "HEADER", 0, 2));
    case 2: {
      std::string messages;
      for (int i = random.Between(0, 8); i > 0; --i) {
        CXmlAttributes a = {{"key", random.Pick(s_sysMsgKeys)}, {"type", random.Number()},
                            {"header", random.OneIn(3) ? "" : random.Pick(s_sysMsgKeys)}};
        if (random.OneIn(4))
          a.resize(static_cast<size_t>(random.Below(3)));
        if (random.OneIn(6))
          a.push_back({"extra", "1"});
        messages += XmlElement("MESSAGE", a, XmlText(random));
      }
      return XmlElement("SYSMSG", {}, messages);
    }
    case 3: {
      std::string settings;
      for (int i = random.Between(0, 6); i > 0; --i) {
        static const char* const s_keyed[] = {"TRUE", "true", "FALSE", "1", "", "TRUE "};
        CXmlAttributes a = {{"id", random.Number()}, {"page", random.Number()}, {"keyed", random.Pick(s_keyed)},
                            {"key", random.OneIn(2) ? "sound" : random.Number()}};
        if (random.OneIn(4))
          a.resize(static_cast<size_t>(random.Below(4)));
        settings += XmlElement("SETTING", a, XmlText(random));
      }
      return XmlElement("SETTINGS", {}, settings);
    }
    case 4:
    case 5: {
      CXmlAttributes a = {{"id", random.OneIn(2) ? std::to_string(s_dialogIds[random.Below(6)]) : random.Number()},
                          {"caption", XmlText(random)}};
      if (random.OneIn(5))
        a.resize(static_cast<size_t>(random.Below(2)));
      return XmlElement("DIALOG", a, Children(random, random.OneIn(2) ? "CONTROL" : "STRING", 0, 2));
    }
    case 6: {
      static const char* const s_groups[] = {"TAVURO", "options", "Help", "UPDATES", "OTHER"};
      std::string main;
      for (int i = random.Between(0, 5); i > 0; --i)
        main += XmlElement(random.Pick(s_groups), SomeAttributes(random, random.Below(2)),
                           Children(random, "ITEM", 0, 1));
      std::string menus = XmlElement("MAINMENU", {}, main);
      for (const char* list : {"BUDDYLIST", "SYSTRAY", "GROUP"})
        if (random.OneIn(2))
          menus += XmlElement(list, {}, Children(random, "ITEM", 0, 1));
      return XmlElement("MENUS", {}, menus);
    }
    default: {
      static const char* const s_menus[] = {"MAINMENU_NEW", "BUDDYLISTMENU", "SYSTRAYMENU"};
      std::string popup = XmlElement("POPUP", SomeAttributes(random, 2), Children(random, "ITEM", 0, 3));
      return XmlElement(random.Pick(s_menus), {}, popup + Children(random, "ITEM", 0, 3));
    }
    }
  }

  // Every accessor, inside and outside its bounds.
  static std::string Walk(CXMLData* pack)
  {
    if (pack == nullptr)
      return "a listed pack is not found by its name";
    for (UINT id : s_dialogIds) {
      CStringArray* strings = pack->GetDialogStrings(id);
      CControlTextMap* texts = pack->GetDialogControlTexts(id);
      if ((strings == nullptr) != (texts == nullptr))
        return "a dialog has strings without control texts or the other way round";
      if (strings != nullptr && (strings->GetSize() == 0 || pack->GetDialogCaption(id) != strings->GetAt(0)))
        return "a dialog's caption is not its string 0";
      if (strings == nullptr && !pack->GetDialogCaption(id).IsEmpty())
        return "a dialog that is not there has a caption";
    }
    for (int i = -2; i < 100; ++i) {
      CString button = pack->GetButtonText(i);
      if (i < 0 && button != CXMLData::s_outOfBound)
        return "a negative button index gave a text";
      pack->GetMessageBoxString(i);
    }
    for (const char* key : s_sysMsgKeys) {
      CString k(key);
      CLangSysMsg* message = pack->FindSysMsg(k);
      pack->GetSysMsgHeader(k);
      pack->GetSysMsgType(k);
      if (message != nullptr && (message->m_key != k || pack->GetSysMsgText(k) != message->m_text))
        return "a system message is filed under another key";
    }
    for (int slot = -1; slot <= CXMLData::MENU_SLOTS; ++slot) {
      IXMLDOMElement* node = pack->GetMenuNode(slot);
      if (node != nullptr && (slot < 0 || slot >= CXMLData::MENU_SLOTS))
        return "a menu slot outside the slots has a node";
      if (node != nullptr)
        node->Release();
    }
    for (int row = -1; row <= 4; ++row)
      for (int column = -1; column <= 4; ++column)
        for (WORD key = 0; key < 5; ++key)
          pack->GetLegacyMenuTexts(row, column, key);
    const CSettingItemTable& settings = pack->GetSettings();
    for (POSITION pos = settings.GetStartPosition(); pos != nullptr;) {
      WORD id = 0;
      CSettingItem* item = nullptr;
      settings.GetNextAssoc(pos, id, item);
      if (item == nullptr || item->m_id != id)
        return "a setting is filed under another id";
    }
    return std::string();
  }

  tavuro_test::CTempFolder m_temp;
  std::string m_folder;
  std::string m_shipped[2];
};

} // namespace

CFuzzInput* NewLanguageXmlFuzz()
{
  return new CLanguageXmlFuzz;
}

} // namespace tavuro_fuzz
