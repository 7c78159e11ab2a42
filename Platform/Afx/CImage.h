// CImage: a device-independent bitmap (a DIB section) with the class
// library's image operations, loaded through GDI+ from PNG, BMP, GIF, JPEG
// and ICO files or streams. An image whose format carries alpha becomes a
// 32-bit DIB with the alpha kept as stored (not premultiplied); any other
// becomes 24-bit. Rows are bottom-up as the platform keeps DIBs: GetBits is
// the top row and GetPitch is negative.
#pragma once
#include <windows.h>
#include <objidl.h>

class CImage {
public:
  enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };
  static const DWORD createAlphaChannel = 0x01;

  CImage();
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  operator HBITMAP() const { return m_hBitmap; }
  BOOL IsNull() const { return m_hBitmap == nullptr; }

  // Takes the bitmap over (it is freed with the image); a DIB section keeps
  // its bits reachable through GetBits.
  void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT);
  // Gives the bitmap up to the caller, who frees it.
  HBITMAP Detach();
  // A new DIB section of nBPP bits per pixel (1, 4, 8, 16, 24 or 32);
  // createAlphaChannel marks a 32-bit image as having alpha.
  BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0);
  void Destroy();

  // S_OK, or E_FAIL when the file or stream cannot be decoded.
  HRESULT Load(LPCWSTR pszFileName);
  HRESULT Load(IStream* pStream);
  // A bitmap resource.
  void LoadFromResource(HINSTANCE hInstance, LPCWSTR pszResourceName);
  void LoadFromResource(HINSTANCE hInstance, UINT nIDResource);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetBPP() const { return m_nBPP; }
  int GetPitch() const { return m_nPitch; }
  void* GetBits() { return m_pBits; }
  const void* GetBits() const { return m_pBits; }
  BOOL IsDIBSection() const { return m_bIsDIBSection; }
  BOOL IsIndexed() const { return m_nBPP <= 8; }
  int GetMaxColorTableEntries() const;
  BOOL HasAlphaChannel() const { return m_bHasAlphaChannel; }

  void* GetPixelAddress(int x, int y);
  const void* GetPixelAddress(int x, int y) const;
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b);

  LONG GetTransparentColor() const { return m_iTransparentColor; }
  LONG SetTransparentColor(LONG iTransparentColor);

  // A memory DC with the image selected; each GetDC needs its ReleaseDC.
  HDC GetDC() const;
  void ReleaseDC() const;

  BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const;
  BOOL BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
              DWORD dwROP = SRCCOPY) const;
  BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP = SRCCOPY) const;
  BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, DWORD dwROP = SRCCOPY) const;
  // Per-pixel alpha (for an image with an alpha channel) expects the colours
  // premultiplied.
  BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha = 0xff, BYTE bBlendOp = AC_SRC_OVER) const;
  BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha = 0xff, BYTE bBlendOp = AC_SRC_OVER) const;
  // crTransparent CLR_INVALID stands for the image's transparent colour.
  BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                      UINT crTransparent = CLR_INVALID) const;
  BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT crTransparent = CLR_INVALID) const;
  // An alpha blend for an image with alpha, a transparent blit when a
  // transparent colour is set, else a stretch.
  BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
            int nSrcHeight) const;
  BOOL Draw(HDC hDestDC, const RECT& rectDest) const;
  BOOL Draw(HDC hDestDC, int xDest, int yDest) const;

private:
  void UpdateBitmapInfo(DIBOrientation eOrientation);
  HRESULT CreateFromGdiplusBitmap(void* pBitmap);

  HBITMAP m_hBitmap;
  void* m_pBits;
  int m_nWidth;
  int m_nHeight;
  int m_nPitch;
  int m_nBPP;
  BOOL m_bIsDIBSection;
  BOOL m_bHasAlphaChannel;
  LONG m_iTransparentColor;
  mutable HDC m_hDC;
  mutable int m_nDCRefCount;
  mutable HBITMAP m_hOldBitmap;
};
