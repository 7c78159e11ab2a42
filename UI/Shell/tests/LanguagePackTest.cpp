// Language packs read through the platform's XML DOM: the format's rules on
// fixtures, damaged and hostile files, the store's choice among packs, and
// the two packs the client ships.
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "UI/Shell/CLanguagePackStore.h"
#include "UI/Shell/CXMLData.h"

namespace {

using tavuro_test::DosPath;
using tavuro_test::W;

std::string Utf8(const CString& text)
{
  return ToUtf8String(text);
}

std::string FixtureDirUnix()
{
  return tavuro_test::SourceDirUnix() + "/UI/Shell/tests/fixtures/languages";
}

CString Dos(const std::string& unixPath)
{
  return CString(W(DosPath(unixPath)));
}

CString FixtureFile(const char* folder)
{
  return Dos(FixtureDirUnix() + "/" + folder + "/Language.xml");
}

// A pack loaded and read as the store does it.
struct LoadedPack {
  CXMLData pack;
  BOOL loaded;
  explicit LoadedPack(const CString& path) : loaded(pack.Load(path))
  {
    if (loaded)
      pack.ParseNode(nullptr);
  }
};

std::vector<std::string> Strings(const CStringArray* list)
{
  std::vector<std::string> out;
  if (list != nullptr)
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      out.push_back(Utf8(list->GetAt(i)));
  return out;
}

std::map<UINT, std::string> ControlTexts(const CControlTextMap* map)
{
  std::map<UINT, std::string> out;
  if (map == nullptr)
    return out;
  POSITION pos = map->GetStartPosition();
  while (pos != nullptr) {
    UINT id = 0;
    CString text;
    map->GetNextAssoc(pos, id, text);
    out[id] = Utf8(text);
  }
  return out;
}

std::string MenuRootId(CXMLData& pack, int slot)
{
  IXMLDOMElement* node = pack.GetMenuNode(slot);
  if (node == nullptr)
    return "none";
  VARIANT value;
  VariantInit(&value);
  BSTR name = SysAllocString(L"id");
  node->getAttribute(name, &value);
  SysFreeString(name);
  std::string id = V_VT(&value) == VT_BSTR ? Utf8(CString(V_BSTR(&value))) : "";
  VariantClear(&value);
  node->Release();
  return id;
}

TEST(LanguagePack, SectionsAreFoundAnywhereAndReadByTheirRules)
{
  LoadedPack alpha(FixtureFile("Alpha"));
  ASSERT_TRUE(alpha.loaded);
  CXMLData& pack = alpha.pack;
  EXPECT_EQ(Utf8(pack.GetName()), "Fixture Alpha") << "the root's first attribute, whatever its name";

  // BUTTONS: the element children in order; comments and the lower-case
  // "buttons" element add nothing.
  EXPECT_EQ(Utf8(pack.GetButtonText(2)), "third");
  EXPECT_EQ(Utf8(pack.GetButtonText(3)), "OUT_OF_BOUND_ERROR!");
  EXPECT_EQ(Utf8(pack.GetButtonText(-1)), "OUT_OF_BOUND_ERROR!");

  // DIALOG: caption first, every child a string, children with an id also a
  // control text; nested, repeated and oddly numbered dialogs.
  EXPECT_EQ(Strings(pack.GetDialogStrings(20)),
            (std::vector<std::string>{"Caption 20", "first", "no attributes: a string but no control", "third"}));
  EXPECT_EQ(ControlTexts(pack.GetDialogControlTexts(20)),
            (std::map<UINT, std::string>{{20, "Caption 20"}, {2001, "first"}, {2002, "third"}}));
  EXPECT_EQ(Utf8(pack.GetDialogCaption(21)), "Nested");
  EXPECT_EQ(ControlTexts(pack.GetDialogControlTexts(22)),
            (std::map<UINT, std::string>{{22, "New 22"}, {2202, "new"}}))
      << "the later DIALOG of an id replaces the earlier in both maps";
  EXPECT_EQ(Strings(pack.GetDialogStrings(22)), (std::vector<std::string>{"New 22", "new"}));
  EXPECT_EQ(ControlTexts(pack.GetDialogControlTexts(23)),
            (std::map<UINT, std::string>{{23, "Leading blanks and trailing letters"}, {5, "plus five"}}))
      << "decimal fields are read as atoi reads them";
  EXPECT_EQ(pack.GetDialogStrings(70000 & 0xFFFF), nullptr) << "an id past 16 bits is not folded onto another";
  EXPECT_EQ(pack.GetDialogStrings(70000), nullptr);
  EXPECT_EQ(pack.GetDialogStrings(99), nullptr);
  EXPECT_EQ(Utf8(pack.GetDialogCaption(99)), "");
  EXPECT_EQ(Strings(pack.GetDialogStrings(24)),
            (std::vector<std::string>{"Markup", "<a href=\"APP:X\">link</a>", "\xC3\xA4 & \xC3\xBC"}))
      << "CDATA keeps its markup; character references are decoded";
  EXPECT_EQ(Utf8(pack.GetMessageBoxString(2)), "box two");
  EXPECT_EQ(Utf8(pack.GetMessageBoxString(3)), "OUT_OF_BOUND_ERROR!");

  // SYSMSG and SYSMSGHDR.
  struct Message {
    const char* key;
    bool present;
    int type;
    const char* header;
    const char* text;
  } messages[] = {
      {"PC-ONE", true, 1, "Second X", "One"},
      {"PC-TWO-ATTRIBUTES", false, 0, "", ""},
      {"PC-FOUR-ATTRIBUTES", false, 0, "", ""},
      {"PC-DEFAULTS", true, 0, "Default header", "Type and header left empty"},
      {"PC-REPLACED", true, 3, "Second X", "new"},
      {"PC-UNKNOWN-HEADER", true, 2, "", "Header not in SYSMSGHDR"},
      {"PC-TEXT", true, 7, "Second X", "<B_NAME> & [B_OTHER]"},
      {"PC-NOT-THERE", false, 0, "", ""},
  };
  for (const Message& m : messages) {
    CLangSysMsg* found = pack.FindSysMsg(CString(m.key));
    EXPECT_EQ(found != nullptr, m.present) << m.key;
    EXPECT_EQ(pack.GetSysMsgType(CString(m.key)), m.type) << m.key;
    EXPECT_EQ(Utf8(pack.GetSysMsgHeader(CString(m.key))), m.header) << m.key;
    EXPECT_EQ(Utf8(pack.GetSysMsgText(CString(m.key))), m.text) << m.key;
  }
  ASSERT_NE(pack.FindSysMsg(L"PC-DEFAULTS"), nullptr);
  EXPECT_EQ(Utf8(pack.FindSysMsg(L"PC-DEFAULTS")->m_headerKey), "PC-HDR-DEFAULT");
  EXPECT_EQ(pack.FindSysMsg(L""), nullptr) << "an entry without a key is dropped";

  // SETTINGS.
  const CSettingItemTable& settings = pack.GetSettings();
  EXPECT_EQ(settings.GetCount(), 3) << "items 1, 7 and 8; the short entry and the 17-bit id are dropped";
  CSettingItem* item = nullptr;
  ASSERT_TRUE(settings.Lookup(1, item));
  EXPECT_FALSE(item->m_keyed);
  EXPECT_EQ(item->m_mask, 3);
  EXPECT_EQ(item->m_pageId, 55);
  EXPECT_EQ(Utf8(item->m_label), "Bits one and two");
  EXPECT_EQ(item->m_pControl, nullptr);
  ASSERT_TRUE(settings.Lookup(7, item));
  EXPECT_TRUE(item->m_keyed) << "\"true\" in any case is keyed";
  EXPECT_EQ(Utf8(item->m_key), "popup") << "the later entry of an id replaces the earlier";
  EXPECT_EQ(item->m_pageId, 57);
  ASSERT_TRUE(settings.Lookup(8, item));
  EXPECT_FALSE(item->m_keyed);
  EXPECT_EQ(item->m_mask, 16);

  // Menus: the definitions are kept as elements, the later of a name wins;
  // the older menu texts by row, column and key.
  EXPECT_EQ(MenuRootId(pack, CXMLData::MENU_MAIN), "1000");
  EXPECT_EQ(MenuRootId(pack, CXMLData::MENU_BUDDYLIST), "none");
  EXPECT_EQ(MenuRootId(pack, CXMLData::MENU_SYSTRAY), "3001");
  EXPECT_EQ(MenuRootId(pack, 3), "none");
  EXPECT_EQ(MenuRootId(pack, 4), "none");
  EXPECT_EQ(Strings(pack.GetLegacyMenuTexts(0, 0, 0)), (std::vector<std::string>{"Tavuro", "Sign out"}));
  EXPECT_EQ(Strings(pack.GetLegacyMenuTexts(0, 2, 2)), (std::vector<std::string>{"Help", "About", "Legend"}));
  EXPECT_EQ(pack.GetLegacyMenuTexts(0, 1, 1), nullptr);
  EXPECT_EQ(Strings(pack.GetLegacyMenuTexts(1, 0, 1)), (std::vector<std::string>{"Send"}));
  EXPECT_EQ(Strings(pack.GetLegacyMenuTexts(3, 0, 3)), (std::vector<std::string>{"Friends", "Family"}));
  EXPECT_EQ(pack.GetLegacyMenuTexts(4, 0, 0), nullptr);
}

TEST(LanguagePack, APackWithoutSectionsAnswersEveryQuestion)
{
  LoadedPack minimal(FixtureFile("Minimal"));
  ASSERT_TRUE(minimal.loaded);
  CXMLData& pack = minimal.pack;
  EXPECT_EQ(Utf8(pack.GetName()), "Fixture Minimal");
  EXPECT_EQ(pack.GetDialogStrings(8), nullptr);
  EXPECT_EQ(pack.GetDialogControlTexts(8), nullptr);
  EXPECT_EQ(Utf8(pack.GetDialogCaption(8)), "");
  EXPECT_EQ(Utf8(pack.GetButtonText(0)), "OUT_OF_BOUND_ERROR!");
  EXPECT_EQ(Utf8(pack.GetMessageBoxString(0)), "") << "no message-box DIALOG at all";
  EXPECT_EQ(pack.FindSysMsg(L"PC-ERROR"), nullptr);
  EXPECT_EQ(Utf8(pack.GetSysMsgHeader(L"PC-ERROR")), "");
  EXPECT_EQ(pack.GetSysMsgType(L"PC-ERROR"), 0);
  EXPECT_EQ(Utf8(pack.GetSysMsgText(L"PC-ERROR")), "");
  EXPECT_EQ(pack.GetMenuNode(CXMLData::MENU_MAIN), nullptr);
  EXPECT_EQ(pack.GetSettings().GetCount(), 0);
}

TEST(LanguagePack, BrokenNamelessAndMissingFilesAreRefused)
{
  for (const char* folder : {"Broken", "NoName", "Empty"}) {
    LoadedPack refused(FixtureFile(folder));
    EXPECT_FALSE(refused.loaded) << folder;
    EXPECT_EQ(Utf8(refused.pack.GetName()), "") << folder;
    EXPECT_EQ(refused.pack.GetDialogStrings(1), nullptr) << folder;
  }
  CXMLData pack;
  ASSERT_TRUE(pack.Load(FixtureFile("Minimal")));
  EXPECT_FALSE(pack.Load(FixtureFile("Alpha"))) << "a pack is loaded once";
  EXPECT_EQ(Utf8(pack.GetName()), "Fixture Minimal");
}

// Nesting: a pack a few hundred levels deep is read to the bottom; one far
// deeper may be refused by the platform's parser, and when it is accepted,
// reading it must not exhaust the stack.
TEST(LanguagePack, DeepNestingIsReadToTheBottomOrRefusedWithoutHarm)
{
  tavuro_test::CTempFolder folder;
  for (int depth : {200, 8000}) {
    std::string text = "<PACK name=\"Deep\">";
    for (int i = 0; i < depth; ++i)
      text += "<N>";
    text += "<DIALOG id=\"5\" caption=\"bottom\"/>";
    for (int i = 0; i < depth; ++i)
      text += "</N>";
    text += "</PACK>";
    std::string file = folder.Unix() + "/deep" + std::to_string(depth) + ".xml";
    std::ofstream(file) << text;
    LoadedPack deep(Dos(file));
    if (depth == 200) {
      ASSERT_TRUE(deep.loaded);
    }
    if (deep.loaded) {
      EXPECT_EQ(Utf8(deep.pack.GetDialogCaption(5)), "bottom") << depth;
    } else {
      EXPECT_EQ(deep.pack.GetDialogStrings(5), nullptr) << depth;
    }
  }
}

TEST(LanguagePackStore, EveryGoodFolderLoadsAndTheLaterOfTwoNamesWins)
{
  for (const std::string& suffix : {std::string(), std::string("\\")}) {
    CLanguagePackStore store;
    EXPECT_EQ(store.ScanLanguages(Dos(FixtureDirUnix()) + CString(suffix.c_str())), 4)
        << "Alpha, Beta, Gamma and Minimal; Broken, Empty and NoName give none";
    CStringArray names;
    store.GetNames(names);
    EXPECT_EQ(Strings(&names), (std::vector<std::string>{"Fixture Alpha", "Fixture Minimal", "Fixture Same"}));
    CXMLData* same = store.Find(L"Fixture Same");
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Utf8(same->GetDialogCaption(1)), "from Gamma");
    EXPECT_EQ(Utf8(same->GetButtonText(0)), "late") << "a later BUTTONS section replaces the earlier";
    EXPECT_EQ(Utf8(same->GetButtonText(1)), "OUT_OF_BOUND_ERROR!");
    EXPECT_EQ(store.Find(L"fixture same"), nullptr) << "names are compared exactly";
  }
  CLanguagePackStore empty;
  EXPECT_EQ(empty.ScanLanguages(Dos(FixtureDirUnix() + "/no-such-folder")), 0);
  EXPECT_EQ(empty.FindOrFallback(L"Fixture Alpha"), nullptr);
}

TEST(LanguagePackStore, AnUnknownLanguageFallsBackToEnglishOrElseTheFirstPack)
{
  CLanguagePackStore fixtures;
  fixtures.ScanLanguages(Dos(FixtureDirUnix()));
  ASSERT_NE(fixtures.FindOrFallback(L"Klingon"), nullptr);
  EXPECT_EQ(Utf8(fixtures.FindOrFallback(L"Klingon")->GetName()), "Fixture Alpha") << "no English here";
  EXPECT_EQ(Utf8(fixtures.FindOrFallback(L"Fixture Minimal")->GetName()), "Fixture Minimal");

  CLanguagePackStore shipped;
  ASSERT_EQ(shipped.ScanLanguages(CString(W(tavuro_test::AppDir())) + L"\\Language"), 2);
  ASSERT_NE(shipped.FindOrFallback(L"Klingon"), nullptr);
  EXPECT_EQ(Utf8(shipped.FindOrFallback(L"Klingon")->GetName()), "TavuroDefault English");
  EXPECT_EQ(Utf8(shipped.FindOrFallback(L"")->GetName()), "TavuroDefault English");
  EXPECT_EQ(Utf8(shipped.FindOrFallback(L"TavuroDefault Deutsch")->GetName()), "TavuroDefault Deutsch");
}

// The shipped packs as the program reads them (their consistency is also
// checked by check_language_packs.py): both load, hold the same dialogs with
// the same strings in both languages, and decode what the XML encodes.
TEST(ShippedLanguagePacks, BothLoadAndHoldTheSameDialogsInTwoLanguages)
{
  CLanguagePackStore store;
  ASSERT_EQ(store.ScanLanguages(CString(W(tavuro_test::AppDir())) + L"\\Language"), 2);
  CXMLData* english = store.Find(L"TavuroDefault English");
  CXMLData* german = store.Find(L"TavuroDefault Deutsch");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(german, nullptr);

  const UINT dialogs[] = {1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 14, 15, 17, 19, 30, 31, 32, 33, 34, 40, 42,
                          50, 53, 54, 55, 56, 57, 60, 61, 63, 64, 65, 66, 19197, 19201};
  for (UINT id : dialogs) {
    CStringArray* en = english->GetDialogStrings(id);
    CStringArray* de = german->GetDialogStrings(id);
    ASSERT_NE(en, nullptr) << id;
    ASSERT_NE(de, nullptr) << id;
    EXPECT_EQ(en->GetSize(), de->GetSize()) << id;
    EXPECT_NE(Utf8(en->GetAt(0)), "") << id;
    std::map<UINT, std::string> enControls = ControlTexts(english->GetDialogControlTexts(id));
    std::map<UINT, std::string> deControls = ControlTexts(german->GetDialogControlTexts(id));
    EXPECT_EQ(enControls.size(), deControls.size()) << id;
    for (const auto& control : enControls)
      EXPECT_EQ(deControls.count(control.first), 1u) << id << " control " << control.first;
  }
  EXPECT_EQ(Utf8(german->GetDialogCaption(3)), "Passwort \xC3\xA4ndern") << "UTF-8 decoded";
  EXPECT_EQ(Utf8(english->GetDialogStrings(8)->GetAt(23)),
            "<a href=\"APP:WM_XMLSTATIC_COMMAND_WALLETLOGIN\">Login to Wallet</a>");
  CString signIn;
  ASSERT_TRUE(english->GetDialogControlTexts(8)->Lookup(844, signIn));
  EXPECT_EQ(Utf8(signIn), "&sign in");
  EXPECT_EQ(Utf8(english->GetDialogStrings(14)->GetAt(9)), "Copy");
  EXPECT_EQ(Utf8(german->GetDialogStrings(14)->GetAt(9)), "Kopieren");

  for (CXMLData* pack : {english, german}) {
    EXPECT_NE(Utf8(pack->GetButtonText(29)), "OUT_OF_BOUND_ERROR!");
    EXPECT_EQ(Utf8(pack->GetButtonText(30)), "OUT_OF_BOUND_ERROR!");
    for (int box : {6, 12, 15, 24, 26, 28})
      EXPECT_NE(Utf8(pack->GetMessageBoxString(box)), "") << box;
    EXPECT_EQ(pack->GetSysMsgType(L"PC-LOGOUT-OK"), 3);
    EXPECT_EQ(pack->GetSettings().GetCount(), 10);
    for (int slot : {CXMLData::MENU_MAIN, CXMLData::MENU_BUDDYLIST, CXMLData::MENU_SYSTRAY})
      EXPECT_NE(MenuRootId(*pack, slot), "none") << slot;
  }
  EXPECT_EQ(Utf8(english->GetSysMsgText(L"PC-BLOCK-OK")), "<B_SCREENNAME> has been blocked.");
  EXPECT_EQ(Utf8(english->GetSysMsgHeader(L"PC-LOGOUT-OK")), "Please confirm");
  EXPECT_EQ(Utf8(german->GetSysMsgHeader(L"PC-LOGOUT-OK")), "Bitte best\xC3\xA4tigen");
  CSettingItem* autoStart = nullptr;
  ASSERT_TRUE(english->GetSettings().Lookup(1, autoStart));
  EXPECT_FALSE(autoStart->m_keyed);
  EXPECT_EQ(autoStart->m_mask, 1);
}

} // namespace
