// The dialog registry over the dialogs that exist: created once, shown and
// hidden, a skin switch and a language switch that reach every open dialog;
// and the message box by key, through the seam and as a real window.
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Core/CSkinManager.h"
#include "UI/Shell/CDlgSysMsg.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace {

using namespace view_test;

std::string Text(HWND window)
{
  WCHAR text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return Narrow(text);
}

// The caption and the four labelled controls of dialog 64.
std::vector<std::string> Texts64(CORVDlg* dialog)
{
  std::vector<std::string> texts = {Text(dialog->GetSafeHwnd())};
  for (int id : {6401, 6403, 6402, 6406})
    texts.push_back(Text(::GetDlgItem(dialog->GetSafeHwnd(), id)));
  return texts;
}

std::vector<std::string> PackTexts64(CXMLData* pack)
{
  std::vector<std::string> texts = {U8(pack->GetDialogCaption(64))};
  CControlTextMap* controls = pack->GetDialogControlTexts(64);
  for (UINT id : {6401u, 6403u, 6402u, 6406u}) {
    CString text;
    controls->Lookup(id, text);
    texts.push_back(U8(text));
  }
  return texts;
}

TEST_F(ViewTest, TheRegistryMakesEachDialogOnceAndReachesEveryOneWithSkinsAndLanguages)
{
  Run([&](CViewContext* context) {
    CViewDlgMgr* dialogs = context->GetDialogManager();
    // A key without a class: nothing, and nothing breaks.
    const UINT noClass = 4242;
    EXPECT_EQ(dialogs->CreateDialogById(noClass), nullptr);
    EXPECT_FALSE(dialogs->ShowDialog(noClass, SW_SHOW, nullptr));
    CORVPrefPage* general = dialogs->CreatePrefPage(PREFPAGE_GENERAL);
    EXPECT_NE(general, nullptr);
    EXPECT_EQ(dialogs->CreatePrefPage(PREFPAGE_GENERAL), general) << "a page is made once";
    EXPECT_EQ(dialogs->CreatePrefPage(62), nullptr);

    ASSERT_TRUE(dialogs->ShowDialog(DLG_ADD_BUDDY, SW_SHOW, nullptr));
    CORVDlg* dialog = dialogs->GetDialog(DLG_ADD_BUDDY);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogs->CreateDialogById(DLG_ADD_BUDDY), nullptr) << "made twice";
    int dummy = 0;
    EXPECT_TRUE(dialogs->ShowDialog(DLG_ADD_BUDDY, SW_HIDE, &dummy));
    EXPECT_EQ(dialogs->GetDialog(DLG_ADD_BUDDY), dialog);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(Called("param 64 data"));
    dialogs->ShowDialog(DLG_ADD_BUDDY, SW_SHOW, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    // Sign-out hides it but keeps it; the main window stays.
    dialogs->CloseAllDialogs(FALSE);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(dialogs->GetDialog(DLG_MAIN)->IsWindowVisible());
    EXPECT_EQ(dialogs->GetDialog(DLG_ADD_BUDDY), dialog);
    dialogs->ShowDialog(DLG_ADD_BUDDY, SW_SHOW, nullptr);

    // The language switch changes every text of the open dialog.
    CXMLData* english = context->GetLanguages().Find(L"TavuroDefault English");
    CXMLData* german = context->GetLanguages().Find(L"TavuroDefault Deutsch");
    ASSERT_TRUE(english != nullptr && german != nullptr);
    EXPECT_EQ(Texts64(dialog), PackTexts64(english));
    context->SetCurrentLanguage(L"TavuroDefault Deutsch");
    dialogs->ReinitAllDialogs();
    const std::vector<std::string> before = PackTexts64(english);
    const std::vector<std::string> after = Texts64(dialog);
    EXPECT_EQ(after, PackTexts64(german));
    for (size_t i = 0; i < after.size(); ++i)
      EXPECT_NE(after[i], before[i]) << "text " << i << " did not change";
    tavuro_test::CScreenshot shot("view-dialog64-deutsch");
    context->SetCurrentLanguage(L"TavuroDefault English");
    dialogs->ReinitAllDialogs();
    EXPECT_EQ(Texts64(dialog), PackTexts64(english));

    // A skin switch reaches every dialog once and is stored; the same name
    // in another case does nothing.
    CStringArray names;
    ASSERT_GE(CSkinManager::GetInstance()->GetSkinNames(&names), 2);
    CString other = names[0].CompareNoCase(dialogs->GetCurrentSkinName()) == 0 ? names[1] : names[0];
    Calls().clear();
    dialogs->SelectSkin(other);
    EXPECT_TRUE(Called("skin 64"));
    EXPECT_EQ(CSkinManager::GetInstance()->GetSkinData()->GetSkinName().CompareNoCase(other), 0);
    CONFIG_VALUE skin;
    context->GetConfig()->GetSetting(SETTING_SKIN, &skin);
    EXPECT_EQ(U8(skin.text), U8(other));
    Calls().clear();
    CString otherCase = other;
    otherCase.MakeUpper();
    dialogs->SelectSkin(otherCase);
    EXPECT_TRUE(Calls().empty());
  });
}

// The box's text by key: the bracketed placeholder takes the parameter.
TEST_F(ViewTest, AMessageByKeyFillsItsPlaceholderOrFallsBackToTheErrorText)
{
  struct CASE {
    const char* key;
    const char* param;
    BOOL paramIsText;
    std::string text;
    std::string caption;
  };
  Run([&](CViewContext* context) {
    CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
    const CASE cases[] = {
      {"PC-ADD-EXIST", "bob", FALSE, "bob is already in your buddy list.", "Information"},
      {"PC-ADD-EXIST", "", FALSE, " is already in your buddy list.", "Information"},
      {"PC-ADD-EXIST", "<b>bob</b> & <A HREF=\"http://x\">co</A>", FALSE,
       "&lt;b&gt;bob&lt;/b&gt; &amp; &lt;A HREF=&quot;http://x&quot;&gt;co&lt;/A&gt; is already in your buddy list.",
       "Information"},
      {"PC-ADD-EXIST", "whole text", TRUE, "whole text", "Information"},
      {"PC-LOGIN-ERR1", "the param alone", FALSE, "the param alone", "Error"},
      {"PC-CREDITS-ERR", "ignored", FALSE, MessageText("PC-CREDITS-ERR"), ""},
      {"NO-SUCH-KEY", "ignored", FALSE, MessageText("PC-ERROR"), "Tavuro"},
    };
    for (const CASE& c : cases) {
      SCOPED_TRACE(std::string(c.key) + " / " + c.param);
      m_boxes.Clear();
      main->ShowSysMsgByKey(Wide(c.key), Wide(c.param), CString(), 0, FALSE, c.paramIsText);
      ASSERT_EQ(m_boxes.Calls().size(), 1u);
      EXPECT_EQ(m_boxes.Calls()[0].text, c.text);
      if (!c.caption.empty())
        EXPECT_EQ(m_boxes.Calls()[0].caption, c.caption);
      EXPECT_EQ(m_boxes.Calls()[0].type & MB_OKCANCEL, 0u) << "one button";
    }
  });
}

HWND FindBox(const char* caption)
{
  return tavuro_test::FindTopWindow(nullptr, W(Widen(caption)));
}

// The box as a window: one visible box per owner, the icon of its type, and
// a dismissed box freed at once.
TEST_F(ViewTest, ModelessBoxesAreOnePerOwnerAndFreedWhenDismissed)
{
  Run([&](CViewContext* context) {
    AFX_MESSAGEBOX_HOOK recorder = AfxSetMessageBoxHook(nullptr);
    CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
    main->ShowSysMsg(nullptr, L"first text", L"first box", TRUE, 1);
    HWND first = tavuro_test::WaitForTopWindow(nullptr, L"first box");
    ASSERT_NE(first, nullptr);
    main->ShowSysMsg(nullptr, L"second text", L"second box", TRUE, 2);
    HWND second = tavuro_test::WaitForTopWindow(nullptr, L"second box");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(::IsWindow(first)) << "the first box stays beside the second";
    EXPECT_EQ(main->GetChildWindowCount(), 1);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(second, 1511)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(second, 1510)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(second, 1512)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(second, 1505)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(second, 1503)));
    EXPECT_EQ(Text(::GetDlgItem(second, 1506)), "second text");
    tavuro_test::CScreenshot shot("view-message-box");
    // A real click on OK dismisses it: window and object go at once.
    RECT ok = {};
    ::GetWindowRect(::GetDlgItem(second, 1505), &ok);
    tavuro_test::Click({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    tavuro_test::PumpUntil([&] { return !::IsWindow(second); }, 3000);
    EXPECT_FALSE(::IsWindow(second));
    EXPECT_EQ(main->GetChildWindowCount(), 0);
    AfxSetMessageBoxHook(recorder);
  });
}

// The box of each type in each shipped skin: skinned buttons of the skin's
// face with the pack's button texts, the icon of its type drawn at its
// place, and the text's credits link sending its message to the main window
// until the box's app command is taken away.
TEST_F(ViewTest, TheBoxIsSkinnedInEachSkinAndItsCreditsLinkReachesTheMainWindow)
{
  struct CASE {
    int type;
    UINT shownIcon;
    COLORREF iconColour;
    BOOL okOnly;
  };
  const CASE cases[] = {
    {1, 1510, RGB(0x3B, 0x7D, 0xDD), TRUE},
    {2, 1511, RGB(0xE5, 0x48, 0x4D), FALSE},
    {3, 1512, RGB(0x5B, 0x66, 0x73), TRUE},
  };
  Run([&](CViewContext* context) {
    AFX_MESSAGEBOX_HOOK recorder = AfxSetMessageBoxHook(nullptr);
    CViewDlgMgr* dialogs = context->GetDialogManager();
    CORVDlg* main = dialogs->GetDialog(DLG_MAIN);
    CXMLData* pack = context->GetCurrentLanguage();
    CStringArray skins;
    ASSERT_GE(CSkinManager::GetInstance()->GetSkinNames(&skins), 2);
    for (INT_PTR s = 0; s < skins.GetSize(); ++s) {
      dialogs->SelectSkin(skins[s]);
      for (const CASE& c : cases) {
        SCOPED_TRACE(U8(skins[s]) + ", type " + std::to_string(c.type));
        const CString caption = L"skinned box " + CString(std::to_string(c.type).c_str());
        main->ShowSysMsg(nullptr, L"You have <a href=\"APP:WM_POS_SHOWCREDITS\">credits</a> left.", caption,
                         c.okOnly, c.type);
        HWND box = tavuro_test::WaitForTopWindow(nullptr, caption);
        ASSERT_NE(box, nullptr);
        ::SetWindowPos(box, HWND_TOPMOST, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        auto* text = dynamic_cast<CSkinnableXHTMLStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(box, 1506)));
        ASSERT_NE(text, nullptr) << "the text is no XHTML static";
        for (UINT id : {1503u, 1504u, 1505u}) {
          auto* button = dynamic_cast<CSkinnableButton*>(CWnd::FromHandlePermanent(::GetDlgItem(box, id)));
          ASSERT_NE(button, nullptr) << id;
          EXPECT_EQ(::GetWindowLongW(button->GetSafeHwnd(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
          EXPECT_NE(button->GetImage(), nullptr) << id << " has no face of the skin";
          EXPECT_EQ(Text(button->GetSafeHwnd()), U8(pack->GetButtonText(id == 1503 ? 1 : 0))) << id;
          if (id != 1503)
            EXPECT_EQ(static_cast<int>(button->GetButtonType()), 14) << id;
        }
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(box, 1505)) != FALSE, c.okOnly != FALSE);
        EXPECT_EQ(::IsWindowVisible(::GetDlgItem(box, 1503)) != FALSE, c.okOnly == FALSE);
        tavuro_test::CScreenshot shot("view-message-box-" + std::to_string(s) + "-type-" + std::to_string(c.type));
        for (UINT id : {1510u, 1511u, 1512u}) {
          HWND place = ::GetDlgItem(box, id);
          RECT rect = {};
          ::GetWindowRect(place, &rect);
          const int drawn = tavuro_test::CountNear(shot, rect, c.iconColour, 12);
          if (id == c.shownIcon) {
            EXPECT_TRUE(::IsWindowVisible(place)) << id;
            EXPECT_GT(drawn, 250) << "icon " << id << " is not drawn";
          } else {
            EXPECT_FALSE(::IsWindowVisible(place)) << id;
          }
        }
        // A real click on the link asks the main window for the credits.
        ASSERT_EQ(text->GetLinks().size(), 1u) << "the text did not draw its link";
        const RECT link = text->GetLinks()[0].rect;
        const POINT at = tavuro_test::ClientToScreenPoint(text->GetSafeHwnd(), (link.left + link.right) / 2,
                                                          (link.top + link.bottom) / 2);
        Calls().clear();
        tavuro_test::Click(at);
        tavuro_test::PumpFor(100);
        EXPECT_TRUE(Called("ShowCredits 1"));
        // Without the app command the link does nothing.
        auto* object = dynamic_cast<CDlgSysMsg*>(CWnd::FromHandlePermanent(box));
        ASSERT_NE(object, nullptr);
        object->SetAppCommand(nullptr);
        Calls().clear();
        tavuro_test::Click(at);
        tavuro_test::PumpFor(100);
        EXPECT_FALSE(Called("ShowCredits 1"));
        main->CloseChildWindows();
        EXPECT_FALSE(::IsWindow(box));
      }
    }
    AfxSetMessageBoxHook(recorder);
  });
}

WORD s_modalKey = 0;

void CALLBACK PressKeyInModalBox(HWND, UINT, UINT_PTR id, DWORD)
{
  ::KillTimer(nullptr, id);
  if (HWND box = tavuro_test::FindTopWindow(nullptr, L"modal box")) {
    ::SetForegroundWindow(box);
    ::SetFocus(::GetDlgItem(box, 1504));
    tavuro_test::PressKey(s_modalKey, 10);
  }
}

// A modal box ends with IDOK or IDCANCEL; Escape is Cancel.
TEST_F(ViewTest, AModalBoxEndsWithTheButtonOrEscape)
{
  struct CASE {
    const char* what;
    WORD key;
    int expected;
  };
  const CASE cases[] = {{"Escape", VK_ESCAPE, IDCANCEL}, {"Enter on OK", VK_RETURN, IDOK}};
  Run([&](CViewContext* context) {
    AFX_MESSAGEBOX_HOOK recorder = AfxSetMessageBoxHook(nullptr);
    CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
    for (const CASE& c : cases) {
      SCOPED_TRACE(c.what);
      s_modalKey = c.key;
      // The key comes while the box's own loop runs.
      ::SetTimer(nullptr, 0, 300, PressKeyInModalBox);
      EXPECT_EQ(main->ShowSysMsg(main, L"a question", L"modal box", FALSE, 3), c.expected);
    }
    AfxSetMessageBoxHook(recorder);
  });
}

} // namespace
