// The pickers' grid of images.
#include "Sabrel/Core/SkinIconGrid.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Sabrel/Core/SkinStringMap.h"

UINT CSkinIconGrid::Set(UINT nRows, UINT nColumns, CMapStringToString* pImages, UINT nType, CSize cell)
{
  if (nRows == 0 || nColumns == 0 || pImages == nullptr)
    return 0;
  m_nRows = nRows;
  m_nColumns = nColumns;
  m_nType = nType;
  m_nCellWidth = static_cast<UINT>(cell.cx);
  m_nCellHeight = static_cast<UINT>(cell.cy);
  SkinCopyStringMap(m_mapImages, *pImages);
  return 1;
}

CString SkinIconTable(const CSkinIconGrid& grid)
{
  if (grid.m_nRows == 0 || grid.m_nColumns == 0 || grid.m_mapImages.IsEmpty())
    return CString();
  CString table = L"<table id=\"icons_table\" cellpadding=1 cellspacing=1 border=0 class=\"icons_table\">";
  CSkinHTMLEvent event;
  event.SetData(L"EVENTID", 0u);
  POSITION pos = grid.m_mapImages.GetStartPosition();
  for (UINT row = 0; row < grid.m_nRows; ++row) {
    table += L"<tr>";
    for (UINT column = 0; column < grid.m_nColumns; ++column) {
      if (pos == nullptr) {
        table += L"<td align=center valign=middle>&nbsp;</td>";
        continue;
      }
      CString tag, image;
      grid.m_mapImages.GetNextAssoc(pos, tag, image);
      event.SetData(L"TAG", tag);
      CString cell;
      cell.Format(L"<td align=center width=%d height=%d valign=middle id=\"%d-%d\"><div  align=center "
                  L"onMouseOver=\"iconMouseEvent('%d-%d',1);\" onMouseLeave=\"iconMouseEvent('%d-%d',0);\">"
                  L"<img src=\"%s\" border=0 onClick=\"setEvent('%s');\"></div></td>",
                  static_cast<int>(grid.m_nCellWidth), static_cast<int>(grid.m_nCellHeight), static_cast<int>(column),
                  static_cast<int>(row), static_cast<int>(column), static_cast<int>(row), static_cast<int>(column),
                  static_cast<int>(row), static_cast<LPCWSTR>(SkinHtmlAttribute(image)),
                  static_cast<LPCWSTR>(CSkinHTMLEvent::HandlerArgument(event.GetFormattedData(TRUE))));
      table += cell;
    }
    table += L"</tr>";
  }
  table += L"</table>";
  return table;
}

void SkinShowIconTable(CWebBrowserControl& control, const CString& strMarkup, int nMargin)
{
  IHtmlElement* pArea = nullptr;
  if (!control.FindElement(L"eventarea", &pArea))
    return;
  pArea->put_innerHTML(strMarkup);
  pArea->Release();
  IHtmlElement* pTable = nullptr;
  if (!control.FindElement(L"icons_table", &pTable))
    return;
  LONG width = 0, height = 0;
  pTable->get_offsetWidth(&width);
  pTable->get_offsetHeight(&height);
  pTable->Release();

  CRect rect;
  control.GetWindowRect(&rect);
  CWnd* pParent = control.GetParent();
  if (pParent != nullptr)
    pParent->ScreenToClient(&rect);
  const int cx = static_cast<int>(width) + nMargin;
  const int cy = static_cast<int>(height) + nMargin;
  control.MoveWindow(rect.left, rect.top, cx, cy, TRUE);
  if (pParent == nullptr)
    return;
  // The parent holds the control where it stands: its frame, the control's
  // offset in it and the control's new size.
  CRect window, client;
  pParent->GetWindowRect(&window);
  pParent->GetClientRect(&client);
  const int frameX = window.Width() - client.Width();
  const int frameY = window.Height() - client.Height();
  CWnd* pGrandParent = pParent->GetParent();
  if (pGrandParent != nullptr && (pParent->GetStyle() & WS_CHILD) != 0)
    pGrandParent->ScreenToClient(&window);
  pParent->MoveWindow(window.left, window.top, frameX + rect.left + cx, frameY + rect.top + cy, TRUE);
}
