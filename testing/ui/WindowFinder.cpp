// Finding the windows a test waits for: top-level windows by class and
// title, descendants by class and text.
#include "WindowTestHelpers.h"
#include "TestPaths.h"

namespace tavuro_test {

namespace {

bool TextIs(HWND hWnd, LPCWSTR expected, bool className)
{
  if (expected == nullptr)
    return true;
  WCHAR text[512] = {};
  if (className)
    ::GetClassNameW(hWnd, text, 512);
  else
    ::GetWindowTextW(hWnd, text, 512);
  return ::lstrcmpW(text, expected) == 0;
}

struct SEARCH {
  const std::function<bool(HWND)>* match;
  HWND found;
};

BOOL CALLBACK VisitTop(HWND hWnd, LPARAM lParam)
{
  SEARCH* search = reinterpret_cast<SEARCH*>(lParam);
  if (::IsWindowVisible(hWnd) && (*search->match)(hWnd)) {
    search->found = hWnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindTop(const std::function<bool(HWND)>& match)
{
  SEARCH search = {&match, nullptr};
  ::EnumWindows(VisitTop, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::function<bool(HWND)> ClassAndTitle(LPCWSTR className, LPCWSTR title)
{
  return [className, title](HWND hWnd) { return TextIs(hWnd, className, true) && TextIs(hWnd, title, false); };
}

std::string Read(HWND hWnd, bool className)
{
  WCHAR text[512] = {};
  if (className)
    ::GetClassNameW(hWnd, text, 512);
  else
    ::GetWindowTextW(hWnd, text, 512);
  return Narrow(text);
}

} // namespace

HWND FindTopWindow(LPCWSTR className, LPCWSTR title)
{
  return FindTop(ClassAndTitle(className, title));
}

HWND WaitForTopWindow(LPCWSTR className, LPCWSTR title, DWORD timeoutMs)
{
  return WaitForWindow(ClassAndTitle(className, title), timeoutMs);
}

HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs)
{
  HWND found = nullptr;
  PumpUntil([&] { return (found = FindTop(match)) != nullptr; }, timeoutMs);
  return found;
}

HWND FindChildWindow(HWND parent, LPCWSTR className, LPCWSTR text)
{
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (TextIs(child, className, true) && TextIs(child, text, false))
      return child;
    if (HWND deeper = FindChildWindow(child, className, text))
      return deeper;
  }
  return nullptr;
}

std::string WindowClassName(HWND hWnd) { return Read(hWnd, true); }
std::string WindowText(HWND hWnd) { return Read(hWnd, false); }

HMENU OpenPopupMenu()
{
  HWND hPopup = ::FindWindowW(L"#32768", nullptr);
  if (hPopup == nullptr || !::IsWindowVisible(hPopup))
    return nullptr;
  return reinterpret_cast<HMENU>(::SendMessageW(hPopup, MN_GETHMENU, 0, 0));
}

} // namespace tavuro_test
