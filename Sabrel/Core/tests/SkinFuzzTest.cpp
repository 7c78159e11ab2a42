// A seeded run of a few hundred broken skin.xml files through the store,
// the getters, the drawing functions and the manager: none may crash, hang
// or lose the registered keys.
#include <random>
#include <sys/stat.h>
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

const wchar_t* const* const kAllTables[] = {
    SKINKEYS_WINDOW, SKINKEYS_WINDOW_MINMAX, SKINKEYS_RESIZER_GRIP, SKINKEYS_WINDOW_MENUBAR, SKINKEYS_BUTTON,
    SKINKEYS_CHECKBOX, SKINKEYS_RADIOBUTTON, SKINKEYS_MENU, SKINKEYS_TOOLBAR, SKINKEYS_COMBOBOX, SKINKEYS_STATIC,
    SKINKEYS_EDIT, SKINKEYS_THEMES_CSS, SKINKEYS_MESSAGE_CSS, SKINKEYS_SOUNDS, SKINKEYS_ADS, SKINKEYS_WALLETLOGO,
    SKINKEYS_DEFAULT, SKINKEYS_VOIPCONTROL, SKINKEYS_LISTBTNCTRL, SKINKEYS_STATE, SKINKEYS_SEARCHBAR,
    SKINKEYS_TOOLTIP, SKINKEYS_HEADERCTRL, SKINKEYS_MSGARCHIVE,
};

const char* const kHostileValues[] = {
    "", "-1", "0", "99999999999999999999", "-2147483648", "0,0,2147483647,2147483647", "2147483647,0,0,5",
    "65535x65535", "2147483647x2147483647", "Arial,2147483647,", "Arial,999,BOLD", ",,", "x", "X", ",,,",
    "..\\..\\..\\..\\etc\\passwd", "%s%s%s%n%x", "\xc3\x28\xa0\xa1", "nine.bmp", "hslice.bmp", "halpha.png",
    "notanimage.png", "cut.png", "recv.wav", "avatars", "NUL", "CON", "COM1", "missing.png", "FF00FF", "GGGGGG",
    "VCENTER,HCENTER,TOP,BOTTOM,LEFT,RIGHT", " , , ", "\t", "&amp;&lt;&gt;",
};

const char* const kNames[] = {
    "SKIN", "WINDOW", "BUTTON", "LAYOUT", "DIALOG", "LAYER", "CONTROL", "RESIZER", "SMILEYS", "ICON",
    "AVATARSET", "AVATAR", "MESSAGE", "THEMES", "SOUNDS", "DEFAULT", "MENU", "IMAGE", "BG_COLOR", "NORMAL_RECT",
    "ICON_SIZE", "LABEL_NORMAL_FONT", "TYPE_NUM", "TEXT_ANCHOR", "CSS_BODY_TEXT", "WINDOW_BUTTON", "X_ICON",
};

// A skin that sets something of every kind.
std::string TemplateSkin()
{
  return SkinXml(
      "<WINDOW><IMAGE value=\"nine.bmp\"/><ATL_RECT value=\"0,0,10,10\"/><BG_COLOR value=\"102030\"/>"
      "<ACTIVE_FONT value=\"Arial,10,BOLD\"/><SHOWCAPTION_NUM value=\"1\"/></WINDOW>"
      "<WINDOW_MINMAX><ICON_SIZE value=\"16x16\"/><IMAGE value=\"halpha.png\"/></WINDOW_MINMAX>"
      "<BUTTON><IMAGE value=\"hslice.bmp\"/><NORMAL_RECT value=\"0,0,21,10\"/>"
      "<LABEL_NORMAL_FONT value=\"Tahoma,8,ITALIC\"/><CLICK_SOUND value=\"recv.wav\"/></BUTTON>"
      "<MENU><NORMALBG_COLOR value=\"20C040\"/><ICON_SIZE value=\"20x20\"/></MENU>"
      "<SOUNDS><MESSAGE_RECV_SOUND value=\"recv.wav\"/></SOUNDS>"
      "<MESSAGE><CSS_BODY_TEXT value=\"color: red\"/><X_ICON value=\"check.ico\"/></MESSAGE>"
      "<THEMES><CSS_NORMAL_TEXT value=\"color: blue\"/></THEMES>"
      "<SMILEYS><ICON tag=\":)\" image=\"smile.png\"/></SMILEYS>"
      "<AVATARSET><AVATAR tag=\"cat\" src=\"cat.png\"/></AVATARSET>"
      "<LAYOUT><DIALOG id=\"100\" max_size=\"800x600\" min_size=\"200x150\" custom=\"true\">"
      "<LAYER zorder_num=\"1\" rect=\"0,0,200,150\" bg_color=\"F0F0F0\" border_color=\"000000\"/>"
      "<LAYER zorder_num=\"2\" rect=\"0,0,200,24\" bg_image=\"hslice.bmp\" options=\"WSTRETCH\"/>"
      "<CONTROL id=\"1001\" rect=\"10,30,190,50\" custom=\"true\">"
      "<RESIZER side=\"LEFT\" anchor=\"1\" control_id=\"0\" sizing=\"1\"/>"
      "<RESIZER side=\"TOP\" anchor=\"1\" control_id=\"0\" sizing=\"2\"/>"
      "<RESIZER side=\"RIGHT\" anchor=\"2\" control_id=\"0\" sizing=\"3\"/>"
      "<RESIZER side=\"BOTTOM\" anchor=\"4\" control_id=\"0\" sizing=\"2\"/>"
      "<BACKGROUND_IMAGE value=\"opaque.png\"/><TEXT_ANCHOR value=\"VCENTER,HCENTER\"/></CONTROL>"
      "</DIALOG></LAYOUT>",
      "name=\"Fuzz\" display_image=\"preview.png\"");
}

class CMutator {
public:
  explicit CMutator(unsigned seed) : m_rng(seed) {}

  std::string Mutate(std::string xml)
  {
    const int steps = 1 + Below(4);
    for (int i = 0; i < steps && !xml.empty(); ++i) {
      switch (Below(9)) {
      case 0:
        xml.resize(Below(static_cast<int>(xml.size())));
        break;
      case 1:
        ReplaceValue(xml);
        break;
      case 2:
        xml.insert(Below(static_cast<int>(xml.size())), RandomBytes(1 + Below(16)));
        break;
      case 3: {
        size_t at = Below(static_cast<int>(xml.size()));
        xml.insert(Below(static_cast<int>(xml.size())), xml.substr(at, Below(200)));
        break;
      }
      case 4: {
        std::string open;
        std::string name = kNames[Below(sizeof kNames / sizeof kNames[0])];
        int depth = 1 + Below(3000);
        for (int d = 0; d < depth; ++d)
          open += "<" + name + ">";
        xml.insert(Below(static_cast<int>(xml.size())), open);
        break;
      }
      case 5:
        xml.erase(Below(static_cast<int>(xml.size())), Below(100));
        break;
      case 6:
        RenameElement(xml);
        break;
      case 7:
        for (char& c : xml)
          if (Below(20) == 0)
            c = static_cast<char>(isupper(static_cast<unsigned char>(c)) ? tolower(c) : toupper(c));
        break;
      default:
        xml.insert(Below(static_cast<int>(xml.size())),
                   std::string("<") + kNames[Below(sizeof kNames / sizeof kNames[0])] + " value=\"" +
                       kHostileValues[Below(sizeof kHostileValues / sizeof kHostileValues[0])] + "\" id=\"" +
                       std::to_string(Below(200000) - 100000) + "\" rect=\"1,2,3,4\"/>");
        break;
      }
    }
    return xml;
  }

  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

private:
  std::string RandomBytes(int n)
  {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += static_cast<char>(m_rng() & 0xFF);
    return out;
  }
  void ReplaceValue(std::string& xml)
  {
    size_t at = xml.find("=\"", Below(static_cast<int>(xml.size())));
    if (at == std::string::npos)
      return;
    size_t end = xml.find('"', at + 2);
    if (end == std::string::npos)
      return;
    std::string value = kHostileValues[Below(sizeof kHostileValues / sizeof kHostileValues[0])];
    if (Below(10) == 0)
      value = std::string(10000 + Below(100000), 'A');
    xml.replace(at + 2, end - at - 2, value);
  }
  void RenameElement(std::string& xml)
  {
    size_t at = xml.find('<', Below(static_cast<int>(xml.size())));
    if (at == std::string::npos || at + 1 >= xml.size())
      return;
    size_t end = xml.find_first_of(" />", at + 1);
    if (end == std::string::npos)
      return;
    xml.replace(at + 1, end - at - 1, kNames[Below(sizeof kNames / sizeof kNames[0])]);
  }

  std::mt19937 m_rng;
};

int RegisteredKeyCount(CSkinData& skin)
{
  int count = 0;
  for (const wchar_t* key : {L"X_COLOR", L"X_RECT", L"X_IMAGE", L"X_FONT", L"X_TEXT", L"X_NUM", L"X_SIZE"})
    count += static_cast<int>(skin.GetAttributeMap(key)->GetCount());
  return count;
}

// Every getter on every key, every picture drawn with every rectangle kind
// of the skin, every layout walked.
void Exercise(CSkinData& skin, CMemoryCanvas& canvas, CMutator& random)
{
  std::vector<CRect> rects = {CRect(0, 0, 40, 20), CRect(-1, -1, -1, -1), CRect(5, 5, 5, 5)};
  std::vector<HBITMAP> images;
  for (const wchar_t* const* table : kAllTables) {
    for (int i = 0; table[i] != nullptr; ++i) {
      CString key(table[i]);
      if (CRect* pRect = skin.GetRect(key, nullptr))
        rects.push_back(*pRect);
      if (HBITMAP* pImage = skin.GetImage(key, nullptr))
        images.push_back(*pImage);
      skin.GetColor(key, nullptr);
      skin.GetNumber(key, nullptr);
      skin.GetIcon(key, nullptr);
      skin.GetSize(key, nullptr);
      if (CFont* pFont = skin.GetFont(key, nullptr))
        DrawAnchoredText(canvas.DC(), pFont, CRect(0, 0, 40, 20), L"Aa", static_cast<BYTE>(random.Below(64)), 0);
      if (CString* pText = skin.GetString(key, nullptr))
        (void)pText->GetLength();
      CString sound;
      skin.GetSound(key, sound);
    }
  }
  for (HBITMAP hImage : images) {
    for (int mode = 1; mode <= 3; ++mode) {
      tagDRAWIMAGEPARAMS params;
      InitDrawImageParams(&params);
      params.hBitmap = hImage;
      params.pDC = canvas.DC();
      params.nMode = mode;
      params.nPieces = mode == 3 ? 9 : 3;
      params.rcDest = rects[random.Below(static_cast<int>(rects.size()))];
      params.rcImage = rects[random.Below(static_cast<int>(rects.size()))];
      for (RECT& piece : params.rcPieces)
        piece = rects[random.Below(static_cast<int>(rects.size()))];
      DrawSkinImage(&params);
    }
    HRGN hRegion = CreateRegionFromBitmap(hImage, RGB(255, 0, 255), TRUE);
    if (hRegion != nullptr)
      ::DeleteObject(hRegion);
  }
  for (int id : {100, 1001, 0, -1, 65535}) {
    CSkinLayoutData* pLayout = skin.GetLayoutData(id);
    if (pLayout == nullptr)
      continue;
    for (UINT i = 0; i <= pLayout->GetControlCount(); ++i)
      if (CSkinLayoutControl* pControl = pLayout->GetControl(static_cast<int>(i)))
        pLayout->GetControlLayout(pControl->GetControlID());
    for (UINT z = 0; z < 5; ++z)
      pLayout->GetLayer(z);
    const CResizer::CBorderInfo* pRules = pLayout->GetControlBorderInfo();
    for (UINT i = 0; pRules != nullptr && i < pLayout->GetBorderInfoCount(); ++i)
      EXPECT_GT(pRules[i].nID, 0);
  }
  POSITION pos = skin.GetSmileysMap()->GetStartPosition();
  while (pos != nullptr) {
    CString tag;
    CString path;
    skin.GetSmileysMap()->GetNextAssoc(pos, tag, path);
  }
  skin.GetDisplayImage();
}

} // namespace

TEST(SkinFuzz, BrokenSkinFilesLoadWhatTheyCanAndNothingElse)
{
  CTempSkin folder;
  folder.Copy({"nine.bmp", "hslice.bmp", "halpha.png", "opaque.png", "notanimage.png", "recv.wav", "check.ico",
               "smile.png", "preview.png"});
  ::mkdir((folder.Unix() + "/avatars").c_str(), 0755);
  // A picture whose header claims 20000 x 20000 pixels.
  folder.WriteFile("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 29));
  const std::string base = TemplateSkin();
  const int registered = RegisteredKeyCount(*folder.Load(0));
  ASSERT_EQ(registered, 341);

  CMutator random(20240517u);
  CMemoryCanvas canvas(64, 32);
  const int kCases = 300;
  int withValues = 0;
  for (int i = 0; i < kCases; ++i) {
    std::string xml = random.Mutate(base);
    folder.WriteXml(xml);
    CSkinData skin(folder.Folder());
    EXPECT_EQ(skin.Load(0), 1);
    EXPECT_EQ(skin.Load(1), 1);
    EXPECT_GE(RegisteredKeyCount(skin), registered) << "case " << i << " lost registered keys";
    withValues += skin.IsLoaded();
    Exercise(skin, canvas, random);
    skin.Unload();
    skin.Unload();
    if (HasFailure()) {
      ADD_FAILURE() << "first failing case " << i << ":\n" << xml.substr(0, 2000);
      break;
    }
  }
  // The damage leaves most files partly readable, so the run reaches the
  // values and not only the reader's errors.
  EXPECT_GT(withValues, kCases / 2) << withValues;
}

TEST(SkinFuzz, TheManagerSurvivesAFolderOfBrokenSkins)
{
  CTempFolder skins;
  CMutator random(77u);
  const std::string base = TemplateSkin();
  for (int i = 0; i < 40; ++i) {
    std::string folder = skins.Unix() + "/skin" + std::to_string(i);
    ::mkdir(folder.c_str(), 0755);
    std::string xml = random.Mutate(base);
    // Some keep a name of their own, some share one, some lose it.
    size_t name = xml.find("name=\"Fuzz\"");
    if (name != std::string::npos && i % 3 != 0)
      xml.replace(name, 11, "name=\"Fuzz" + std::to_string(i % 7) + "\"");
    tavuro_test::WriteTextFile(folder + "/skin.xml", xml);
    tavuro_test::CopyFixtureFile("Solid", "hslice.bmp", folder);
  }
  CSkinManager::Initialize(ToCString(skins.Dos()), FALSE, 0);
  CSkinManager* pManager = CSkinManager::GetInstance();
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(pManager->LoadSkinData(), 40);
  CEventLog log;
  CFakeSkinnable object("o", &log);
  pManager->RegisterSkinObject(&object);
  CStringArray names;
  pManager->GetSkinNames(&names);
  for (int round = 0; round < 2; ++round)
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      pManager->SelectSkin(names[i]);
      EXPECT_EQ(object.m_pLastSkin, pManager->GetSkinData());
    }
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    pManager->LoadSkin(names[i]);
  EXPECT_EQ(object.m_pLastSkin, pManager->GetSkinData());
  pManager->UnRegisterSkinObject(&object);
  CSkinManager::Uninitialize();
}
