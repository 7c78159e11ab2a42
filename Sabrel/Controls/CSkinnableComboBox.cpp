// The skinned combo box: skin values, frame and arrow, hover, item records
// and their drawing, auto-complete and the history file.
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include <windowsx.h>
#include <vector>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinFiles.h"

IMPLEMENT_DYNAMIC(CSkinnableComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CSkinnableComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCHITTEST()
  ON_WM_CAPTURECHANGED()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &CSkinnableComboBox::OnEditUpdate)
  ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, &CSkinnableComboBox::OnCloseUp)
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &CSkinnableComboBox::OnDropDownReflect)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kCompareLength = 128;

template <class T>
T* Lookup(CSkinData* pSkin, T* (CSkinData::*get)(LPCWSTR, T*), const CString& key)
{
  return pSkin != nullptr ? (pSkin->*get)(key, nullptr) : nullptr;
}

// The kind of image a path names by its last three characters.
enum IMAGE_KIND { KIND_NONE, KIND_ICON, KIND_BITMAP };

IMAGE_KIND ImageKind(const CString& path)
{
  const CString ending = path.Right(3);
  if (ending.CompareNoCase(L"ico") == 0)
    return KIND_ICON;
  if (ending.CompareNoCase(L"bmp") == 0)
    return KIND_BITMAP;
  return KIND_NONE;
}

HANDLE LoadImageFile(const CString& path, IMAGE_KIND kind, CSize size)
{
  if (kind == KIND_ICON)
    return ::LoadImageW(nullptr, path, IMAGE_ICON, size.cx, size.cy, LR_LOADFROMFILE);
  if (kind == KIND_BITMAP)
    return ::LoadImageW(nullptr, path, IMAGE_BITMAP, size.cx, size.cy, LR_LOADFROMFILE);
  return nullptr;
}

void FreeImage(HANDLE hImage, IMAGE_KIND kind)
{
  if (hImage == nullptr)
    return;
  if (kind == KIND_ICON)
    ::DestroyIcon(static_cast<HICON>(hImage));
  else
    ::DeleteObject(hImage);
}

} // namespace

// ---- Construction ------------------------------------------------------------

CSkinnableComboBox::CSkinnableComboBox(tagCOMBOBOX_FUNCTION function)
    : m_pCloseUpRecord(nullptr),
      m_bArmed(FALSE),
      m_eFunction(function),
      m_sizeImage(32, 32),
      m_crEnabledBorder(kWhite),
      m_crDisabledBorder(kWhite),
      m_hArrow(nullptr),
      m_sizeArrow(19, 19),
      m_eArrowState(BSTATE_NORMAL),
      m_crBack(::GetSysColor(COLOR_WINDOW)),
      m_pBackBrush(new CBrush()),
      m_bAutoHighlight(TRUE),
      m_bHovered(FALSE),
      m_bRegistered(false)
{
  m_pBackBrush->CreateSolidBrush(m_crBack);
}

CSkinnableComboBox::~CSkinnableComboBox()
{
  if (m_bRegistered)
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  delete m_pBackBrush;
}

DWORD CSkinnableComboBox::OwnerDrawStyle() const
{
  return CBS_OWNERDRAWVARIABLE | (UsesRecords() ? 0 : CBS_HASSTRINGS);
}

void CSkinnableComboBox::UseFunction(tagCOMBOBOX_FUNCTION function)
{
  if (function < CBFN_PLAIN || function > CBFN_TEXTLIST)
    return;
  m_eFunction = function;
  if (m_hWnd != nullptr)
    ModifyStyle(0, CBS_OWNERDRAWVARIABLE);
}

BOOL CSkinnableComboBox::PreCreateWindow(CREATESTRUCT& cs)
{
  cs.style |= OwnerDrawStyle();
  return CComboBox::PreCreateWindow(cs);
}

int CSkinnableComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  lpCreateStruct->style |= OwnerDrawStyle();
  return Default() == -1 ? -1 : 0;
}

void CSkinnableComboBox::PreSubclassWindow()
{
  CComboBox::PreSubclassWindow();
  ModifyStyle(0, WS_BORDER | CBS_OWNERDRAWVARIABLE);
  LogWrite(LOGLEVEL_INFO, L"RegisterSkinObject Combobox!");
  if (!m_bRegistered)
    if (CSkinManager* pManager = CSkinManager::GetInstance()) {
      m_bRegistered = true;
      pManager->RegisterSkinObject(this);
    }
}

void CSkinnableComboBox::OnDestroy()
{
  ReleaseRecords();
  LogWrite(LOGLEVEL_INFO, L"UnRegisterSkinObject Combobox!");
  if (m_bRegistered) {
    m_bRegistered = false;
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  }
  KillTimer(HOVER_TIMER_ID);
  Default();
}

void CSkinnableComboBox::Redraw()
{
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Skin --------------------------------------------------------------------

void CSkinnableComboBox::UpdateData(CSkinData* pSkin)
{
  const int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
  auto prefixed = [id](LPCWSTR key) { return SkinControlKey(id, key); };
  auto colour = [&](LPCWSTR key) {
    COLORREF* p = Lookup(pSkin, &CSkinData::GetColor, prefixed(key));
    if (p == nullptr)
      p = Lookup(pSkin, &CSkinData::GetColor, CString(key));
    return p != nullptr ? *p : kWhite;
  };
  UINT* pAutoHighlight = Lookup(pSkin, &CSkinData::GetNumber, prefixed(COMBOBOX_AUTOHILITE_NUM));
  m_bAutoHighlight = pAutoHighlight != nullptr && *pAutoHighlight != 0;
  HBITMAP* pArrow = Lookup(pSkin, &CSkinData::GetImage, CString(COMBOBOX_ARROW_IMAGE));
  m_hArrow = pArrow != nullptr ? *pArrow : nullptr;
  if (CSize* pSize = Lookup(pSkin, &CSkinData::GetSize, CString(COMBOBOX_ARROW_SIZE)))
    m_sizeArrow = *pSize;
  m_crEnabledBorder = colour(DEFAULT_ENABLED_BORDER_COLOR);
  m_crDisabledBorder = colour(DEFAULT_DISABLED_BORDER_COLOR);
  m_crBack = colour(DEFAULT_COMBOBOX_BACK_COLOR);
  auto* pBrush = new CBrush();
  pBrush->CreateSolidBrush(m_crBack);
  delete m_pBackBrush;
  m_pBackBrush = pBrush;
  // Painted in the new skin at the next paint.
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

int CSkinnableComboBox::SetImageSize(CSize size)
{
  if (size.cx < 1 || size.cy < 1)
    return 0;
  m_sizeImage = size;
  return 1;
}

CRect CSkinnableComboBox::GetButtonImageRect(BUTTONSTATE state) const
{
  int row = 0;
  if (state == BSTATE_HOVER)
    row = 1;
  else if (state == BSTATE_PRESS)
    row = 2;
  else if (state == BSTATE_DISABLED)
    row = 3;
  const int top = m_sizeArrow.cy * row;
  return CRect(0, top, m_sizeArrow.cx, top + m_sizeArrow.cy);
}

// ---- Records -----------------------------------------------------------------

CSkinnableComboBox::ITEM_RECORD* CSkinnableComboBox::NewRecord(const CString& text, const CString& path)
{
  auto record = std::make_unique<ITEM_RECORD>();
  record->text = text;
  record->imagePath = path;
  ITEM_RECORD* p = record.get();
  m_records[p] = std::move(record);
  return p;
}

void CSkinnableComboBox::ReleaseRecord(ITEM_RECORD* pRecord)
{
  if (pRecord == m_pCloseUpRecord)
    m_pCloseUpRecord = nullptr;
  m_records.erase(pRecord);
}

void CSkinnableComboBox::ReleaseRecords()
{
  m_pCloseUpRecord = nullptr;
  m_records.clear();
}

CSkinnableComboBox::ITEM_RECORD* CSkinnableComboBox::RecordOf(DWORD_PTR data) const
{
  // Only what this combo box made is a record; any other item data is the
  // caller's.
  auto found = m_records.find(reinterpret_cast<const ITEM_RECORD*>(data));
  return found != m_records.end() ? found->second.get() : nullptr;
}

CSkinnableComboBox::ITEM_RECORD* CSkinnableComboBox::GetItemRecord(int nIndex) const
{
  if (m_hWnd == nullptr || nIndex < 0)
    return nullptr;
  const LRESULT data = ::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0);
  return data == CB_ERR ? nullptr : RecordOf(static_cast<DWORD_PTR>(data));
}

CString CSkinnableComboBox::GetItemText(int nIndex) const
{
  if (ITEM_RECORD* pRecord = GetItemRecord(nIndex))
    return pRecord->text;
  CString text;
  if (HoldsStrings())
    GetLBText(nIndex, text);
  return text;
}

bool CSkinnableComboBox::HoldsStrings() const
{
  if (m_hWnd == nullptr)
    return false;
  // Its list decides: one made owner-drawn without strings holds only the
  // items' data (the combo box's own style may have changed since).
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  const DWORD style = ::GetComboBoxInfo(m_hWnd, &info) && info.hwndList != nullptr
                          ? static_cast<DWORD>(::GetWindowLongW(info.hwndList, GWL_STYLE))
                          : 0;
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

int CSkinnableComboBox::AddString(LPCWSTR lpszText)
{
  if (!UsesRecords())
    return CComboBox::AddString(lpszText);
  return AddRecordItem(NewRecord(lpszText != nullptr ? lpszText : L"", CString()));
}

int CSkinnableComboBox::AddRecordItem(ITEM_RECORD* pRecord)
{
  int index = CB_ERR;
  if (m_hWnd != nullptr && !HoldsStrings()) {
    // Without strings of its own the window takes the record as the item,
    // so a sorted list compares records from the start.
    index = static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pRecord)));
  } else {
    index = CComboBox::AddString(pRecord->text);
    if (index >= 0)
      SetItemDataPtr(index, pRecord);
  }
  if (index < 0)
    ReleaseRecord(pRecord);
  return index;
}

bool CSkinnableComboBox::CanLoadImage(const CString& path) const
{
  const IMAGE_KIND kind = ImageKind(path);
  HANDLE hImage = LoadImageFile(path, kind, m_sizeImage);
  if (hImage == nullptr)
    return false;
  FreeImage(hImage, kind);
  return true;
}

int CSkinnableComboBox::AddImage(CString text, CString path)
{
  if (ImageKind(path) == KIND_NONE || !CanLoadImage(path))
    return -1;
  // The record with the image is the item's only data.
  const int index = AddRecordItem(NewRecord(text, path));
  return index < 0 ? -1 : index;
}

void CSkinnableComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
  // The item is gone: so is its record, when it had one.
  if (lpDeleteItemStruct != nullptr)
    if (ITEM_RECORD* pRecord = RecordOf(lpDeleteItemStruct->itemData))
      ReleaseRecord(pRecord);
}

// ---- Owner draw --------------------------------------------------------------

void CSkinnableComboBox::DrawItemImage(HDC hDC, const ITEM_RECORD& record, const CRect& rect) const
{
  const IMAGE_KIND kind = ImageKind(record.imagePath);
  if (kind == KIND_NONE)
    return;
  HANDLE hImage = LoadImageFile(record.imagePath, kind, m_sizeImage);
  if (hImage == nullptr)
    return;
  if (kind == KIND_ICON) {
    ::DrawIconEx(hDC, rect.left + 1, rect.top + 1, static_cast<HICON>(hImage), m_sizeImage.cx, m_sizeImage.cy, 0,
                 nullptr, DI_NORMAL);
  } else {
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, hImage);
    ::BitBlt(hDC, rect.left, rect.top, m_sizeImage.cx, m_sizeImage.cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  FreeImage(hImage, kind);
}

void CSkinnableComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
    return;
  const HDC hDC = lpDrawItemStruct->hDC;
  const int index = static_cast<int>(lpDrawItemStruct->itemID);
  ITEM_RECORD* pRecord = index >= 0 ? RecordOf(lpDrawItemStruct->itemData) : nullptr;
  const bool editPart = (lpDrawItemStruct->itemState & ODS_COMBOBOXEDIT) != 0;
  const bool hasEditPart = (GetStyle() & 0x3) != 0;
  if (hasEditPart && editPart && (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) && GetDroppedState() &&
      m_pCloseUpRecord != nullptr && m_records.count(m_pCloseUpRecord) != 0)
    pRecord = m_pCloseUpRecord;

  CRect rect(lpDrawItemStruct->rcItem);
  ::FillRect(hDC, &rect, static_cast<HBRUSH>(m_pBackBrush->GetSafeHandle()));
  COLORREF textColour = ::GetSysColor(COLOR_WINDOWTEXT);
  const UINT action = lpDrawItemStruct->itemAction;
  const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  const bool stateRequest = !(action & ODA_DRAWENTIRE) || pRecord == nullptr;
  if (stateRequest) {
    if (!(action & (ODA_SELECT | ODA_FOCUS | ODA_DRAWENTIRE)))
      return;
    if (pRecord != nullptr) {
      pRecord->itemState = lpDrawItemStruct->itemState;
      pRecord->itemAction = action;
      pRecord->itemRect = rect;
    }
  }
  // A selected list item shows as selected however it is drawn, so the
  // list opens with the current item highlighted.
  if (selected && (stateRequest || !editPart)) {
    ::FillRect(hDC, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    textColour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  }

  CString text;
  if (pRecord != nullptr) {
    DrawItemImage(hDC, *pRecord, rect);
    text = pRecord->text;
  } else if (index >= 0) {
    // An item the combo box made no record for: a plain string, whatever
    // data its owner keeps in it.
    text = GetItemText(index);
  }
  if (text.IsEmpty())
    return;
  const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(hDC, textColour);
  HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
  CRect textRect(rect);
  const int border = ::GetSystemMetrics(SM_CXBORDER);
  textRect.left += m_eFunction == CBFN_IMAGELIST ? m_sizeImage.cx + 2 * border : border;
  ::DrawTextW(hDC, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
  if (hOldFont != nullptr)
    ::SelectObject(hDC, hOldFont);
  ::SetTextColor(hDC, oldColour);
  ::SetBkMode(hDC, oldMode);
}

void CSkinnableComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  if (lpMeasureItemStruct != nullptr && m_eFunction == CBFN_IMAGELIST)
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_sizeImage.cy + 4);
}

int CSkinnableComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
  // An item being added or searched for has the index -1 but its data:
  // refusing -1 would keep every list unsorted.
  if (lpCompareItemStruct == nullptr)
    return 0;
  const ITEM_RECORD* p1 = RecordOf(lpCompareItemStruct->itemData1);
  const ITEM_RECORD* p2 = RecordOf(lpCompareItemStruct->itemData2);
  if (p1 == nullptr || p2 == nullptr)
    return 0;
  // The second against the first: a sorted list runs from the highest text
  // down.
  const CString a = p2->text.Left(kCompareLength);
  const CString b = p1->text.Left(kCompareLength);
  const int c = a.Compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableComboBox::OnPaint()
{
  const COLORREF border = IsWindowEnabled() ? m_crEnabledBorder : m_crDisabledBorder;
  Invalidate(FALSE);
  PAINTSTRUCT ps;
  CDC* pDC = BeginPaint(&ps);
  const HDC hDC = pDC->GetSafeHdc();
  CRect client;
  GetClientRect(&client);
  const int bx = ::GetSystemMetrics(SM_CXBORDER);
  const int by = ::GetSystemMetrics(SM_CYBORDER);
  CRect inner(client);
  inner.DeflateRect(bx, by);
  CRect arrow(0, 0, 0, 0);
  if (m_hArrow != nullptr) {
    arrow.left = inner.right - ::GetSystemMetrics(SM_CXHSCROLL);
    arrow.top = client.Height() / 2 - m_sizeArrow.cy / 2;
    arrow.right = arrow.left + m_sizeArrow.cx;
    arrow.bottom = arrow.top + m_sizeArrow.cy;
    inner.right = arrow.left;
  }
  // The combo box's own content (text, focus, the system's arrow), inside.
  const int saved = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, inner.left, inner.top, inner.right, inner.bottom);
  CComboBox::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(hDC), 0);
  ::RestoreDC(hDC, saved);
  // Then only the frame band and the arrow area.
  inner.DeflateRect(3 * bx, 3 * by);
  ::ExcludeClipRect(hDC, inner.left, inner.top, inner.right, inner.bottom);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, m_crBack);
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  auto line = [hDC](int x0, int y0, int x1, int y1) {
    ::MoveToEx(hDC, x0, y0, nullptr);
    ::LineTo(hDC, x1, y1);
  };
  line(client.left, 0, client.right, 0);
  line(client.left, 1, client.right, 1);
  line(client.left, client.bottom - 1, client.right, client.bottom - 1);
  line(client.left, client.bottom - 2, client.right, client.bottom - 2);
  line(client.left, client.top, client.left, client.bottom);
  line(client.left + 1, client.top, client.left + 1, client.bottom);
  line(client.right - 1, client.top + 1, client.right - 1, client.bottom - 1);
  line(client.right - 2, client.top + 1, client.right - 2, client.bottom - 1);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hPen);
  ::FillRect(hDC, &client, static_cast<HBRUSH>(m_pBackBrush->GetSafeHandle()));
  const COLORREF frame = m_bAutoHighlight && !m_bHovered ? m_crBack : border;
  pDC->Draw3dRect(&client, frame, frame);
  PaintArrow(pDC, arrow);
  EndPaint(&ps);
}

void CSkinnableComboBox::PaintArrow(CDC* pDC, CRect rect)
{
  if (m_hArrow == nullptr || pDC == nullptr)
    return;
  const CRect cell = GetButtonImageRect(m_eArrowState);
  HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HGDIOBJ hOld = ::SelectObject(hMem, m_hArrow);
  ::GdiTransparentBlt(pDC->GetSafeHdc(), rect.left, rect.top, ::GetSystemMetrics(SM_CXHSCROLL), m_sizeArrow.cy, hMem,
                      cell.left, cell.top, cell.Width(), cell.Height(), kMagenta);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

BOOL CSkinnableComboBox::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

HBRUSH CSkinnableComboBox::CtlColor(HDC hDC)
{
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetBkColor(hDC, m_crBack);
  return static_cast<HBRUSH>(m_pBackBrush->GetSafeHandle());
}

LRESULT CSkinnableComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && m_pBackBrush->GetSafeHandle() != nullptr)
    return reinterpret_cast<LRESULT>(CtlColor(reinterpret_cast<HDC>(wParam)));
  return CComboBox::WindowProc(message, wParam, lParam);
}

// ---- Mouse -------------------------------------------------------------------

LRESULT CSkinnableComboBox::OnNcHitTest(CPoint)
{
  const LRESULT hit = Default();
  if (hit == HTVSCROLL)
    m_eArrowState = BSTATE_HOVER;
  return hit;
}

void CSkinnableComboBox::OnLButtonDown(UINT, CPoint)
{
  m_eArrowState = BSTATE_PRESS;
  HWND hWnd = m_hWnd;
  Default();
  if (::IsWindow(hWnd))
    Redraw();
}

void CSkinnableComboBox::OnLButtonUp(UINT, CPoint)
{
  m_eArrowState = BSTATE_NORMAL;
  HWND hWnd = m_hWnd;
  Default();
  if (::IsWindow(hWnd))
    Redraw();
}

void CSkinnableComboBox::OnNcMouseMove(UINT, CPoint) {}

void CSkinnableComboBox::OnCaptureChanged(CWnd*)
{
  Default();
  Redraw();
}

void CSkinnableComboBox::OnKillFocus(CWnd*)
{
  Default();
  Redraw();
}

void CSkinnableComboBox::OnMouseMove(UINT, CPoint)
{
  Default();
  if (!m_bHovered) {
    m_bHovered = TRUE;
    Redraw();
    SetTimer(HOVER_TIMER_ID, HOVER_POLL_MS, nullptr);
  }
}

void CSkinnableComboBox::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != HOVER_TIMER_ID) {
    Default();
    return;
  }
  POINT cursor = {0, 0};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(cursor) && m_bHovered) {
    KillTimer(HOVER_TIMER_ID);
    m_bHovered = FALSE;
    Redraw();
  }
}

// ---- Notifications -----------------------------------------------------------

void CSkinnableComboBox::OnDropDown()
{
  Redraw();
}

BOOL CSkinnableComboBox::OnDropDownReflect()
{
  OnDropDown();
  return FALSE;
}

BOOL CSkinnableComboBox::OnCloseUp()
{
  const int selection = GetCurSel();
  if (selection >= 0) {
    m_pCloseUpRecord = GetItemRecord(selection);
    if (UsesRecords() && m_pCloseUpRecord != nullptr)
      SetWindowText(m_pCloseUpRecord->text);
    else
      SetCurSel(selection);
  } else {
    m_pCloseUpRecord = nullptr;
  }
  PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
  Redraw();
  return FALSE;
}

BOOL CSkinnableComboBox::PreTranslateMessage(MSG* pMsg)
{
  if (m_eFunction == CBFN_AUTOCOMPLETE && pMsg->message == WM_KEYDOWN && m_hWnd != nullptr &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    m_bArmed = TRUE;
    switch (pMsg->wParam) {
    case VK_DELETE:
    case VK_BACK:
      m_bArmed = FALSE;
      break;
    case VK_RETURN:
    case VK_TAB:
      GetWindowText(m_strPreEnterText);
      break;
    default:
      if (!GetDroppedState())
        ShowDropDown(TRUE);
      break;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

BOOL CSkinnableComboBox::OnEditUpdate()
{
  if (!m_bArmed)
    return FALSE;
  CString text;
  GetWindowText(text);
  const int length = text.GetLength();
  const DWORD selection = GetEditSel();
  const bool noSelection = selection == static_cast<DWORD>(CB_ERR);
  if (FindString(-1, text) == CB_ERR) {
    SetWindowText(text);
    if (!noSelection)
      SetEditSel(LOWORD(selection), HIWORD(selection));
  }
  if (noSelection || HIWORD(selection) >= length)
    SetEditSel(length, -1);
  else
    SetEditSel(LOWORD(selection), HIWORD(selection));
  return FALSE;
}

CString CSkinnableComboBox::GetPreEnterText()
{
  if (m_strPreEnterText.IsEmpty()) {
    const int selection = GetCurSel();
    if (selection >= 0)
      m_strPreEnterText = GetItemText(selection);
    if (m_strPreEnterText.IsEmpty())
      GetWindowText(m_strPreEnterText);
  }
  return m_strPreEnterText;
}

// ---- History file ------------------------------------------------------------

void CSkinnableComboBox::SaveData(CString path)
{
  CString all;
  for (int i = 0; i < GetCount(); ++i) {
    all += GetItemText(i);
    all += L'\n';
  }
  HANDLE hFile = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE)
    return;
  const int n = all.IsEmpty() ? 0
                              : ::WideCharToMultiByte(CP_THREAD_ACP, 0, all, all.GetLength(), nullptr, 0, nullptr,
                                                      nullptr);
  if (n > 0) {
    std::vector<char> bytes(static_cast<size_t>(n));
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, all, all.GetLength(), bytes.data(), n, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(n), &written, nullptr);
  }
  ::CloseHandle(hFile);
}

void CSkinnableComboBox::LoadData(CString path)
{
  // Read whole and converted at once: a character of several bytes must
  // not be cut in two.
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, kMaxHistoryBytes, bytes))
    return;
  const int n = ::MultiByteToWideChar(CP_THREAD_ACP, 0, reinterpret_cast<LPCSTR>(bytes.data()),
                                      static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0)
    return;
  CString text;
  LPWSTR buffer = text.GetBuffer(n);
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, reinterpret_cast<LPCSTR>(bytes.data()), static_cast<int>(bytes.size()),
                        buffer, n);
  text.ReleaseBuffer(n);
  int start = 0;
  for (int end = text.Find(L'\n'); end >= 0; start = end + 1, end = text.Find(L'\n', start)) {
    if (end > start)
      AddString(text.Mid(start, end - start));
  }
}
