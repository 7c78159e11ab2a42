// The HTML view's window.
#include "Platform/HtmlView/CHtmlViewWnd.h"
#include "Platform/HtmlView/CHtmlAddress.h"
#include "Platform/HtmlView/CHtmlScript.h"
#include "Platform/HtmlView/HtmlText.h"
#include <windowsx.h>
#include <algorithm>

namespace {

const UINT WM_HTMLVIEW_COMPLETE = WM_APP + 0x0148;
const UINT WM_HTMLVIEW_FETCHED = WM_APP + 0x0149;
const UINT WM_HTMLVIEW_IMAGES = WM_APP + 0x014A;
const int kLineStep = 16;
const int kDragThreshold = 3;

const char kErrorPage[] =
  "<html><head><title>Page not available</title></head>"
  "<body style=\"font-family: Tahoma; font-size: 10pt\">The page cannot be displayed.</body></html>";

std::vector<CHtmlNode::Ptr> PathOf(CHtmlNode* target)
{
  std::vector<CHtmlNode::Ptr> path;
  for (CHtmlNode* n = target; n != nullptr; n = n->Parent())
    path.push_back(n->shared_from_this());
  return path;
}

}  // namespace

CHtmlViewWnd::CHtmlViewWnd(HWND window) : m_window(window), m_layout(m_container)
{
  m_layout.SetChangedCallback([this]() { InvalidateRect(m_window, nullptr, FALSE); });
}

CHtmlViewWnd::~CHtmlViewWnd()
{
  *m_alive = false;
  CancelFetch();
  CancelImageFetches();
  m_layout.Detach();
}

CHtmlViewWnd* CHtmlViewWnd::FromWindow(HWND window)
{
  WCHAR name[64];
  if (window == nullptr || GetClassNameW(window, name, 64) == 0 || lstrcmpiW(name, HTMLVIEW_CLASSNAME) != 0)
    return nullptr;
  return reinterpret_cast<CHtmlViewWnd*>(GetWindowLongPtrW(window, 0));
}

LRESULT CALLBACK CHtmlViewWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // No C++ exception may leave through the window procedure.
  try {
    if (message == WM_NCCREATE) {
      auto* view = new CHtmlViewWnd(window);
      SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(view));
      return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* view = reinterpret_cast<CHtmlViewWnd*>(GetWindowLongPtrW(window, 0));
    if (view == nullptr)
      return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, 0, 0);
      delete view;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    return view->Handle(message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CHtmlViewWnd::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
  case WM_ERASEBKGND:
    return TRUE;
  case WM_PAINT:
    OnPaint(reinterpret_cast<HDC>(wParam));
    return 0;
  case WM_PRINTCLIENT: {
    RECT client;
    GetClientRect(m_window, &client);
    Paint(reinterpret_cast<HDC>(wParam), client);
    return 0;
  }
  case WM_SIZE:
    InvalidateRect(m_window, nullptr, FALSE);
    if (!m_updatingBars)
      EnsureLayout();
    return 0;
  case WM_VSCROLL:
    OnScroll(SB_VERT, LOWORD(wParam));
    return 0;
  case WM_HSCROLL:
    OnScroll(SB_HORZ, LOWORD(wParam));
    return 0;
  case WM_MOUSEWHEEL: {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (m_layout.ScrollAllowed(true))
      ScrollBy(0, -GET_WHEEL_DELTA_WPARAM(wParam) * static_cast<int>(lines) * kLineStep / WHEEL_DELTA);
    return 0;
  }
  case WM_KEYDOWN: {
    RECT client;
    GetClientRect(m_window, &client);
    int page = std::max<int>(kLineStep, client.bottom - kLineStep);
    switch (wParam) {
    case VK_UP: ScrollBy(0, -kLineStep); return 0;
    case VK_DOWN: ScrollBy(0, kLineStep); return 0;
    case VK_PRIOR: ScrollBy(0, -page); return 0;
    case VK_NEXT: ScrollBy(0, page); return 0;
    case VK_HOME: SetScroll(m_scrollX, 0); return 0;
    case VK_END: SetScroll(m_scrollX, 1 << 28); return 0;
    default: break;
    }
    break;
  }
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS;
  case WM_MOUSEMOVE:
    OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    // The second press of a double click is a click as well, as in the DOM.
    OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
  case WM_LBUTTONUP:
    OnLButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
  case WM_CAPTURECHANGED:
    m_pressed = false;
    m_dragging = false;
    return 0;
  case WM_MOUSELEAVE:
    OnMouseLeave();
    return 0;
  case WM_SETCURSOR:
    if (LOWORD(lParam) == HTCLIENT && OnSetCursor())
      return TRUE;
    break;
  case WM_CONTEXTMENU: {
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) {
      at = {0, 0};
      ClientToScreen(m_window, &at);
    }
    if (m_events != nullptr)
      m_events->OnContextMenu(at);
    return 0;
  }
  default:
    if (message == WM_HTMLVIEW_COMPLETE) {
      OnDocumentComplete(wParam);
      return 0;
    }
    if (message == WM_HTMLVIEW_FETCHED) {
      OnFetched(wParam);
      return 0;
    }
    if (message == WM_HTMLVIEW_IMAGES) {
      OnImagesFetched(wParam);
      return 0;
    }
    break;
  }
  return DefWindowProcW(m_window, message, wParam, lParam);
}

// Loading

void CHtmlViewWnd::CancelFetch()
{
  if (m_fetch)
    InterlockedExchange(&m_fetch->cancelled, 1);
  m_fetch.reset();
}

void CHtmlViewWnd::CancelImageFetches()
{
  for (const auto& fetch : m_imageFetches)
    InterlockedExchange(&fetch->cancelled, 1);
  m_imageFetches.clear();
}

void CHtmlViewWnd::RequestWebImages()
{
  if (!m_document || !m_document->IsOwnPage())
    return;
  std::vector<std::u16string> wanted = m_container.Images().TakeWanted();
  if (!wanted.empty())
    m_imageFetches.push_back(CHtmlLoader::StartImageFetch(wanted, m_window, WM_HTMLVIEW_IMAGES, m_loadSerial));
}

void CHtmlViewWnd::OnImagesFetched(WPARAM serial)
{
  if (serial != m_loadSerial)
    return;
  bool any = false;
  for (auto it = m_imageFetches.begin(); it != m_imageFetches.end();) {
    if ((*it)->done == 0) {
      ++it;
      continue;
    }
    // Failed images are entered empty, so they are not asked for again.
    for (const auto& image : (*it)->images)
      m_container.Images().AddImageData(image.first, image.second);
    any = true;
    it = m_imageFetches.erase(it);
  }
  if (any) {
    m_layout.ImagesChanged();
    EnsureLayout();
  }
}

void CHtmlViewWnd::Install(const CHtmlDocument::Ptr& document, const std::map<std::u16string, std::string>* images)
{
  CancelFetch();
  CancelImageFetches();
  ++m_loadSerial;
  m_hoverPath.clear();
  m_selection.Reset();
  m_runsSerial = ~0u;
  m_pressed = m_dragging = false;
  m_layout.Detach();
  m_container.Images().Clear();
  if (images != nullptr)
    for (const auto& image : *images)
      m_container.Images().AddImageData(image.first, image.second);
  m_document = document;
  m_url = document->Url();
  m_layout.Attach(document);
  m_scrollX = m_scrollY = 0;
  m_layout.SetScrollTop(0);
  m_readyState = HTMLVIEW_READYSTATE_INTERACTIVE;
  EnsureLayout();
  InvalidateRect(m_window, nullptr, FALSE);
  // The host learns of the page after the call that loaded it has returned.
  PostMessageW(m_window, WM_HTMLVIEW_COMPLETE, m_loadSerial, 0);
}

void CHtmlViewWnd::InstallOwn(const std::string& utf8, const std::u16string& url)
{
  Install(CHtmlDocument::Create(utf8, true, url), nullptr);
}

void CHtmlViewWnd::InstallError(const std::u16string& url)
{
  m_source.clear();
  Install(CHtmlDocument::Create(kErrorPage, false, url), nullptr);
}

void CHtmlViewWnd::OnDocumentComplete(WPARAM serial)
{
  if (serial != m_loadSerial || m_readyState == HTMLVIEW_READYSTATE_COMPLETE || !m_document)
    return;
  m_readyState = HTMLVIEW_READYSTATE_COMPLETE;
  std::u16string url = m_url;
  if (m_events != nullptr)
    m_events->OnDocumentComplete(htmlview::WidePtr(url));
}

void CHtmlViewWnd::OnFetched(WPARAM serial)
{
  if (serial != m_loadSerial || !m_fetch)
    return;
  std::shared_ptr<CHtmlLoader::CFetch> fetch = m_fetch;
  m_fetch.reset();
  if (!fetch->ok) {
    InstallError(fetch->url);
    return;
  }
  m_source.clear();
  Install(CHtmlDocument::CreateFromTree(fetch->root, false, fetch->finalUrl), &fetch->images);
}

HRESULT CHtmlViewWnd::Navigate(LPCWSTR url)
{
  if (url == nullptr)
    return E_POINTER;
  std::u16string address = htmlview::U16FromWide(url);
  switch (CHtmlAddress::SchemeOf(address)) {
  case CHtmlAddress::SCHEME_RES: {
    std::string utf8;
    m_source.clear();
    if (!CHtmlLoader::LoadResourcePage(address, &utf8)) {
      InstallError(address);
      return S_OK;
    }
    InstallOwn(utf8, address);
    return S_OK;
  }
  case CHtmlAddress::SCHEME_ABOUT:
    m_source.clear();
    InstallOwn(std::string(), address);
    return S_OK;
  case CHtmlAddress::SCHEME_HTTP:
    CancelFetch();
    ++m_loadSerial;
    m_url = address;
    m_readyState = HTMLVIEW_READYSTATE_LOADING;
    m_fetch = CHtmlLoader::StartFetch(address, m_window, WM_HTMLVIEW_FETCHED, m_loadSerial);
    return S_OK;
  default:
    // Local files and other schemes are never opened.
    return E_INVALIDARG;
  }
}

HRESULT CHtmlViewWnd::LoadHTML(LPCWSTR html)
{
  m_source = htmlview::Utf8FromWide(html);
  InstallOwn(m_source, u"about:blank");
  return S_OK;
}

HRESULT CHtmlViewWnd::Refresh()
{
  if (m_url.empty())
    return S_FALSE;
  if (!m_source.empty() && m_document && m_document->IsOwnPage()) {
    std::string source = m_source;
    InstallOwn(source, m_url);
    return S_OK;
  }
  std::u16string url = m_url;
  return Navigate(htmlview::WidePtr(url));
}

HRESULT CHtmlViewWnd::Stop()
{
  if (!m_fetch)
    return S_FALSE;
  CancelFetch();
  ++m_loadSerial;
  m_readyState = m_document ? HTMLVIEW_READYSTATE_COMPLETE : HTMLVIEW_READYSTATE_UNINITIALIZED;
  if (m_document)
    m_url = m_document->Url();
  return S_OK;
}

HRESULT CHtmlViewWnd::get_LocationURL(BSTR* out)
{
  if (out == nullptr)
    return E_POINTER;
  *out = htmlview::BstrFromU16(m_url);
  return S_OK;
}

// Document operations

HRESULT CHtmlViewWnd::FindElement(LPCWSTR id, IHtmlElement** out)
{
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  if (!m_document)
    return E_FAIL;
  return m_document->FindElement(id, out);
}

HRESULT CHtmlViewWnd::SetStyleSheetsText(LPCWSTR css)
{
  if (!m_document)
    return E_FAIL;
  return m_document->SetStyleSheetsText(htmlview::Utf8FromWide(css)) ? S_OK : S_FALSE;
}

HRESULT CHtmlViewWnd::CallFunction(LPCWSTR name, const LPCWSTR* args, UINT count)
{
  if (!m_document)
    return E_FAIL;
  if (!m_document->IsOwnPage())
    return DISP_E_UNKNOWNNAME;
  std::vector<std::string> values;
  for (UINT i = 0; i < count; ++i)
    values.push_back(htmlview::Utf8FromWide(args != nullptr ? args[i] : nullptr));
  CHtmlDocument::Ptr keep = m_document;
  return keep->Functions().Call(htmlview::Utf8FromWide(name), values);
}

void CHtmlViewWnd::EnsureRuns()
{
  // The words of the whole page, parked blocks' too, while there is a
  // selection to show or copy.
  m_layout.KeepAllBoxes(true);
  EnsureLayout();
  if (m_runsSerial == m_layout.LayoutSerial())
    return;
  m_selection.Build(m_layout.RootBox(), m_container);
  m_runsSerial = m_layout.LayoutSerial();
}

HRESULT CHtmlViewWnd::ExecCopy()
{
  if (!m_document)
    return E_FAIL;
  if (!m_selection.HasSelection())
    return S_FALSE;
  EnsureRuns();
  std::u16string text = m_selection.SelectedText();
  if (text.empty())
    return S_FALSE;
  if (!OpenClipboard(m_window))
    return E_FAIL;
  EmptyClipboard();
  size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool ok = false;
  if (memory != nullptr) {
    void* p = GlobalLock(memory);
    memcpy(p, text.c_str(), bytes);
    GlobalUnlock(memory);
    ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!ok)
      GlobalFree(memory);
  }
  CloseClipboard();
  return ok ? S_OK : E_FAIL;
}

HRESULT CHtmlViewWnd::ExecSelectAll()
{
  if (!m_document)
    return E_FAIL;
  EnsureRuns();
  m_selection.SelectAll();
  InvalidateRect(m_window, nullptr, FALSE);
  return S_OK;
}

HRESULT CHtmlViewWnd::ScrollTo(LONG x, LONG y)
{
  SetScroll(x, y);
  return S_OK;
}

// Layout, scrolling and painting

void CHtmlViewWnd::EnsureLayout()
{
  // Showing or hiding a scroll bar changes the client size, so this settles
  // in at most a few rounds.
  for (int round = 0; round < 3; ++round) {
    RECT client;
    GetClientRect(m_window, &client);
    m_layout.SetViewport(client.right, client.bottom);
    m_layout.Layout();
    RECT before = client;
    UpdateScrollBars();
    GetClientRect(m_window, &client);
    if (EqualRect(&before, &client))
      break;
  }
  RequestWebImages();
}

void CHtmlViewWnd::UpdateScrollBars()
{
  if (m_updatingBars)
    return;
  m_updatingBars = true;
  RECT client;
  GetClientRect(m_window, &client);
  int contentWidth = m_document ? m_layout.ContentWidth() : 0;
  int contentHeight = m_document ? m_layout.ContentHeight() : 0;
  bool vertical = !m_document || m_layout.ScrollAllowed(true);
  bool horizontal = m_document && m_layout.ScrollAllowed(false) && contentWidth > client.right;

  m_scrollX = std::max(0, std::min(m_scrollX, horizontal ? contentWidth - static_cast<int>(client.right) : 0));
  m_scrollY = std::max(0, std::min(m_scrollY, contentHeight - static_cast<int>(client.bottom)));

  // Scroll bar calls go to the server and repaint the frame: only changes.
  CBars bars = {vertical, horizontal, contentWidth, contentHeight, client.right, client.bottom, m_scrollX, m_scrollY};
  if (!(bars == m_bars)) {
    if (vertical)
      SetBar(SB_VERT, contentHeight, client.bottom, m_scrollY, true);
    if (vertical != m_bars.vertical || !m_barsKnown)
      ShowScrollBar(m_window, SB_VERT, vertical ? TRUE : FALSE);
    if (horizontal)
      SetBar(SB_HORZ, contentWidth, client.right, m_scrollX, false);
    if (horizontal != m_bars.horizontal || !m_barsKnown)
      ShowScrollBar(m_window, SB_HORZ, horizontal ? TRUE : FALSE);
    m_bars = bars;
    m_barsKnown = true;
  }
  m_updatingBars = false;
}

void CHtmlViewWnd::SetBar(int bar, int content, int page, int pos, bool keepShown)
{
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  // The vertical bar stays, disabled, when the page fits.
  info.fMask = SIF_ALL | (keepShown ? SIF_DISABLENOSCROLL : 0);
  info.nMin = 0;
  info.nMax = std::max(0, content - 1);
  info.nPage = static_cast<UINT>(std::max(page, 0));
  info.nPos = pos;
  // Drawing a scroll bar costs Wine milliseconds; a longer transcript seen
  // at its end often leaves the thumb where it was, and then the bar is
  // not drawn again.
  LONG object = bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL;
  SCROLLBARINFO before = {sizeof(before)};
  SCROLLBARINFO after = {sizeof(after)};
  bool known = GetScrollBarInfo(m_window, object, &before) != FALSE;
  SetScrollInfo(m_window, bar, &info, FALSE);
  bool same = known && GetScrollBarInfo(m_window, object, &after) && EqualRect(&before.rcScrollBar, &after.rcScrollBar) &&
              before.xyThumbTop == after.xyThumbTop && before.xyThumbBottom == after.xyThumbBottom &&
              memcmp(before.rgstate, after.rgstate, sizeof(before.rgstate)) == 0;
  if (!same)
    SetScrollInfo(m_window, bar, &info, TRUE);
}

void CHtmlViewWnd::SetScroll(int x, int y)
{
  // The layout clamps the position and sets the bars, in one round.
  int oldX = m_scrollX, oldY = m_scrollY;
  m_scrollX = std::max(0, x);
  m_scrollY = std::max(0, y);
  m_layout.SetScrollTop(m_scrollY);
  EnsureLayout();
  if (m_scrollX != oldX || m_scrollY != oldY)
    InvalidateRect(m_window, nullptr, FALSE);
}

void CHtmlViewWnd::OnScroll(int bar, WORD code)
{
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(m_window, bar, &info);
  int page = static_cast<int>(info.nPage);
  int pos = bar == SB_VERT ? m_scrollY : m_scrollX;
  switch (code) {
  case SB_LINEUP: pos -= kLineStep; break;
  case SB_LINEDOWN: pos += kLineStep; break;
  case SB_PAGEUP: pos -= std::max(kLineStep, page - kLineStep); break;
  case SB_PAGEDOWN: pos += std::max(kLineStep, page - kLineStep); break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: pos = info.nTrackPos; break;
  case SB_TOP: pos = 0; break;
  case SB_BOTTOM: pos = 1 << 28; break;
  default: return;
  }
  if (bar == SB_VERT)
    SetScroll(m_scrollX, pos);
  else
    SetScroll(pos, m_scrollY);
}

void CHtmlViewWnd::Paint(HDC target, const RECT& area)
{
  EnsureLayout();
  FillRect(target, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!m_document)
    return;
  m_layout.Draw(target, m_scrollX, m_scrollY, area);
  RequestWebImages();
  if (m_selection.HasSelection()) {
    EnsureRuns();
    m_selection.Paint(target, m_scrollX, m_scrollY, area);
  }
}

void CHtmlViewWnd::OnPaint(HDC given)
{
  RECT client;
  GetClientRect(m_window, &client);
  if (given != nullptr) {
    // The host paints double-buffered itself and hands its memory context in.
    Paint(given, client);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_window, &ps);
  if (client.right > 0 && client.bottom > 0) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    Paint(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(m_window, &ps);
}

// Mouse

CHtmlNode* CHtmlViewWnd::NodeAt(int x, int y)
{
  if (!m_document)
    return nullptr;
  POINT p = PagePoint(x, y);
  return m_layout.ElementAt(p.x, p.y, x, y);
}

void CHtmlViewWnd::OnMouseMove(int x, int y)
{
  if (!m_tracking) {
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
    m_tracking = TrackMouseEvent(&track) != FALSE;
  }
  if (!m_document)
    return;
  if (m_pressed && !m_dragging &&
      (std::abs(x - m_pressPoint.x) > kDragThreshold || std::abs(y - m_pressPoint.y) > kDragThreshold)) {
    m_dragging = true;
    // The selection starts where the button went down, in the page.
    if (m_document->SelectionAllowed()) {
      EnsureRuns();
      m_anchor = m_selection.PositionAt(m_pressPage.x, m_pressPage.y);
    }
  }
  if (m_dragging && m_document->SelectionAllowed()) {
    RECT client;
    GetClientRect(m_window, &client);
    if (y < 0)
      ScrollBy(0, -kLineStep);
    else if (y > client.bottom)
      ScrollBy(0, kLineStep);
    EnsureRuns();
    POINT p = PagePoint(x, y);
    m_selection.Select(m_anchor, m_selection.PositionAt(p.x, p.y));
    InvalidateRect(m_window, nullptr, FALSE);
  }
  POINT p = PagePoint(x, y);
  if (m_layout.MouseOver(p.x, p.y, x, y))
    InvalidateRect(m_window, nullptr, FALSE);
  UpdateHover(NodeAt(x, y));
}

void CHtmlViewWnd::OnLButtonDown(int x, int y)
{
  SetFocus(m_window);
  SetCapture(m_window);
  m_pressed = true;
  m_dragging = false;
  m_pressPoint = {x, y};
  m_pressPage = PagePoint(x, y);
  if (!m_document)
    return;
  if (m_selection.HasSelection()) {
    m_selection.Clear();
    InvalidateRect(m_window, nullptr, FALSE);
  }
}

void CHtmlViewWnd::OnLButtonUp(int x, int y)
{
  bool click = m_pressed && !m_dragging;
  m_pressed = false;
  m_dragging = false;
  if (GetCapture() == m_window)
    ReleaseCapture();
  if (!m_selection.HasSelection())
    m_layout.KeepAllBoxes(false);
  if (click)
    DispatchClick(NodeAt(x, y));
}

void CHtmlViewWnd::OnMouseLeave()
{
  m_tracking = false;
  m_layout.MouseLeave();
  UpdateHover(nullptr);
  InvalidateRect(m_window, nullptr, FALSE);
}

BOOL CHtmlViewWnd::OnSetCursor()
{
  const std::string& cursor = m_layout.Cursor();
  LPCWSTR shape = IDC_ARROW;
  if (cursor == "pointer" || cursor == "hand")
    shape = IDC_HAND;
  else if (cursor == "text")
    shape = IDC_IBEAM;
  SetCursor(LoadCursorW(nullptr, shape));
  return TRUE;
}

void CHtmlViewWnd::UpdateHover(CHtmlNode* target)
{
  CHtmlNode* current = m_hoverPath.empty() ? nullptr : m_hoverPath.front().get();
  if (current == target)
    return;
  CHtmlDocument::Ptr document = m_document;
  std::vector<CHtmlNode::Ptr> oldPath;
  oldPath.swap(m_hoverPath);
  m_hoverPath = PathOf(target);
  if (!document || !document->IsOwnPage())
    return;
  // mouseleave goes to each element the pointer left, innermost first;
  // mouseover bubbles from the new target up.
  for (const auto& node : oldPath) {
    if (std::find(m_hoverPath.begin(), m_hoverPath.end(), node) != m_hoverPath.end())
      continue;
    std::string handler;
    if (node->GetAttribute("onmouseleave", &handler))
      CHtmlScript::RunHandler(*document, handler);
  }
  std::vector<CHtmlNode::Ptr> path = m_hoverPath;
  for (const auto& node : path) {
    std::string handler;
    if (node->GetAttribute("onmouseover", &handler))
      CHtmlScript::RunHandler(*document, handler);
  }
}

void CHtmlViewWnd::DispatchClick(CHtmlNode* target)
{
  if (target == nullptr || !m_document)
    return;
  CHtmlDocument::Ptr document = m_document;
  std::shared_ptr<bool> alive = m_alive;
  // The path is fixed when the click starts, as in the DOM, even if a
  // handler changes the tree.
  std::vector<CHtmlNode::Ptr> path = PathOf(target);
  for (const auto& node : path) {
    std::string handler;
    if (document->IsOwnPage() && node->GetAttribute("onclick", &handler))
      CHtmlScript::RunHandler(*document, handler);
    std::vector<IHtmlClickSink*> sinks = node->m_clickSinks;
    for (IHtmlClickSink* sink : sinks) {
      // A listener removed by an earlier one is not called (it may be gone).
      const auto& current = node->m_clickSinks;
      if (std::find(current.begin(), current.end(), sink) == current.end())
        continue;
      IHtmlElement* element = document->WrapNode(node.get());
      sink->OnElementClick(element);
      element->Release();
      // The host may have destroyed the view or loaded another page.
      if (!*alive || m_document != document)
        return;
    }
  }
  FollowLink(path);
}

void CHtmlViewWnd::FollowLink(const std::vector<CHtmlNode::Ptr>& path)
{
  for (const auto& node : path) {
    std::string href;
    if (!node->IsElement("a") || !node->GetAttribute("href", &href))
      continue;
    href = htmlview::Trim(href);
    // href="#" (and other links into the page itself) does nothing.
    if (href.empty() || href[0] == '#' || htmlview::StartsWithNoCase(href, "javascript:"))
      return;
    std::u16string url = CHtmlAddress::Combine(m_document->IsOwnPage() ? std::u16string() : m_document->Url(),
                                               htmlview::U16FromUtf8(href));
    std::u16string target = htmlview::U16FromUtf8(node->AttributeValue("target"));
    BOOL handled = FALSE;
    std::shared_ptr<bool> alive = m_alive;
    if (m_events != nullptr)
      handled = m_events->OnLinkClick(htmlview::WidePtr(url), htmlview::WidePtr(target));
    if (!*alive)
      return;
    bool here = target.empty() || target == u"_self" || target == u"_top" || target == u"_parent";
    if (!handled && here && CHtmlAddress::SchemeOf(url) == CHtmlAddress::SCHEME_HTTP)
      Navigate(htmlview::WidePtr(url));
    return;
  }
}
