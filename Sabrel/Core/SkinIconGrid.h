// What the icon and avatar pickers share: the grid of images as an HTML
// table whose cells deliver their tag as a page event, and the sizing of the
// picker and its window to the table the page laid out.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"

class CWebBrowserControl;

// A picker's grid: its shape, the cell size and its own copy of the images
// (tag -> image address).
struct CSkinIconGrid {
  CSkinIconGrid() : m_mapImages(10), m_nRows(0), m_nColumns(0), m_nType(0), m_nCellWidth(0), m_nCellHeight(0) {}
  // 0 and nothing kept for no rows, no columns or no map, else 1.
  UINT Set(UINT nRows, UINT nColumns, CMapStringToString* pImages, UINT nType, CSize cell);

  CMapStringToString m_mapImages;
  UINT m_nRows;
  UINT m_nColumns;
  UINT m_nType;  // kept; nothing reads it
  UINT m_nCellWidth;
  UINT m_nCellHeight;
};

// The table "icons_table" of rows x columns cells filled with the map's
// images in its iteration order (empty cells after the last image, images
// beyond rows x columns left out); a click on an image delivers EVENTID 0
// and TAG, its tag. Empty for no rows, no columns or an empty map.
CString SkinIconTable(const CSkinIconGrid& grid);

// Fills the page's "eventarea" with the markup and sizes the control to the
// table "icons_table" plus a margin, keeping its place; its parent window
// grows or shrinks with it so that the control fits where it stands,
// keeping the parent's place on the screen.
void SkinShowIconTable(CWebBrowserControl& control, const CString& strMarkup, int nMargin);
