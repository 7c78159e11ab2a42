// Broken skin.xml files from one template that sets something of every
// kind, and the walk over everything a skin read from one of them holds:
// every getter on every key, every picture drawn with every rectangle kind
// of the skin, every layout. The skin engine's tests and the parser fuzz
// program use the same generator.
#pragma once
#include <cctype>
#include <random>
#include <string>
#include <vector>
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/SkinDrawing.h"

namespace tavuro_fuzz {

inline const wchar_t* const* const* SkinKeyTables(int& count)
{
  static const wchar_t* const* const s_tables[] = {
      SKINKEYS_WINDOW, SKINKEYS_WINDOW_MINMAX, SKINKEYS_RESIZER_GRIP, SKINKEYS_WINDOW_MENUBAR, SKINKEYS_BUTTON,
      SKINKEYS_CHECKBOX, SKINKEYS_RADIOBUTTON, SKINKEYS_MENU, SKINKEYS_TOOLBAR, SKINKEYS_COMBOBOX, SKINKEYS_STATIC,
      SKINKEYS_EDIT, SKINKEYS_THEMES_CSS, SKINKEYS_MESSAGE_CSS, SKINKEYS_SOUNDS, SKINKEYS_ADS, SKINKEYS_WALLETLOGO,
      SKINKEYS_DEFAULT, SKINKEYS_VOIPCONTROL, SKINKEYS_LISTBTNCTRL, SKINKEYS_STATE, SKINKEYS_SEARCHBAR,
      SKINKEYS_TOOLTIP, SKINKEYS_HEADERCTRL, SKINKEYS_MSGARCHIVE,
  };
  count = static_cast<int>(sizeof s_tables / sizeof s_tables[0]);
  return s_tables;
}

// The files the template names, from the fixture skin "Solid"; cut.png is
// written by the caller (a header that claims 20000 x 20000 pixels).
inline const char* const* SkinTemplateFiles(int& count)
{
  static const char* const s_files[] = {"nine.bmp", "hslice.bmp", "halpha.png", "opaque.png", "notanimage.png",
                                        "recv.wav", "check.ico", "smile.png", "preview.png"};
  count = static_cast<int>(sizeof s_files / sizeof s_files[0]);
  return s_files;
}

inline std::string SkinCutPicture()
{
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 29);
}

// A skin that sets something of every kind.
inline std::string TemplateSkin()
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN name=\"Fuzz\" display_image=\"preview.png\">\n"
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
         "</DIALOG></LAYOUT>"
         "\n</SKIN>\n";
}

// Damages a skin.xml a few ways at once: cut, hostile values, stray bytes,
// copied pieces, elements nested thousands deep, renamed elements, changed
// letter case and inserted elements of every known name.
class CSkinXmlMutator {
public:
  explicit CSkinXmlMutator(unsigned seed) : m_rng(seed) {}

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
        std::string name = Name();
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
        xml.insert(Below(static_cast<int>(xml.size())), std::string("<") + Name() + " value=\"" + HostileValue() +
                                                             "\" id=\"" + std::to_string(Below(200000) - 100000) +
                                                             "\" rect=\"1,2,3,4\"/>");
        break;
      }
    }
    return xml;
  }

  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

private:
  const char* Name()
  {
    static const char* const s_names[] = {
        "SKIN",      "WINDOW", "BUTTON", "LAYOUT", "DIALOG",   "LAYER",       "CONTROL",    "RESIZER",     "SMILEYS",
        "ICON",      "AVATARSET", "AVATAR", "MESSAGE", "THEMES", "SOUNDS", "DEFAULT",    "MENU",        "IMAGE",
        "BG_COLOR",  "NORMAL_RECT", "ICON_SIZE", "LABEL_NORMAL_FONT", "TYPE_NUM", "TEXT_ANCHOR", "CSS_BODY_TEXT",
        "WINDOW_BUTTON", "X_ICON",
    };
    return s_names[Below(sizeof s_names / sizeof s_names[0])];
  }
  const char* HostileValue()
  {
    static const char* const s_values[] = {
        "", "-1", "0", "99999999999999999999", "-2147483648", "0,0,2147483647,2147483647", "2147483647,0,0,5",
        "65535x65535", "2147483647x2147483647", "Arial,2147483647,", "Arial,999,BOLD", ",,", "x", "X", ",,,",
        "..\\..\\..\\..\\etc\\passwd", "%s%s%s%n%x", "\xc3\x28\xa0\xa1", "nine.bmp", "hslice.bmp", "halpha.png",
        "notanimage.png", "cut.png", "recv.wav", "avatars", "NUL", "CON", "COM1", "missing.png", "FF00FF", "GGGGGG",
        "VCENTER,HCENTER,TOP,BOTTOM,LEFT,RIGHT", " , , ", "\t", "&amp;&lt;&gt;",
    };
    return s_values[Below(sizeof s_values / sizeof s_values[0])];
  }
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
    std::string value = HostileValue();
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
    xml.replace(at + 1, end - at - 1, Name());
  }

  std::mt19937 m_rng;
};

// How many values the registered keys of the value tables hold (null ones
// included): what a skin may never lose by reading a file.
inline int SkinRegisteredKeyCount(CSkinData& skin)
{
  int count = 0;
  for (const wchar_t* key : {L"X_COLOR", L"X_RECT", L"X_IMAGE", L"X_FONT", L"X_TEXT", L"X_NUM", L"X_SIZE"})
    count += static_cast<int>(skin.GetAttributeMap(key)->GetCount());
  return count;
}

// Every getter on every key, every picture drawn into the device context
// with every rectangle kind of the skin, every layout walked. Returns how
// many resize rules name no control (none may).
inline int ExerciseSkin(CSkinData& skin, CDC* pDC, CSkinXmlMutator& random)
{
  std::vector<CRect> rects = {CRect(0, 0, 40, 20), CRect(-1, -1, -1, -1), CRect(5, 5, 5, 5)};
  std::vector<HBITMAP> images;
  int tableCount = 0;
  const wchar_t* const* const* tables = SkinKeyTables(tableCount);
  for (int t = 0; t < tableCount; ++t) {
    const wchar_t* const* table = tables[t];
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
        DrawAnchoredText(pDC, pFont, CRect(0, 0, 40, 20), L"Aa", static_cast<BYTE>(random.Below(64)), 0);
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
      params.pDC = pDC;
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
  int badRules = 0;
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
      badRules += pRules[i].nID > 0 ? 0 : 1;
  }
  POSITION pos = skin.GetSmileysMap()->GetStartPosition();
  while (pos != nullptr) {
    CString tag;
    CString path;
    skin.GetSmileysMap()->GetNextAssoc(pos, tag, path);
  }
  skin.GetDisplayImage();
  return badRules;
}

} // namespace tavuro_fuzz
