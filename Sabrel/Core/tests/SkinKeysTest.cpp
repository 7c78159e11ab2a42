// The key vocabulary and which of its keys a new skin registers.
#include <set>
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

int TableLength(const wchar_t* const* table)
{
  int n = 0;
  while (table[n] != nullptr)
    ++n;
  return n;
}

// Registered keys of one value table: present, each without a value.
int PresentKeys(CSkinData& skin, LPCWSTR anyKeyOfTheTable)
{
  CMapStringToPtr* pMap = skin.GetAttributeMap(anyKeyOfTheTable);
  if (pMap == nullptr)
    return -1;
  POSITION pos = pMap->GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* pValue = nullptr;
    pMap->GetNextAssoc(pos, key, pValue);
    if (pValue != nullptr)
      return -2;
  }
  return static_cast<int>(pMap->GetCount());
}

} // namespace

TEST(SkinKeys, EveryTableHoldsItsGroupInOrderAndEndsWithNull)
{
  struct Case {
    const wchar_t* const* table;
    int length;
    const wchar_t* first;
  };
  const Case cases[] = {
      {SKINKEYS_WINDOW, 47, WINDOW_IMAGE},           {SKINKEYS_WINDOW_MINMAX, 4, WINDOW_MINMAX_IMAGE},
      {SKINKEYS_RESIZER_GRIP, 1, RESIZER_GRIP_IMAGE}, {SKINKEYS_WINDOW_MENUBAR, 13, WINDOW_MENUBAR_IMAGE},
      {SKINKEYS_BUTTON, 48, BUTTON_IMAGE},           {SKINKEYS_CHECKBOX, 31, CHECKBOX_IMAGE},
      {SKINKEYS_RADIOBUTTON, 31, RADIOBUTTON_IMAGE}, {SKINKEYS_MENU, 13, MENU_CHECK_MARK_IMAGE},
      {SKINKEYS_TOOLBAR, 8, TOOLBAR_BACKGROUND_IMAGE}, {SKINKEYS_COMBOBOX, 3, COMBOBOX_ARROW_IMAGE},
      {SKINKEYS_STATIC, 2, STATIC_NORMAL_COLOR},     {SKINKEYS_EDIT, 1, EDIT_FONT},
      {SKINKEYS_THEMES_CSS, 3, THEMES_CSS_NORMAL_TEXT}, {SKINKEYS_MESSAGE_CSS, 11, MESSAGE_CSS_SENDER_MESSAGE_TEXT},
      {SKINKEYS_SOUNDS, 3, SOUNDS_MESSAGE_RECV_SOUND}, {SKINKEYS_ADS, 1, ADS_CSS_TEXT},
      {SKINKEYS_WALLETLOGO, 1, WALLETLOGO_CSS_TEXT}, {SKINKEYS_DEFAULT, 43, DEFAULT_ACTIVE_FONT},
      {SKINKEYS_VOIPCONTROL, 16, VOIPCONTROL_BACKGROUND_IMAGE},
      {SKINKEYS_LISTBTNCTRL, 35, LISTBTNCTRL_BACKGROUND_IMAGE},
      {SKINKEYS_STATE, 6, STATE_AVAILABLE_IMAGE},    {SKINKEYS_SEARCHBAR, 10, SEARCHBAR_BACKGROUND_IMAGE},
      {SKINKEYS_TOOLTIP, 11, TOOLTIP_BACKGROUND_IMAGE}, {SKINKEYS_HEADERCTRL, 2, HEADERCTRL_BACKGROUND_IMAGE},
      {SKINKEYS_MSGARCHIVE, 3, MSGARCHIVE_SENT_IMAGE},
  };
  std::set<std::string> all;
  for (const Case& c : cases) {
    EXPECT_EQ(TableLength(c.table), c.length) << Narrow(c.first);
    EXPECT_EQ(Narrow(c.table[0]), Narrow(c.first));
    for (int i = 0; c.table[i] != nullptr; ++i)
      all.insert(Narrow(c.table[i]));
  }
  // The tables' keys, the transcript's body style and the five per-control
  // keys make the whole vocabulary; each constant holds its own name.
  for (const wchar_t* key : {MESSAGE_CSS_BODY_TEXT, BACKGROUND_IMAGE, BACKGROUND_ANCHOR, BACKGROUND_TRANS_COLOR,
                             BACKGROUND_COLOR, TEXT_ANCHOR})
    all.insert(Narrow(key));
  EXPECT_EQ(all.size(), 353u);
  EXPECT_EQ(Narrow(SKINKEYS_TOOLTIP[3]), "TOOLTIP_LABEL_TAVUROID_RECT");
  EXPECT_EQ(Narrow(RADIOBUTTON_ICON_SIZE), "RADIOBUTTON_ICON_SIZE");
}

TEST(SkinKeys, ANewSkinRegistersTheKeysOfTheTwentyTwoTablesWithoutValues)
{
  CSkinData skin(L"Z:\\nowhere");
  struct Case {
    const wchar_t* key;
    int count;
  };
  const Case cases[] = {
      {L"X_COLOR", 89}, {L"X_RECT", 86}, {L"X_IMAGE", 64}, {L"X_FONT", 59},
      {L"X_TEXT", 21},  {L"X_NUM", 15},  {L"X_SIZE", 7},   {L"X_ICON", 0},
  };
  int total = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(PresentKeys(skin, c.key), c.count) << Narrow(c.key);
    total += c.count;
  }
  EXPECT_EQ(total, 341);
  EXPECT_EQ(skin.GetAttributeMap(L"BUTTON_ENABLE_HOVER_BORDER"), nullptr);
  EXPECT_EQ(skin.IsLoaded(), 0);
}

TEST(SkinKeys, UnregisteredKeysGiveTheCallersDefault)
{
  CSkinData skin(L"Z:\\nowhere");
  CString fallbackText(L"fallback");
  COLORREF fallbackColor = RGB(1, 2, 3);
  UINT fallbackNumber = 7;
  // Registered but unset: present without a value.
  EXPECT_EQ(skin.GetColor(WINDOW_BG_COLOR, &fallbackColor), nullptr);
  EXPECT_EQ(skin.GetString(SOUNDS_SEND_SOUND, &fallbackText), nullptr);
  // Not registered: the default.
  EXPECT_EQ(skin.GetString(ADS_CSS_TEXT, &fallbackText), &fallbackText);
  EXPECT_EQ(skin.GetString(WALLETLOGO_CSS_TEXT, &fallbackText), &fallbackText);
  EXPECT_EQ(skin.GetFont(EDIT_FONT, nullptr), nullptr);
  EXPECT_EQ(skin.GetColor(SkinControlKey(1001, BACKGROUND_COLOR), &fallbackColor), &fallbackColor);
  EXPECT_EQ(skin.GetNumber(SkinControlKey(1001, TEXT_ANCHOR), &fallbackNumber), &fallbackNumber);
  // Keys are case-sensitive.
  EXPECT_EQ(skin.GetColor(L"window_bg_color", &fallbackColor), &fallbackColor);
  EXPECT_EQ(Narrow(SkinControlKey(-1, L"X_NUM")), "-1_X_NUM");
}
