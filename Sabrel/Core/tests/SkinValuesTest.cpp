// Reading skin.xml: every value type's text syntax, which keys a section
// may set, and per-control keys.
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

struct ValueCase {
  const char* what;
  const char* body;   // inside the SKIN root
  const wchar_t* key;
  const char* expected;
};

void RunCases(const ValueCase* cases, size_t count)
{
  for (size_t i = 0; i < count; ++i) {
    const ValueCase& c = cases[i];
    CTempSkin folder(SkinXml(c.body));
    folder.Copy({"hslice.bmp", "premultiply.png", "notanimage.png", "send.mp3", "check.ico"});
    auto skin = folder.Load();
    EXPECT_EQ(StoredValue(*skin, c.key), c.expected) << c.what;
  }
}

} // namespace

TEST(SkinValues, ColoursAreSixHexDigits)
{
  const ValueCase cases[] = {
      {"white", "<WINDOW><BG_COLOR value=\"FFFFFF\"/></WINDOW>", L"WINDOW_BG_COLOR", "FFFFFF"},
      {"lower case digits", "<WINDOW><BG_COLOR value=\"ff8000\"/></WINDOW>", L"WINDOW_BG_COLOR", "FF8000"},
      {"five digits", "<WINDOW><BG_COLOR value=\"FF800\"/></WINDOW>", L"WINDOW_BG_COLOR", "null"},
      {"seven digits", "<WINDOW><BG_COLOR value=\"FF80001\"/></WINDOW>", L"WINDOW_BG_COLOR", "null"},
      {"not hexadecimal", "<WINDOW><BG_COLOR value=\"GG0000\"/></WINDOW>", L"WINDOW_BG_COLOR", "null"},
      {"a hash sign", "<WINDOW><BG_COLOR value=\"#FFFFF\"/></WINDOW>", L"WINDOW_BG_COLOR", "null"},
      {"an unregistered key of a window section",
       "<WINDOW><FOO_COLOR value=\"FFFFFF\"/></WINDOW>", L"WINDOW_FOO_COLOR", "absent"},
      {"element names in any case", "<window><bg_color value=\"010203\"/></window>", L"WINDOW_BG_COLOR", "010203"},
      {"attribute names as written", "<WINDOW><BG_COLOR VALUE=\"010203\"/></WINDOW>", L"WINDOW_BG_COLOR", "null"},
      {"the later element wins",
       "<WINDOW><BG_COLOR value=\"010203\"/><BG_COLOR value=\"040506\"/></WINDOW>", L"WINDOW_BG_COLOR", "040506"},
      {"a later invalid one keeps the earlier",
       "<WINDOW><BG_COLOR value=\"010203\"/><BG_COLOR value=\"xyz\"/></WINDOW>", L"WINDOW_BG_COLOR", "010203"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(SkinValues, SizesRectanglesAndNumbers)
{
  const ValueCase cases[] = {
      {"size", "<MENU><ICON_SIZE value=\"16x16\"/></MENU>", L"MENU_ICON_SIZE", "16x16"},
      {"size with upper-case X", "<MENU><ICON_SIZE value=\"20X8\"/></MENU>", L"MENU_ICON_SIZE", "20x8"},
      {"size without x", "<MENU><ICON_SIZE value=\"16\"/></MENU>", L"MENU_ICON_SIZE", "0x0"},
      {"size starting with x", "<MENU><ICON_SIZE value=\"x16\"/></MENU>", L"MENU_ICON_SIZE", "0x0"},
      {"negative size", "<MENU><ICON_SIZE value=\"-1x5\"/></MENU>", L"MENU_ICON_SIZE", "null"},
      {"absurd size stays in range", "<MENU><ICON_SIZE value=\"99999999999x1\"/></MENU>", L"MENU_ICON_SIZE",
       "2147483647x1"},
      {"rectangle", "<BUTTON><NORMAL_RECT value=\"0,0,16,16\"/></BUTTON>", L"BUTTON_NORMAL_RECT", "0,0,16,16"},
      {"rectangle with blanks", "<BUTTON><NORMAL_RECT value=\" 1, 2, 3, 4\"/></BUTTON>", L"BUTTON_NORMAL_RECT",
       "1,2,3,4"},
      {"three numbers", "<BUTTON><NORMAL_RECT value=\"1,2,3\"/></BUTTON>", L"BUTTON_NORMAL_RECT", "null"},
      {"a negative side", "<BUTTON><NORMAL_RECT value=\"1,-2,3,4\"/></BUTTON>", L"BUTTON_NORMAL_RECT", "null"},
      {"words", "<BUTTON><NORMAL_RECT value=\"a,b,c,d\"/></BUTTON>", L"BUTTON_NORMAL_RECT", "null"},
      {"absurd sides stay in range", "<BUTTON><NORMAL_RECT value=\"0,0,99999999999,5\"/></BUTTON>",
       L"BUTTON_NORMAL_RECT", "0,0,2147483647,5"},
      {"number", "<BUTTON><TYPE_NUM value=\"42\"/></BUTTON>", L"BUTTON_TYPE_NUM", "42"},
      {"number with a tail", "<BUTTON><TYPE_NUM value=\"12abc\"/></BUTTON>", L"BUTTON_TYPE_NUM", "12"},
      {"no digits", "<BUTTON><TYPE_NUM value=\"abc\"/></BUTTON>", L"BUTTON_TYPE_NUM", "0"},
      {"absurd number stays in range", "<BUTTON><TYPE_NUM value=\"123456789012345\"/></BUTTON>", L"BUTTON_TYPE_NUM",
       "2147483647"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(SkinValues, FontsAreFaceSizeAndStyles)
{
  const ValueCase cases[] = {
      {"one comma", "<STATIC><NORMAL_FONT value=\"Arial,9\"/></STATIC>", L"STATIC_NORMAL_FONT", "null"},
      {"no styles", "<STATIC><NORMAL_FONT value=\"Arial,9,\"/></STATIC>", L"STATIC_NORMAL_FONT", "Arial/400"},
      {"bold", "<STATIC><NORMAL_FONT value=\"Tahoma,8,BOLD\"/></STATIC>", L"STATIC_NORMAL_FONT", "Tahoma/700"},
      {"semibold before bold", "<STATIC><NORMAL_FONT value=\"Arial,9,SEMIBOLD\"/></STATIC>", L"STATIC_NORMAL_FONT",
       "Arial/600"},
      {"extralight before light", "<STATIC><NORMAL_FONT value=\"Arial,9,extralight\"/></STATIC>",
       L"STATIC_NORMAL_FONT", "Arial/200"},
      {"bold and italic", "<STATIC><NORMAL_FONT value=\"Arial,9,BOLD,ITALIC\"/></STATIC>", L"STATIC_NORMAL_FONT",
       "Arial/700/italic"},
      {"italic underline", "<STATIC><NORMAL_FONT value=\"Arial,9,ITALIC UNDERLINE\"/></STATIC>",
       L"STATIC_NORMAL_FONT", "Arial/400/italic/underline"},
      {"negative size", "<STATIC><NORMAL_FONT value=\"Arial,-3,\"/></STATIC>", L"STATIC_NORMAL_FONT", "null"},
      {"absurd size", "<STATIC><NORMAL_FONT value=\"Arial,99999999,\"/></STATIC>", L"STATIC_NORMAL_FONT", "null"},
      {"a face of more than 31 characters is cut",
       "<STATIC><NORMAL_FONT value=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,9,\"/></STATIC>", L"STATIC_NORMAL_FONT",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234/400"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(SkinValues, FilesOfTheSkin)
{
  const ValueCase cases[] = {
      {"bitmap", "<BUTTON><IMAGE value=\"hslice.bmp\"/></BUTTON>", L"BUTTON_IMAGE", "21x10/24"},
      {"PNG with alpha", "<BUTTON><BG_IMAGE value=\"premultiply.png\"/></BUTTON>", L"BUTTON_BG_IMAGE", "2x1/32"},
      {"missing picture", "<BUTTON><IMAGE value=\"none.png\"/></BUTTON>", L"BUTTON_IMAGE", "null"},
      {"text named .png", "<BUTTON><IMAGE value=\"notanimage.png\"/></BUTTON>", L"BUTTON_IMAGE", "null"},
      {"the folder itself", "<BUTTON><IMAGE value=\"\"/></BUTTON>", L"BUTTON_IMAGE", "null"},
      {"missing sound", "<SOUNDS><SEND_SOUND value=\"none.wav\"/></SOUNDS>", L"SOUNDS_SEND_SOUND", "null"},
      {"icon of an unregistered key", "<MESSAGE><SMILE_ICON value=\"check.ico\"/></MESSAGE>", L"MESSAGE_SMILE_ICON",
       "icon"},
      {"picture as icon", "<MESSAGE><SMILE_ICON value=\"hslice.bmp\"/></MESSAGE>", L"MESSAGE_SMILE_ICON",
       "absent"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);

  CTempSkin folder(SkinXml("<SOUNDS><SEND_SOUND value=\"send.mp3\"/></SOUNDS>"));
  folder.Copy({"send.mp3"});
  auto skin = folder.Load();
  CString path(L"unchanged");
  skin->GetSound(SOUNDS_SEND_SOUND, path);
  EXPECT_EQ(Narrow(path), Narrow(folder.Folder() + L"\\send.mp3"));
  path = L"unchanged";
  skin->GetSound(SOUNDS_MESSAGE_RECV_SOUND, path);
  EXPECT_EQ(Narrow(path), "unchanged") << "a registered sound the skin does not set";
}

TEST(SkinValues, SectionsDecideWhichKeysMayBeSet)
{
  const ValueCase cases[] = {
      {"the transcript section stores unregistered keys",
       "<MESSAGE><CSS_BODY_TEXT value=\"color: red\"/></MESSAGE>", L"MESSAGE_CSS_BODY_TEXT", "color: red"},
      {"the themes section too", "<THEMES><CSS_OTHER_TEXT value=\"x\"/></THEMES>", L"THEMES_CSS_OTHER_TEXT", "x"},
      {"but only keys with a type", "<MESSAGE><CSS_BODY value=\"x\"/></MESSAGE>", L"MESSAGE_CSS_BODY", "absent"},
      {"an empty text is a text", "<MESSAGE><CSS_SENDER_TEXT value=\"\"/></MESSAGE>", L"MESSAGE_CSS_SENDER_TEXT",
       ""},
      {"a BUTTON end tag leaves the section set",
       "<BUTTON></BUTTON><TYPE_NUM value=\"3\"/>", L"BUTTON_TYPE_NUM", "3"},
      {"a WINDOW end tag clears it", "<WINDOW></WINDOW><BG_COLOR value=\"FFFFFF\"/>", L"WINDOW_BG_COLOR", "null"},
      {"sections do not nest", "<WINDOW><BUTTON/><BG_COLOR value=\"FFFFFF\"/></WINDOW>", L"WINDOW_BG_COLOR",
       "null"},
      {"no section", "<BG_COLOR value=\"FFFFFF\"/>", L"WINDOW_BG_COLOR", "null"},
      {"the skins' ads keys cannot be set", "<ADS><CSS_TEXT value=\"x\"/></ADS>", L"ADS_CSS_TEXT", "absent"},
      {"nor the edit font", "<EDIT><FONT value=\"Arial,9,\"/></EDIT>", L"EDIT_FONT", "absent"},
      {"nor keys without a type", "<BUTTON><ENABLE_HOVER_BORDER value=\"1\"/></BUTTON>",
       L"BUTTON_ENABLE_HOVER_BORDER", "absent"},
      {"a section element is no key", "<MESSAGE value=\"x\"/>", L"MESSAGE_MESSAGE", "absent"},
  };
  RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(SkinValues, PerControlKeysAreCustomPropertiesOfLayoutControls)
{
  const char* layout =
      "<LAYOUT><DIALOG id=\"100\" max_size=\"800x600\" min_size=\"100x100\" custom=\"true\">"
      "<BACKGROUND_COLOR value=\"000001\"/>"
      "<CONTROL id=\"1001\" rect=\"0,0,10,10\" custom=\"true\">"
      "<TEXT_ANCHOR value=\"VCENTER,HCENTER\"/><BACKGROUND_COLOR value=\"ABCDEF\"/>"
      "<BUTTON_NORMALBORDER_COLOR value=\"123456\"/></CONTROL>"
      "<CONTROL id=\"1002\" rect=\"0,0,10,10\"><BACKGROUND_COLOR value=\"111111\"/></CONTROL>"
      "<CONTROL id=\"1003\" rect=\"0,0,10,10\" custom=\"true\"/>"
      "<BACKGROUND_COLOR value=\"222222\"/>"
      "</DIALOG>"
      "<DIALOG id=\"200\" max_size=\"800x600\" min_size=\"100x100\">"
      "<CONTROL id=\"2001\" rect=\"0,0,10,10\" custom=\"true\"><TEXT_ANCHOR value=\"TOP,LEFT\"/>"
      "<TEXT_ANCHOR value=\"\"/></CONTROL>"
      "<CONTROL id=\"2002\" rect=\"0,0,10,10\" custom=\"true\"><TEXT_ANCHOR value=\"TOP, LEFT\"/></CONTROL>"
      "<CONTROL id=\"2003\" rect=\"0,0,10,10\" custom=\"true\"><TEXT_ANCHOR value=\"top,left,\"/></CONTROL>"
      "<CONTROL id=\"2004\" rect=\"0,0,10,10\" custom=\"true\"><TEXT_ANCHOR value=\"SIDEWAYS\"/></CONTROL>"
      "</DIALOG>"
      "<BACKGROUND_COLOR value=\"333333\"/>"
      "</LAYOUT>";
  CTempSkin folder(SkinXml(layout));
  auto skin = folder.Load();
  struct Case {
    const wchar_t* key;
    const char* expected;
  } cases[] = {
      {L"100_BACKGROUND_COLOR", "000001"},  // the dialog's own id until a control sets one
      {L"1001_TEXT_ANCHOR", "48"},
      {L"1001_BACKGROUND_COLOR", "ABCDEF"},
      {L"1001_BUTTON_NORMALBORDER_COLOR", "123456"},
      {L"1002_BACKGROUND_COLOR", "absent"},  // the control turned custom properties off
      {L"-1_BACKGROUND_COLOR", "222222"},    // after a custom control, under -1
      {L"2001_TEXT_ANCHOR", "5"},            // an empty anchor stores nothing
      {L"2002_TEXT_ANCHOR", "1"},            // a piece with a blank adds nothing
      {L"2003_TEXT_ANCHOR", "5"},            // any case; a trailing comma adds nothing
      {L"2004_TEXT_ANCHOR", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredValue(*skin, c.key), c.expected) << Narrow(c.key);
  // Outside a dialog a custom property is not stored.
  EXPECT_EQ(StoredValue(*skin, L"-1_BACKGROUND_COLOR"), "222222");
  COLORREF fallback = 0;
  EXPECT_EQ(skin->GetColor(L"2001_BACKGROUND_COLOR", &fallback), &fallback);
}
