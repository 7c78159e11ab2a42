// The link static: cursor, hit testing and the click.
#include "UI/Shell/CHyperlink.h"
#include "Logging/Log.h"
#include "Sabrel/Controls/SkinLinks.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"

IMPLEMENT_DYNAMIC(CHyperlink, CSkinnableStatic)

BEGIN_MESSAGE_MAP(CHyperlink, CSkinnableStatic)
  ON_WM_NCHITTEST()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CHyperlink::CHyperlink() : m_nDialogKey(0), m_pOwnerDialog(nullptr), m_hCursor(nullptr) {}

CHyperlink::~CHyperlink()
{
  if (m_hCursor != nullptr)
    ::DestroyCursor(m_hCursor);
  m_font.DeleteObject();
}

void CHyperlink::PreSubclassWindow()
{
  if (m_hCursor == nullptr)
    m_hCursor = static_cast<HCURSOR>(::CopyImage(::LoadCursorW(nullptr, IDC_HAND), IMAGE_CURSOR, 0, 0, 0));
  CSkinnableStatic::PreSubclassWindow();
}

LRESULT CHyperlink::OnNcHitTest(CPoint)
{
  // A static is transparent to the mouse otherwise.
  return HTCLIENT;
}

BOOL CHyperlink::OnSetCursor(CWnd*, UINT, UINT)
{
  if (m_hCursor != nullptr)
    ::SetCursor(m_hCursor);
  return TRUE;
}

void CHyperlink::OnLButtonUp(UINT nFlags, CPoint point)
{
  HWND hWnd = m_hWnd;
  OnClick();
  if (::IsWindow(hWnd))
    CSkinnableStatic::OnLButtonUp(nFlags, point);
}

void CHyperlink::OnClick()
{
  if (!m_strAddress.IsEmpty()) {
    // Web and mail addresses only; anything else is refused (and logged).
    OpenLinkAddress(m_hWnd, m_strAddress);
    return;
  }
  if (m_nDialogKey != 0) {
    CViewContext* context = m_pOwnerDialog != nullptr ? m_pOwnerDialog->GetViewContext() : nullptr;
    if (CViewDlgMgr* dialogs = context != nullptr ? context->GetDialogManager() : nullptr)
      dialogs->ShowDialog(m_nDialogKey, SW_SHOW, nullptr);
    return;
  }
  // The parent hears of the click as message number = the control's id.
  // Ids below WM_USER would arrive as system messages (2 is WM_DESTROY,
  // 16 WM_CLOSE): those are not sent.
  const UINT id = static_cast<UINT>(GetDlgCtrlID());
  if (id < WM_USER) {
    LogWrite(LOGLEVEL_WARNING, L"link %u: no message sent, its number would be a system message", id);
    return;
  }
  if (CWnd* parent = GetParent())
    parent->SendMessage(id, 0, 0);
}
