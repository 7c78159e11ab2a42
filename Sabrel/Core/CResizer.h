// Moves the child windows of a dialog by the resize rules of its skin
// layout: each side of a control keeps its relation to a coordinate of the
// dialog's client area or of a control whose rule comes earlier. A rule is
// kept by pointer, so the caller keeps its rule array alive as long as the
// resizer. UI thread only.
#pragma once
#include <windows.h>
#include <vector>
#include "Sabrel/SabrelModuleLink.h"

class CResizer {
public:
  // A coordinate of a rectangle; any other value means none (0).
  enum ESize { RSZ_LEFT = 1, RSZ_TOP = 2, RSZ_RIGHT = 3, RSZ_BOTTOM = 4, RSZ_HCENTER = 5, RSZ_VCENTER = 6 };
  // How one side follows its reference.
  enum EBorderType { RSZ_FIXED = 1, RSZ_PROPORTIONAL = 2, RSZ_KEEP_WIDTH = 3, RSZ_KEEP_HEIGHT = 4 };

  // One side's rule: how it follows (eType), the reference window's control
  // id (0 = the dialog's client area) and the reference's coordinate.
  struct CBorder {
    int eType;
    int ID;
    int RelType;
  };

  // The rule of one control; nID -1 or 0 means no rule.
  struct CBorderInfo {
    int nID;
    CBorder left;
    CBorder top;
    CBorder right;
    CBorder bottom;
  };

  CResizer();
  ~CResizer();
  CResizer(const CResizer&) = delete;
  CResizer& operator=(const CResizer&) = delete;

  // Forgets earlier entries and makes one per rule, with the child's current
  // rectangle as its initial one; the initial client rectangle is *rect, or
  // the window's client rectangle when rect is null.
  bool Init(HWND hWnd, const RECT* rect, const CBorderInfo* infos, int count);
  // Replaces the initial (and, after a Move, the new) rectangle of the rule
  // with that id; 0 when no rule has it.
  int SetResizeInfo(int id, RECT rc);
  // Moves every child by its rule, hiding the later of two that overlap.
  void Move();
  void Clear();

  int Find(int id) const;
  int FindCached(int id) const;
  // The child with that control id, or null.
  HWND GetDlgItem(int id) const;
  void GetDlgItemRect(int id, RECT& out) const;
  void GetInitialDlgItemRect(int id, RECT& out) const;
  void GetCachedDlgItemRect(int id, RECT& out) const;

  static int GetRectCoord(int eSize, const RECT& rect);
  static int GetRectSize(int eSize, const RECT& rect);
  int GetRelativeCoord(const CBorder& border) const;
  int GetCoordinate(int eSide, const RECT& initial, const CBorder& border, const RECT& moved) const;

protected:
  void Move(int index);
  void MoveAndHideOverlapped();

private:
  struct CEntry {
    RECT rcInitial;
    const CBorderInfo* pInfo;
  };
  struct CMovedEntry {
    int nID;
    RECT rcNew;
    BYTE bOverlapTest;
    BYTE bHidden;
  };

  // Whether a side's reference has a rectangle in this pass: the dialog, or
  // a control whose entry has been (or is being) computed.
  bool HasReference(int id) const;

  HWND m_hWnd;
  RECT m_rcInitial;
  std::vector<CEntry> m_entries;
  std::vector<CMovedEntry> m_moved;
  bool m_bMovedCreated;
  int m_nMovedCount;
};
