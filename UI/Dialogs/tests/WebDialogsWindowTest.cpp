// The web and information dialogs in the real UI layer, opened through the
// dialog registry and driven with real keys and mouse under Xvfb: the
// multimedia viewer and its save, the paid-services page and the address it
// is asked for, the wallet sign-in, the avatar popup, the about box, the
// status legend and the announcement page; screenshots of each in both
// shipped skins.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "GatewayStandIn.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/ITavuroBrand2.h"
#include "UI/Dialogs/CDlgAbout.h"
#include "UI/Dialogs/CDlgAvatarSelection.h"
#include "UI/Dialogs/CDlgLegend.h"
#include "UI/Dialogs/CDlgPaidSvcs.h"
#include "UI/Dialogs/CDlgTavuroAnnouncement.h"
#include "UI/Dialogs/CDlgTutorial.h"
#include "UI/Dialogs/CDlgViewMMS.h"
#include "UI/Dialogs/CDlgWalletLogin.h"
#include "UI/Dialogs/CDlgWebUpdates.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"
#include "WindowTestHelpers.h"

using namespace view_test;

namespace {

// The main window of the tests, which also records the wallet message.
class CWalletMainDlg : public CTestMainDlg {
public:
  CWalletMainDlg(CWnd* owner, CViewContext* context) : CTestMainDlg(owner, context) {}

protected:
  afx_msg LRESULT OnWalletSignedIn(WPARAM, LPARAM)
  {
    Call("WalletSignedIn");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWalletMainDlg, CTestMainDlg)
  ON_MESSAGE(CDlgWalletLogin::WM_WALLET_SIGNED_IN, &CWalletMainDlg::OnWalletSignedIn)
END_MESSAGE_MAP()

// The avatar popup with its choice recorded.
class CRecordingAvatarSelection : public CDlgAvatarSelection {
public:
  CRecordingAvatarSelection(CWnd* owner, CViewContext* context) : CDlgAvatarSelection(owner, context) {}
  void ApplyAvatar(CString image) override { Call("ApplyAvatar " + U8(image)); }
};

CViewDlgMgr* Dialogs(CViewContext* context)
{
  return context->GetDialogManager();
}

template <class DIALOG>
DIALOG* Open(CViewContext* context, UINT key, void* param = nullptr)
{
  if (!Dialogs(context)->ShowDialog(key, SW_SHOW, param))
    return nullptr;
  DIALOG* dialog = dynamic_cast<DIALOG*>(Dialogs(context)->GetDialog(key));
  if (dialog != nullptr)
    tavuro_test::PumpFor(100);
  return dialog;
}

bool WaitReady(CWebBrowserControl& browser)
{
  return tavuro_test::PumpUntil([&] { return browser.IsBrowserReady() != FALSE; }, 5000);
}

CString InnerHTML(CWebBrowserControl& browser, LPCWSTR id)
{
  IHtmlElement* element = nullptr;
  if (!browser.FindElement(id, &element) || element == nullptr)
    return CString();
  BSTR html = nullptr;
  element->get_innerHTML(&html);
  element->Release();
  CString text(html != nullptr ? html : L"");
  SysFreeString(html);
  return text;
}

CString WindowString(HWND window)
{
  WCHAR text[1024] = {0};
  ::GetWindowTextW(window, text, 1024);
  return text;
}

POINT Centre(CWnd& control)
{
  CRect rect;
  control.GetClientRect(&rect);
  return tavuro_test::ClientToScreenPoint(control.GetSafeHwnd(), rect.Width() / 2, rect.Height() / 2);
}

void ClickControl(CWnd* dialog, UINT id)
{
  CWnd* control = dialog->GetDlgItem(id);
  ASSERT_NE(control, nullptr) << id;
  // Each click a little apart from the one before, so that two clicks in a
  // row are not a double click.
  static int s_shift = 0;
  s_shift = s_shift == 0 ? 6 : 0;
  POINT point = Centre(*control);
  point.x += s_shift - 3;
  tavuro_test::Click(point);
  tavuro_test::PumpFor(100);
}

void TypeInto(CWnd* dialog, UINT id, const std::string& text)
{
  ClickControl(dialog, id);
  tavuro_test::KeyChord({VK_CONTROL, 'A'});
  tavuro_test::PressKey(VK_DELETE);
  if (!text.empty())
    tavuro_test::TypeText(text);
}

std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FileExists(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  return in.good();
}

// A 24-bit BMP strip of 16 x 16 cells, its pixels from the top row down.
struct STRIP {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
};

STRIP ReadStrip(const std::string& path)
{
  STRIP strip;
  std::string data = ReadFile(path);
  if (data.size() < 54)
    return strip;
  auto number = [&](size_t at) {
    return static_cast<int>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
                            static_cast<unsigned char>(data[at + 2]) << 16 |
                            static_cast<unsigned char>(data[at + 3]) << 24);
  };
  const int offset = number(10);
  strip.width = number(18);
  strip.height = number(22);
  const int stride = (strip.width * 3 + 3) / 4 * 4;
  if (data.size() < static_cast<size_t>(offset + stride * strip.height))
    return STRIP();
  for (int y = 0; y < strip.height; ++y)
    for (int x = 0; x < strip.width; ++x) {
      const size_t at = static_cast<size_t>(offset + (strip.height - 1 - y) * stride + x * 3);
      strip.pixels.push_back(RGB(static_cast<unsigned char>(data[at + 2]), static_cast<unsigned char>(data[at + 1]),
                                 static_cast<unsigned char>(data[at])));
    }
  return strip;
}

// The share of the cell's opaque pixels that the screen shows (each channel
// within 40, for the list's 8-bit icons) at the best place inside rect.
double BestCellMatch(const tavuro_test::CScreenshot& shot, const RECT& rect, const STRIP& strip, int cell)
{
  double best = 0;
  for (int top = rect.top; top + 16 <= rect.bottom; ++top)
    for (int left = rect.left; left + 16 <= rect.right; ++left) {
      int opaque = 0;
      int shown = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          COLORREF want = strip.pixels[static_cast<size_t>(y * strip.width + cell * 16 + x)];
          if (want == RGB(255, 0, 255))
            continue;
          ++opaque;
          COLORREF got = shot.At(left + x, top + y);
          if (std::abs(GetRValue(got) - GetRValue(want)) <= 40 && std::abs(GetGValue(got) - GetGValue(want)) <= 40 &&
              std::abs(GetBValue(got) - GetBValue(want)) <= 40)
            ++shown;
        }
      if (opaque > 0)
        best = std::max(best, static_cast<double>(shown) / opaque);
    }
  return best;
}

class WebDialogs : public ViewTest {
protected:
  void SetUp() override
  {
    ViewTest::SetUp();
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CWalletMainDlg>, FALSE);
    controller_test::Shell("cp -r '" + tavuro_test::SourceDirUnix() + "/data/Images' '" + m_folder.Unix() + "/'");
  }

  // Runs the scenario on the UI thread (the layer stops after it); fails
  // when it never started.
  void RunDialogs(const std::function<void(CViewContext*)>& scenario)
  {
    bool started = false;
    Run([&](CViewContext* context) {
      started = true;
      scenario(context);
    });
    ASSERT_TRUE(started) << "the UI never ran the scenario";
  }

  // The paid-services address, as a setting.
  void SetPaidServicesBase(const std::string& base)
  {
    CONFIG_VALUE value;
    value.type = CFGVAL_STRING;
    value.text = Wide(base);
    m_controller->GetConfig().SetSetting(SETTING_PAIDSVCS_URL, value);
  }

  void WriteWsIni(const std::string& content)
  {
    std::ofstream out(m_folder.Path("ws.ini"), std::ios::binary | std::ios::trunc);
    out << content;
  }

  // The gateway's records of its web pages: path and query of each.
  static std::vector<std::string> PageRequests(tavuro_test::CGatewayStandIn& gateway)
  {
    std::vector<std::string> pages;
    for (const auto& request : gateway.RequestsFor("page"))
      pages.push_back(request["path"].get<std::string>() + "?" + request["raw_query"].get<std::string>());
    return pages;
  }
};

// ---- Multimedia viewer ---------------------------------------------------

TEST_F(WebDialogs, MmsViewerShowsThePictureAndSavesACopyOrSaysThatItCouldNot)
{
  const std::string picture = m_folder.Path("Skins/Default/avatars/fox.png");
  const std::string target = m_folder.Path("saved.jpg");
  const std::string missingFolder = m_folder.Path("no such folder/saved.jpg");
  std::string notSaved;
  RunDialogs([&](CViewContext* context) {
    notSaved = U8(context->GetCurrentLanguage()->GetMessageBoxString(11));
    MMS_VIEW_DATA data = {CString(W(tavuro_test::DosPath(picture))), L"Greetings from the hills"};
    CDlgViewMMS* viewer = Open<CDlgViewMMS>(context, DLG_VIEW_MMS, &data);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(WaitReady(viewer->GetBrowser()));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return InnerHTML(viewer->GetBrowser(), L"image_area").Find(L"<img") >= 0; }));
    EXPECT_NE(InnerHTML(viewer->GetBrowser(), L"image_area").Find(L"file:///"), -1);
    EXPECT_EQ("Greetings from the hills", U8(WindowString(viewer->GetDlgItem(CDlgViewMMS::IDC_MESSAGE)->GetSafeHwnd())));
    EXPECT_EQ("Save", U8(WindowString(viewer->GetDlgItem(CDlgViewMMS::IDC_SAVE)->GetSafeHwnd())));
    EXPECT_EQ("Close", U8(WindowString(viewer->GetDlgItem(CDlgViewMMS::IDC_CLOSE)->GetSafeHwnd())));
    {
      tavuro_test::CScreenshot shot("webdlgs-mms-picture");
      ASSERT_TRUE(shot.Ok()) << shot.Error();
      // The fox is orange; the page round it is white.
      CRect page;
      viewer->GetBrowser().GetWindowRect(&page);
      EXPECT_GT(tavuro_test::CountNear(shot, page, RGB(0xE0, 0x7A, 0x2A), 60), 20) << "the picture shows";
    }

    // A confirmed save copies the picture.
    {
      tavuro_test::CFileDialogRecorder files(Narrow(W(tavuro_test::DosPath(target))));
      ClickControl(viewer, CDlgViewMMS::IDC_SAVE);
      ASSERT_EQ(files.Calls().size(), 1u);
      const tavuro_test::FILE_DIALOG_CALL call = files.Calls()[0];
      EXPECT_FALSE(call.open);
      EXPECT_EQ(call.owner, viewer->GetSafeHwnd());
      EXPECT_EQ(call.filter, (std::vector<std::string>{"JPEG pictures (*.jpg;*.jpeg)", "*.jpg;*.jpeg",
                                                       "GIF pictures (*.gif)", "*.gif"}));
      EXPECT_EQ(call.defaultExtension, "jpg");
      EXPECT_EQ(call.initialName, "*.jpg");
      EXPECT_EQ(call.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(ReadFile(target), ReadFile(picture));

    // Saving over the copy replaces it.
    {
      std::ofstream(target, std::ios::binary | std::ios::trunc) << "old";
      tavuro_test::CFileDialogRecorder files(Narrow(W(tavuro_test::DosPath(target))));
      ClickControl(viewer, CDlgViewMMS::IDC_SAVE);
    }
    EXPECT_EQ(ReadFile(target), ReadFile(picture));
    EXPECT_TRUE(BoxTexts().empty());

    // A copy that fails is reported, and the dialog stays.
    {
      tavuro_test::CFileDialogRecorder files(Narrow(W(tavuro_test::DosPath(missingFolder))));
      ClickControl(viewer, CDlgViewMMS::IDC_SAVE);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{notSaved});
    EXPECT_FALSE(FileExists(missingFolder));
    EXPECT_TRUE(viewer->IsWindowVisible());

    // A cancelled save changes nothing and says nothing.
    {
      tavuro_test::CFileDialogRecorder files;
      ClickControl(viewer, CDlgViewMMS::IDC_SAVE);
      EXPECT_EQ(files.Calls().size(), 1u);
    }
    EXPECT_EQ(BoxTexts().size(), 1u);

    ClickControl(viewer, CDlgViewMMS::IDC_CLOSE);
    EXPECT_FALSE(viewer->IsWindowVisible());
  });
  EXPECT_EQ(notSaved, "The file could not be saved.");
}

TEST_F(WebDialogs, MmsViewerWithoutAPictureSaysThatNothingWasSaved)
{
  RunDialogs([&](CViewContext* context) {
    CDlgViewMMS* viewer = Open<CDlgViewMMS>(context, DLG_VIEW_MMS);
    ASSERT_NE(viewer, nullptr);
    tavuro_test::CFileDialogRecorder files(Narrow(W(tavuro_test::DosPath(m_folder.Path("nothing.jpg")))));
    ClickControl(viewer, CDlgViewMMS::IDC_SAVE);
    EXPECT_EQ(BoxTexts().size(), 1u);
  });
  EXPECT_FALSE(FileExists(m_folder.Path("nothing.jpg")));
}

// ---- Paid services -------------------------------------------------------

TEST(PaidServicesAddress, CredentialsGoOnlyIntoAnHttpsAddressInTheServicesQueryForm)
{
  struct CASE {
    const char* base;
    const char* id;
    const char* password;
    const char* address;
  } cases[] = {
    {"https://pay.example/paid/", "ann@example.com", "pa:ss", "https://pay.example/paid/?auth=YW5uQGV4YW1wbGUuY29tOnBhOnNz"},
    // No wallet sign-in yet: the credentials are a lone colon.
    {"https://pay.example/paid/", "", "", "https://pay.example/paid/?auth=Og=="},
    {"HTTPS://pay.example/p", "a@b", "x", "HTTPS://pay.example/p?auth=YUBiOng="},
    // The ANSI code page's byte for the umlaut, not its UTF-8 form.
    {"https://pay.example/p", "j\xC3\xB6rg@b", "x", "https://pay.example/p?auth=avZyZ0BiOng="},
    // Anything but https is asked for without the account.
    {"http://pay.example/paid/", "ann@example.com", "secret", "http://pay.example/paid/"},
    {"ftp://pay.example/", "a@b", "x", "ftp://pay.example/"},
    {"httpsx://pay.example/", "a@b", "x", "httpsx://pay.example/"},
    {"", "a@b", "x", ""},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(U8(CDlgPaidSvcs::PageAddress(Wide(c.base), Wide(c.id), Wide(c.password))), c.address) << c.base;
}

// The stand-in's listener speaks http only: the https page is checked by
// the address the browser was asked for (its location), the http page by
// what the stand-in received.
TEST_F(WebDialogs, PaidServicesPageIsAskedForOnEachShowWithTheAccountOverHttpsOnly)
{
  tavuro_test::CGatewayStandIn gateway(tavuro_test::SourceDirUnix() + "/data/ws.ini");
  ASSERT_NE(gateway.Port(), 0);
  SetPaidServicesBase(gateway.Origin() + "/paidservices/");
  std::string httpsAddress;
  RunDialogs([&](CViewContext* context) {
    SignIn();
    // The wallet account, as the sign-in dialog sets it with real keys.
    CDlgWalletLogin* wallet = Open<CDlgWalletLogin>(context, DLG_WALLET_LOGIN);
    ASSERT_NE(wallet, nullptr);
    TypeInto(wallet, CDlgWalletLogin::IDC_EMAIL, "ann@example.com");
    TypeInto(wallet, CDlgWalletLogin::IDC_PASSWORD, "s3cret");
    ClickControl(wallet, CDlgWalletLogin::IDC_SIGN_IN);
    ASSERT_FALSE(wallet->IsWindowVisible());

    CDlgPaidSvcs* page = Open<CDlgPaidSvcs>(context, DLG_PAID_SVCS);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ("Paid Services", U8(WindowString(page->GetSafeHwnd())));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return PageRequests(gateway).size() == 1; }));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return page->GetBrowser().get_ReadyState() == 4; }));
    tavuro_test::PumpFor(200);
    {
      tavuro_test::CScreenshot shot("webdlgs-paid-services");
      ASSERT_TRUE(shot.Ok()) << shot.Error();
    }
    page->ShowWindow(SW_HIDE);
    tavuro_test::PumpFor(500);
    EXPECT_EQ(PageRequests(gateway).size(), 1u) << "hiding asks for nothing";
    Dialogs(context)->ShowDialog(DLG_PAID_SVCS, SW_SHOW, nullptr);
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return PageRequests(gateway).size() == 2; }));
    page->ShowWindow(SW_HIDE);

    // Over https the account goes with the address.
    SetPaidServicesBase("https://127.0.0.1:9/paidservices/");
    Dialogs(context)->ShowDialog(DLG_PAID_SVCS, SW_SHOW, nullptr);
    httpsAddress = U8(page->GetBrowser().get_LocationURL());
    page->ShowWindow(SW_HIDE);
  });
  EXPECT_EQ(PageRequests(gateway), (std::vector<std::string>{"/paidservices/?", "/paidservices/?"}))
    << "an http page is asked for without the account";
  EXPECT_EQ(httpsAddress, "https://127.0.0.1:9/paidservices/?auth=YW5uQGV4YW1wbGUuY29tOnMzY3JldA==");
}

// ---- Wallet sign-in ------------------------------------------------------

TEST_F(WebDialogs, WalletSignInTakesACompleteFormOnlyAndKeepsThePasswordHidden)
{
  struct FORM {
    const char* email;
    const char* password;
  } refused[] = {{"", "pw"}, {"@example.com", "pw"}, {"nobody", "pw"}, {"ann@example.com", ""}};
  RunDialogs([&](CViewContext* context) {
    SignIn();
    CDlgWalletLogin* wallet = Open<CDlgWalletLogin>(context, DLG_WALLET_LOGIN);
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ("connect to wallet", U8(WindowString(wallet->GetSafeHwnd())));
    HWND password = wallet->GetDlgItem(CDlgWalletLogin::IDC_PASSWORD)->GetSafeHwnd();
    EXPECT_NE(::GetWindowLongW(password, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_NE(::SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), 0);
    EXPECT_EQ("Sign in to Wallet", U8(WindowString(wallet->GetDlgItem(CDlgWalletLogin::IDC_SIGN_IN)->GetSafeHwnd())));

    // The logo of the current skin in the page.
    ASSERT_TRUE(WaitReady(wallet->GetLogo()));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return InnerHTML(wallet->GetLogo(), L"insertarea").Find(L"about_image") >= 0; }));
    CString logo = InnerHTML(wallet->GetLogo(), L"insertarea");
    EXPECT_NE(logo.Find(L"tavuro-wallet-logo.png"), -1) << U8(logo);
    EXPECT_EQ(logo.Find(L"\\"), -1) << "a file address with slashes";
    {
      tavuro_test::CScreenshot shot("webdlgs-wallet-password");
      TypeInto(wallet, CDlgWalletLogin::IDC_PASSWORD, "visible?");
      tavuro_test::CScreenshot typed("webdlgs-wallet-typed");
      ASSERT_TRUE(typed.Ok()) << typed.Error();
    }

    IUserProfile* own = context->GetOwnProfile();
    ASSERT_NE(own, nullptr);
    for (const FORM& form : refused) {
      TypeInto(wallet, CDlgWalletLogin::IDC_EMAIL, form.email);
      TypeInto(wallet, CDlgWalletLogin::IDC_PASSWORD, form.password);
      ClickControl(wallet, CDlgWalletLogin::IDC_SIGN_IN);
      EXPECT_TRUE(wallet->IsWindowVisible()) << form.email << " / " << form.password;
      EXPECT_TRUE(own->GetWalletId().IsEmpty()) << form.email;
    }
    EXPECT_FALSE(Called("WalletSignedIn"));

    TypeInto(wallet, CDlgWalletLogin::IDC_EMAIL, "a@b");
    TypeInto(wallet, CDlgWalletLogin::IDC_PASSWORD, "pw");
    // Return signs in like the button.
    tavuro_test::PressKey(VK_RETURN);
    tavuro_test::PumpUntil([&] { return Called("WalletSignedIn"); }, 2000);
    EXPECT_FALSE(wallet->IsWindowVisible());
    EXPECT_EQ("a@b", U8(own->GetWalletId()));
    EXPECT_EQ("pw", U8(own->GetWalletPassword()));
    EXPECT_TRUE(Called("WalletSignedIn"));
    EXPECT_TRUE(WindowString(wallet->GetDlgItem(CDlgWalletLogin::IDC_EMAIL)->GetSafeHwnd()).IsEmpty());
    EXPECT_TRUE(WindowString(password).IsEmpty());
  });
  EXPECT_TRUE(BoxTexts().empty()) << "an incomplete form is ignored without a message";
}

// ---- Avatar popup --------------------------------------------------------

TEST_F(WebDialogs, AvatarPopupHandsOnTheSkinsAvatarOrAnImageFileOfAnAllowedType)
{
  CViewDlgMgr::RegisterDialogClass(DLG_AVATAR_SELECTION, &NewViewDialog<CRecordingAvatarSelection>, TRUE);
  std::string refusal;
  RunDialogs([&](CViewContext* context) {
    CDlgAvatarSelection* popup = Open<CDlgAvatarSelection>(context, DLG_AVATAR_SELECTION);
    ASSERT_NE(popup, nullptr);
    CSkinnableAvatarPopup& chooser = popup->GetChooser();
    ASSERT_TRUE(WaitReady(chooser));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return InnerHTML(chooser, L"eventarea").Find(L"icons_table") >= 0; }));
    tavuro_test::PumpFor(200);
    {
      tavuro_test::CScreenshot shot("webdlgs-avatar-popup");
      ASSERT_TRUE(shot.Ok()) << shot.Error();
    }
    // The first cell: which avatar it shows, then a click on it.
    CString cell = InnerHTML(chooser, L"0-0");
    int at = cell.Find(L"TAG=");
    ASSERT_NE(at, -1) << U8(cell);
    CString tag = cell.Mid(at + 4, 8);
    CString image;
    ASSERT_TRUE(CSkinManager::GetInstance()->GetSkinData()->GetAvatarMap()->Lookup(tag, image)) << U8(tag);
    tavuro_test::Click(tavuro_test::ClientToScreenPoint(chooser.GetSafeHwnd(), 1 + 21, 1 + 21));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return !popup->IsWindowVisible(); }, 3000));
    EXPECT_TRUE(Called("ApplyAvatar " + U8(image))) << U8(tag);

    // A click outside the popup hides it.
    Dialogs(context)->ShowDialog(DLG_AVATAR_SELECTION, SW_SHOW, nullptr);
    popup->SetForegroundWindow();
    tavuro_test::PumpFor(200);
    ASSERT_TRUE(popup->IsWindowVisible());
    CWnd* main = Dialogs(context)->GetDialog(DLG_MAIN);
    main->ShowWindow(SW_SHOW);
    main->SetWindowPos(nullptr, 600, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    tavuro_test::ClickClient(main->GetSafeHwnd(), 20, 10);
    EXPECT_TRUE(tavuro_test::PumpUntil([&] { return !popup->IsWindowVisible(); }, 3000));
    main->ShowWindow(SW_HIDE);

    // The browse entry: the file's last three characters decide.
    struct FILE_CASE {
      const char* chosen;
      bool allowed;
    } files[] = {{"C:\\pics\\me.jpg", true}, {"C:\\pics\\me.jpeg", true}, {"C:\\pics\\me.png", true},
                 {"C:\\pics\\me.tiff", true}, {"C:\\pics\\me.Jpg", false}, {"C:\\pics\\notes.txt", false}};
    for (const FILE_CASE& file : files) {
      Calls().clear();
      m_boxes.Clear();
      tavuro_test::CFileDialogRecorder chosen(file.chosen);
      popup->BrowseForImage();
      ASSERT_EQ(chosen.Calls().size(), 1u);
      EXPECT_TRUE(chosen.Calls()[0].open);
      EXPECT_EQ(chosen.Calls()[0].filter, std::vector<std::string>{});
      EXPECT_EQ(chosen.Calls()[0].initialName, "*.jpg; *.gif; *.tif; *.png; *.bmp");
      EXPECT_EQ(Called(std::string("ApplyAvatar ") + file.chosen), file.allowed) << file.chosen;
      EXPECT_EQ(BoxTexts().size(), file.allowed ? 0u : 1u) << file.chosen;
      if (!file.allowed && !m_boxes.Calls().empty()) {
        refusal = m_boxes.Calls()[0].text;
        EXPECT_EQ(m_boxes.Calls()[0].caption, "Avatar");
      }
    }
    // Cancelled: no message, nothing applied.
    Calls().clear();
    m_boxes.Clear();
    {
      tavuro_test::CFileDialogRecorder cancelled;
      popup->BrowseForImage();
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(Calls().empty());
  });
  EXPECT_EQ(refusal, "File format not allowed. Please try again.");
}

// ---- About, legend, announcements -----------------------------------------

TEST_F(WebDialogs, AboutBoxShowsTheVersionsAndTheLogoAndClosesOnTheReturnKeyOnly)
{
  RunDialogs([&](CViewContext* context) {
    CDlgAbout* about = Open<CDlgAbout>(context, DLG_ABOUT);
    ASSERT_NE(about, nullptr);
    IGlobalConfig2* config = context->GetConfig();
    std::string expected = "Core Version: " + U8(config->GetCoreVersion()) + "\r\nBrand Version: " +
                           U8(config->GetBrand()->GetVersion()) + "\r\nBrand Name: " + U8(config->GetBrand()->GetName()) +
                           "\r\nwww.tavuro.net\r\nCopyright Tavuro. All rights reserved.";
    HWND version = about->GetDlgItem(CDlgAbout::IDC_VERSION)->GetSafeHwnd();
    EXPECT_EQ(U8(WindowString(version)), expected);
    ASSERT_TRUE(WaitReady(about->GetLogo()));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return InnerHTML(about->GetLogo(), L"insertarea").Find(L"<img") >= 0; }));
    EXPECT_NE(InnerHTML(about->GetLogo(), L"insertarea").Find(L"about-logo.png"), -1);

    // Messages other than the key press that carry 13 leave it open.
    about->PostMessage(WM_TIMER, 13, 0);
    about->PostMessage(WM_CHAR, VK_RETURN, 0);
    about->PostMessage(WM_KEYUP, VK_RETURN, 0);
    tavuro_test::PumpFor(200);
    EXPECT_TRUE(about->IsWindowVisible());
    about->SetForegroundWindow();
    tavuro_test::PumpFor(100);
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_TRUE(tavuro_test::PumpUntil([&] { return !about->IsWindowVisible(); }, 2000));

    // Shown again: the versions anew; OK closes it.
    ::SetWindowTextW(version, L"");
    Dialogs(context)->ShowDialog(DLG_ABOUT, SW_SHOW, nullptr);
    EXPECT_EQ(U8(WindowString(version)), expected);
    ClickControl(about, CDlgAbout::IDC_OK_ABOUT);
    EXPECT_FALSE(about->IsWindowVisible());
  });
}

TEST_F(WebDialogs, LegendListsTheStatesWithTheirIcons)
{
  RunDialogs([&](CViewContext* context) {
    CDlgLegend* legend = Open<CDlgLegend>(context, DLG_LEGEND);
    ASSERT_NE(legend, nullptr);
    CListCtrl& list = legend->GetList();
    const char* names[] = {"Available", "Away", "Busy", "Idle", "On the mobile phone", "Offline", "Invisible", "Blocked"};
    ASSERT_EQ(list.GetItemCount(), 8);
    for (int row = 0; row < 8; ++row) {
      LVITEMW item = {};
      WCHAR text[128] = {0};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = row;
      item.pszText = text;
      item.cchTextMax = 128;
      ASSERT_TRUE(::SendMessageW(list.GetSafeHwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      EXPECT_EQ(U8(text), std::string(" -  ") + names[row]);
      EXPECT_EQ(item.iImage, CDlgLegend::kRowIcons[row]) << row;
    }
    tavuro_test::PumpFor(200);
    tavuro_test::CScreenshot shot("webdlgs-legend");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    // Each row shows its cell of the strip, magenta left out: rows 0 and 4
    // against their own cells and against the cells of the rows before.
    const STRIP strip = ReadStrip(m_folder.Path("Images/Legends.bmp"));
    ASSERT_EQ(strip.height, 16);
    ASSERT_GE(strip.width, 9 * 16);
    for (int row : {0, 4}) {
      RECT icon = {};
      icon.left = LVIR_ICON;
      ::SendMessageW(list.GetSafeHwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon));
      ::MapWindowPoints(list.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&icon), 2);
      const int own = CDlgLegend::kRowIcons[row];
      const int other = CDlgLegend::kRowIcons[row == 0 ? 2 : 3];
      const double match = BestCellMatch(shot, icon, strip, own);
      EXPECT_GT(match, 0.8) << "row " << row << " shows cell " << own;
      EXPECT_GT(match, BestCellMatch(shot, icon, strip, other) + 0.1) << row;
    }
    ClickControl(legend, CDlgLegend::IDC_OK_LEGEND);
    EXPECT_FALSE(legend->IsWindowVisible());
  });
}

TEST_F(WebDialogs, AnnouncementPageComesFromTheAddressOfWsIniOnEveryShowAndHide)
{
  tavuro_test::CGatewayStandIn gateway(tavuro_test::SourceDirUnix() + "/data/ws.ini");
  ASSERT_NE(gateway.Port(), 0);
  WriteWsIni("[config]\r\nannouncements_url=" + gateway.Origin() + "/announcements/index.html\r\n");
  std::string fallback;
  RunDialogs([&](CViewContext* context) {
    CDlgTavuroAnnouncement* page = Open<CDlgTavuroAnnouncement>(context, DLG_ANNOUNCEMENT);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ("Announcements", U8(WindowString(page->GetSafeHwnd())));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return PageRequests(gateway).size() == 1; }));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return page->GetBrowser().get_ReadyState() == 4; }));
    tavuro_test::PumpFor(300);
    {
      tavuro_test::CScreenshot shot("webdlgs-announcements");
      ASSERT_TRUE(shot.Ok()) << shot.Error();
    }
    page->ShowWindow(SW_HIDE);
    EXPECT_TRUE(tavuro_test::PumpUntil([&] { return PageRequests(gateway).size() == 2; }));

    // Without the entry: the default address.
    WriteWsIni("[config]\r\n");
    fallback = U8(page->PageAddress());
  });
  EXPECT_EQ(PageRequests(gateway),
            (std::vector<std::string>{"/announcements/index.html?", "/announcements/index.html?"}));
  EXPECT_EQ(fallback, "http://ws.tavuro.net/announcements/");
}

// ---- Every dialog in both skins --------------------------------------------

TEST_F(WebDialogs, EveryDialogInBothShippedSkins)
{
  const std::string picture = m_folder.Path("Skins/Default/avatars/owl.png");
  SetPaidServicesBase("about:blank");
  RunDialogs([&](CViewContext* context) {
    MMS_VIEW_DATA data = {CString(W(tavuro_test::DosPath(picture))), L"An owl at night"};
    const struct {
      UINT key;
      const char* name;
      void* param;
    } dialogs[] = {{DLG_VIEW_MMS, "mms", &data},        {DLG_WALLET_LOGIN, "wallet", nullptr},
                   {DLG_AVATAR_SELECTION, "avatars", nullptr}, {DLG_ABOUT, "about", nullptr},
                   {DLG_LEGEND, "legend", nullptr},      {DLG_ANNOUNCEMENT, "announcements", nullptr},
                   {DLG_PAID_SVCS, "paid", nullptr},     {DLG_WEB_UPDATES, "updates", nullptr},
                   {DLG_TUTORIAL, "tutorial", nullptr}};
    const struct {
      const char* name;
      const char* shot;
    } skins[] = {{"Default V.5 Tavuro Theme", "Default"}, {"Tavuro Graphite", "Graphite"}};
    for (const auto& skinCase : skins) {
      const char* skin = skinCase.shot;
      Dialogs(context)->SelectSkin(Wide(skinCase.name));
      ASSERT_NE(CSkinManager::GetInstance()->GetSkinData(), nullptr);
      ASSERT_EQ(U8(CSkinManager::GetInstance()->GetSkinData()->GetSkinName()), skinCase.name);
      for (const auto& dialog : dialogs) {
        ASSERT_TRUE(Dialogs(context)->ShowDialog(dialog.key, SW_SHOW, dialog.param)) << dialog.name;
        CORVDlg* window = Dialogs(context)->GetDialog(dialog.key);
        ASSERT_NE(window, nullptr) << dialog.name;
        window->SetForegroundWindow();
        tavuro_test::PumpFor(700);
        EXPECT_TRUE(window->IsWindowVisible()) << dialog.name;
        tavuro_test::CScreenshot shot(std::string("webdlgs-") + skin + "-" + dialog.name);
        EXPECT_TRUE(shot.Ok()) << shot.Error();
        window->ShowWindow(SW_HIDE);
        tavuro_test::PumpFor(50);
      }
    }
  });
}

} // namespace
