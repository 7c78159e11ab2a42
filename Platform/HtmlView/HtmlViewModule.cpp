// The HTML view module: registers its window class when it loads and gives
// the view behind a window.
#include "Platform/HtmlView/CHtmlViewWnd.h"
#include "Platform/HtmlView/HtmlView.h"

namespace {

HINSTANCE g_module = nullptr;

}  // namespace

extern "C" BOOL WINAPI HtmlViewRegisterClass()
{
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(g_module, HTMLVIEW_CLASSNAME, &existing))
    return TRUE;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  // A global class, so that windows of any module can be created with it.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = CHtmlViewWnd::WindowProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = g_module;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = HTMLVIEW_CLASSNAME;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

extern "C" IHtmlView* WINAPI HtmlViewFromWindow(HWND window)
{
  return CHtmlViewWnd::FromWindow(window);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
    HtmlViewRegisterClass();
  } else if (reason == DLL_PROCESS_DETACH) {
    UnregisterClassW(HTMLVIEW_CLASSNAME, instance);
  }
  return TRUE;
}
