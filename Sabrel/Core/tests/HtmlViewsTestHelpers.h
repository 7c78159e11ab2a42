// What the window tests of the skin engine's HTML views share: the two test
// skins of fixtures/HtmlSkins (solid colours, fixed block heights), a
// top-level window that holds the view under test at a known place on the
// screen, a recorder of page events, and waits for a page to be ready.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "Sabrel/Core/tests/DialogTestHelpers.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace htmlviews_test {

using dialog_test::CSkinScope;
using dialog_test::DosFolder;
using dialog_test::ShippedSkinsFolder;

inline std::string HtmlSkinsUnix()
{
  return tavuro_test::SourceDirUnix() + "/Sabrel/Core/tests/fixtures/HtmlSkins";
}

// The folder holding the test skins "Html A" and "Html B".
inline CString HtmlSkinsFolder()
{
  return DosFolder(HtmlSkinsUnix());
}

// A file of a test skin as a Windows path ("HtmlA", "yellow.bmp").
inline CString HtmlSkinFile(const char* skin, const char* file)
{
  return DosFolder(HtmlSkinsUnix() + "/" + skin + "/" + file);
}

// Texts compared character by character (embedded zeros included).
inline bool SameText(const CString& a, const CString& b)
{
  return a.GetLength() == b.GetLength() &&
         memcmp(a.GetString(), b.GetString(), static_cast<size_t>(a.GetLength()) * sizeof(WCHAR)) == 0;
}

// A text for failure messages: controls and non-ASCII as \uXXXX, cut short.
inline std::string Printable(const CString& text)
{
  std::string out;
  for (int i = 0; i < text.GetLength() && out.size() < 200; ++i) {
    WCHAR c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      wsprintfA(hex, "\\u%04X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  if (text.GetLength() > 200)
    out += "...";
  return out;
}

// A top-level window without frame at a known place on the screen, on top
// of everything, that holds the control under test.
class CHostWindow : public CWnd {
public:
  BOOL Make(int x, int y, int cx, int cy)
  {
    LPCWSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (!CreateEx(WS_EX_TOPMOST, cls, L"HTML view host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy,
                  nullptr, nullptr))
      return FALSE;
    SetForegroundWindow();
    return TRUE;
  }
  ~CHostWindow() override
  {
    if (m_hWnd != nullptr)
      DestroyWindow();
  }
};

// The page events a sink received: for each, its event id, the number of
// its pairs and the values of every key asked for.
class CEventRecorder : public IBrowserEventSink {
public:
  struct CEvent {
    int nEventID = -1;
    int nCount = 0;
    std::vector<std::pair<CString, CString>> values;  // key, value (absent keys left out)
    bool Has(LPCWSTR key) const
    {
      for (const auto& v : values)
        if (v.first == key)
          return true;
      return false;
    }
    CString Get(LPCWSTR key) const
    {
      for (const auto& v : values)
        if (v.first == key)
          return v.second;
      return CString();
    }
  };

  explicit CEventRecorder(std::vector<CString> keys = {L"EVENTID", L"TAG", L"NAME", L"URL", L"V", L"MMS_IMAGE",
                                                       L"MMS_MESSAGE", L"MMS_BUTTON", L"SKIN_NAME"})
      : m_keys(std::move(keys))
  {
  }

  void ProcessEvent(CSkinHTMLEvent* pEvent) override
  {
    CEvent event;
    event.nEventID = pEvent->GetEventID();
    event.nCount = pEvent->GetCount();
    for (const CString& key : m_keys) {
      CString value;
      if (pEvent->GetData(key, value))
        event.values.emplace_back(key, value);
    }
    m_events.push_back(event);
    if (m_onEvent)
      m_onEvent(pEvent);
  }

  std::vector<CEvent> m_events;
  // Run inside ProcessEvent, after the event is recorded.
  std::function<void(CSkinHTMLEvent*)> m_onEvent;

private:
  std::vector<CString> m_keys;
};

// Pumps until the control's page is ready.
inline bool WaitReady(CWebBrowserControl& control, DWORD timeoutMs = 5000)
{
  return tavuro_test::PumpUntil([&] { return control.IsBrowserReady() != FALSE; }, timeoutMs);
}

// Pumps until the recorder holds n events (or the time is up).
inline bool WaitEvents(const CEventRecorder& recorder, size_t n, DWORD timeoutMs = 2000)
{
  return tavuro_test::PumpUntil([&] { return recorder.m_events.size() >= n; }, timeoutMs);
}

// The markup of the page's element (empty when there is none).
inline CString InnerHTML(CWebBrowserControl& control, LPCWSTR id)
{
  IHtmlElement* pElement = nullptr;
  if (!control.FindElement(id, &pElement))
    return CString();
  BSTR html = nullptr;
  CString text;
  if (pElement->get_innerHTML(&html) == S_OK && html != nullptr)
    text = CString(html, static_cast<int>(::SysStringLen(html)));
  ::SysFreeString(html);
  pElement->Release();
  return text;
}

// The laid-out size of the page's element (0 x 0 when there is none).
inline SIZE OffsetSize(CWebBrowserControl& control, LPCWSTR id)
{
  SIZE size = {0, 0};
  IHtmlElement* pElement = nullptr;
  if (!control.FindElement(id, &pElement))
    return size;
  LONG cx = 0, cy = 0;
  pElement->get_offsetWidth(&cx);
  pElement->get_offsetHeight(&cy);
  pElement->Release();
  size.cx = cx;
  size.cy = cy;
  return size;
}

// The clipboard's text (UTF-8).
inline std::string ClipboardText()
{
  std::string text;
  if (!::OpenClipboard(nullptr))
    return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    text = tavuro_test::Narrow(static_cast<LPCWSTR>(::GlobalLock(data)));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

inline void SetClipboardText(LPCWSTR text)
{
  if (!::OpenClipboard(nullptr))
    return;
  ::EmptyClipboard();
  size_t bytes = (static_cast<size_t>(lstrlenW(text)) + 1) * sizeof(WCHAR);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(::GlobalLock(memory), text, bytes);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

// A client point of the control on the screen.
inline POINT OnScreen(const CWnd& control, int x, int y)
{
  return tavuro_test::ClientToScreenPoint(control.GetSafeHwnd(), x, y);
}

} // namespace htmlviews_test
