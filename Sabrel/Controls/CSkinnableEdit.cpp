// The skinned edit: skin font and border, character filter, shortcuts and
// history.
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableEdit, CEdit)

BEGIN_MESSAGE_MAP(CSkinnableEdit, CEdit)
  ON_WM_NCPAINT()
  ON_WM_PAINT()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kCtrlV = 22;

bool IsAsciiDigit(WCHAR ch)
{
  return ch >= L'0' && ch <= L'9';
}

bool IsPunctuation(WCHAR ch)
{
  WORD type = 0;
  return ::GetStringTypeW(CT_CTYPE1, &ch, 1, &type) && (type & C1_PUNCT) != 0;
}

} // namespace

CSkinnableEdit::CSkinnableEdit()
    : m_nHistoryCursor(0), m_bStoreHistory(FALSE), m_pSkinData(nullptr), m_hBackground(nullptr),
      m_nValidationType(0), m_pFont(nullptr), m_hOriginalFont(nullptr), m_bHaveOriginalFont(FALSE), m_bOwnBorder(FALSE)
{
}

CSkinnableEdit::~CSkinnableEdit()
{
  // An edit whose window was let go of never saw its WM_DESTROY.
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

void CSkinnableEdit::PreSubclassWindow()
{
  CEdit::PreSubclassWindow();
  m_hOriginalFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  m_bHaveOriginalFont = TRUE;
  m_bOwnBorder = HasOwnBorder();
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  // The frame a plain edit painted before it was skinned gives way to the
  // skin's border.
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

BOOL CSkinnableEdit::HasOwnBorder() const
{
  // Such an edit's window and client area are the same, and its text
  // starts inside the border, further in than its margin.
  CRect window;
  CRect client;
  GetWindowRect(&window);
  GetClientRect(&client);
  if (window.Width() != client.Width() || window.Height() != client.Height())
    return FALSE;
  RECT format = {0, 0, 0, 0};
  ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const LRESULT margins = ::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0);
  return format.left - static_cast<LONG>(LOWORD(margins)) > 0;
}

void CSkinnableEdit::OnDestroy()
{
  CEdit::OnDestroy();
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

void CSkinnableEdit::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  CFont* pPrevious = m_pFont;
  m_pFont = nullptr;
  if (pSkin != nullptr) {
    const int id = m_hWnd != nullptr ? ::GetDlgCtrlID(m_hWnd) : 0;
    m_pFont = pSkin->GetFont(SkinControlKey(id, EDIT_FONT), nullptr);
    if (m_pFont == nullptr)
      m_pFont = pSkin->GetFont(DEFAULT_EDIT_FONT, nullptr);
  }
  // A skin without a font gives the window its own font back, not the
  // last skin's (which may be gone).
  if (m_pFont == nullptr && pPrevious != nullptr && m_hWnd != nullptr && m_bHaveOriginalFont)
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hOriginalFont), FALSE);
  // The border takes the new skin's colour at once; the text keeps its
  // look until the next paint.
  if (m_hWnd != nullptr)
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CSkinnableEdit::SetBackground(HBITMAP hBackground)
{
  if (hBackground != nullptr)
    m_hBackground = hBackground;
}

void CSkinnableEdit::EnableStoreCache(BOOL bOn)
{
  m_bStoreHistory = bOn;
  if (!bOn)
    ClearCache();
}

void CSkinnableEdit::ClearCache()
{
  m_arrHistory.RemoveAll();
  m_nHistoryCursor = 0;
}

void CSkinnableEdit::ResetHistoryCounter()
{
  const int count = static_cast<int>(m_arrHistory.GetSize());
  m_nHistoryCursor = count > 0 ? count - 1 : 0;
}

void CSkinnableEdit::StoreNextHistory()
{
  const int count = static_cast<int>(m_arrHistory.GetSize());
  if (count == 0)
    return;
  if (m_nHistoryCursor >= 0 && m_nHistoryCursor < count) {
    SetWindowText(m_arrHistory[m_nHistoryCursor]);
    const int length = GetWindowTextLength();
    SetSel(length, length);
  }
  // Past the oldest entry the cursor stays put until the next reset.
  if (m_nHistoryCursor >= 0)
    --m_nHistoryCursor;
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableEdit::OnPaint()
{
  // The skin's font, given again only when the window has another one.
  if (m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr &&
      reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)) != m_pFont->GetSafeHandle())
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), TRUE);
  Default();
  // An edit with a plain border (WS_BORDER without a client edge) has no
  // frame outside its client area: the platform's edit draws that border
  // itself when painting, and the skin's goes over it afterwards.
  if (m_bOwnBorder)
    DrawControlBorder(this);
}

void CSkinnableEdit::OnNcPaint()
{
  Default();
  DrawControlBorder(this);
}

// ---- Text and keys -----------------------------------------------------------

LRESULT CSkinnableEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_SETTEXT)
    OnSetText(reinterpret_cast<LPCWSTR>(lParam));
  return CEdit::WindowProc(message, wParam, lParam);
}

void CSkinnableEdit::OnSetText(LPCWSTR pszText)
{
  if (pszText != nullptr && *pszText != 0)
    return;
  // Clearing keeps the text that goes, except a password's.
  if (m_bStoreHistory && !(GetStyle() & ES_PASSWORD)) {
    CString current;
    GetWindowText(current);
    if (!current.IsEmpty())
      m_arrHistory.Add(current);
  }
  ResetHistoryCounter();
}

void CSkinnableEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
  Default();
  if (nChar == VK_UP && m_hWnd != nullptr)
    StoreNextHistory();
}

BOOL CSkinnableEdit::IsInClasses(WCHAR ch, int nBits, const CString& validChars)
{
  const bool digit = IsAsciiDigit(ch);
  if ((nBits & EDITVALID_LOWER) && ::IsCharLowerW(ch))
    return TRUE;
  if ((nBits & EDITVALID_UPPER) && ::IsCharUpperW(ch))
    return TRUE;
  if ((nBits & EDITVALID_DIGIT) && digit)
    return TRUE;
  if ((nBits & EDITVALID_DECIMAL) && (digit || ch == L'.'))
    return TRUE;
  if ((nBits & EDITVALID_FLOAT) && (digit || ch == L'e' || ch == L'E' || ch == L'+' || ch == L'.'))
    return TRUE;
  if ((nBits & EDITVALID_PUNCT) && IsPunctuation(ch))
    return TRUE;
  if ((nBits & EDITVALID_SPACE) && (ch == L' ' || ch == L'\t'))
    return TRUE;
  if ((nBits & EDITVALID_VALIDCHARS) && ch != 0 && validChars.Find(ch) >= 0)
    return TRUE;
  return FALSE;
}

BOOL CSkinnableEdit::IsCharacterAccepted(WCHAR ch) const
{
  if (m_nValidationType == 0 || ch == VK_RETURN || ch == VK_BACK)
    return TRUE;
  if (ch != 0 && m_strExcludedChars.Find(ch) >= 0)
    return FALSE;
  return IsInClasses(ch, m_nValidationType, m_strValidChars);
}

void CSkinnableEdit::InsertLineBreak()
{
  ReplaceSel(L"\r\n", TRUE);
  SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  SendMessage(EM_SCROLLCARET, 0, 0);
}

void CSkinnableEdit::OnChar(UINT nChar, UINT, UINT)
{
  if (nChar == kCtrlV) {
    Default();
    return;
  }
  if (nChar == VK_RETURN) {
    // One Enter, one line break: a multi-line edit that may be written to
    // gets it here, a single-line edit never holds one.
    const DWORD style = GetStyle();
    if ((style & ES_MULTILINE) && !(style & ES_READONLY))
      InsertLineBreak();
    else
      Default();
    return;
  }
  if (!IsCharacterAccepted(static_cast<WCHAR>(nChar)))
    return;
  Default();
}

BOOL CSkinnableEdit::PreTranslateMessage(MSG* pMsg)
{
  const BOOL result = CEdit::PreTranslateMessage(pMsg);
  // The shortcuts are keys, not characters: only a key press with Ctrl
  // (and without Alt, which makes AltGr characters) counts.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && ::GetKeyState(VK_CONTROL) < 0 &&
      ::GetKeyState(VK_MENU) >= 0) {
    const WPARAM key = pMsg->wParam;
    if (key == 'C') {
      // A password is never copied out.
      if (!(GetStyle() & ES_PASSWORD))
        SendMessage(WM_COPY, 0, 0);
    } else if (key == 'A') {
      SetSel(0, -1);
      SendMessage(EM_SCROLLCARET, 0, 0);
    }
  }
  return result;
}
