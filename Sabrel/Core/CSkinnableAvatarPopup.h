// The avatar picker: the skin's avatars as a grid in the engine's avatar
// chooser page (RT_HTML 11014) with a "Browse..." entry under it; a click
// reaches the owner as a page event whose TAG is the avatar's tag or
// "browseLink". The picker and its window take the size of the grid. Empty
// until Create is given the avatars. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/SkinIconGrid.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableAvatarPopup : public CWebBrowserControl {
public:
  CSkinnableAvatarPopup();
  virtual ~CSkinnableAvatarPopup();

  // Keeps the grid's shape, a copy of the avatars (tag -> image address) and
  // the path of the image beside "Browse..."; 0 and nothing kept for no
  // rows, no columns or no map, else 1.
  UINT Create(UINT nRows, UINT nColumns, CMapStringToString* pAvatars, UINT nType, CSize cell,
              CString strBrowseImage);
  using CWebBrowserControl::Create;
  // The grid markup with the browse entry; empty for no rows, no columns or
  // no avatars.
  CString CreateIconTable();

  // Connects the owner's sink, then loads the avatar chooser page.
  void RegisterEventHandler(IBrowserEventSink* pSink) override;
  // Fills the grid and sizes the picker and its window to it.
  void BrowserReady() override;

private:
  CSkinIconGrid m_grid;
  CString m_strBrowseImage;
};
