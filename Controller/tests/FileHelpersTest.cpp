// The configuration's whole-file helpers and their error reports.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

class FileHelpers : public ::testing::Test {
protected:
  CString Path(const std::string& name) const { return CString(tavuro_test::W(m_folder.Dos(name))); }
  std::string Unix(const std::string& name) const { return m_folder.Unix() + "/" + name; }
  CConfigHost m_host;  // records the message boxes
  CGlobalConfig m_config{L"Z:\\tmp\\"};
  CTempFolder m_folder;
};

TEST_F(FileHelpers, BytesRoundTripWithATerminatingZeroAfterThem)
{
  const BYTE data[] = {'a', 0, 'b', 0xFF};
  ASSERT_TRUE(m_config.WriteFileBytes(Path("bytes.bin"), data, sizeof(data)));
  EXPECT_EQ(ReadBytes(Unix("bytes.bin")), std::string("a\0b\xFF", 4));
  BYTE* read = nullptr;
  ASSERT_EQ(m_config.ReadFileBytes(Path("bytes.bin"), &read), 4);
  EXPECT_EQ(memcmp(read, data, 4), 0);
  EXPECT_EQ(read[4], 0);
  delete[] read;

  // Truncated on a second write.
  ASSERT_TRUE(m_config.WriteFileBytesW(Path("bytes.bin"), data, 1));
  EXPECT_EQ(ReadBytes(Unix("bytes.bin")).size(), 1u);
  EXPECT_TRUE(m_host.Boxes().empty());
}

TEST_F(FileHelpers, TextsPassThroughTheAnsiCodePageWithoutTerminator)
{
  ASSERT_TRUE(m_config.WriteTextFile(Path("text.txt"), L"line one\r\nline two"));
  EXPECT_EQ(ReadBytes(Unix("text.txt")), "line one\r\nline two");
  CString text;
  ASSERT_TRUE(m_config.ReadTextFile(Path("text.txt"), text));
  EXPECT_EQ(Utf8(text), "line one\r\nline two");
  wchar_t* chars = nullptr;
  ASSERT_TRUE(m_config.ReadTextFileW(Path("text.txt"), &chars));
  EXPECT_EQ(lstrlenW(chars), 18);
  delete[] chars;
}

TEST_F(FileHelpers, EmptyFilesFailSilentlyAndMissingOnesAreReported)
{
  WriteBytes(Unix("empty.txt"), "");
  BYTE* data = nullptr;
  CString text;
  EXPECT_EQ(m_config.ReadFileBytes(Path("empty.txt"), &data), -1);
  EXPECT_EQ(data, nullptr);
  EXPECT_FALSE(m_config.ReadTextFile(Path("empty.txt"), text));
  EXPECT_TRUE(m_host.Boxes().empty()) << "an empty file is no error worth a box";

  struct Case {
    const char* what;
    bool failed;
  } cases[] = {
    {"missing file read as bytes", m_config.ReadFileBytes(Path("missing.bin"), &data) == -1},
    {"missing file read as text", !m_config.ReadTextFile(Path("missing.txt"), text)},
    {"write into a missing folder", !m_config.WriteTextFile(Path("no/such/folder.txt"), L"x")},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.failed) << c.what;
  ASSERT_EQ(m_host.Boxes().size(), 3u);
  EXPECT_NE(m_host.Boxes()[0].find("missing.bin"), std::string::npos) << m_host.Boxes()[0];
  EXPECT_NE(m_host.Boxes()[0].find("was not found"), std::string::npos) << m_host.Boxes()[0];
}

} // namespace
