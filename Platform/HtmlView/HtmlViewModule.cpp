// The HTML view module: registers its window class on request and gives the
// view behind a window.
#include "Platform/HtmlView/CHtmlViewWnd.h"
#include "Platform/HtmlView/HtmlView.h"

namespace {

HINSTANCE g_module = nullptr;

}  // namespace

extern "C" BOOL WINAPI HtmlViewRegisterClass()
{
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  // A global class, so that windows of any module can be created with it.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = CHtmlViewWnd::WindowProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = g_module;
  // No class cursor: the view sets its cursor itself, and loading one here
  // would reach for the display even in programs that never show a window.
  wc.hCursor = nullptr;
  wc.lpszClassName = HTMLVIEW_CLASSNAME;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

extern "C" IHtmlView* WINAPI HtmlViewFromWindow(HWND window)
{
  return CHtmlViewWnd::FromWindow(window);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved)
{
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    // The class is registered by HtmlViewRegisterClass, not here: under Wine,
    // registering a class while the process starts brings up the desktop,
    // which in a program without a display then has none for good.
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Unloaded while the process goes on: its windows must not outlive the
    // procedure. At process exit there is nothing to do.
    UnregisterClassW(HTMLVIEW_CLASSNAME, instance);
  }
  return TRUE;
}
