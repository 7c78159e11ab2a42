// The animated picture: loading, the GIF block structure, the drawing
// surface, the animation thread and painting.
#include "UI/Dialogs/CPictureEx.h"
#include "Logging/Log.h"

IMPLEMENT_DYNAMIC(CPictureEx, CStatic)

BEGIN_MESSAGE_MAP(CPictureEx, CStatic)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Signature and version, logical screen descriptor.
const UINT kHeaderSize = 13;
const BYTE kTrailer = 0x3B;

CPictureEx::PFN_FRAME_HOOK s_frameHook = nullptr;

// The size of a colour table whose packed byte is given: 3 x 2^(n+1) bytes
// when bit 7 is set, n the low three bits.
UINT ColourTableSize(BYTE packed)
{
  return (packed & 0x80) != 0 ? 3u * (1u << ((packed & 0x07) + 1)) : 0u;
}

// A picture's size in pixels from its HIMETRIC size.
SIZE PixelSize(IPicture* picture)
{
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  HDC hScreen = ::GetDC(nullptr);
  SIZE size = {::MulDiv(width, ::GetDeviceCaps(hScreen, LOGPIXELSX), 2540),
               ::MulDiv(height, ::GetDeviceCaps(hScreen, LOGPIXELSY), 2540)};
  ::ReleaseDC(nullptr, hScreen);
  return size;
}

// Loads a picture from a stream on the memory; owning: the stream frees
// the memory when it goes (also when the picture could not be read).
IPicture* LoadPicture(HGLOBAL hGlobal, DWORD nSize, BOOL owning)
{
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(hGlobal, owning, &stream)) || stream == nullptr) {
    if (owning)
      ::GlobalFree(hGlobal);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT hr = ::OleLoadPicture(stream, static_cast<LONG>(nSize), FALSE, IID_IPicture,
                                      reinterpret_cast<void**>(&picture));
  stream->Release();
  return SUCCEEDED(hr) ? picture : nullptr;
}

// Whether the data begins with the signature of a format the control hands
// to the platform's loader: GIF, JPEG, PNG or BMP. The loader takes other
// signatures too (icons, metafiles) and never comes back for some damaged
// ones, and no picture of the skins is of those formats.
bool KnownStillFormat(const BYTE* data, DWORD size)
{
  static const struct {
    const char* bytes;
    DWORD length;
  } s_signatures[] = {
      {"GIF8", 4},
      {"\xFF\xD8\xFF", 3},
      {"\x89PNG\r\n\x1A\n", 8},
      {"BM", 2},
  };
  for (const auto& signature : s_signatures)
    if (size >= signature.length && memcmp(data, signature.bytes, signature.length) == 0)
      return true;
  return false;
}

} // namespace

CPictureEx::PFN_FRAME_HOOK CPictureEx::SetFrameHook(PFN_FRAME_HOOK hook)
{
  PFN_FRAME_HOOK previous = s_frameHook;
  s_frameHook = hook;
  return previous;
}

CPictureEx::CPictureEx()
    : m_PictureSize{0, 0},
      m_clrBackground(RGB(255, 255, 255)),
      m_nCurrFrame(0),
      m_nDataSize(0),
      m_nCurrOffset(0),
      m_nGlobalCTSize(0),
      m_bIsGIF(FALSE),
      m_bIsPlaying(FALSE),
      m_bExitThread(FALSE),
      m_bIsInitialized(FALSE),
      m_hMemDC(nullptr),
      m_hBitmap(nullptr),
      m_hOldBitmap(nullptr),
      m_hDispMemDC(nullptr),
      m_hDispMemBM(nullptr),
      m_hDispOldBM(nullptr),
      m_hThread(nullptr),
      m_hExitEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_pPicture(nullptr),
      m_pRawData(nullptr),
      m_pGIFLSDescriptor(nullptr),
      m_nDrawnFrame(-1),
      m_nFramePixels(0)
{
  ::InitializeCriticalSection(&m_csSurface);
}

CPictureEx::~CPictureEx()
{
  Unload();
  if (m_hExitEvent != nullptr)
    ::CloseHandle(m_hExitEvent);
  ::DeleteCriticalSection(&m_csSurface);
}

// ---- Loading -----------------------------------------------------------------

BOOL CPictureEx::Load(LPCTSTR lpszFileName)
{
  HANDLE hFile = ::CreateFileW(lpszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE)
    return FALSE;
  LARGE_INTEGER fileSize = {};
  if (!::GetFileSizeEx(hFile, &fileSize) || fileSize.QuadPart <= 0 || fileSize.QuadPart > kMaxFileBytes) {
    ::CloseHandle(hFile);
    return FALSE;
  }
  const DWORD size = static_cast<DWORD>(fileSize.QuadPart);
  HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (hGlobal == nullptr) {
    ::CloseHandle(hFile);
    return FALSE;
  }
  BOOL read = FALSE;
  if (void* buffer = ::GlobalLock(hGlobal)) {
    DWORD done = 0;
    read = ::ReadFile(hFile, buffer, size, &done, nullptr) && done == size;
    ::GlobalUnlock(hGlobal);
  }
  ::CloseHandle(hFile);
  const BOOL loaded = read ? Load(hGlobal, size) : FALSE;
  ::GlobalFree(hGlobal);
  return loaded;
}

BOOL CPictureEx::Load(HGLOBAL hGlobal, DWORD nSize)
{
  Unload();
  if (hGlobal == nullptr || nSize == 0)
    return FALSE;
  // Never more than the memory holds.
  const SIZE_T held = ::GlobalSize(hGlobal);
  if (held < nSize)
    nSize = static_cast<DWORD>(held);
  m_pRawData = static_cast<const BYTE*>(::GlobalLock(hGlobal));
  if (m_pRawData == nullptr)
    return FALSE;
  m_nDataSize = nSize;
  const bool gif = nSize >= 6 && memcmp(m_pRawData, "GIF", 3) == 0 &&
                   (memcmp(m_pRawData + 3, "87a", 3) == 0 || memcmp(m_pRawData + 3, "89a", 3) == 0);
  if (!gif) {
    m_pRawData = nullptr;
    ::GlobalUnlock(hGlobal);
    return LoadStill(hGlobal, nSize);
  }

  m_bIsGIF = TRUE;
  auto refuse = [&](const wchar_t* why) {
    LogWrite(LOGLEVEL_WARNING, L"animated picture refused: %s", why);
    m_pRawData = nullptr;
    m_pGIFLSDescriptor = nullptr;
    ::GlobalUnlock(hGlobal);
    Unload();
    return FALSE;
  };
  if (nSize < kHeaderSize)
    return refuse(L"no logical screen");
  m_pGIFLSDescriptor = m_pRawData + 6;
  const BYTE packed = m_pRawData[10];
  m_nGlobalCTSize = ColourTableSize(packed);
  if (kHeaderSize + m_nGlobalCTSize > nSize)
    return refuse(L"the colour table passes the end");
  if (m_nGlobalCTSize != 0) {
    const UINT index = m_pRawData[11];
    if (3 * index + 2 < m_nGlobalCTSize) {
      const BYTE* entry = m_pRawData + kHeaderSize + 3 * index;
      m_clrBackground = RGB(entry[0], entry[1], entry[2]);
    }
  }
  m_PictureSize.cx = static_cast<LONG>(Word(6));
  m_PictureSize.cy = static_cast<LONG>(Word(8));
  if (m_PictureSize.cx <= 0 || m_PictureSize.cy <= 0 || m_PictureSize.cx > kMaxSide || m_PictureSize.cy > kMaxSide)
    return refuse(L"the logical screen has no size or is too large");

  // Count the frames.
  m_nCurrOffset = kHeaderSize + m_nGlobalCTSize;
  UINT frames = 0;
  while (frames < kMaxFrames && SkipNextGraphicBlock())
    ++frames;
  if (frames == 0)
    return refuse(L"no whole frame");

  m_nCurrOffset = kHeaderSize + m_nGlobalCTSize;
  if (frames == 1) {
    // A still picture: the platform decodes the one frame, cut out as the
    // frames of an animation are, so it never sees a broken block after
    // it. The control keeps the logical screen as its size.
    FRAME frame;
    UINT length = 0;
    HGLOBAL hFrame = GetNextGraphicBlock(&length, &frame.nDelay, &frame.frameSize, &frame.frameOffset,
                                         &frame.nDisposal);
    m_pRawData = nullptr;
    m_pGIFLSDescriptor = nullptr;
    ::GlobalUnlock(hGlobal);
    m_pPicture = hFrame != nullptr ? LoadPicture(hFrame, length, TRUE) : nullptr;
    if (m_pPicture == nullptr || !PrepareDC(m_PictureSize.cx, m_PictureSize.cy)) {
      Unload();
      return FALSE;
    }
    return TRUE;
  }

  for (UINT i = 0; i < frames; ++i) {
    FRAME frame;
    UINT length = 0;
    HGLOBAL hFrame = GetNextGraphicBlock(&length, &frame.nDelay, &frame.frameSize, &frame.frameOffset,
                                         &frame.nDisposal);
    if (hFrame == nullptr)
      break;
    // A frame of no size, or past the pixels the control takes, is left
    // out (and its memory freed).
    const UINT pixels = static_cast<UINT>(frame.frameSize.cx) * static_cast<UINT>(frame.frameSize.cy);
    if (pixels == 0 || pixels > kMaxFramePixels - m_nFramePixels) {
      ::GlobalFree(hFrame);
      continue;
    }
    frame.pPicture = LoadPicture(hFrame, length, TRUE);
    if (frame.pPicture == nullptr)
      continue;  // the platform's loader refused it
    m_nFramePixels += pixels;
    m_arrFrames.push_back(frame);
  }
  m_pRawData = nullptr;
  m_pGIFLSDescriptor = nullptr;
  ::GlobalUnlock(hGlobal);
  if (m_arrFrames.empty())
    return refuse(L"no frame could be decoded");
  if (!PrepareDC(m_PictureSize.cx, m_PictureSize.cy)) {
    Unload();
    return FALSE;
  }
  return TRUE;
}

BOOL CPictureEx::LoadStill(HGLOBAL hGlobal, DWORD nSize)
{
  // The platform reads a stream on the memory to its end: it gets a copy
  // of the bytes the data has, and no more.
  HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
  const void* source = hCopy != nullptr ? ::GlobalLock(hGlobal) : nullptr;
  void* target = source != nullptr ? ::GlobalLock(hCopy) : nullptr;
  if (target == nullptr) {
    if (source != nullptr)
      ::GlobalUnlock(hGlobal);
    if (hCopy != nullptr)
      ::GlobalFree(hCopy);
    return FALSE;
  }
  memcpy(target, source, nSize);
  const bool known = KnownStillFormat(static_cast<const BYTE*>(target), nSize);
  ::GlobalUnlock(hCopy);
  ::GlobalUnlock(hGlobal);
  if (!known) {
    LogWrite(LOGLEVEL_WARNING, L"picture refused: not of a format the control shows");
    ::GlobalFree(hCopy);
    Unload();
    return FALSE;
  }
  m_pPicture = LoadPicture(hCopy, nSize, TRUE);
  if (m_pPicture == nullptr) {
    Unload();
    return FALSE;
  }
  const SIZE size = PixelSize(m_pPicture);
  if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) {
    LogWrite(LOGLEVEL_WARNING, L"picture refused: %d x %d pixels", size.cx, size.cy);
    Unload();
    return FALSE;
  }
  m_PictureSize = size;
  if (!PrepareDC(m_PictureSize.cx, m_PictureSize.cy)) {
    Unload();
    return FALSE;
  }
  return TRUE;
}

// ---- The GIF block structure -------------------------------------------------

UINT CPictureEx::Word(UINT nOffset) const
{
  if (m_pRawData == nullptr || nOffset + 2 > m_nDataSize)
    return 0;
  return static_cast<UINT>(m_pRawData[nOffset]) | (static_cast<UINT>(m_pRawData[nOffset + 1]) << 8);
}

CPictureEx::GIFBlockTypes CPictureEx::GetNextBlock() const
{
  if (m_pRawData == nullptr || m_nCurrOffset >= m_nDataSize)
    return BLOCK_UNKNOWN;
  switch (m_pRawData[m_nCurrOffset]) {
  case 0x21:
    if (m_nCurrOffset + 1 >= m_nDataSize)
      return BLOCK_UNKNOWN;
    switch (m_pRawData[m_nCurrOffset + 1]) {
    case 0x01:
      return BLOCK_PLAINTEXT;
    case 0xF9:
      return BLOCK_CONTROLEXT;
    case 0xFE:
      return BLOCK_COMMEXT;
    case 0xFF:
      return BLOCK_APPEXT;
    default:
      return BLOCK_UNKNOWN;
    }
  case 0x2C:
    return BLOCK_IMAGE;
  case 0x3B:
    return BLOCK_TRAILER;
  default:
    return BLOCK_UNKNOWN;
  }
}

UINT CPictureEx::GetSubBlocksLen(UINT nStartingOffset) const
{
  // The sum of (size byte + 1) up to and including the zero terminator;
  // 0 when the chain leaves the data.
  UINT length = 0;
  for (;;) {
    const UINT at = nStartingOffset + length;
    if (at >= m_nDataSize || at < nStartingOffset)
      return 0;
    const UINT size = m_pRawData[at];
    length += size + 1;
    if (nStartingOffset + length > m_nDataSize)
      return 0;
    if (size == 0)
      return length;
  }
}

UINT CPictureEx::GetNextBlockLen() const
{
  const UINT at = m_nCurrOffset;
  switch (GetNextBlock()) {
  case BLOCK_APPEXT:
  case BLOCK_COMMEXT:
  case BLOCK_CONTROLEXT:
  case BLOCK_PLAINTEXT: {
    // Every extension is its introducer, its label and sub-blocks (the
    // fixed part of an application, control or plain-text extension is
    // its first sub-block).
    const UINT subBlocks = GetSubBlocksLen(at + 2);
    return subBlocks != 0 ? 2 + subBlocks : 0;
  }
  case BLOCK_IMAGE: {
    if (at + 10 > m_nDataSize)
      return 0;
    // An image of no size or past the sides the control takes ends the
    // reading as a broken block does.
    const UINT width = Word(at + 5);
    const UINT height = Word(at + 7);
    if (width == 0 || height == 0 || width > static_cast<UINT>(kMaxSide) || height > static_cast<UINT>(kMaxSide))
      return 0;
    const UINT localTable = ColourTableSize(m_pRawData[at + 9]);
    const UINT data = at + 10 + localTable + 1;  // after the LZW code size
    if (data > m_nDataSize)
      return 0;
    const UINT subBlocks = GetSubBlocksLen(data);
    return subBlocks != 0 ? 11 + localTable + subBlocks : 0;
  }
  case BLOCK_TRAILER:
    return 1;
  default:
    return 0;
  }
}

BOOL CPictureEx::SkipNextBlock()
{
  const UINT length = GetNextBlockLen();
  if (length == 0 || m_nCurrOffset + length > m_nDataSize)
    return FALSE;
  m_nCurrOffset += length;
  return TRUE;
}

BOOL CPictureEx::FindNextGraphicBlock(GIFBlockTypes& type)
{
  for (;;) {
    type = GetNextBlock();
    switch (type) {
    case BLOCK_CONTROLEXT:
    case BLOCK_IMAGE:
    case BLOCK_PLAINTEXT:
      return TRUE;
    case BLOCK_UNKNOWN:
    case BLOCK_TRAILER:
      return FALSE;
    default:
      if (!SkipNextBlock())
        return FALSE;
      break;
    }
  }
}

BOOL CPictureEx::SkipNextGraphicBlock()
{
  GIFBlockTypes type = BLOCK_UNKNOWN;
  if (!FindNextGraphicBlock(type))
    return FALSE;
  if (type == BLOCK_CONTROLEXT) {
    if (!SkipNextBlock() || !FindNextGraphicBlock(type) || type == BLOCK_CONTROLEXT)
      return FALSE;
  }
  return SkipNextBlock();
}

HGLOBAL CPictureEx::GetNextGraphicBlock(UINT* pBlockLen, UINT* pDelay, SIZE* pBlockSize, POINT* pBlockOffset,
                                        UINT* pDisposal)
{
  *pDisposal = 0;
  GIFBlockTypes type = BLOCK_UNKNOWN;
  if (!FindNextGraphicBlock(type))
    return nullptr;
  const UINT start = m_nCurrOffset;
  if (type == BLOCK_CONTROLEXT) {
    // Its fixed part (4 bytes after the size byte) carries the packed
    // byte and the delay; a shorter one carries neither.
    if (start + 6 <= m_nDataSize && m_pRawData[start + 2] >= 4) {
      *pDelay = Word(start + 4);
      *pDisposal = (m_pRawData[start + 3] >> 2) & 0x07;
    } else {
      *pDelay = kNoDelay;
    }
    if (!SkipNextBlock())
      return nullptr;
    // The blocks up to and including the image or plain text belong to
    // the frame.
    for (;;) {
      type = GetNextBlock();
      if (type == BLOCK_IMAGE || type == BLOCK_PLAINTEXT)
        break;
      if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER || type == BLOCK_CONTROLEXT || !SkipNextBlock())
        return nullptr;
    }
  } else {
    *pDelay = kNoDelay;
  }
  pBlockSize->cx = pBlockSize->cy = 0;
  pBlockOffset->x = pBlockOffset->y = 0;
  const UINT last = m_nCurrOffset;
  if (type == BLOCK_IMAGE) {
    pBlockSize->cx = static_cast<LONG>(Word(last + 5));
    pBlockSize->cy = static_cast<LONG>(Word(last + 7));
    pBlockOffset->x = static_cast<LONG>(Word(last + 1));
    pBlockOffset->y = static_cast<LONG>(Word(last + 3));
  }
  if (!SkipNextBlock())
    return nullptr;
  // An image with neither a global nor a local colour table ends the
  // reading: the platform's loader never returns for one.
  if (type == BLOCK_IMAGE && m_nGlobalCTSize == 0 && ColourTableSize(m_pRawData[last + 9]) == 0)
    return nullptr;
  const UINT frameLength = m_nCurrOffset - start;
  const UINT head = kHeaderSize + m_nGlobalCTSize;
  const UINT total = head + frameLength + 1;
  HGLOBAL hFrame = ::GlobalAlloc(GMEM_FIXED, total);
  if (hFrame == nullptr)
    return nullptr;
  BYTE* out = static_cast<BYTE*>(hFrame);
  memcpy(out, m_pRawData, head);
  memcpy(out + head, m_pRawData + start, frameLength);
  out[total - 1] = kTrailer;
  *pBlockLen = total;
  return hFrame;
}

// ---- Drawing surface ---------------------------------------------------------

BOOL CPictureEx::PrepareDC(int nWidth, int nHeight)
{
  if (m_hWnd == nullptr || nWidth <= 0 || nHeight <= 0)
    return FALSE;
  SetWindowPos(nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HDC hWindowDC = ::GetDC(m_hWnd);
  if (hWindowDC == nullptr)
    return FALSE;
  m_hMemDC = ::CreateCompatibleDC(hWindowDC);
  m_hBitmap = m_hMemDC != nullptr ? ::CreateCompatibleBitmap(hWindowDC, nWidth, nHeight) : nullptr;
  ::ReleaseDC(m_hWnd, hWindowDC);
  if (m_hBitmap == nullptr) {
    if (m_hMemDC != nullptr)
      ::DeleteDC(m_hMemDC);
    m_hMemDC = nullptr;
    return FALSE;
  }
  m_hOldBitmap = ::SelectObject(m_hMemDC, m_hBitmap);
  m_clrBackground = ::GetSysColor(COLOR_BTNFACE);
  RECT all = {0, 0, nWidth, nHeight};
  ::FillRect(m_hMemDC, &all, ::GetSysColorBrush(COLOR_MENU));
  m_bIsInitialized = TRUE;
  return TRUE;
}

void CPictureEx::FillArea(const RECT& rc)
{
  HBRUSH hBrush = ::CreateSolidBrush(m_clrBackground);
  ::FillRect(m_hMemDC, &rc, hBrush);
  ::DeleteObject(hBrush);
}

void CPictureEx::RenderFrame(const FRAME& frame)
{
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  frame.pPicture->get_Width(&width);
  frame.pPicture->get_Height(&height);
  frame.pPicture->Render(m_hMemDC, frame.frameOffset.x, frame.frameOffset.y, frame.frameSize.cx,
                         frame.frameSize.cy, 0, height, width, -height, nullptr);
}

void CPictureEx::DeleteSaveDC()
{
  if (m_hDispMemDC == nullptr)
    return;
  ::SelectObject(m_hDispMemDC, m_hDispOldBM);
  ::DeleteObject(m_hDispMemBM);
  ::DeleteDC(m_hDispMemDC);
  m_hDispMemDC = nullptr;
  m_hDispMemBM = nullptr;
  m_hDispOldBM = nullptr;
}

void CPictureEx::CompleteDisposal(const FRAME& frame)
{
  const RECT area = {frame.frameOffset.x, frame.frameOffset.y, frame.frameOffset.x + frame.frameSize.cx,
                     frame.frameOffset.y + frame.frameSize.cy};
  if (frame.nDisposal == 2) {
    FillArea(area);
  } else if (frame.nDisposal == 3 && m_hDispMemDC != nullptr) {
    ::BitBlt(m_hMemDC, area.left, area.top, frame.frameSize.cx, frame.frameSize.cy, m_hDispMemDC, 0, 0, SRCCOPY);
    DeleteSaveDC();
  }
}

BOOL CPictureEx::Draw()
{
  if (!m_bIsInitialized)
    return FALSE;
  if (m_bIsGIF && m_arrFrames.size() > 1) {
    // One animation thread at a time.
    if (m_hThread != nullptr)
      return TRUE;
    ::ResetEvent(m_hExitEvent);
    ::InterlockedExchange(&m_bExitThread, FALSE);
    ::InterlockedExchange(&m_bIsPlaying, TRUE);
    DWORD threadId = 0;
    m_hThread = ::CreateThread(nullptr, 0, &CPictureEx::_ThreadAnimation, this, 0, &threadId);
    if (m_hThread == nullptr) {
      ::InterlockedExchange(&m_bIsPlaying, FALSE);
      return FALSE;
    }
    return TRUE;
  }
  if (m_pPicture == nullptr)
    return FALSE;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  m_pPicture->get_Width(&width);
  m_pPicture->get_Height(&height);
  ::EnterCriticalSection(&m_csSurface);
  const HRESULT hr = m_pPicture->Render(m_hMemDC, 0, 0, m_PictureSize.cx, m_PictureSize.cy, 0, height, width,
                                        -height, nullptr);
  ::LeaveCriticalSection(&m_csSurface);
  if (FAILED(hr))
    return FALSE;
  Invalidate(FALSE);
  return TRUE;
}

// ---- The animation thread ----------------------------------------------------

UINT CPictureEx::FrameWaitMs(UINT nDelay)
{
  // Delays of 0 to 4 hundredths (which players show as fast as they can),
  // none at all, and delays past the limit wait the default.
  if (nDelay == kNoDelay || nDelay < 5 || nDelay > kMaxDelay)
    return kDefaultDelayMs;
  return nDelay * 10;
}

DWORD WINAPI CPictureEx::_ThreadAnimation(LPVOID pParam)
{
  auto* self = static_cast<CPictureEx*>(pParam);
  try {
    self->ThreadAnimation();
  } catch (...) {
    LogWrite(LOGLEVEL_SEVERE, L"animated picture: the animation stopped on an error");
  }
  ::InterlockedExchange(&self->m_bIsPlaying, FALSE);
  return 0;
}

void CPictureEx::ThreadAnimation()
{
  const UINT count = static_cast<UINT>(m_arrFrames.size());
  if (count == 0)
    return;
  UINT current = static_cast<UINT>(m_nCurrFrame) % count;
  // The animation may go on from a frame where it was stopped.
  ::EnterCriticalSection(&m_csSurface);
  CompleteDisposal(m_arrFrames[current]);
  ::LeaveCriticalSection(&m_csSurface);

  while (!m_bExitThread) {
    const FRAME& frame = m_arrFrames[current];
    if (frame.pPicture != nullptr) {
      ::EnterCriticalSection(&m_csSurface);
      if (frame.nDisposal == 3) {
        DeleteSaveDC();
        m_hDispMemDC = ::CreateCompatibleDC(m_hMemDC);
        m_hDispMemBM = ::CreateCompatibleBitmap(m_hMemDC, frame.frameSize.cx, frame.frameSize.cy);
        if (m_hDispMemDC != nullptr && m_hDispMemBM != nullptr) {
          m_hDispOldBM = ::SelectObject(m_hDispMemDC, m_hDispMemBM);
          ::BitBlt(m_hDispMemDC, 0, 0, frame.frameSize.cx, frame.frameSize.cy, m_hMemDC, frame.frameOffset.x,
                   frame.frameOffset.y, SRCCOPY);
        } else {
          if (m_hDispMemBM != nullptr)
            ::DeleteObject(m_hDispMemBM);
          if (m_hDispMemDC != nullptr)
            ::DeleteDC(m_hDispMemDC);
          m_hDispMemDC = nullptr;
          m_hDispMemBM = nullptr;
        }
      }
      RenderFrame(frame);
      ::LeaveCriticalSection(&m_csSurface);
      ::InterlockedExchange(&m_nDrawnFrame, static_cast<LONG>(current));
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      if (PFN_FRAME_HOOK hook = s_frameHook)
        hook(this, current);
      if (m_bExitThread)
        break;
      ::WaitForSingleObject(m_hExitEvent, FrameWaitMs(frame.nDelay));
      if (m_bExitThread)
        break;
      ::EnterCriticalSection(&m_csSurface);
      CompleteDisposal(frame);
      ::LeaveCriticalSection(&m_csSurface);
    }
    ++current;
    if (current >= count) {
      current = 0;
      ::EnterCriticalSection(&m_csSurface);
      const RECT all = {0, 0, m_PictureSize.cx, m_PictureSize.cy};
      FillArea(all);
      ::LeaveCriticalSection(&m_csSurface);
    }
    ::InterlockedExchange(&m_nCurrFrame, static_cast<LONG>(current));
  }
}

void CPictureEx::Stop()
{
  ::InterlockedExchange(&m_bIsPlaying, FALSE);
  ::InterlockedExchange(&m_bExitThread, TRUE);
  if (m_hExitEvent != nullptr)
    ::SetEvent(m_hExitEvent);
  if (m_hThread != nullptr) {
    // The thread renders into the surface and reads the frames: it has
    // ended before any of that is freed, however long that takes.
    if (::WaitForSingleObject(m_hThread, 5000) == WAIT_TIMEOUT) {
      LogWrite(LOGLEVEL_WARNING, L"animated picture: waiting for the animation thread to end");
      ::WaitForSingleObject(m_hThread, INFINITE);
    }
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  if (m_hExitEvent != nullptr)
    ::ResetEvent(m_hExitEvent);
  ::InterlockedExchange(&m_bExitThread, FALSE);
}

void CPictureEx::Unload()
{
  Stop();
  if (m_pPicture != nullptr) {
    m_pPicture->Release();
    m_pPicture = nullptr;
  }
  for (FRAME& frame : m_arrFrames)
    if (frame.pPicture != nullptr)
      frame.pPicture->Release();
  m_arrFrames.clear();
  DeleteSaveDC();
  if (m_hMemDC != nullptr) {
    ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteDC(m_hMemDC);
    m_hMemDC = nullptr;
  }
  if (m_hBitmap != nullptr) {
    ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
  }
  m_hOldBitmap = nullptr;
  m_PictureSize.cx = m_PictureSize.cy = 0;
  m_clrBackground = RGB(255, 255, 255);
  m_nCurrFrame = 0;
  m_nDataSize = 0;
  m_nCurrOffset = 0;
  m_nGlobalCTSize = 0;
  m_bIsGIF = FALSE;
  m_bIsInitialized = FALSE;
  m_pRawData = nullptr;
  m_pGIFLSDescriptor = nullptr;
  m_nDrawnFrame = -1;
  m_nFramePixels = 0;
}

// ---- Window ------------------------------------------------------------------

void CPictureEx::OnPaint()
{
  CPaintDC dc(this);
  if (!m_bIsInitialized)
    return;
  ::EnterCriticalSection(&m_csSurface);
  ::BitBlt(dc.GetSafeHdc(), 0, 0, m_PictureSize.cx, m_PictureSize.cy, m_hMemDC, 0, 0, SRCCOPY);
  ::LeaveCriticalSection(&m_csSurface);
}

void CPictureEx::OnDestroy()
{
  Stop();
  CStatic::OnDestroy();
}
