// Credit and ad records and their lists: values, copies, and who owns the
// references a list holds.
#include "Shared/IAdsAndCredits.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class AdsAndCredits : public CRecordTest {
protected:
  ICredit* MakeCredit(const wchar_t* provider, int total, int used) const
  {
    ICredit* credit = Make<ICredit>(CDT_CREDIT);
    if (credit != nullptr) {
      credit->setProvider(provider);
      credit->setTotalCredits(total);
      credit->setUsedCredits(used);
    }
    return credit;
  }
  IAds* MakeAd(const wchar_t* image, unsigned sleep) const
  {
    IAds* ad = Make<IAds>(CDT_ADS);
    if (ad != nullptr)
      ad->SetParameters(image, L"http://127.0.0.1/go", ADSTYPE_IMAGE, L"tip", sleep, 2);
    return ad;
  }
};

void ExpectCredit(ICredit* credit, const wchar_t* provider, int total, int used)
{
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->getProvider(), CString(provider));
  EXPECT_EQ(credit->getTotalCredits(), total);
  EXPECT_EQ(credit->getUsedCredits(), used);
}

TEST_F(AdsAndCredits, NewCreditAndAdAreEmpty)
{
  TReleaseRef<ICredit> credit(Make<ICredit>(CDT_CREDIT));
  ExpectCredit(credit.Get(), L"", 0, 0);
  TReleaseRef<IAds> ad(Make<IAds>(CDT_ADS));
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->GetImagePath().IsEmpty() && ad->GetURL().IsEmpty() && ad->GetTooltip().IsEmpty());
  EXPECT_EQ(ad->GetSleepInterval(), 0u);
  EXPECT_EQ(ad->GetTransitionAnimation(), 0u);
  EXPECT_EQ(ad->GetAdsType(), ADSTYPE_IMAGE);
  TReleaseRef<ICreditList> credits(Make<ICreditList>(CDT_CREDIT_LIST));
  TReleaseRef<IAdsList> ads(Make<IAdsList>(CDT_ADS_LIST));
  ASSERT_TRUE(credits && ads);
  EXPECT_EQ(credits->size(), 0);
  EXPECT_EQ(credits->getHead(), nullptr);
  EXPECT_EQ(ads->GetSize(), 0);
  EXPECT_EQ(ads->GetHeadPosition(), nullptr);
}

TEST_F(AdsAndCredits, CopiesOfCreditsAndAdsAreNewRecordsWithTheSameValues)
{
  TReleaseRef<ICredit> credit(MakeCredit(L"gateway", 10, 7));
  ASSERT_TRUE(credit);
  TReleaseRef<ICredit> copy(credit->Copy());
  TReleaseRef<ICredit> clone(CloneOf(credit.Get()));
  credit->setProvider(L"changed");
  ExpectCredit(copy.Get(), L"gateway", 10, 7);
  ExpectCredit(clone.Get(), L"gateway", 10, 7);

  // An ad with three references copies into a record of its own count.
  TReleaseRef<IAds> ad(MakeAd(L"a.png", 5000));
  ASSERT_TRUE(ad);
  ad->AddRef();
  ad->AddRef();
  LONG ads = Live(CDT_ADS);
  IAds* adCopy = ad->Copy();
  ASSERT_NE(adCopy, nullptr);
  EXPECT_NE(adCopy, ad.Get());
  ad->SetImagePath(L"b.png");
  EXPECT_EQ(adCopy->GetImagePath(), CString(L"a.png"));
  EXPECT_EQ(adCopy->GetURL(), CString(L"http://127.0.0.1/go"));
  EXPECT_EQ(adCopy->GetTooltip(), CString(L"tip"));
  EXPECT_EQ(adCopy->GetSleepInterval(), 5000u);
  EXPECT_EQ(adCopy->GetTransitionAnimation(), 2u);
  EXPECT_EQ(adCopy->GetType(), CDT_ADS);
  EXPECT_EQ(Live(CDT_ADS), ads + 1);
  adCopy->Release();
  EXPECT_EQ(Live(CDT_ADS), ads) << "one Release destroys the copy";
  ad->Release();
  ad->Release();
}

TEST_F(AdsAndCredits, CreditListKeepsItsOwnCopies)
{
  TReleaseRef<ICreditList> list(Make<ICreditList>(CDT_CREDIT_LIST));
  ASSERT_TRUE(list);
  ICredit* first = MakeCredit(L"one", 10, 3);
  ICredit* second = MakeCredit(L"two", 20, 0);
  ASSERT_TRUE(first && second);
  list->putCredit(first);
  list->putCredit(second);
  first->Release();
  second->Release();
  ASSERT_EQ(list->size(), 2);

  POSITION pos = list->getHead();
  ExpectCredit(list->getNext(pos), L"one", 10, 3);
  ASSERT_NE(pos, nullptr);
  ExpectCredit(list->getNext(pos), L"two", 20, 0);
  EXPECT_EQ(pos, nullptr);

  // A clone holds new credits in the same order, each destroyed by one release.
  LONG credits = Live(CDT_CREDIT);
  TReleaseRef<ICreditList> clone(CloneOf(list.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(Live(CDT_CREDIT), credits + 2);
  POSITION mine = clone->getHead();
  POSITION theirs = list->getHead();
  ICredit* a = clone->getNext(mine);
  EXPECT_NE(a, list->getNext(theirs));
  ExpectCredit(a, L"one", 10, 3);
  ExpectCredit(clone->getNext(mine), L"two", 20, 0);
  clone.Reset();
  EXPECT_EQ(Live(CDT_CREDIT), credits);
  pos = list->getHead();
  ExpectCredit(list->getNext(pos), L"one", 10, 3);

  list->clear();
  EXPECT_EQ(list->size(), 0);
  EXPECT_EQ(Live(CDT_CREDIT), credits - 2);
}

TEST_F(AdsAndCredits, AdsListTakesOverTheCallersReference)
{
  TReleaseRef<IAdsList> list(Make<IAdsList>(CDT_ADS_LIST));
  ASSERT_TRUE(list);
  LONG ads = Live(CDT_ADS);
  IAds* kept = MakeAd(L"kept.png", 1);
  IAds* given = MakeAd(L"given.png", 2);
  ASSERT_TRUE(kept && given);
  kept->AddRef();  // the caller keeps one reference of its own on this one
  list->AddTail(kept);
  list->AddTail(given);  // given's only reference now belongs to the list
  EXPECT_EQ(list->GetSize(), 2);
  POSITION pos = list->GetHeadPosition();
  EXPECT_EQ(list->GetNext(pos), kept) << "the ad itself, not a copy";
  EXPECT_EQ(list->GetNext(pos), given);
  EXPECT_EQ(pos, nullptr);

  // A clone copies the ads; its copies go with it.
  TReleaseRef<IAdsList> clone(CloneOf(list.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(Live(CDT_ADS), ads + 4);
  pos = clone->GetHeadPosition();
  IAds* copied = clone->GetNext(pos);
  EXPECT_NE(copied, kept);
  EXPECT_EQ(copied->GetImagePath(), CString(L"kept.png"));
  EXPECT_EQ(clone->GetNext(pos)->GetImagePath(), CString(L"given.png"));
  clone.Reset();
  EXPECT_EQ(Live(CDT_ADS), ads + 2);

  // clear releases each ad exactly once: the one the caller still holds lives.
  list->clear();
  EXPECT_EQ(list->GetSize(), 0);
  EXPECT_EQ(Live(CDT_ADS), ads + 1);
  EXPECT_EQ(kept->GetImagePath(), CString(L"kept.png"));
  kept->Release();
  EXPECT_EQ(Live(CDT_ADS), ads);
}

} // namespace
