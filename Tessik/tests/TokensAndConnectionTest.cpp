// The access-token record's count arithmetic and the two connection
// settings records: construction values, comparison and copies.
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/IConnectionProperties.h"
#include "Shared/IPekTokens.h"
#include "Shared/IXMPPConnProperties.h"
#include "Shared/ServiceDefaults.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class TokensAndConnection : public CRecordTest {};

CString Upper(CString text)
{
  text.MakeUpper();
  return text;
}

TEST_F(TokensAndConnection, TokenCountRunsOneAheadOfTheTokensTaken)
{
  TReleaseRef<IPekTokens> tokens(Make<IPekTokens>(CDT_PEK_TOKENS));
  ASSERT_TRUE(tokens);
  tokens->SetTokenCount(5);
  EXPECT_EQ(tokens->GetTokenCount(), 5) << "a request holds only the number wanted";

  struct Step {
    const wchar_t* add;   // token to add, or null to take one
    const wchar_t* taken; // what GetToken returns
    int countAfter;
  };
  const Step steps[] = {
    {L"t1", nullptr, 1}, {L"t2", nullptr, 2}, {L"t3", nullptr, 3},
    {nullptr, L"t1", 2}, {nullptr, L"t2", 1}, {nullptr, L"t3", 1},
    {nullptr, L"", 0},   {nullptr, L"", -1},
  };
  for (const Step& s : steps) {
    if (s.add != nullptr) {
      tokens->AddToken(s.add);
    } else {
      EXPECT_EQ(tokens->GetToken(), CString(s.taken));
    }
    EXPECT_EQ(tokens->GetTokenCount(), s.countAfter) << (s.add != nullptr ? "after adding" : "after taking");
  }

  CStringList ignored;
  ignored.AddTail(L"x");
  tokens->SetTokens(ignored);
  EXPECT_EQ(tokens->GetTokenCount(), -1) << "SetTokens changes nothing";
  EXPECT_EQ(tokens->GetToken(), CString());
}

TEST_F(TokensAndConnection, TokenCloneHoldsTheSameTokensInOrder)
{
  TReleaseRef<IPekTokens> tokens(Make<IPekTokens>(CDT_PEK_TOKENS));
  tokens->AddToken(L"a");
  tokens->AddToken(L"b");
  TReleaseRef<IPekTokens> clone(CloneOf(tokens.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(tokens->GetToken(), CString(L"a"));
  EXPECT_EQ(clone->GetTokenCount(), 2);
  EXPECT_EQ(clone->GetToken(), CString(L"a"));
  EXPECT_EQ(clone->GetToken(), CString(L"b"));
  EXPECT_EQ(clone->GetTokenCount(), 1);
}

TEST_F(TokensAndConnection, NewXmppSettingsHoldTheDefaults)
{
  TReleaseRef<IXMPPConnProperties> settings(Make<IXMPPConnProperties>(CDT_XMPP_CONN_PROPERTIES));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetDomain(), CString(TAVURO_DEFAULT_XMPP_DOMAIN));
  EXPECT_EQ(settings->GetServer(), CString(TAVURO_DEFAULT_XMPP_SERVER));
  EXPECT_EQ(settings->GetResource(), CString(L"Home"));
  EXPECT_EQ(settings->GetPort(), 5223);
  EXPECT_EQ(settings->GetTimeout(), 120000u);
  EXPECT_EQ(settings->GetEncryptType(), static_cast<tagXMPPCONN_ENCRYPTION_TYPE>(3));
  EXPECT_EQ(settings->IsPlainTextAllowed(), 1);
  EXPECT_EQ(settings->IsSSLWarningIgnored(), 0);
  EXPECT_EQ(settings->IsWeb(), 0);
  EXPECT_TRUE(settings->GetBoshServer().IsEmpty());
  settings->SetServer(L"xmpp.example.org");
  settings->SetBoshServer(L"bosh.example.org");
  EXPECT_EQ(settings->GetServer(), CString(L"xmpp.example.org"));
  EXPECT_EQ(settings->GetBoshServer(), CString(L"bosh.example.org"));
}

TEST_F(TokensAndConnection, XmppSettingsCompareEverythingButTheBoshServer)
{
  struct Case {
    void (*change)(IXMPPConnProperties*);
    int same;
    const char* what;
  };
  const Case cases[] = {
    {[](IXMPPConnProperties*) {}, 1, "equal records"},
    {[](IXMPPConnProperties* p) { p->SetBoshServer(L"other"); }, 1, "the BOSH server is not compared"},
    {[](IXMPPConnProperties* p) { p->SetServer(Upper(p->GetServer())); }, 1, "the server without regard to case"},
    {[](IXMPPConnProperties* p) { p->SetDomain(Upper(p->GetDomain())); }, 1, "the domain without regard to case"},
    {[](IXMPPConnProperties* p) { p->SetResource(L"HOME"); }, 1, "the resource without regard to case"},
    {[](IXMPPConnProperties* p) { p->SetServer(L"other"); }, 0, "server"},
    {[](IXMPPConnProperties* p) { p->SetDomain(L"other"); }, 0, "domain"},
    {[](IXMPPConnProperties* p) { p->SetResource(L"Work"); }, 0, "resource"},
    {[](IXMPPConnProperties* p) { p->SetPort(5222); }, 0, "port"},
    {[](IXMPPConnProperties* p) { p->SetTimeout(1200); }, 0, "time-out"},
    {[](IXMPPConnProperties* p) { p->SetSLLWarningIgnored(1); }, 0, "SSL warning"},
    {[](IXMPPConnProperties* p) { p->SetPlainTextAllowed(0); }, 0, "plain text"},
    {[](IXMPPConnProperties* p) { p->SetWeb(1); }, 0, "web"},
    {[](IXMPPConnProperties* p) { p->SetEncryptionType(static_cast<tagXMPPCONN_ENCRYPTION_TYPE>(1)); }, 0,
     "encryption"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IXMPPConnProperties> a(Make<IXMPPConnProperties>(CDT_XMPP_CONN_PROPERTIES));
    TReleaseRef<IXMPPConnProperties> b(Make<IXMPPConnProperties>(CDT_XMPP_CONN_PROPERTIES));
    c.change(b.Get());
    EXPECT_EQ(a->Compare(b.Get()), c.same) << c.what;
    EXPECT_EQ(b->Compare(a.Get()), c.same) << c.what;
  }
  TReleaseRef<IXMPPConnProperties> a(Make<IXMPPConnProperties>(CDT_XMPP_CONN_PROPERTIES));
  EXPECT_EQ(a->Compare(nullptr), 0);
}

TEST_F(TokensAndConnection, XmppSettingsCopyEveryField)
{
  TReleaseRef<IXMPPConnProperties> settings(Make<IXMPPConnProperties>(CDT_XMPP_CONN_PROPERTIES));
  settings->SetSLLWarningIgnored(1);
  settings->SetPlainTextAllowed(0);
  settings->SetWeb(1);
  settings->SetPort(80);
  settings->SetBoshServer(L"bosh.example.org");
  TReleaseRef<IXMPPConnProperties> clone(CloneOf(settings.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->IsSSLWarningIgnored(), 1);
  EXPECT_EQ(clone->IsPlainTextAllowed(), 0);
  EXPECT_EQ(clone->IsWeb(), 1);
  EXPECT_EQ(clone->GetPort(), 80);
  EXPECT_EQ(clone->GetBoshServer(), CString(L"bosh.example.org"));
  EXPECT_EQ(clone->Compare(settings.Get()), 1);
}

TEST_F(TokensAndConnection, HttpConnectionSettingsHoldTheirDefaultsAndCopy)
{
  TReleaseRef<IConnectionProperties> settings(Make<IConnectionProperties>(CDT_CONNECTION_PROPERTIES));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->getServerHost(), CString(TAVURO_DEFAULT_HTTP_HOST));
  EXPECT_EQ(settings->getServerPort(), 6301);
  EXPECT_EQ(settings->getConnectAttempts(), 3);
  EXPECT_EQ(settings->getRetries(), 3);
  EXPECT_EQ(settings->GetAutoconfigureStatus(), 1);
  EXPECT_FALSE(settings->useProxyConnection());
  EXPECT_FALSE(settings->useProxyAuthentication());
  EXPECT_TRUE(settings->getProxyHost().IsEmpty());
  EXPECT_EQ(settings->getProxyPort(), 0);
  settings->setRefresh(9);
  settings->setTimeOut(9);
  EXPECT_EQ(settings->getRefresh(), 0);
  EXPECT_EQ(settings->getTimeOut(), 0);

  settings->setProxyHost(L"127.0.0.1");
  settings->setProxyPort(3128);
  settings->setProxyType(static_cast<tagPROXY_TYPE>(2));
  settings->setProxyUserName(L"user");
  settings->setUseProxyConnection(true);
  settings->setUrl(L"http://127.0.0.1/");
  settings->setRetries(5);
  TReleaseRef<IConnectionProperties> clone(CloneOf(settings.Get()));
  EXPECT_EQ(clone->getProxyHost(), CString(L"127.0.0.1"));
  EXPECT_EQ(clone->getProxyPort(), 3128);
  EXPECT_EQ(clone->getProxyType(), static_cast<tagPROXY_TYPE>(2));
  EXPECT_EQ(clone->getProxyUserName(), CString(L"user"));
  EXPECT_TRUE(clone->useProxyConnection());
  EXPECT_EQ(clone->getUrl(), CString(L"http://127.0.0.1/"));
  EXPECT_EQ(clone->getRetries(), 5);
}

} // namespace
