// CRect, CPoint and CSize: the rectangle operations under Win32's rules and
// the operators, checked against the platform's own rectangle functions.
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"

namespace {

::testing::AssertionResult Same(const RECT& a, const RECT& b)
{
  if (EqualRect(&a, &b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << "," << a.bottom
                                       << ") vs (" << b.left << "," << b.top << "," << b.right << "," << b.bottom
                                       << ")";
}

TEST(CRectOps, IntersectUnionAndSubtractMatchThePlatform)
{
  const CRect rects[] = {
    CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), CRect(10, 0, 20, 10), CRect(2, 2, 4, 4),
    CRect(0, 0, 0, 0),   CRect(3, 3, 3, 8),   CRect(-5, -5, 20, 3), CRect(0, 5, 10, 20),
  };
  for (const CRect& a : rects) {
    for (const CRect& b : rects) {
      CRect mine, theirs;
      EXPECT_EQ(mine.IntersectRect(&a, &b), ::IntersectRect(&theirs, &a, &b));
      EXPECT_TRUE(Same(mine, theirs)) << "intersection";
      EXPECT_EQ(mine.UnionRect(&a, &b), ::UnionRect(&theirs, &a, &b));
      EXPECT_TRUE(Same(mine, theirs)) << "union";
      EXPECT_EQ(mine.SubtractRect(&a, &b), ::SubtractRect(&theirs, &a, &b));
      EXPECT_TRUE(Same(mine, theirs)) << "subtraction";
      EXPECT_TRUE(Same(a & b, theirs.IntersectRect(&a, &b) ? theirs : CRect()));
    }
  }
}

TEST(CRectOps, MembersAndOperators)
{
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.Size(), CSize(100, 50));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  struct Case {
    const char* what;
    POINT point;
    BOOL inside;
  };
  const Case points[] = {
    {"top left is inside", {10, 20}, TRUE},
    {"right edge is outside", {110, 30}, FALSE},
    {"bottom edge is outside", {50, 70}, FALSE},
    {"just inside the corner", {109, 69}, TRUE},
    {"left of it", {9, 30}, FALSE},
  };
  for (const Case& c : points)
    EXPECT_EQ(r.PtInRect(c.point), c.inside) << c.what;

  r.TopLeft() = CPoint(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 110, 70)) << "TopLeft is a reference into the rectangle";
  r.OffsetRect(5, -5);
  EXPECT_EQ(r, CRect(5, -5, 115, 65));
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(4, -7, 116, 67));
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(5, -5, 113, 63));
  r += CPoint(1, 1);
  r -= CSize(2, 2);
  EXPECT_EQ(r, CRect(4, -6, 112, 62));
  r.MoveToXY(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 108, 68));
  r &= CRect(50, 50, 200, 200);
  EXPECT_EQ(r, CRect(50, 50, 108, 68));
  r |= CRect(0, 0, 1, 1);
  EXPECT_EQ(r, CRect(0, 0, 108, 68));
  EXPECT_NE(r, CRect());

  CRect reversed(10, 10, 0, 0);
  EXPECT_TRUE(reversed.IsRectEmpty());
  reversed.NormalizeRect();
  EXPECT_EQ(reversed, CRect(0, 0, 10, 10));
  reversed.SetRectEmpty();
  EXPECT_TRUE(reversed.IsRectNull());
  EXPECT_TRUE(CRect(3, 3, 3, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(3, 3, 3, 9).IsRectNull());

  // A CRect passes where the platform wants a RECT pointer.
  CRect client(0, 0, 4, 4);
  RECT copy;
  ::CopyRect(&copy, client);
  EXPECT_TRUE(Same(copy, client));
  LPCRECT pConst = client;
  EXPECT_EQ(pConst->right, 4);
}

TEST(CPointSize, ArithmeticAndPackedValues)
{
  CPoint p(3, 4);
  p.Offset(1, 1);
  EXPECT_EQ(p, CPoint(4, 5));
  EXPECT_EQ(p + CSize(1, 2), CPoint(5, 7));
  EXPECT_EQ(p - CSize(1, 2), CPoint(3, 3));
  EXPECT_EQ(p - CPoint(1, 1), CSize(3, 4));
  EXPECT_EQ(-p, CPoint(-4, -5));
  EXPECT_EQ(p + CRect(0, 0, 2, 2), CRect(4, 5, 6, 7));
  CSize s(10, 20);
  s += CSize(1, 1);
  EXPECT_EQ(s, CSize(11, 21));
  EXPECT_EQ(s - CSize(1, 1), CSize(10, 20));
  EXPECT_EQ(-s, CSize(-11, -21));
  // Packed coordinates are signed 16-bit halves, as in a mouse message.
  EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELPARAM(-3, 7))), CPoint(-3, 7));
  EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(640, 480))), CSize(640, 480));
}

} // namespace
