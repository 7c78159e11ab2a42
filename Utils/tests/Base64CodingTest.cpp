// The Base64 coder of the proxy headers: padding, its one line break, and
// the decoder's blanks, padding and failures.
#include "Commons/libraries/httplib/CBase64Coding.h"
#include "TavuroGTest.h"

namespace {

// The class library's arrays are not copied: filled in place.
const CByteArray& ToBytes(const std::string& text, CByteArray&& bytes = CByteArray())
{
  bytes.SetSize(static_cast<INT_PTR>(text.size()));
  for (size_t i = 0; i < text.size(); ++i)
    bytes[static_cast<INT_PTR>(i)] = static_cast<BYTE>(text[i]);
  return bytes;
}

std::string FromBytes(const CByteArray& bytes)
{
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize()));
}

struct EncodeCase {
  std::string input;
  std::string text;  // the text form, line break included
  const char* what;
};

TEST(Base64Coding, EncodesWithPaddingAndOneLineBreakAfter72Characters)
{
  const std::string long72 = std::string(72, 'A');
  const EncodeCase cases[] = {
    {"abc", "YWJj", "three bytes, no padding"},
    {"ab", "YWI=", "two bytes"},
    {"a", "YQ==", "one byte"},
    {"", "", "nothing"},
    {std::string(54, '\0'), long72 + "\r\n", "54 bytes: 72 characters and the break at the end"},
    {std::string(60, '\0'), long72 + "\r\n" + std::string(8, 'A'), "60 bytes: the break after 72 characters"},
    {std::string(300, '\0'), long72 + "\r\n" + std::string(328, 'A'), "no second break however long"},
  };
  for (const EncodeCase& c : cases) {
    CBase64Coding coder;
    CString text;
    EXPECT_EQ(coder.Encode(ToBytes(c.input), text), 1) << c.what;
    EXPECT_EQ(std::string(ToAnsi(text).GetString()), c.text) << c.what;
    CByteArray bytes;
    EXPECT_EQ(coder.Encode(ToBytes(c.input), bytes), 1) << c.what;
    std::string unbroken = c.text;
    const size_t at = unbroken.find("\r\n");
    if (at != std::string::npos)
      unbroken.erase(at, 2);
    EXPECT_EQ(FromBytes(bytes), unbroken) << c.what << ": the byte form has no line break";
  }
}

struct DecodeCase {
  const char* input;
  int result;
  std::string output;
  const char* what;
};

TEST(Base64Coding, DecodesGroupsSkippingBlanksAndFailsOnWhatIsNotBase64)
{
  const DecodeCase cases[] = {
    {"YWJj", 1, "abc", "one group"},
    {"YWI=", 1, "ab", "padding after three characters"},
    {"YQ==", 1, "a", "padding after two characters"},
    {"YW Jj", 1, "abc", "a space inside a group is skipped"},
    {" \tYWJj", 1, "abc", "blanks before a group"},
    {"YWJjYQ==trailing", 1, "abca", "padding ends the decoding"},
    {"YWJj=", 1, "abc", "padding where a group would start"},
    {"", 1, "", "nothing"},
    {"YW", 0, "", "the input ends inside a group"},
    {"YWJj\r\n", 0, "", "blanks after the last group"},
    {"YW!j", 0, "", "a character outside the alphabet"},
  };
  for (const DecodeCase& c : cases) {
    CBase64Coding coder;
    CByteArray out;
    out.Add(7);
    EXPECT_EQ(coder.Decode(ToBytes(c.input), out), c.result) << c.what;
    EXPECT_EQ(FromBytes(out), c.output) << c.what;
    CByteArray fromText;
    EXPECT_EQ(coder.Decode(CString(c.input), fromText), c.result) << c.what << " (text form)";
    EXPECT_EQ(FromBytes(fromText), c.output) << c.what << " (text form)";
  }
  CBase64Coding coder;
  CByteArray out;
  EXPECT_EQ(coder.Decode(CString(L"YW\u0141j"), out), 0) << "a character above 255 is not of the alphabet";
}

} // namespace
