// The skinned edit through real keys: which typed characters each
// character class lets through (ASCII and beyond), the Ctrl shortcuts and
// what only looks like them, one line break per Enter, the history of
// cleared texts, paste, and the skin's font and border.
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

std::string ClipboardText()
{
  std::string text;
  if (!::OpenClipboard(nullptr))
    return "(closed)";
  if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<LPCWSTR>(::GlobalLock(hData))) {
      text = Narrow(p);
      ::GlobalUnlock(hData);
    }
  }
  ::CloseClipboard();
  return text;
}

void SetClipboardText(const std::string& utf8)
{
  const WString text = Widen(utf8);
  HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  auto* p = static_cast<WCHAR*>(::GlobalLock(hData));
  for (size_t i = 0; i < text.size(); ++i)
    p[i] = static_cast<WCHAR>(text[i]);
  p[text.size()] = 0;
  ::GlobalUnlock(hData);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::SetClipboardData(CF_UNICODETEXT, hData);
  ::CloseClipboard();
}

class EditDialog : public ControlsDialog {
protected:
  void SetUp() override
  {
    ControlsDialog::SetUp();
    for (int id : {IDC_EDIT, IDC_EDIT_MULTI, IDC_EDIT_PASSWORD}) {
      m_edits.emplace_back(new CSkinnableEdit());
      ASSERT_TRUE(m_edits.back()->SubclassWindow(m_pDialog->Item(id)));
      m_editById[id] = m_edits.back().get();
    }
  }
  CSkinnableEdit& Edit(int id = IDC_EDIT) { return *m_editById.at(id); }
  std::string TextOf(int id = IDC_EDIT)
  {
    CString text;
    Edit(id).GetWindowText(text);
    return Narrow(text);
  }
  void Focus(int id = IDC_EDIT)
  {
    ::SetFocus(m_pDialog->Item(id));
    PumpFor(30);
  }
  void Reset(int id = IDC_EDIT)
  {
    PumpFor(30);
    Edit(id).SetWindowText(L"");
    Focus(id);
  }
  // Typed input is handled a message at a time: the text, once it is the
  // one expected (or once the keys have had time to arrive).
  std::string TextAfterTyping(const std::string& expected, int id = IDC_EDIT)
  {
    PumpUntil([&] { return TextOf(id) == expected; }, 2000);
    return TextOf(id);
  }

  std::vector<std::unique_ptr<CSkinnableEdit>> m_edits;
  std::map<int, CSkinnableEdit*> m_editById;
};

struct TYPING_CASE {
  const char* what;
  int bits;
  const char* valid;
  const char* excluded;
  const char* typed;
  const char* expected;
};

const TYPING_CASE kTypingCases[] = {
    {"validation off takes everything", 0, "", "", "a1 .é€", "a1 .é€"},
    {"lower-case letters, accented ones too", EDITVALID_LOWER, "", "", "aBcÄöß1", "acöß"},
    {"upper-case letters, accented ones too", EDITVALID_UPPER, "", "", "aBcÄöÉ1", "BÄÉ"},
    {"digits are 0 to 9 only", EDITVALID_DIGIT, "", "", "12a3٤٥", "123"},
    {"decimal: digits and the full stop", EDITVALID_DECIMAL, "", "", "1.2a,3", "1.23"},
    {"float: digits, e, E, plus and full stop", EDITVALID_FLOAT, "", "", "1e+5E.-x", "1e+5E."},
    {"punctuation, ASCII and beyond", EDITVALID_PUNCT, "", "", "a,b.c!¿«»", ",.!¿«»"},
    {"space", EDITVALID_SPACE, "", "", "a b c", "  "},
    {"the valid characters only", EDITVALID_VALIDCHARS, "abc", "", "abcdxyzcba", "abccba"},
    {"excluded beats an enabled class", EDITVALID_LOWER | EDITVALID_UPPER, "", "qQ", "Quick quiz", "uickuiz"},
    {"a name with umlauts, hyphen and apostrophe (ui.ini mask 195)", 195, "-'", "", "Jürgen Groß-O'Neil",
     "Jürgen Groß-O'Neil"},
    {"a name refuses digits and other marks", 195, "-'", "", "R2-D2 & Zoë!", "R-D  Zoë"},
    {"letters of other scripts with case", EDITVALID_LOWER | EDITVALID_UPPER, "", "", "Ωμέγα Жук", "ΩμέγαЖук"},
    {"characters beyond the basic plane are refused by letter classes", EDITVALID_LOWER, "", "", "a😀b", "ab"},
};

} // namespace

TEST_F(EditDialog, TypedCharactersPassByTheirClass)
{
  for (const TYPING_CASE& c : kTypingCases) {
    Edit().SetValidationType(c.bits);
    Edit().SetValidCharacters(Text(c.valid));
    Edit().SetExcludedCharacters(Text(c.excluded));
    Reset();
    TypeText(c.typed);
    EXPECT_EQ(TextAfterTyping(c.expected), c.expected) << c.what;
  }
}

TEST_F(EditDialog, EnterAndBackspacePassEveryFilter)
{
  Edit(IDC_EDIT_MULTI).SetValidationType(EDITVALID_VALIDCHARS);
  Edit(IDC_EDIT_MULTI).SetValidCharacters(L"abc");
  Reset(IDC_EDIT_MULTI);
  TypeText("abx");
  PressKey(VK_BACK);
  PressKey(VK_RETURN);
  TypeText("c");
  EXPECT_EQ(TextAfterTyping("a\r\nc", IDC_EDIT_MULTI), "a\r\nc");
}

TEST_F(EditDialog, OneEnterGivesOneLineBreak)
{
  Reset(IDC_EDIT_MULTI);
  TypeText("one");
  PressKey(VK_RETURN);
  TypeText("two");
  PressKey(VK_RETURN);
  PressKey(VK_RETURN);
  EXPECT_EQ(TextAfterTyping("one\r\ntwo\r\n\r\n", IDC_EDIT_MULTI), "one\r\ntwo\r\n\r\n");
  EXPECT_EQ(::SendMessageW(m_pDialog->Item(IDC_EDIT_MULTI), EM_GETLINECOUNT, 0, 0), 4);
  // A single-line edit holds none: Enter goes to the dialog's default button.
  Reset(IDC_EDIT);
  TypeText("one");
  PressKey(VK_RETURN);
  EXPECT_EQ(TextAfterTyping("one"), "one");
  // A read-only multi-line edit takes none either.
  Edit(IDC_EDIT_MULTI).SetReadOnly(TRUE);
  Focus(IDC_EDIT_MULTI);
  PressKey(VK_RETURN);
  EXPECT_EQ(TextOf(IDC_EDIT_MULTI), "one\r\ntwo\r\n\r\n");
}

TEST_F(EditDialog, CtrlShortcutsCopyAndSelectAllWhileOtherControlCharactersAreRefused)
{
  Edit().SetValidationType(EDITVALID_LOWER);
  Reset();
  TypeText("hello");
  ASSERT_EQ(TextAfterTyping("hello"), "hello");
  SetClipboardText("before");

  // Ctrl+X and Ctrl+Z arrive as characters and are refused.
  KeyChord({VK_CONTROL, 'A'});
  KeyChord({VK_CONTROL, 'X'});
  EXPECT_EQ(TextOf(), "hello");
  EXPECT_EQ(ClipboardText(), "before");
  KeyChord({VK_CONTROL, 'Z'});
  EXPECT_EQ(TextOf(), "hello");

  // Ctrl+A selected everything, Ctrl+C copies it through the shortcut.
  int start = -1;
  int end = -1;
  Edit().GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  KeyChord({VK_CONTROL, 'C'});
  EXPECT_EQ(ClipboardText(), "hello");

  // Ctrl+V pastes whatever the clipboard holds, the filter
  // notwithstanding.
  SetClipboardText("A1");
  Edit().SetSel(5, 5);
  KeyChord({VK_CONTROL, 'V'});
  EXPECT_EQ(TextOf(), "helloA1");

  // Without validation Ctrl+X cuts as in any edit.
  Edit().SetValidationType(0);
  KeyChord({VK_CONTROL, 'A'});
  KeyChord({VK_CONTROL, 'X'});
  EXPECT_EQ(TextOf(), "");
  EXPECT_EQ(ClipboardText(), "helloA1");
}

TEST_F(EditDialog, OnlyKeyPressesAreShortcuts)
{
  Reset();
  TypeText("hello");
  ASSERT_EQ(TextAfterTyping("hello"), "hello");
  Edit().SetSel(2, 2);
  SetClipboardText("before");
  // With Ctrl held, messages whose wParam happens to hold "A" or "C" are
  // no shortcuts.
  INPUT ctrl = {};
  ctrl.type = INPUT_KEYBOARD;
  ctrl.ki.wVk = VK_CONTROL;
  ::SendInput(1, &ctrl, sizeof(INPUT));
  PumpFor(30);
  HWND hEdit = m_pDialog->Item(IDC_EDIT);
  ::PostMessageW(hEdit, WM_TIMER, 'A', 0);
  ::PostMessageW(hEdit, WM_MOUSEMOVE, 'C', MAKELPARAM(2, 2));
  ::PostMessageW(hEdit, WM_KEYUP, 'A', 0);
  PumpFor(60);
  ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(1, &ctrl, sizeof(INPUT));
  PumpFor(30);
  int start = -1;
  int end = -1;
  Edit().GetSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(EditDialog, APasswordIsNeverCopiedOut)
{
  Reset(IDC_EDIT_PASSWORD);
  TypeText("secret");
  ASSERT_EQ(TextAfterTyping("secret", IDC_EDIT_PASSWORD), "secret");
  SetClipboardText("before");
  KeyChord({VK_CONTROL, 'A'});
  KeyChord({VK_CONTROL, 'C'});
  EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(EditDialog, ClearedTextsComeBackWithTheUpKey)
{
  // Without EnableStoreCache nothing is kept.
  Edit().SetWindowText(L"kept?");
  Edit().SetWindowText(L"");
  EXPECT_EQ(Edit().GetHistory().GetSize(), 0);

  Edit().EnableStoreCache(TRUE);
  Edit().SetWindowText(L"one");
  Edit().SetWindowText(L"");
  Edit().SetWindowText(L"");  // already empty: nothing more
  Edit().SetWindowText(L"two");
  Edit().SetWindowText(nullptr);
  ASSERT_EQ(Edit().GetHistory().GetSize(), 2);
  EXPECT_EQ(Narrow(Edit().GetHistory()[0]), "one");
  EXPECT_EQ(Narrow(Edit().GetHistory()[1]), "two");

  Focus();
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(), "two");
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(), "one");
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(), "one");
  // Typing on, then clearing, starts again from the newest.
  PressKey(VK_END);
  TypeText("!");
  ASSERT_EQ(TextAfterTyping("one!"), "one!");
  Edit().SetWindowText(L"");
  PressKey(VK_UP);
  EXPECT_EQ(TextOf(), "one!");

  // A password is not kept.
  Edit(IDC_EDIT_PASSWORD).EnableStoreCache(TRUE);
  Edit(IDC_EDIT_PASSWORD).SetWindowText(L"secret");
  Edit(IDC_EDIT_PASSWORD).SetWindowText(L"");
  EXPECT_EQ(Edit(IDC_EDIT_PASSWORD).GetHistory().GetSize(), 0);

  Edit().EnableStoreCache(FALSE);
  EXPECT_EQ(Edit().GetHistory().GetSize(), 0);
}

TEST_F(EditDialog, TheSkinGivesTheFontByControlIdAndTheBorderByState)
{
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  for (int id : {IDC_EDIT, IDC_EDIT_MULTI})
    Edit(id).RedrawWindow();
  auto face = [&](int id) {
    LOGFONTW lf = {};
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(m_pDialog->Item(id), WM_GETFONT, 0, 0));
    ::GetObjectW(hFont, sizeof lf, &lf);
    return Narrow(lf.lfFaceName) + (lf.lfWeight >= FW_BOLD ? "/bold" : "");
  };
  EXPECT_EQ(face(IDC_EDIT), "Courier New/bold") << "1030_EDIT_FONT";
  EXPECT_EQ(face(IDC_EDIT_MULTI), "Arial") << "DEFAULT_EDIT_FONT";
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  Edit().RedrawWindow();
  EXPECT_EQ(face(IDC_EDIT), "Arial");

  // An edit made with a plain border, which the platform's edit draws
  // itself inside the window.
  HWND hPlain = ::CreateWindowExW(0, L"Edit", L"plain", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 400, 150, 22,
                                  m_pDialog->m_hWnd, reinterpret_cast<HMENU>(INT_PTR(1039)),
                                  ::GetModuleHandleW(nullptr), nullptr);
  CSkinnableEdit plain;
  ASSERT_TRUE(plain.SubclassWindow(hPlain));
  Edit(IDC_EDIT_PASSWORD).EnableWindow(FALSE);
  CScreenshot shot("edit-borders");
  CRect enabled;
  CRect disabled;
  CRect own;
  ::GetWindowRect(m_pDialog->Item(IDC_EDIT), &enabled);
  ::GetWindowRect(m_pDialog->Item(IDC_EDIT_PASSWORD), &disabled);
  ::GetWindowRect(hPlain, &own);
  EXPECT_TRUE(ProbesMatch(shot, {{"enabled border", enabled.left + 10, enabled.top, pieces::kEnabledBorder},
                                 {"white inner frame", enabled.left + 10, enabled.top + 1, RGB(255, 255, 255)},
                                 {"disabled border", disabled.left + 10, disabled.top, pieces::kDisabledBorder},
                                 {"a plain border too", own.left + 10, own.top, pieces::kEnabledBorder}}));

  // A skin change shows in the border at once.
  ASSERT_TRUE(CTestSkins::Get().Select(kGraphiteSkin));
  CScreenshot graphite;
  COLORREF* pBorder = CTestSkins::Get().Current()->GetColor(DEFAULT_ENABLED_BORDER_COLOR, nullptr);
  ASSERT_NE(pBorder, nullptr);
  EXPECT_TRUE(ProbesMatch(graphite, {{"border in the new skin", enabled.left + 10, enabled.top, *pBorder}}));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  plain.DestroyWindow();
}
