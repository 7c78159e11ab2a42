// The resizer of skinned dialogs.
#include "Sabrel/Core/CResizer.h"
#include <climits>

namespace {

RECT EmptyRect()
{
  RECT rc = {0, 0, 0, 0};
  return rc;
}

// Skin layouts are outside input: a product that leaves the int range stays
// at its end instead of wrapping.
int ClampToInt(long long value)
{
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

} // namespace

CResizer::CResizer() : m_hWnd(nullptr), m_rcInitial(EmptyRect()), m_bMovedCreated(false), m_nMovedCount(0)
{
}

CResizer::~CResizer()
{
  Clear();
}

void CResizer::Clear()
{
  m_entries.clear();
  m_moved.clear();
  m_bMovedCreated = false;
  m_nMovedCount = 0;
}

bool CResizer::Init(HWND hWnd, const RECT* rect, const CBorderInfo* infos, int count)
{
  Clear();
  m_hWnd = hWnd;
  if (rect != nullptr)
    m_rcInitial = *rect;
  else if (hWnd == nullptr || !::GetClientRect(hWnd, &m_rcInitial))
    m_rcInitial = EmptyRect();
  for (int i = 0; infos != nullptr && i < count; ++i) {
    CEntry entry;
    entry.pInfo = &infos[i];
    if (infos[i].nID == 0)
      entry.rcInitial = m_rcInitial;
    else
      GetDlgItemRect(infos[i].nID, entry.rcInitial);
    m_entries.push_back(entry);
  }
  return true;
}

int CResizer::SetResizeInfo(int id, RECT rc)
{
  int index = Find(id);
  if (index < 0)
    return 0;
  m_entries[index].rcInitial = rc;
  if (m_bMovedCreated)
    m_moved[index].rcNew = rc;
  return 1;
}

int CResizer::Find(int id) const
{
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].pInfo->nID == id)
      return static_cast<int>(i);
  return -1;
}

int CResizer::FindCached(int id) const
{
  for (int i = 0; i < m_nMovedCount; ++i)
    if (m_moved[i].nID == id)
      return i;
  return -1;
}

HWND CResizer::GetDlgItem(int id) const
{
  // There are no hosted ActiveX control sites here: a control is a child
  // window or nothing.
  return m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, id) : nullptr;
}

void CResizer::GetDlgItemRect(int id, RECT& out) const
{
  out = EmptyRect();
  if (id == 0) {
    if (m_hWnd != nullptr)
      ::GetClientRect(m_hWnd, &out);
    return;
  }
  HWND hChild = GetDlgItem(id);
  if (hChild == nullptr || !::GetWindowRect(hChild, &out)) {
    out = EmptyRect();
    return;
  }
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&out), 2);
}

void CResizer::GetInitialDlgItemRect(int id, RECT& out) const
{
  if (id == 0) {
    out = m_rcInitial;
    return;
  }
  int index = Find(id);
  out = index >= 0 ? m_entries[index].rcInitial : EmptyRect();
}

void CResizer::GetCachedDlgItemRect(int id, RECT& out) const
{
  if (id == 0) {
    out = EmptyRect();
    if (m_hWnd != nullptr)
      ::GetClientRect(m_hWnd, &out);
    return;
  }
  int index = FindCached(id);
  out = index >= 0 ? m_moved[index].rcNew : EmptyRect();
}

int CResizer::GetRectCoord(int eSize, const RECT& rect)
{
  switch (eSize) {
  case RSZ_LEFT:
    return rect.left;
  case RSZ_TOP:
    return rect.top;
  case RSZ_RIGHT:
    return rect.right;
  case RSZ_BOTTOM:
    return rect.bottom;
  case RSZ_HCENTER:
    return ClampToInt((static_cast<long long>(rect.left) + rect.right) / 2);
  case RSZ_VCENTER:
    return ClampToInt((static_cast<long long>(rect.top) + rect.bottom) / 2);
  default:
    return 0;
  }
}

int CResizer::GetRectSize(int eSize, const RECT& rect)
{
  switch (eSize) {
  case RSZ_LEFT:
  case RSZ_RIGHT:
  case RSZ_HCENTER:
    return ClampToInt(static_cast<long long>(rect.right) - rect.left);
  case RSZ_TOP:
  case RSZ_BOTTOM:
  case RSZ_VCENTER:
    return ClampToInt(static_cast<long long>(rect.bottom) - rect.top);
  default:
    return 0;
  }
}

int CResizer::GetRelativeCoord(const CBorder& border) const
{
  RECT rc;
  GetCachedDlgItemRect(border.ID, rc);
  return GetRectCoord(border.RelType, rc);
}

bool CResizer::HasReference(int id) const
{
  return id == 0 || FindCached(id) >= 0;
}

int CResizer::GetCoordinate(int eSide, const RECT& initial, const CBorder& border, const RECT& moved) const
{
  const long long own = GetRectCoord(eSide, initial);
  switch (border.eType) {
  case RSZ_FIXED:
  case RSZ_PROPORTIONAL: {
    // A reference that is neither the dialog nor a control computed before
    // has no rectangle in this pass: the side stays where it was.
    if (!HasReference(border.ID))
      return static_cast<int>(own);
    RECT refInit;
    RECT refNow;
    GetInitialDlgItemRect(border.ID, refInit);
    GetCachedDlgItemRect(border.ID, refNow);
    const long long distance = own - GetRectCoord(border.RelType, refInit);
    const long long anchor = GetRectCoord(border.RelType, refNow);
    if (border.eType == RSZ_FIXED)
      return ClampToInt(anchor + distance);
    long long initSize = GetRectSize(eSide, refInit);
    if (initSize < 1)
      initSize = 1;
    return ClampToInt(distance * GetRectSize(eSide, refNow) / initSize + anchor);
  }
  case RSZ_KEEP_WIDTH:
    return ClampToInt(static_cast<long long>(moved.left) + initial.right - initial.left);
  case RSZ_KEEP_HEIGHT:
    return ClampToInt(static_cast<long long>(moved.top) + initial.bottom - initial.top);
  default:
    return 0;
  }
}

void CResizer::Move(int index)
{
  const CEntry& entry = m_entries[index];
  const CBorderInfo& info = *entry.pInfo;
  CMovedEntry& moved = m_moved[index];
  m_nMovedCount = index + 1;
  moved.nID = info.nID;
  // Sides are computed in this order, so a later side may use an earlier
  // one (keep width after left).
  moved.rcNew = entry.rcInitial;
  moved.rcNew.left = GetCoordinate(RSZ_LEFT, entry.rcInitial, info.left, moved.rcNew);
  moved.rcNew.top = GetCoordinate(RSZ_TOP, entry.rcInitial, info.top, moved.rcNew);
  moved.rcNew.right = GetCoordinate(RSZ_RIGHT, entry.rcInitial, info.right, moved.rcNew);
  moved.rcNew.bottom = GetCoordinate(RSZ_BOTTOM, entry.rcInitial, info.bottom, moved.rcNew);
  HWND hChild = GetDlgItem(info.nID);
  LONG style = hChild != nullptr ? ::GetWindowLongW(hChild, GWL_STYLE) : 0;
  moved.bOverlapTest = hChild != nullptr && ::IsWindowVisible(hChild) && (style & WS_CLIPSIBLINGS) == 0;
  moved.bHidden = FALSE;
}

void CResizer::Move()
{
  if (!m_bMovedCreated) {
    m_moved.assign(m_entries.size(), CMovedEntry{0, EmptyRect(), FALSE, FALSE});
    m_bMovedCreated = true;
  }
  for (size_t i = 0; i < m_entries.size(); ++i)
    Move(static_cast<int>(i));
  MoveAndHideOverlapped();
}

void CResizer::MoveAndHideOverlapped()
{
  for (int i = 0; i < m_nMovedCount; ++i) {
    CMovedEntry& current = m_moved[i];
    for (int j = 0; j < i && !current.bHidden; ++j) {
      const CMovedEntry& earlier = m_moved[j];
      RECT overlap;
      if (earlier.bOverlapTest && current.bOverlapTest &&
          ::IntersectRect(&overlap, &earlier.rcNew, &current.rcNew))
        current.bHidden = TRUE;
    }
    if (current.bHidden)
      current.rcNew = EmptyRect();
    HWND hChild = GetDlgItem(current.nID);
    if (hChild != nullptr)
      ::MoveWindow(hChild, current.rcNew.left, current.rcNew.top, current.rcNew.right - current.rcNew.left,
                   current.rcNew.bottom - current.rcNew.top, FALSE);
  }
}
