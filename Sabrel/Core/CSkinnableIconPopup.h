// The icon picker: a grid of small images (the smileys, say) as an HTML
// table in the engine's icon page (RT_HTML 11004); a click on one reaches the
// owner as a page event whose TAG is the image's tag. The picker and its
// window take the size of the grid. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/SkinIconGrid.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableIconPopup : public CWebBrowserControl {
public:
  CSkinnableIconPopup();
  virtual ~CSkinnableIconPopup();

  // Keeps the grid's shape and a copy of the images (tag -> image address);
  // 0 and nothing kept for no rows, no columns or no map, else 1.
  UINT Create(UINT nRows, UINT nColumns, CMapStringToString* pImages, UINT nType, CSize cell);
  using CWebBrowserControl::Create;
  // The grid markup; empty for no rows, no columns or no images.
  CString CreateIconTable();

  // Connects the owner's sink, then loads the icon page.
  void RegisterEventHandler(IBrowserEventSink* pSink) override;
  // Fills the grid and sizes the picker and its window to it.
  void BrowserReady() override;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

private:
  CSkinIconGrid m_grid;
};
