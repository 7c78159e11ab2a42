// The last painted image of a container (toolbar, voice-call strip, buddy
// card): painting goes into it and is then copied to the screen, and the
// transparent children ask for the part under them. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinBackBuffer {
public:
  CSkinBackBuffer() = default;
  ~CSkinBackBuffer() { Reset(); }
  CSkinBackBuffer(const CSkinBackBuffer&) = delete;
  CSkinBackBuffer& operator=(const CSkinBackBuffer&) = delete;

  // A new buffer of cx x cy compatible with hTarget replaces the previous
  // one; the memory DC to paint into, or null when none could be made.
  CDC* Begin(HDC hTarget, int cx, int cy);
  // Draws a skin image over dest of the buffer (DrawSkinImage with the
  // mode, nine pieces, magenta transparent); nothing for a null image.
  void DrawImage(HBITMAP hImage, const CRect& dest, int nMode);
  // Copies the buffer to hTarget at (0, 0) and keeps it.
  void End(HDC hTarget);
  // Deletes the buffer.
  void Reset();
  HBITMAP GetBitmap() const { return m_hBitmap; }
  // A new bitmap of the child's size holding the buffer's pixels under the
  // child (the caller deletes it); null before the first paint.
  HBITMAP CutOut(CWnd* pContainer, CWnd* pChild) const;

private:
  HBITMAP m_hBitmap = nullptr;
  CDC m_dc;
  HGDIOBJ m_hOld = nullptr;
  int m_cx = 0;
  int m_cy = 0;
};
