// CImageList: image list creation, images and drawing, and its handle map.
#include "Platform/Afx/CImageList.h"
#include "Platform/Afx/AfxGdiObjects.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/CDC.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

CObject* NewTempImageList(HANDLE h)
{
  CImageList* pList = new CImageList;
  pList->m_hImageList = static_cast<HIMAGELIST>(h);
  return pList;
}

void DeleteTempImageList(CObject* pObject)
{
  // The list belongs to someone else: forget it before the destructor.
  static_cast<CImageList*>(pObject)->m_hImageList = nullptr;
  delete pObject;
}

CAfxHandleMap& ImageListMap()
{
  static CAfxHandleMap map(NewTempImageList, DeleteTempImageList);
  return map;
}

} // namespace

CImageList::CImageList() : m_hImageList(nullptr)
{
}

CImageList::~CImageList()
{
  DeleteImageList();
}

HIMAGELIST CImageList::GetSafeHandle() const
{
  return this != nullptr ? m_hImageList : nullptr;
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList)
{
  return static_cast<CImageList*>(ImageListMap().FromHandle(hImageList));
}

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
  return static_cast<CImageList*>(ImageListMap().LookupPermanent(hImageList));
}

void PASCAL CImageList::DeleteTempMap()
{
  ImageListMap().DeleteTemp();
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
  if (hImageList == nullptr || m_hImageList != nullptr)
    return FALSE;
  m_hImageList = hImageList;
  // A handle another object owns stays that object's in the map: a wrapper
  // attached for a moment must not take it over, nor remove it on Detach.
  if (ImageListMap().LookupPermanent(hImageList) == nullptr)
    ImageListMap().SetPermanent(hImageList, this);
  return TRUE;
}

HIMAGELIST CImageList::Detach()
{
  HIMAGELIST hImageList = m_hImageList;
  if (hImageList != nullptr && ImageListMap().LookupPermanent(hImageList) == this)
    ImageListMap().RemoveHandle(hImageList);
  m_hImageList = nullptr;
  return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
  return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
  return Create(MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCWSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
  HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, reinterpret_cast<LPCWSTR>(RT_BITMAP));
  return Attach(::ImageList_LoadImageW(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::DeleteImageList()
{
  HIMAGELIST hImageList = Detach();
  return hImageList != nullptr && ::ImageList_Destroy(hImageList);
}

int CImageList::GetImageCount() const
{
  return ::ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
  return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
  return ::ImageList_GetIconSize(m_hImageList, cx, cy);
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
  return ::ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
  return ::ImageList_GetBkColor(m_hImageList);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
  return ::ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
  return ::ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

int CImageList::Add(HICON hIcon)
{
  return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
  return ::ImageList_Replace(m_hImageList, nImage, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                             static_cast<HBITMAP>(pbmMask->GetSafeHandle()));
}

BOOL CImageList::Remove(int nImage)
{
  return ::ImageList_Remove(m_hImageList, nImage);
}

HICON CImageList::ExtractIcon(int nImage)
{
  return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
  return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
