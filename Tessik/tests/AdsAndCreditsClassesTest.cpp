// Constructors, copy construction and assignment of the credit and ad
// classes and their lists, and the plain ad list that owns its ads outright.
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "TavuroGTest.h"
#include "Tessik/CAds.h"
#include "Tessik/CAdsList.h"
#include "Tessik/CCredit.h"
#include "Tessik/CCreditList.h"
#include "Tessik/CIAdsList.h"

namespace {

CString ProvidersOf(ICreditList& list)
{
  CString names;
  POSITION pos = list.getHead();
  while (pos != nullptr)
    names += list.getNext(pos)->getProvider();
  return names;
}

template <class List>
CString ImagesOf(List& list)
{
  CString names;
  POSITION pos = list.GetHeadPosition();
  while (pos != nullptr)
    names += list.GetNext(pos)->GetImagePath();
  return names;
}

TEST(AdsAndCreditsClasses, CreditFromAmountsUsesTotalMinusRemaining)
{
  struct Case {
    int total;
    int remaining;
    int used;
  };
  const Case cases[] = {{10, 3, 7}, {0, 0, 0}, {5, 8, -3}, {-2147483647 - 1, 1, 2147483647}};
  for (const Case& c : cases) {
    CCredit credit(L"x", c.total, c.remaining);
    EXPECT_EQ(credit.getProvider(), CString(L"x"));
    EXPECT_EQ(credit.getTotalCredits(), c.total);
    EXPECT_EQ(credit.getUsedCredits(), c.used) << c.total << " - " << c.remaining;
  }
}

TEST(AdsAndCreditsClasses, CreditAndAdCopiesTakeEveryValue)
{
  CCredit credit(L"p", 20, 5);
  CCredit built(credit);
  CCredit assigned;
  assigned = credit;
  for (CCredit* copy : {&built, &assigned}) {
    EXPECT_EQ(copy->getProvider(), CString(L"p"));
    EXPECT_EQ(copy->getTotalCredits(), 20);
    EXPECT_EQ(copy->getUsedCredits(), 15);
  }

  CAds ad(L"i.png", L"http://127.0.0.1/", ADSTYPE_IMAGE, L"tip", 3000, 4);
  CAds adBuilt(ad);
  CAds adAssigned;
  adAssigned = ad;
  for (CAds* copy : {&adBuilt, &adAssigned}) {
    EXPECT_EQ(copy->GetImagePath(), CString(L"i.png"));
    EXPECT_EQ(copy->GetURL(), CString(L"http://127.0.0.1/"));
    EXPECT_EQ(copy->GetTooltip(), CString(L"tip"));
    EXPECT_EQ(copy->GetSleepInterval(), 3000u);
    EXPECT_EQ(copy->GetTransitionAnimation(), 4u);
    EXPECT_EQ(copy->GetAdsType(), ADSTYPE_IMAGE);
  }
}

TEST(AdsAndCreditsClasses, ListAssignmentAppendsCopiesBehindWhatTheTargetHolds)
{
  LONG credits = CLiveRecordCount::Get(CDT_CREDIT);
  LONG ads = CLiveRecordCount::Get(CDT_ADS);
  {
    CCreditList source;
    CCreditList target;
    CCredit a(L"a", 1, 0), b(L"b", 2, 0), c(L"c", 3, 0);
    source.putCredit(&a);
    source.putCredit(&b);
    target.putCredit(&c);
    target = source;
    EXPECT_EQ(ProvidersOf(target), CString(L"cab"));
    CCreditList built(source);
    EXPECT_EQ(ProvidersOf(built), CString(L"ab"));
    POSITION mine = built.getHead();
    POSITION theirs = source.getHead();
    EXPECT_NE(built.getNext(mine), source.getNext(theirs)) << "copies, not shared credits";
    target = target;
    EXPECT_EQ(target.size(), 3) << "self-assignment adds nothing";

    CIAdsList adSource;
    CIAdsList adTarget;
    adSource.AddTail(new CAds(L"1", L"", ADSTYPE_IMAGE, L"", 0, 0));
    adSource.AddTail(new CAds(L"2", L"", ADSTYPE_IMAGE, L"", 0, 0));
    adTarget.AddTail(new CAds(L"0", L"", ADSTYPE_IMAGE, L"", 0, 0));
    adTarget = adSource;
    EXPECT_EQ(ImagesOf(adTarget), CString(L"012"));
    CIAdsList adBuilt(adSource);
    EXPECT_EQ(ImagesOf(adBuilt), CString(L"12"));
  }
  EXPECT_EQ(CLiveRecordCount::Get(CDT_CREDIT), credits);
  EXPECT_EQ(CLiveRecordCount::Get(CDT_ADS), ads);
}

TEST(AdsAndCreditsClasses, PlainAdListCopiesAndDeletesItsAds)
{
  LONG ads = CLiveRecordCount::Get(CDT_ADS);
  {
    CAdsList source;
    source.AddTail(new CAds(L"1", L"", ADSTYPE_IMAGE, L"", 0, 0));
    source.AddTail(new CAds(L"2", L"", ADSTYPE_IMAGE, L"", 0, 0));
    CAdsList built(source);
    CAdsList assigned;
    assigned.AddTail(new CAds(L"0", L"", ADSTYPE_IMAGE, L"", 0, 0));
    assigned = source;
    EXPECT_EQ(ImagesOf(built), CString(L"12"));
    EXPECT_EQ(ImagesOf(assigned), CString(L"012"));
    EXPECT_NE(built.GetHead(), source.GetHead());
    EXPECT_EQ(CLiveRecordCount::Get(CDT_ADS), ads + 7);
  }
  EXPECT_EQ(CLiveRecordCount::Get(CDT_ADS), ads) << "every list deleted its ads";
}

} // namespace
