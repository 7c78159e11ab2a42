// CImageList: the class library's image list over a comctl32 image list
// handle, with a handle map so that the handle a control hands back comes
// back as the object that owns it (or a temporary one).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "Platform/Afx/CObject.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)
public:
  CImageList();
  virtual ~CImageList();  // destroys the list it owns

  HIMAGELIST m_hImageList;

  HIMAGELIST GetSafeHandle() const;
  operator HIMAGELIST() const { return GetSafeHandle(); }

  static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
  static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();

  // nFlags are the ILC_ flags (ILC_COLOR32 | ILC_MASK and the like).
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // From a bitmap of the resource chain cut into cx-wide images, with
  // crMask as the transparent colour.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCWSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL DeleteImageList();

  int GetImageCount() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  BOOL GetIconSize(int* cx, int* cy) const;
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;

  // The index of the first image added, or -1. With a mask colour, pixels
  // of that colour become transparent.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  BOOL Remove(int nImage);
  HICON ExtractIcon(int nImage);

  // nStyle: ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK, ...
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};
