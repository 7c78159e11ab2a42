// Base64: the RFC 4648 vectors, padding and line-break flags, the length
// helpers, and decoding that skips what is not in the alphabet.
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"

namespace {

std::string Encode(const std::string& data, DWORD flags)
{
  int length = Base64EncodeGetRequiredLength(static_cast<int>(data.size()), flags);
  std::string out(static_cast<size_t>(length) + 1, '#');
  int written = length;
  EXPECT_TRUE(Base64Encode(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(data.size()), &out[0],
                           &written, flags));
  EXPECT_EQ(written, length) << "the required length is the written length";
  EXPECT_EQ(out[static_cast<size_t>(length)], '#') << "nothing is written past the length";
  out.resize(static_cast<size_t>(written));
  return out;
}

std::string Decode(const std::string& text)
{
  int length = Base64DecodeGetRequiredLength(static_cast<int>(text.size()));
  std::vector<BYTE> out(static_cast<size_t>(length) + 1);
  EXPECT_TRUE(Base64Decode(text.c_str(), static_cast<int>(text.size()), out.data(), &length));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(length));
}

TEST(Base64, RfcVectorsWithAndWithoutPadding)
{
  struct Case {
    const char* data;
    const char* padded;
    const char* unpadded;
  };
  const Case cases[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg"},
    {"fo", "Zm8=", "Zm8"},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg"},
    {"fooba", "Zm9vYmE=", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.data, ATL_BASE64_FLAG_NONE), c.padded) << c.data;
    EXPECT_EQ(Encode(c.data, ATL_BASE64_FLAG_NOPAD), c.unpadded) << c.data;
    EXPECT_EQ(Decode(c.padded), c.data) << c.padded;
    EXPECT_EQ(Decode(c.unpadded), c.data) << c.unpadded;
  }
  EXPECT_EQ(Encode("\xFB\xFF\xBF", ATL_BASE64_FLAG_NONE), "+/+/") << "the last two letters of the alphabet";
}

TEST(Base64, LinesBreakEvery76CharactersUnlessNoCrLf)
{
  struct Case {
    int bytes;
    std::vector<int> lineLengths;
  };
  const Case cases[] = {
    {56, {76}},
    {57, {76}},
    {58, {76, 4}},
    {114, {76, 76}},
    {115, {76, 76, 4}},
  };
  for (const Case& c : cases) {
    std::string data(static_cast<size_t>(c.bytes), '\0');
    for (int i = 0; i < c.bytes; ++i)
      data[static_cast<size_t>(i)] = static_cast<char>(i * 7);
    std::string text = Encode(data, ATL_BASE64_FLAG_NONE);
    std::vector<int> lines;
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
      lines.push_back(static_cast<int>(at - from));
      from = at + 2;
    }
    lines.push_back(static_cast<int>(text.size() - from));
    EXPECT_EQ(lines, c.lineLengths) << c.bytes << " bytes";
    EXPECT_EQ(Decode(text), data) << "line breaks are skipped when decoding";

    std::string flat = Encode(data, ATL_BASE64_FLAG_NOCRLF);
    EXPECT_EQ(flat.find('\r'), std::string::npos);
    EXPECT_EQ(Decode(flat), data);
  }
}

TEST(Base64, EveryByteValueRoundTrips)
{
  std::string all;
  for (int i = 0; i < 256; ++i)
    all += static_cast<char>(i);
  for (DWORD flags : {ATL_BASE64_FLAG_NONE, ATL_BASE64_FLAG_NOPAD, ATL_BASE64_FLAG_NOCRLF,
                      ATL_BASE64_FLAG_NOPAD | ATL_BASE64_FLAG_NOCRLF})
    EXPECT_EQ(Decode(Encode(all, flags)), all) << "flags " << flags;
}

TEST(Base64, DecodingSkipsCharactersOutsideTheAlphabetAndStopsAtZero)
{
  EXPECT_EQ(Decode(" Zm9v\r\nYmFy \t"), "foobar");
  EXPECT_EQ(Decode("Zm9v!YmE=*"), "fooba");
  EXPECT_EQ(Decode("Zm9v==YmFy"), "foobar") << "padding in the middle is skipped as well";
  std::string withZero("Zm9v\0YmFy", 9);
  EXPECT_EQ(Decode(withZero), "foo");
}

TEST(Base64, SmallBuffersAreRefused)
{
  const BYTE data[] = {'f', 'o', 'o', 'b'};
  char text[8];
  int length = 7;
  EXPECT_FALSE(Base64Encode(data, 4, text, &length)) << "eight characters do not fit in seven";
  EXPECT_FALSE(Base64Encode(data, 4, nullptr, &length));

  BYTE out[2];
  int outLength = 2;
  EXPECT_FALSE(Base64Decode("Zm9v", 4, out, &outLength));
  EXPECT_EQ(outLength, 3) << "the size that is needed";
  outLength = 0;
  EXPECT_FALSE(Base64Decode("Zm9vYmFy", 8, nullptr, &outLength));
  EXPECT_EQ(outLength, 6);
  EXPECT_FALSE(Base64Decode(nullptr, 4, out, &outLength));
}

}  // namespace
