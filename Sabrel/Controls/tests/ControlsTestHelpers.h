// What the skinnable-control window tests share: one skins folder with the
// piece-by-piece fixture skin, two copies of it (one with per-control keys,
// one with parts left out) and the two shipped skins; a host window that
// lives as long as the program (the platform takes seconds to destroy a
// top-level window); and child dialogs from templates of plain controls,
// which log what their controls send them.
#pragma once
#include <windows.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "FixtureSkins.h"
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableSearchBar.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Controls/tests/fixtures/ControlsTestIds.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace controls_test {

using namespace tavuro_test;

// Skin names.
constexpr wchar_t kPieces[] = L"Solid Fixture";
constexpr wchar_t kControlKeys[] = L"Control Keys";
constexpr wchar_t kBare[] = L"Bare Buttons";
constexpr wchar_t kDefaultSkin[] = L"Default V.5 Tavuro Theme";
constexpr wchar_t kGraphiteSkin[] = L"Tavuro Graphite";

// Colours of the piece-by-piece fixture skin (testing/skins/Pieces).
namespace pieces {
constexpr COLORREF kButton[4] = {RGB(0x60, 0xB0, 0xD8), RGB(0xB0, 0xB0, 0xB0), RGB(0xF8, 0xB0, 0x88),
                                 RGB(0x38, 0xB0, 0x60)};
constexpr COLORREF kButtonLabel[4] = {RGB(0x88, 0xF8, 0xB0), RGB(0xD8, 0xF8, 0x88), RGB(0x10, 0xF8, 0x60),
                                      RGB(0x60, 0xF8, 0x38)};
// [state][cell]: unchecked, checked, mixed.
constexpr COLORREF kCheckBox[4][3] = {
    {RGB(0xF8, 0x60, 0x88), RGB(0x38, 0x60, 0x60), RGB(0x88, 0x60, 0x38)},
    {RGB(0xD8, 0x60, 0x10), RGB(0x10, 0x38, 0xF8), RGB(0x60, 0x38, 0xD8)},
    {RGB(0xB0, 0x38, 0xB0), RGB(0xF8, 0x38, 0x88), RGB(0x38, 0x38, 0x60)},
    {RGB(0x88, 0x38, 0x38), RGB(0xD8, 0x38, 0x10), RGB(0x10, 0x10, 0xF8)}};
// [state][cell]: unchecked, checked.
constexpr COLORREF kRadio[4][2] = {{RGB(0x60, 0x10, 0xD8), RGB(0xB0, 0x10, 0xB0)},
                                   {RGB(0xF8, 0x10, 0x88), RGB(0x38, 0x10, 0x60)},
                                   {RGB(0x88, 0x10, 0x38), RGB(0xD8, 0x10, 0x10)},
                                   {RGB(0xF8, 0xF8, 0xF8), RGB(0x38, 0xF8, 0xD8)}};
constexpr COLORREF kLink = RGB(0xF8, 0xB0, 0xF8);
constexpr COLORREF kDefaultSend = RGB(0xD8, 0x88, 0x88);
constexpr COLORREF kDefaultOk = RGB(0x38, 0xB0, 0xD8);
constexpr COLORREF kDefaultCancel = RGB(0x88, 0xB0, 0xB0);
constexpr COLORREF kEnabledBorder = RGB(0x38, 0xD8, 0xB0);
constexpr COLORREF kDisabledBorder = RGB(0x88, 0xD8, 0x88);
constexpr COLORREF kEnabledShadow = RGB(0x60, 0xD8, 0x10);
constexpr COLORREF kDisabledShadow = RGB(0xB0, 0xB0, 0xF8);
constexpr COLORREF kStaticText = RGB(0xD8, 0xB0, 0x60);
constexpr COLORREF kSearchBarFirstCap = RGB(0xB0, 0x60, 0x10);
constexpr COLORREF kSearchBarMiddle = RGB(0xF8, 0x38, 0xF8);
constexpr COLORREF kClearButton[4] = {RGB(0xD8, 0x88, 0x10), RGB(0x10, 0x60, 0xF8), RGB(0x60, 0x60, 0xD8),
                                      RGB(0xB0, 0x60, 0xB0)};
constexpr COLORREF kGrip = RGB(0x10, 0xB0, 0xF8);
constexpr COLORREF kStatic1002Background = RGB(0xF8, 0xF8, 0x38);
} // namespace pieces

// A dialog background no fixture colour is near.
constexpr COLORREF kDialogBackground = RGB(0x20, 0x20, 0x20);

inline CString Text(const std::string& utf8)
{
  return CString(W(Widen(utf8)));
}

// The skins folder of the program, made once; the skin manager reads it.
class CTestSkins {
public:
  static CTestSkins& Get()
  {
    static CTestSkins* s_pSkins = new CTestSkins();
    return *s_pSkins;
  }
  // Makes the skin current; FALSE when the manager has no such skin.
  bool Select(const wchar_t* name)
  {
    CSkinManager* pManager = CSkinManager::GetInstance();
    if (pManager == nullptr)
      return false;
    pManager->SelectSkin(name);
    CSkinData* pSkin = pManager->GetSkinData();
    return pSkin != nullptr && pSkin->GetSkinName() == name;
  }
  CSkinData* Current() const
  {
    CSkinManager* pManager = CSkinManager::GetInstance();
    return pManager != nullptr ? pManager->GetSkinData() : nullptr;
  }
  const std::string& Folder() const { return m_folder.Unix(); }

private:
  CTestSkins()
  {
    const std::string source = SourceDirUnix();
    const std::string to = m_folder.Unix();
    Run("cp -r '" + source + "/testing/skins/Pieces' '" + to + "/Pieces'");
    ::symlink((source + "/data/Skins/Default").c_str(), (to + "/Default").c_str());
    ::symlink((source + "/data/Skins/Graphite").c_str(), (to + "/Graphite").c_str());
    // The fixture under another name, with per-control keys and without
    // the icon sizes of check boxes and radio buttons: push button 1001
    // takes its image and normal and press rectangles (but no hover
    // rectangle) from 1001_ keys, a button with the custom id 7 from 7_
    // keys, edit 1030 has a font of its own, radio button 1021 a 16 x 16
    // icon size, static 1040 a background image.
    WriteVariant(to, "ControlKeys", "Control Keys", {"<ICON_SIZE value=\"13x13\"/>"},
                 "    <DIALOG id=\"4000\" max_size=\"800x600\" min_size=\"100x100\">\n"
                 "      <CONTROL id=\"1001\" rect=\"0,0,1,1\" custom=\"true\">\n"
                 "        <BUTTON_IMAGE value=\"default-ok.png\"/>\n"
                 "        <BUTTON_NORMAL_RECT value=\"0,0,16,16\"/>\n"
                 "        <BUTTON_PRESS_RECT value=\"0,0,16,16\"/>\n"
                 "      </CONTROL>\n"
                 "      <CONTROL id=\"7\" rect=\"0,0,1,1\" custom=\"true\">\n"
                 "        <BUTTON_IMAGE value=\"default-cancel.png\"/>\n"
                 "        <BUTTON_NORMAL_RECT value=\"0,0,16,16\"/>\n"
                 "      </CONTROL>\n"
                 "      <CONTROL id=\"1030\" rect=\"0,0,1,1\" custom=\"true\">\n"
                 "        <EDIT_FONT value=\"Courier New,14,BOLD\"/>\n"
                 "      </CONTROL>\n"
                 "      <CONTROL id=\"1021\" rect=\"0,0,1,1\" custom=\"true\">\n"
                 "        <RADIOBUTTON_ICON_SIZE value=\"16x16\"/>\n"
                 "      </CONTROL>\n"
                 "      <CONTROL id=\"1040\" rect=\"0,0,1,1\" custom=\"true\">\n"
                 "        <BACKGROUND_IMAGE value=\"search.png\"/>\n"
                 "      </CONTROL>\n"
                 "    </DIALOG>\n");
    // The fixture without the push buttons' image, the default send
    // image, the static and label fonts and the enabled shadow colour.
    WriteVariant(to, "Bare", "Bare Buttons",
                 {"<IMAGE value=\"button.png\"/>", "<DEFAULT_SEND_IMAGE value=\"default-send.png\"/>",
                  "<NORMAL_FONT value=\"Arial,8,\"/>", "<LABEL_FONT value=\"Arial,8,\"/>",
                  "<ENABLED_SHADOW_COLOR value=\"60D810\"/>"},
                 "");
    CSkinManager::Initialize(CString(W(DosPath(to))), FALSE, 0);
    CSkinManager::GetInstance()->LoadSkinData();
  }
  static void Run(const std::string& command)
  {
    if (std::system(command.c_str()) != 0)
      ADD_FAILURE() << "failed: " << command;
  }
  // A copy of the fixture under another name, with lines taken out and a
  // layout text added.
  static void WriteVariant(const std::string& skins, const std::string& folder, const std::string& name,
                           std::initializer_list<const char*> removed, const std::string& layout)
  {
    Run("cp -r '" + SourceDirUnix() + "/testing/skins/Pieces' '" + skins + "/" + folder + "'");
    const std::string path = skins + "/" + folder + "/skin.xml";
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string xml = buffer.str();
    const std::string oldName = "name=\"Solid Fixture\"";
    xml.replace(xml.find(oldName), oldName.size(), "name=\"" + name + "\"");
    for (const char* line : removed)
      for (size_t at = xml.find(line); at != std::string::npos; at = xml.find(line))
        xml.erase(at, std::string(line).size());
    xml.insert(xml.rfind("</LAYOUT>"), layout);
    WriteTextFile(path, xml);
  }

  CTempFolder m_folder;
};

// The top-level window the test dialogs live in, made once.
inline HWND TestHost()
{
  static HWND s_hHost = nullptr;
  if (s_hHost == nullptr) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"ControlsTestHost";
    ::RegisterClassW(&wc);
    s_hHost = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"ControlsTestHost", L"Controls", WS_POPUP | WS_VISIBLE, 0, 0,
                                760, 560, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  ::SetForegroundWindow(s_hHost);
  ::SetActiveWindow(s_hHost);
  return s_hHost;
}

// One message a dialog received from a control.
struct DIALOG_EVENT {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string text;  // the search text of WM_SEARCHBAR_TEXTCHANGED
};

// A child dialog of the host, made from a template, that paints its
// background in one colour (also under transparent children), answers the
// controls' colour requests as a skinned dialog does and logs the
// notifications that cross to it.
class CTestDialog : public CDialog, public IReflectableObject {
public:
  explicit CTestDialog(UINT templateId, COLORREF background = kDialogBackground)
      : m_nTemplate(templateId), m_crBackground(background)
  {
    Create(templateId, CWnd::FromHandle(TestHost()));
    SetWindowPos(nullptr, 0, 0, 760, 560, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ~CTestDialog()
  {
    if (m_hWnd != nullptr)
      DestroyWindow();
  }

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  // Puts a control at a place of the dialog's client area, in pixels.
  void Place(int id, int x, int y, int cx, int cy) const
  {
    ::SetWindowPos(Item(id), nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A point of a control, on the screen.
  POINT At(int id, int x, int y) const { return ClientToScreenPoint(Item(id), x, y); }
  void SetBackgroundColor(COLORREF color)
  {
    m_crBackground = color;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }

  std::vector<DIALOG_EVENT> events;
  std::vector<DIALOG_EVENT> Events(UINT message) const
  {
    std::vector<DIALOG_EVENT> out;
    for (const DIALOG_EVENT& e : events)
      if (e.message == message)
        out.push_back(e);
    return out;
  }
  // The WM_COMMAND notifications of one control, as their codes.
  std::vector<UINT> Commands(int id) const
  {
    std::vector<UINT> out;
    for (const DIALOG_EVENT& e : events)
      if (e.message == WM_COMMAND && LOWORD(e.wParam) == id)
        out.push_back(HIWORD(e.wParam));
    return out;
  }

  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override
  {
    CRect rc;
    pChild->GetWindowRect(&rc);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), rc.Width(), rc.Height());
    HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT all = {0, 0, rc.Width(), rc.Height()};
    HBRUSH hBrush = ::CreateSolidBrush(m_crBackground);
    ::FillRect(hMem, &all, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return hBitmap;
  }

protected:
  void OnOK() override { events.push_back({WM_COMMAND, IDOK, 0, "OnOK"}); }
  void OnCancel() override { events.push_back({WM_COMMAND, IDCANCEL, 0, "OnCancel"}); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    switch (message) {
    case WM_COMMAND:
      // A button's check state as its owner sees it with the notification.
      events.push_back({message, wParam, lParam,
                        lParam != 0 && HIWORD(wParam) == BN_CLICKED
                            ? std::to_string(::SendMessageW(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0))
                            : std::string()});
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_SKINBUTTON_HOVER:
    case WM_SEARCHBAR_CLEARED:
    case WM_SEARCHBAR_KEYDOWN:
      events.push_back({message, wParam, lParam, std::string()});
      break;
    case WM_SEARCHBAR_TEXTCHANGED:
      events.push_back({message, 0, lParam, Narrow(*reinterpret_cast<CString*>(wParam))});
      return 0;
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      HBRUSH hBrush = ::CreateSolidBrush(m_crBackground);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
      ::DeleteObject(hBrush);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      COLORREF* pEdit = nullptr;
      if (CSkinData* pSkin = CTestSkins::Get().Current())
        pEdit = pSkin->GetColor(DEFAULT_EDIT_BACK_ENABLED_COLOR, nullptr);
      static COLORREF s_white = RGB(255, 255, 255);
      if (pEdit == nullptr)
        pEdit = &s_white;
      if (m_hEditBrush == nullptr || m_crEditBrush != *pEdit) {
        if (m_hEditBrush != nullptr)
          ::DeleteObject(m_hEditBrush);
        m_hEditBrush = ::CreateSolidBrush(*pEdit);
        m_crEditBrush = *pEdit;
      }
      HBRUSH hBrush = SkinControlCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                          CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), pEdit, m_hEditBrush);
      if (hBrush != nullptr)
        return reinterpret_cast<LRESULT>(hBrush);
      break;
    }
    default:
      break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

private:
  UINT m_nTemplate;
  COLORREF m_crBackground;
  HBRUSH m_hEditBrush = nullptr;
  COLORREF m_crEditBrush = 0;
};

// The state a skinned button reaches, waited for while messages run.
inline bool WaitForState(CSkinnableButton& button, BUTTONSTATE state, DWORD timeoutMs = 2000)
{
  return PumpUntil([&] { return button.GetButtonState() == state; }, timeoutMs);
}

// Moves the mouse where no control of the dialogs is.
inline void ParkMouse()
{
  MoveMouse(POINT{740, 540});
  PumpFor(120);
}

// Waits out the double-click time, so the next click on the same control
// is a click of its own.
inline void AfterClick()
{
  PumpFor(::GetDoubleClickTime() + 50);
}

// The controls dialog placed in pixels, with every button subclassed by a
// skinned one, in the fixture skin.
class ControlsDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_pDialog = std::make_unique<CTestDialog>(IDD_CONTROLS);
    const struct {
      int id;
      RECT rc;
    } layout[] = {
        {IDC_PUSH, {10, 10, 90, 33}},          {IDC_PUSH_DISABLED, {100, 10, 180, 33}},
        {IDC_HYPERLINK, {190, 10, 520, 33}},   {IDC_CHECK, {10, 45, 130, 62}},
        {IDC_AUTOCHECK, {140, 45, 260, 62}},   {IDC_AUTO3STATE, {270, 45, 390, 62}},
        {IDC_RADIO1, {10, 75, 100, 92}},       {IDC_RADIO2, {110, 75, 200, 92}},
        {IDC_RADIO3, {210, 75, 300, 92}},      {IDC_GROUPCHECK, {310, 75, 420, 92}},
        {IDC_GROUPPUSH, {430, 72, 510, 95}},   {IDC_OTHERGROUP, {10, 105, 100, 122}},
        {IDC_EDIT, {10, 135, 200, 157}},       {IDC_EDIT_MULTI, {210, 135, 400, 190}},
        {IDC_EDIT_PASSWORD, {410, 135, 570, 157}}, {IDC_STATIC_TEXT, {10, 200, 200, 220}},
        {IDC_STATIC_ANCHORED, {210, 200, 400, 230}}, {IDC_STATIC_ICON, {410, 200, 440, 230}},
        {IDC_GROUPBOX, {10, 240, 300, 330}},   {IDC_SEARCHBAR, {310, 240, 570, 268}},
        {IDC_DIVIDER, {310, 290, 570, 292}},   {IDOK, {400, 350, 480, 373}},
        {IDCANCEL, {490, 350, 570, 373}},
    };
    for (const auto& l : layout)
      m_pDialog->Place(l.id, l.rc.left, l.rc.top, l.rc.right - l.rc.left, l.rc.bottom - l.rc.top);
    const int buttons[] = {IDC_PUSH,   IDC_PUSH_DISABLED, IDC_HYPERLINK,  IDC_CHECK,     IDC_AUTOCHECK,
                           IDC_AUTO3STATE, IDC_RADIO1,    IDC_RADIO2,     IDC_RADIO3,    IDC_GROUPCHECK,
                           IDC_GROUPPUSH,  IDC_OTHERGROUP, IDOK,          IDCANCEL};
    for (int id : buttons) {
      m_buttons.emplace_back(new CSkinnableButton());
      ASSERT_TRUE(m_buttons.back()->SubclassWindow(m_pDialog->Item(id))) << id;
      m_byId[id] = m_buttons.back().get();
    }
    ParkMouse();
  }
  void TearDown() override { m_pDialog.reset(); }

  CSkinnableButton& Button(int id) { return *m_byId.at(id); }
  // A click in the middle of a control, waited out so the next one is a
  // click of its own.
  void ClickOn(int id)
  {
    RECT rc;
    ::GetClientRect(m_pDialog->Item(id), &rc);
    Click(m_pDialog->At(id, rc.right / 2, rc.bottom / 2));
    AfterClick();
  }
  std::vector<int> Checked(std::initializer_list<int> ids)
  {
    std::vector<int> out;
    for (int id : ids)
      out.push_back(static_cast<int>(::SendMessageW(m_pDialog->Item(id), BM_GETCHECK, 0, 0)));
    return out;
  }

  std::unique_ptr<CTestDialog> m_pDialog;
  std::vector<std::unique_ptr<CSkinnableButton>> m_buttons;
  std::map<int, CSkinnableButton*> m_byId;
};

} // namespace controls_test
