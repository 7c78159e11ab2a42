// The web request record: ids drawn from one sequence by every thread, the
// reply body, parts, parameters and headers, and what a clone carries.
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/IUserProfile.h"
#include "Shared/IWebRequest.h"
#include "Tessik/tests/ConcurrentRuns.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class WebRequest : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_request.Reset(Make<IWebRequest>(CDT_WEB_REQUEST));
    ASSERT_TRUE(m_request);
  }
  void TearDown() override
  {
    m_request.Reset();
    CRecordTest::TearDown();
  }

  TReleaseRef<IWebRequest> m_request;
};

std::vector<CString> Sorted(CStringArray& texts)
{
  std::vector<CString> sorted;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i)
    sorted.push_back(texts[i]);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

const BYTE* Bytes(const char* text)
{
  return reinterpret_cast<const BYTE*>(text);
}

TEST_F(WebRequest, CloneKeepsTheIdButStillDrawsOne)
{
  const int first = m_request->GetRequestId();
  TReleaseRef<IWebRequest> next(Make<IWebRequest>(CDT_WEB_REQUEST));
  EXPECT_EQ(next->GetRequestId(), first + 1);
  TReleaseRef<IWebRequest> clone(CloneOf(m_request.Get()));
  EXPECT_EQ(clone->GetRequestId(), first);
  TReleaseRef<IWebRequest> after(Make<IWebRequest>(CDT_WEB_REQUEST));
  EXPECT_EQ(after->GetRequestId(), first + 3);
}

TEST_F(WebRequest, ThreadsDrawDistinctIds)
{
  constexpr int kPerThread = 500;
  std::vector<int> ids[2];
  RunConcurrently(2, [this, &ids](int thread) {
    std::vector<int>& out = ids[thread];
    for (int i = 0; i < kPerThread; ++i) {
      IWebRequest* request = Make<IWebRequest>(CDT_WEB_REQUEST);
      out.push_back(request->GetRequestId());
      IWebRequest* clone = static_cast<IWebRequest*>(request->Clone());
      out.push_back(-clone->GetRequestId());  // marks the id a clone kept
      clone->Release();
      request->Release();
    }
  });
  std::set<int> drawn;
  for (auto& list : ids)
    for (size_t i = 0; i < list.size(); i += 2) {
      EXPECT_EQ(list[i + 1], -list[i]) << "a clone keeps its request's id";
      drawn.insert(list[i]);
    }
  EXPECT_EQ(drawn.size(), static_cast<size_t>(2 * kPerThread)) << "no id was handed out twice";
  TReleaseRef<IWebRequest> last(Make<IWebRequest>(CDT_WEB_REQUEST));
  EXPECT_EQ(last->GetRequestId(), m_request->GetRequestId() + 4 * kPerThread + 1)
    << "every request and every clone drew exactly one id";
}

TEST_F(WebRequest, ResponseBodyIsKeptZeroTerminatedAndAnEmptyOneKeepsIt)
{
  EXPECT_EQ(m_request->GetResponseBody(), nullptr);
  m_request->SetResponse(200, 1, Bytes("abc"), 3);
  EXPECT_EQ(m_request->GetStatusCode(), 200);
  EXPECT_EQ(m_request->GetResponseType(), 1);
  EXPECT_EQ(m_request->GetResponseLength(), 3);
  ASSERT_NE(m_request->GetResponseBody(), nullptr);
  EXPECT_EQ(memcmp(m_request->GetResponseBody(), "abc", 4), 0) << "three bytes and a zero";

  m_request->SetResponse(404, 2, nullptr, 0);
  EXPECT_EQ(m_request->GetStatusCode(), 404);
  EXPECT_EQ(m_request->GetResponseType(), 2);
  EXPECT_EQ(m_request->GetResponseLength(), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(m_request->GetResponseBody()), "abc");
  m_request->SetResponse(500, 2, nullptr, 5);
  EXPECT_EQ(m_request->GetResponseLength(), 3) << "a length without a body keeps the body";
}

TEST_F(WebRequest, HeadersParamsAndPartsAreKeyedExactly)
{
  m_request->AddHeader(L"Accept", L"x");
  m_request->AddHeader(L"Token", L"y");
  m_request->AddHeader(L"Token", L"z");
  CStringArray headers;
  headers.Add(L"stale");
  EXPECT_EQ(m_request->GetHeaders(headers), 2);
  EXPECT_EQ(Sorted(headers), (std::vector<CString>{L"Accept:x", L"Token:z"}));

  m_request->SetParam(L"a", L"1");
  m_request->SetParam(L"A", L"2");
  CString value;
  EXPECT_EQ(m_request->GetParam(L"a", value), 1);
  EXPECT_EQ(value, CString(L"1"));
  EXPECT_EQ(m_request->RemoveParam(L"unknown"), 0);
  EXPECT_EQ(m_request->RemoveParam(L"A"), 1);
  EXPECT_EQ(m_request->GetParam(L"A", value), 0);
  CStringArray keys;
  EXPECT_EQ(m_request->GetParamNames(keys), 1);

  m_request->AddPart(L"file", L"first");
  m_request->AddPart(L"file", L"second");
  m_request->AddPart(L"note", L"n");
  CStringArray names;
  EXPECT_EQ(m_request->GetPartNames(names), 2);
  EXPECT_EQ(m_request->GetPart(L"file", value), 1);
  EXPECT_EQ(value, CString(L"second")) << "a part of the same name is replaced";
  EXPECT_EQ(m_request->RemovePart(L"note"), 1);
  EXPECT_EQ(m_request->RemovePart(L"note"), 0);
  EXPECT_EQ(m_request->GetPart(L"note", value), 0);
}

TEST_F(WebRequest, PartDataIsCopiedInAndOut)
{
  EXPECT_EQ(m_request->SetPartData(L"missing", 1, 2, Bytes("xy"), 2), 0);
  int type = -1;
  int number = -1;
  int length = -1;
  BYTE* data = reinterpret_cast<BYTE*>(0x1);
  EXPECT_EQ(m_request->GetPartData(L"missing", &type, &number, &data, &length), 0);
  EXPECT_EQ(type, -1) << "nothing is written for a missing part";
  EXPECT_EQ(data, reinterpret_cast<BYTE*>(0x1));

  m_request->AddPart(L"image", L"picture.png");
  char buffer[] = "PNGDATA";
  EXPECT_EQ(m_request->SetPartData(L"image", 3, 9, reinterpret_cast<BYTE*>(buffer), 7), 1);
  buffer[0] = 'X';
  EXPECT_EQ(m_request->GetPartData(L"image", &type, &number, &data, &length), 7);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(length, 7);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(memcmp(data, "PNGDATA", 7), 0);
  free(data);

  // Without data the part keeps what it had; type and number still change.
  EXPECT_EQ(m_request->SetPartData(L"image", 4, 1, nullptr, 0), 1);
  EXPECT_EQ(m_request->GetPartData(L"image", &type, &number, &data, &length), 7);
  EXPECT_EQ(type, 4);
  free(data);
}

TEST_F(WebRequest, ResultIsAClonePutAsideOnlyForARecord)
{
  EXPECT_EQ(m_request->GetData(), nullptr);
  TReleaseRef<IUserProfile> profile(Make<IUserProfile>(CDT_USER_PROFILE));
  profile->setTavuroID(L"ann");
  m_request->SetData(profile.Get());
  IDataContainer* result = m_request->GetData();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, static_cast<IDataContainer*>(profile.Get()));
  m_request->SetData(nullptr);
  EXPECT_EQ(m_request->GetData(), result) << "null keeps the result";
  profile->setTavuroID(L"changed");
  TReleaseRef<IUserProfile> kept(RecordPart<IUserProfile>(m_request->GetData(), CDT_USER_PROFILE));
  EXPECT_EQ(kept->getTavuroID(), CString(L"ann"));
}

TEST_F(WebRequest, CloneCarriesTheWholeRequestAndReply)
{
  m_request->SetParameters(2, L"text", 8);
  m_request->SetRequesterPluginId(11);
  m_request->SetName(L"updates_get");
  m_request->SetExtraText(L"extra");
  m_request->SetTimestamp(0x123456789LL);
  m_request->SetRetryCount(2);
  m_request->SetResponse(200, 1, Bytes("body"), 4);
  m_request->SetParam(L"k", L"v");
  m_request->AddHeader(L"Accept", L"json");
  m_request->AddPart(L"file", L"a.txt");
  m_request->SetPartData(L"file", 5, 6, Bytes("123"), 3);
  TReleaseRef<IUserProfile> profile(Make<IUserProfile>(CDT_USER_PROFILE));
  m_request->SetData(profile.Get());

  const LONG profiles = Live(CDT_USER_PROFILE);
  TReleaseRef<IWebRequest> clone(CloneOf(m_request.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(Live(CDT_USER_PROFILE), profiles + 1) << "the result is cloned too";
  m_request->SetResponse(500, 0, Bytes("x"), 1);
  EXPECT_EQ(clone->GetRequesterKey(), 2);
  EXPECT_EQ(clone->GetParameterText(), CString(L"text"));
  EXPECT_EQ(clone->GetParameterValue(), 8);
  EXPECT_EQ(clone->GetRequesterPluginId(), 11);
  EXPECT_EQ(clone->GetName(), CString(L"updates_get"));
  CString extra;
  clone->GetExtraText(extra);
  EXPECT_EQ(extra, CString(L"extra"));
  EXPECT_EQ(clone->GetTimestamp(), 0x123456789LL);
  EXPECT_EQ(clone->GetRetryCount(), 2);
  EXPECT_EQ(clone->GetStatusCode(), 200);
  EXPECT_EQ(clone->GetResponseLength(), 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(clone->GetResponseBody()), "body");
  CString value;
  EXPECT_TRUE(clone->GetParam(L"k", value) && value == L"v");
  CStringArray headers;
  EXPECT_EQ(clone->GetHeaders(headers), 1);
  int type = 0;
  int number = 0;
  int length = 0;
  BYTE* data = nullptr;
  EXPECT_EQ(clone->GetPartData(L"file", &type, &number, &data, &length), 3);
  EXPECT_TRUE(type == 5 && number == 6);
  EXPECT_EQ(memcmp(data, "123", 3), 0);
  free(data);
  EXPECT_TRUE(clone->GetPart(L"file", value) && value == L"a.txt");
  ASSERT_NE(clone->GetData(), nullptr);
  EXPECT_NE(clone->GetData(), m_request->GetData());
}

TEST_F(WebRequest, AnswersOnlyItsOwnCode)
{
  void* part = nullptr;
  EXPECT_EQ(m_request->GetDataInterface(CDT_WEB_REQUEST, &part), 1);
  EXPECT_EQ(part, static_cast<void*>(m_request.Get()));
  static_cast<IWebRequest*>(part)->Release();
  EXPECT_EQ(m_request->GetDataInterface(CDT_WEB_REQUEST, nullptr), 0);
  EXPECT_EQ(m_request->GetDataInterface(CDT_MESSAGE, &part), 0);
}

} // namespace
