// A view in a frameless top-level window at the screen's origin and a
// recording host, for the window tests. The pump, screenshots and pixel
// probes are the shared ones of testing/ (WindowTestHelpers.h).
#pragma once
#include "Platform/HtmlView/HtmlView.h"
#include "HtmlViewTestPages.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"
#include <cstdlib>
#include <string>
#include <vector>

namespace htmlview_test {

// What the browser host does with the view: counts completed documents,
// attaches its click sink to "eventarea" on each, and on a click takes the
// text out of "eventdata" and empties it.
struct CRecordingHost : IHtmlViewEvents, IHtmlClickSink {
  IHtmlView* view = nullptr;
  int completes = 0;
  std::vector<std::string> urls;
  std::vector<std::string> events;
  int clicks = 0;
  std::vector<std::string> links;
  std::vector<POINT> menus;
  BOOL handleLinks = TRUE;

  void OnDocumentComplete(LPCWSTR url) override
  {
    ++completes;
    urls.push_back(htmlview::Utf8FromWide(url));
    IHtmlElement* area = nullptr;
    if (view->FindElement(L"eventarea", &area) == S_OK) {
      area->AttachClickSink(this);
      area->Release();
    }
  }
  BOOL OnLinkClick(LPCWSTR href, LPCWSTR target) override
  {
    links.push_back(htmlview::Utf8FromWide(href) + " " + htmlview::Utf8FromWide(target));
    return handleLinks;
  }
  void OnContextMenu(POINT screen) override { menus.push_back(screen); }
  void OnElementClick(IHtmlElement*) override
  {
    ++clicks;
    IHtmlElement* data = nullptr;
    if (view->FindElement(L"eventdata", &data) != S_OK)
      return;
    BSTR text = nullptr;
    data->get_innerHTML(&text);
    std::string value = ToString(text);
    if (!value.empty()) {
      events.push_back(value);
      data->put_innerHTML(L"");
    }
    data->Release();
  }
};

class CViewWindow {
public:
  explicit CViewWindow(int width = 400, int height = 300)
  {
    HtmlViewRegisterClass();
    // One frameless window at the origin serves every test: without a window
    // manager, destroying a top-level window waits seconds for the server.
    static HWND s_host = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_host = s_host;
    SetWindowPos(m_host, HWND_TOP, 0, 0, width, height, SWP_NOACTIVATE);
    m_window = CreateWindowExW(0, HTMLVIEW_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_host,
                               reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
    m_view = HtmlViewFromWindow(m_window);
    host.view = m_view;
    if (m_view != nullptr)
      m_view->SetEvents(&host);
  }
  ~CViewWindow() { DestroyWindow(m_window); }
  CViewWindow(const CViewWindow&) = delete;
  CViewWindow& operator=(const CViewWindow&) = delete;

  IHtmlView* View() const { return m_view; }
  HWND Window() const { return m_window; }

  bool WaitForCompletes(int count, DWORD ms = 5000)
  {
    return tavuro_test::PumpUntil([&] { return host.completes >= count; }, ms);
  }

  bool Load(const std::string& html)
  {
    std::u16string wide = htmlview::U16FromUtf8(html);
    int before = host.completes;
    m_view->LoadHTML(htmlview::WidePtr(wide));
    return WaitForCompletes(before + 1);
  }

  bool Navigate(const std::u16string& url)
  {
    int before = host.completes;
    m_view->Navigate(htmlview::WidePtr(url));
    return WaitForCompletes(before + 1);
  }

  void Click(int x, int y)
  {
    LPARAM at = MAKELPARAM(x, y);
    SendMessageW(m_window, WM_MOUSEMOVE, 0, at);
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(m_window, WM_LBUTTONUP, 0, at);
  }

  void Drag(int x1, int y1, int x2, int y2)
  {
    SendMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
    SendMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((x1 + x2) / 2, (y1 + y2) / 2));
    SendMessageW(m_window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
    SendMessageW(m_window, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
  }

  void MoveTo(int x, int y) { SendMessageW(m_window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

  std::string Inner(const wchar_t* id)
  {
    IHtmlElement* element = nullptr;
    if (m_view->FindElement(id, &element) != S_OK)
      return "<missing>";
    BSTR text = nullptr;
    element->get_innerHTML(&text);
    element->Release();
    return ToString(text);
  }

  std::string ClassName(const wchar_t* id)
  {
    IHtmlElement* element = nullptr;
    if (m_view->FindElement(id, &element) != S_OK)
      return "<missing>";
    BSTR text = nullptr;
    element->get_className(&text);
    element->Release();
    return ToString(text);
  }

  void SetInner(const wchar_t* id, const std::string& html)
  {
    IHtmlElement* element = nullptr;
    ASSERT_EQ(S_OK, m_view->FindElement(id, &element));
    std::u16string wide = htmlview::U16FromUtf8(html);
    element->put_innerHTML(htmlview::WidePtr(wide));
    element->Release();
  }

  void Append(const std::string& block)
  {
    IHtmlElement* area = nullptr;
    ASSERT_EQ(S_OK, m_view->FindElement(L"eventarea", &area));
    BSTR text = nullptr;
    area->get_innerHTML(&text);
    std::u16string html = htmlview::U16FromWide(text) + htmlview::U16FromUtf8(block);
    SysFreeString(text);
    area->put_innerHTML(htmlview::WidePtr(html));
    area->Release();
  }

  CRecordingHost host;

private:
  HWND m_host = nullptr;
  HWND m_window = nullptr;
  IHtmlView* m_view = nullptr;
};

using tavuro_test::CScreenshot;
using tavuro_test::Hex;
using tavuro_test::NearColour;
using tavuro_test::PumpFor;

inline std::string FixtureUnix(const std::string& name)
{
  return tavuro_test::SourceDirUnix() + "/Platform/HtmlView/tests/fixtures/" + name;
}

inline std::string ReadFixture(const std::string& name)
{
  std::string text;
  HANDLE file = CreateFileW(tavuro_test::W(tavuro_test::DosPath(FixtureUnix(name))), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  return text;
}

// The view painted into a bitmap of its own, as the host's double buffer.
inline std::vector<DWORD> Painted(HWND window, int width, int height)
{
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageW(window, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return pixels;
}

// The text on the clipboard, or "<none>".
inline std::string Clipboard(HWND owner)
{
  std::string text = "<none>";
  if (!OpenClipboard(owner))
    return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = htmlview::Utf8FromWide(static_cast<LPCWSTR>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

}  // namespace htmlview_test
