// A static control that shows a picture file and, for a GIF of several
// frames, animates it on a thread of its own (the main window's connecting
// animation). The control reads the GIF block structure itself and cuts the
// file into one small GIF per frame, which the platform's picture loader
// decodes (it shows only the first image of a GIF); a JPEG, PNG or BMP goes
// to the loader whole, and data of any other format is refused.
//
// Pictures come from skin folders, so every read of the GIF structure is
// bounded by the data: a block that runs past the end ends the reading (the
// frames before it still show), as does an image without any colour table,
// and a file whose header, screen or first frame is broken, or whose sizes
// pass the limits below, is refused. A frame
// delay of 0 to 4 hundredths, one above the limit and a frame without a
// graphic control block wait kDefaultDelayMs.
//
// Threads: the animation thread renders into the control's memory surface
// and invalidates the control; the UI thread paints from that surface; both
// hold the surface lock while they touch it, and the animation thread never
// waits for the UI thread. Load, Draw, Stop and Unload run on the UI thread;
// Stop signals the thread and waits until it has ended, so nothing it uses
// is freed while it runs.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "UI/TavuroUIModuleLink.h"

class CPictureEx : public CStatic {
  DECLARE_DYNAMIC(CPictureEx)
public:
  // One decoded frame of an animated GIF.
  struct FRAME {
    IPicture* pPicture = nullptr;
    SIZE frameSize = {0, 0};
    POINT frameOffset = {0, 0};
    UINT nDelay = 0;     // hundredths of a second; kNoDelay without a control block
    UINT nDisposal = 0;  // 0 to 7
  };
  static constexpr UINT kNoDelay = 0xFFFFFFFF;
  // The wait after a frame whose delay is not usable.
  static constexpr UINT kDefaultDelayMs = 100;
  // The longest delay taken as it stands, in hundredths (10 s).
  static constexpr UINT kMaxDelay = 1000;
  // Limits of what is loaded: a side of the picture or of a frame, the
  // frames of one file, their pixels together, and the bytes of a file.
  static constexpr int kMaxSide = 4096;
  static constexpr UINT kMaxFrames = 1024;
  static constexpr UINT kMaxFramePixels = 64u * 1024u * 1024u;
  static constexpr DWORD kMaxFileBytes = 16u * 1024u * 1024u;

  CPictureEx();
  ~CPictureEx() override;
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // Reads the file whole (others may read it meanwhile, not write) and
  // loads it; FALSE when it cannot be read or is refused.
  BOOL Load(LPCTSTR lpszFileName);
  // Loads from memory the caller keeps and frees; at most nSize bytes of
  // it are read. The control's window must exist (it takes the picture's
  // size).
  BOOL Load(HGLOBAL hGlobal, DWORD nSize);
  // Starts the animation (TRUE while it runs) or renders the still
  // picture (TRUE when rendered); FALSE before a picture is loaded.
  BOOL Draw();
  // Ends the animation thread; the frame index stays, so Draw goes on
  // from there.
  void Stop();
  // Stops and frees everything; the control is empty again.
  void Unload();

  BOOL IsGIF() const { return m_bIsGIF; }
  BOOL IsPlaying() const { return m_bIsPlaying != 0; }
  BOOL IsInitialized() const { return m_bIsInitialized; }
  SIZE GetSize() const { return m_PictureSize; }
  COLORREF GetBkColor() const { return m_clrBackground; }
  UINT GetFrameCount() const { return static_cast<UINT>(m_arrFrames.size()); }
  const FRAME* GetFrame(UINT nIndex) const { return nIndex < m_arrFrames.size() ? &m_arrFrames[nIndex] : nullptr; }
  UINT GetCurrentFrame() const { return static_cast<UINT>(m_nCurrFrame); }
  // The frame the animation rendered last, -1 before the first.
  int GetDrawnFrame() const { return static_cast<int>(m_nDrawnFrame); }
  // How long the animation waits after a frame of that delay, in ms.
  static UINT FrameWaitMs(UINT nDelay);

  // Called on the animation thread after each frame is rendered, before
  // its wait (tests hold the thread there); null for none. Returns the
  // hook set before.
  typedef void (*PFN_FRAME_HOOK)(CPictureEx* pPicture, UINT nFrame);
  static PFN_FRAME_HOOK SetFrameHook(PFN_FRAME_HOOK hook);

protected:
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  enum GIFBlockTypes {
    BLOCK_UNKNOWN,
    BLOCK_APPEXT,
    BLOCK_COMMEXT,
    BLOCK_CONTROLEXT,
    BLOCK_PLAINTEXT,
    BLOCK_IMAGE,
    BLOCK_TRAILER,
  };

  // GIF structure, at the data offset; every length is 0 when the block
  // does not lie wholly inside the data.
  GIFBlockTypes GetNextBlock() const;
  UINT GetNextBlockLen() const;
  UINT GetSubBlocksLen(UINT nStartingOffset) const;
  UINT Word(UINT nOffset) const;
  BOOL SkipNextBlock();
  // Skips blocks up to the next control extension, image, plain text or
  // trailer; FALSE at an unknown block, the trailer or the end.
  BOOL FindNextGraphicBlock(GIFBlockTypes& type);
  BOOL SkipNextGraphicBlock();
  // The next frame as a GIF file of its own (fixed memory the caller
  // owns), with its length; null at the end or on error.
  HGLOBAL GetNextGraphicBlock(UINT* pBlockLen, UINT* pDelay, SIZE* pBlockSize, POINT* pBlockOffset,
                              UINT* pDisposal);

  BOOL LoadStill(HGLOBAL hGlobal, DWORD nSize);
  BOOL PrepareDC(int nWidth, int nHeight);
  void RenderFrame(const FRAME& frame);
  void FillArea(const RECT& rc);
  void CompleteDisposal(const FRAME& frame);
  void DeleteSaveDC();

  static DWORD WINAPI _ThreadAnimation(LPVOID pParam);
  void ThreadAnimation();

  SIZE m_PictureSize;
  COLORREF m_clrBackground;
  volatile LONG m_nCurrFrame;
  UINT m_nDataSize;
  UINT m_nCurrOffset;
  UINT m_nGlobalCTSize;
  BOOL m_bIsGIF;
  volatile LONG m_bIsPlaying;
  volatile LONG m_bExitThread;
  BOOL m_bIsInitialized;
  HDC m_hMemDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOldBitmap;
  HDC m_hDispMemDC;
  HBITMAP m_hDispMemBM;
  HGDIOBJ m_hDispOldBM;
  HANDLE m_hThread;
  HANDLE m_hExitEvent;
  IPicture* m_pPicture;
  const BYTE* m_pRawData;
  const BYTE* m_pGIFLSDescriptor;
  std::vector<FRAME> m_arrFrames;

  volatile LONG m_nDrawnFrame;
  UINT m_nFramePixels;  // pixels of the frames loaded so far
  CRITICAL_SECTION m_csSurface;
};
