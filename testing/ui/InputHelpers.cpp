// Real input for window tests: mouse and keyboard through SendInput, as a
// user's hand would give it, so hit-testing, capture, focus, the dialog
// manager and the platform's move and size loops all take part.
#include "WindowTestHelpers.h"
#include "TestPaths.h"

namespace tavuro_test {

namespace {

void Settle(DWORD ms)
{
  if (ms > 0)
    PumpFor(ms);
}

// Absolute coordinates as the platform maps them back (x = dx * width /
// 65536): rounding up lands on the very pixel asked for.
INPUT MouseInput(POINT screen, DWORD flags)
{
  const LONGLONG cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((screen.x * 65536LL + cx - 1) / cx);
  input.mi.dy = static_cast<LONG>((screen.y * 65536LL + cy - 1) / cy);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

DWORD ButtonFlag(MOUSE_BUTTON button, bool down)
{
  switch (button) {
    case MOUSE_RIGHT: return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case MOUSE_MIDDLE: return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    default: return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
}

void Send(std::vector<INPUT>& inputs)
{
  if (!inputs.empty())
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool IsExtendedKey(WORD vk)
{
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_NUMLOCK: case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    default:
      return false;
  }
}

INPUT KeyInput(WORD vk, bool down)
{
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

// The drag's input comes from a thread of its own, a step at a time, while
// the test's thread pumps: a drag that starts the platform's move loop runs
// that loop inside the pump, which would never return to send the rest.
struct DRAG {
  POINT from;
  POINT to;
  int steps;
};

DWORD WINAPI DragThread(LPVOID param)
{
  const DRAG& drag = *static_cast<DRAG*>(param);
  std::vector<INPUT> inputs = {MouseInput(drag.from, MOUSEEVENTF_MOVE)};
  Send(inputs);
  ::Sleep(30);
  inputs = {MouseInput(drag.from, MOUSEEVENTF_LEFTDOWN)};
  Send(inputs);
  ::Sleep(50);
  for (int i = 1; i <= drag.steps; ++i) {
    POINT at = {drag.from.x + (drag.to.x - drag.from.x) * i / drag.steps,
                drag.from.y + (drag.to.y - drag.from.y) * i / drag.steps};
    inputs = {MouseInput(at, MOUSEEVENTF_MOVE)};
    Send(inputs);
    ::Sleep(20);
  }
  ::Sleep(30);
  inputs = {MouseInput(drag.to, MOUSEEVENTF_LEFTUP)};
  Send(inputs);
  return 0;
}

} // namespace

void MoveMouse(POINT screen, DWORD settleMs)
{
  std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE)};
  Send(inputs);
  Settle(settleMs);
}

void MouseButton(MOUSE_BUTTON button, bool down, DWORD settleMs)
{
  POINT at = {};
  ::GetCursorPos(&at);
  std::vector<INPUT> inputs = {MouseInput(at, ButtonFlag(button, down))};
  Send(inputs);
  Settle(settleMs);
}

void Click(POINT screen, MOUSE_BUTTON button, DWORD settleMs)
{
  std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE), MouseInput(screen, ButtonFlag(button, true)),
                               MouseInput(screen, ButtonFlag(button, false))};
  Send(inputs);
  Settle(settleMs);
}

void DoubleClick(POINT screen, DWORD settleMs)
{
  std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE),
                               MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP),
                               MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  Send(inputs);
  Settle(settleMs);
}

void Drag(POINT from, POINT to, int steps, DWORD settleMs)
{
  DRAG drag = {from, to, steps < 1 ? 1 : steps};
  HANDLE thread = ::CreateThread(nullptr, 0, DragThread, &drag, 0, nullptr);
  if (thread == nullptr)
    return;
  PumpUntil([&] { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 10000);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  Settle(settleMs);
}

void MouseWheel(POINT screen, int delta, DWORD settleMs)
{
  std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE)};
  INPUT wheel = {};
  wheel.type = INPUT_MOUSE;
  wheel.mi.mouseData = static_cast<DWORD>(delta);
  wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
  inputs.push_back(wheel);
  Send(inputs);
  Settle(settleMs);
}

POINT ClientToScreenPoint(HWND hWnd, int x, int y)
{
  POINT pt = {x, y};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

void ClickClient(HWND hWnd, int x, int y, MOUSE_BUTTON button, DWORD settleMs)
{
  Click(ClientToScreenPoint(hWnd, x, y), button, settleMs);
}

void PressKey(WORD vk, DWORD settleMs)
{
  PressKeys({vk}, settleMs);
}

void PressKeys(std::initializer_list<WORD> keys, DWORD settleMs)
{
  std::vector<INPUT> inputs;
  for (WORD vk : keys) {
    inputs.push_back(KeyInput(vk, true));
    inputs.push_back(KeyInput(vk, false));
  }
  Send(inputs);
  Settle(settleMs);
}

void KeyChord(std::initializer_list<WORD> keys, DWORD settleMs)
{
  std::vector<INPUT> inputs;
  for (WORD vk : keys)
    inputs.push_back(KeyInput(vk, true));
  for (auto it = keys.end(); it != keys.begin();) {
    --it;
    inputs.push_back(KeyInput(*it, false));
  }
  Send(inputs);
  Settle(settleMs);
}

void TypeText(const std::string& utf8, DWORD settleMs)
{
  WString text = Widen(utf8);
  std::vector<INPUT> inputs;
  for (char16_t unit : text) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = static_cast<WORD>(unit);
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(input);
    input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  Send(inputs);
  // A long text under load is still in the input queue after a fixed
  // settle: pump until the queue holds no key, at most 3 s.
  const DWORD start = ::GetTickCount();
  while ((HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) != 0 && ::GetTickCount() - start < 3000)
    PumpFor(10);
  Settle(settleMs);
}

} // namespace tavuro_test
