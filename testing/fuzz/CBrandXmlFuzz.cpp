// Brand.xml through the brand description: files of the four text elements
// and the list elements (data, login, online alerts, plug-ins, MMS types)
// with children empty or not, the text elements nested anywhere (inside the
// lists too), names a folder could never carry, the wallet element, and the
// shipped file, with the shared damage; each is loaded into a new brand and
// every answer of the brand is asked for.
#include <climits>
#include "CFuzzInputs.h"
#include "Controller/CTavuroBrand.h"
#include "FuzzXml.h"

namespace tavuro_fuzz {

namespace {

const char* const s_plugins[] = {"VoicePlugin.dll", "voiceplugin.dll", "", "..\\x.dll", "P\xC3\xA4.dll"};

class CBrandXmlFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_shipped = ShippedFile("Brand.xml");
    m_path = m_folder.Unix() + "/Brand.xml";
    if (m_shipped.empty()) {
      why = "the shipped Brand.xml is missing";
      return false;
    }
    return true;
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string xml = random.OneIn(5) ? m_shipped : Brand(random);
    if (!random.OneIn(3))
      DamageSome(xml, FORMAT_XML, random);
    return xml;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    WriteFileBytes(m_path, input);
    CTavuroBrand brand;
    BOOL loaded = brand.LoadFile(DosPathOf(m_path));
    if (loaded && (brand.GetName().IsEmpty() || brand.GetKey().IsEmpty() || brand.GetVersion().IsEmpty() ||
                   brand.GetNameVersion().IsEmpty() || !CTavuroBrand::IsUsableName(brand.GetName())))
      return "a brand loaded without its four texts or with an unusable name";
    int count = static_cast<int>(brand.GetDataList().size());
    if (brand.HasDataKey(-1) || brand.HasDataKey(count) || brand.HasDataKey(INT_MIN))
      return "a data key outside the list";
    for (int i = 0; i < count; ++i)
      if (!brand.HasDataKey(i))
        return "an empty data key in the list";
    for (const CString& plugin : brand.GetPluginList())
      if (plugin.IsEmpty() || brand.IsPluginAllowed(plugin) != 1)
        return "a listed plug-in is not allowed";
    for (const char* plugin : s_plugins)
      brand.IsPluginAllowed(CString::FromUtf8(plugin));
    for (const std::vector<CString>* list : {&brand.GetLoginList(), &brand.GetOnlineAlertList(), &brand.GetMmsList()})
      for (const CString& entry : *list)
        if (entry.IsEmpty())
          return "a list holds an empty entry";
    (void)brand.HasWallet();
    (void)brand.GetExtra();
    return std::string();
  }

private:
  static std::string Text(CFuzzRandom& random, const char* usual)
  {
    static const char* const s_odd[] = {"", "Tav\\uro", "a:b", "x\x01y", "<b>", "TavuroTavuroTavuroTavuroTavuroTavuro"
                                        "TavuroTavuroTavuroTavuroTavuroTavuro", "  "};
    return random.OneIn(4) ? XmlEscape(random.Pick(s_odd)) : random.OneIn(6) ? XmlText(random) : std::string(usual);
  }

  static std::string List(CFuzzRandom& random, const char* name, const char* child, const char* usual)
  {
    std::string items;
    for (int i = random.Between(0, 6); i > 0; --i) {
      std::string item = random.OneIn(6) ? std::string() : Text(random, usual);
      items += XmlElement(random.OneIn(5) ? "x" : child, {}, random.OneIn(8) ? XmlElement("name", {}, "Inner") : item);
    }
    return XmlElement(name, {}, items);
  }

  static std::string Brand(CFuzzRandom& random)
  {
    std::vector<std::string> parts = {
        XmlElement("name", {}, Text(random, "Tavuro")),
        XmlElement("key", {}, Text(random, "tavuro")),
        XmlElement("version", {}, Text(random, "5.0.0.1")),
        XmlElement("nameVersion", {}, Text(random, "Tavuro 5.0")),
        List(random, "data", "key", "messaging"),
        List(random, "login", "type", "tavuro"),
        List(random, "onlineAlerts", "type", "buddy"),
        List(random, "plugins", "plugin", random.Pick(s_plugins)),
        List(random, "mmsFileSupport", "type", "jpg"),
        random.OneIn(2) ? XmlElement("tavuroWallet", {}, random.OneIn(3) ? "yes" : "") : std::string(),
    };
    std::string body;
    for (int i = random.Between(1, 14); i > 0; --i) {
      std::string part = parts[static_cast<size_t>(random.Below(static_cast<int>(parts.size())))];
      // The text elements count wherever they stand.
      if (random.OneIn(6))
        part = XmlElement("group", {}, part);
      body += part + (random.OneIn(4) ? "<!-- -->" : "\n");
    }
    if (random.OneIn(10))
      body = parts[0];  // one child node only
    return XmlDeclaration(random) + XmlDoctype(random, "brand") + XmlElement("brand", {}, body);
  }

  tavuro_test::CTempFolder m_folder;
  std::string m_path;
  std::string m_shipped;
};

} // namespace

CFuzzInput* NewBrandXmlFuzz()
{
  return new CBrandXmlFuzz;
}

} // namespace tavuro_fuzz
