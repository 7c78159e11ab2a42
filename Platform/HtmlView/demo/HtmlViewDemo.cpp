// A small program that shows the HTML view: a transcript page from the
// program's own resources with a few messages, whose names and texts report
// their page events in the caption, a link that goes to the caption too, and
// Copy / Select All from the keyboard and a context menu.
//   testing/wine-run.sh --xvfb <build>/bin/HtmlViewDemo.exe.so [seconds]
// With a number of seconds the window closes by itself after that time.
#include "Platform/HtmlView/HtmlView.h"
#include <cstdlib>
#include <string>

namespace {

const UINT kCopy = 201;
const UINT kSelectAll = 203;

std::u16string Wide(const std::string& text)
{
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(&out[0]), n);
  return out;
}

LPCWSTR W(const std::u16string& text)
{
  return reinterpret_cast<LPCWSTR>(text.c_str());
}

// The demo's stand-in for the browser host.
class CDemoHost : public IHtmlViewEvents, public IHtmlClickSink {
public:
  HWND frame = nullptr;
  IHtmlView* view = nullptr;

  void OnDocumentComplete(LPCWSTR) override
  {
    IHtmlElement* area = nullptr;
    if (view->FindElement(L"eventarea", &area) == S_OK) {
      area->AttachClickSink(this);
      area->Release();
    }
    AddMessages();
  }

  BOOL OnLinkClick(LPCWSTR href, LPCWSTR) override
  {
    std::u16string caption = u"Link: " + std::u16string(reinterpret_cast<const char16_t*>(href));
    SetWindowTextW(frame, W(caption));
    return TRUE;
  }

  void OnContextMenu(POINT screen) override
  {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kCopy, L"Copy");
    AppendMenuW(menu, MF_STRING, kSelectAll, L"Select All");
    TrackPopupMenu(menu, TPM_CENTERALIGN, screen.x, screen.y, 0, frame, nullptr);
    DestroyMenu(menu);
  }

  // What the host does on a click: take the page event text and empty it.
  void OnElementClick(IHtmlElement*) override
  {
    IHtmlElement* data = nullptr;
    if (view->FindElement(L"eventdata", &data) != S_OK)
      return;
    BSTR text = nullptr;
    data->get_innerHTML(&text);
    if (text != nullptr && SysStringLen(text) > 0) {
      std::u16string shown = u"Event: " + std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
      for (char16_t& c : shown)
        if (c == u'\x01')
          c = u' ';
      SetWindowTextW(frame, W(shown));
      data->put_innerHTML(L"");
    }
    SysFreeString(text);
    data->Release();
  }

private:
  void Append(const std::string& block)
  {
    IHtmlElement* area = nullptr;
    if (view->FindElement(L"eventarea", &area) != S_OK)
      return;
    BSTR old = nullptr;
    area->get_innerHTML(&old);
    std::u16string html = std::u16string(reinterpret_cast<const char16_t*>(old), SysStringLen(old)) + Wide(block);
    SysFreeString(old);
    area->put_innerHTML(W(html));
    area->Release();
    view->ScrollTo(0, 20000000);
  }

  void Message(bool own, int n, const std::string& name, const std::string& text)
  {
    std::string who = own ? "sender" : "recipient";
    std::string id = std::to_string(n);
    std::string nameEvent = "EVENTID=" + std::string(own ? "0" : "2") + "\x01NAME=" + name + "\x01";
    std::string textEvent = "EVENTID=" + std::string(own ? "1" : "3") + "\x01NAME=" + name + "\x01";
    Append("<div class=" + who + "_bg><div id=\"" + who + id + "\" onClick=\"setEvent('" + who + id + "','" +
           nameEvent + "');\" class=" + who + ">" + name + "</div><div id=\"" + who + "_msg" + id +
           "\" onClick=\"setEvent('" + who + "_msg" + id + "','" + textEvent + "');\"  class=" + who + "_msg>" + text +
           "</div></div>");
  }

  void AddMessages()
  {
    Append("<div class=\"note_status\">Buddy is online</div>");
    Message(false, 0, "Buddy", "Hello! Click a name or a message: its page event shows in the caption.");
    Message(true, 0, "Me", "Hi. Select text with the mouse, then Ctrl+C; Ctrl+A selects all.");
    Message(false, 1, "Buddy", "Links go to the host: <a href=\"http://127.0.0.1/\">a link</a>, and "
                               "<a href=\"#\">this one</a> goes nowhere. Special characters: &lt;, &amp;, &gt;.");
    Message(true, 1, "Me", "A long message wraps: Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
                           "eiusmod tempor incididunt ut labore et dolore magna aliqua.<BR>And a second line.");
  }
};

CDemoHost g_host;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
  case WM_SIZE: {
    HWND child = GetDlgItem(window, 1);
    if (child != nullptr)
      MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
  }
  case WM_COMMAND:
    if (LOWORD(wParam) == kCopy && g_host.view != nullptr)
      g_host.view->ExecCopy();
    else if (LOWORD(wParam) == kSelectAll && g_host.view != nullptr)
      g_host.view->ExecSelectAll();
    return 0;
  case WM_TIMER:
    DestroyWindow(window);
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HtmlViewRegisterClass();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"HtmlViewDemoFrame";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, L"HtmlViewDemoFrame", L"HtmlView demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                               520, 420, nullptr, nullptr, instance, nullptr);
  RECT client;
  GetClientRect(frame, &client);
  HWND child = CreateWindowExW(0, HTMLVIEW_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                               frame, reinterpret_cast<HMENU>(1), instance, nullptr);
  g_host.frame = frame;
  g_host.view = HtmlViewFromWindow(child);
  if (g_host.view == nullptr)
    return 1;
  g_host.view->SetEvents(&g_host);

  // The page is an RT_HTML resource of this program.
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::u16string url = u"res://" + std::u16string(reinterpret_cast<const char16_t*>(path)) + u"/1";
  g_host.view->Navigate(W(url));
  if (argc > 1)
    SetTimer(frame, 1, static_cast<UINT>(std::atoi(argv[1])) * 1000, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Ctrl+C and Ctrl+A, as the browser host's message pre-translation does.
    if (msg.message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      if (msg.wParam == 'C') {
        g_host.view->ExecCopy();
        continue;
      }
      if (msg.wParam == 'A') {
        g_host.view->ExecSelectAll();
        continue;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
