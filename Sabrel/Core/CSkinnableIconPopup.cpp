// The icon picker.
#include "Sabrel/Core/CSkinnableIconPopup.h"

BEGIN_MESSAGE_MAP(CSkinnableIconPopup, CWebBrowserControl)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

const int kMargin = 1;

} // namespace

CSkinnableIconPopup::CSkinnableIconPopup() {}

CSkinnableIconPopup::~CSkinnableIconPopup() {}

UINT CSkinnableIconPopup::Create(UINT nRows, UINT nColumns, CMapStringToString* pImages, UINT nType, CSize cell)
{
  return m_grid.Set(nRows, nColumns, pImages, nType, cell);
}

CString CSkinnableIconPopup::CreateIconTable()
{
  return SkinIconTable(m_grid);
}

int CSkinnableIconPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CWebBrowserControl::OnCreate(lpCreateStruct) == -1)
    return -1;
  ModifyStyle(WS_BORDER, 0);
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  return 0;
}

void CSkinnableIconPopup::RegisterEventHandler(IBrowserEventSink* pSink)
{
  CWebBrowserControl::RegisterEventHandler(pSink);
  SetHTML(IDR_HTML_ICONMAP);
}

void CSkinnableIconPopup::BrowserReady()
{
  SkinShowIconTable(*this, CreateIconTable(), kMargin);
}
