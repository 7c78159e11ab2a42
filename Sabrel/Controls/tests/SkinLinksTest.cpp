// Which link texts of labels reach the shell, and as what: web and mail
// addresses only, a bare host as a web address, anything else refused.
#include "Sabrel/Controls/SkinLinks.h"
#include "SeamRecorders.h"
#include "TavuroGTest.h"

using namespace tavuro_test;

namespace {

struct LINK_CASE {
  const char* what;
  const char* text;
  const char* address;  // "" when refused
};

const LINK_CASE kLinkCases[] = {
    {"web address as it stands", "http://www.example.com/a?b=c", "http://www.example.com/a?b=c"},
    {"secure web address", "https://example.com", "https://example.com"},
    {"scheme in capitals", "HTTPS://Example.com/X", "HTTPS://Example.com/X"},
    {"mail address", "mailto:bob@example.com", "mailto:bob@example.com"},
    {"bare host gets http", "www.example.com", "http://www.example.com"},
    {"bare host with path", "example.co.uk/path/page", "http://example.co.uk/path/page"},
    {"bare host with port is no scheme", "www.example.com:8080/x", "http://www.example.com:8080/x"},
    {"white space around is trimmed", "  www.example.com  ", "http://www.example.com"},
    {"script scheme", "javascript:alert(1)", ""},
    {"script scheme in mixed case", "JavaScript:alert(1)", ""},
    {"file scheme", "file:///C:/Windows/system32/calc.exe", ""},
    {"other scheme", "ftp://example.com", ""},
    {"shell scheme", "shell:startup", ""},
    {"drive path", "C:\\Windows\\notepad.exe", ""},
    {"share path", "\\\\server\\share\\x.exe", ""},
    {"root path", "/etc/passwd", ""},
    {"web scheme without a host", "http:example.com", ""},
    {"web scheme with three slashes", "http:///etc/passwd", ""},
    {"empty mail address", "mailto:", ""},
    {"inner white space", "www.exa mple.com", ""},
    {"line break", "www.example.com\r\nrm", ""},
    {"quote", "http://example.com/\"a", ""},
    {"control character", "http://example.com/\x01", ""},
    {"empty", "", ""},
    {"blank", "   ", ""},
    {"starts with a dash", "-oProxyCommand=x", ""},
};

} // namespace

TEST(SkinLinks, OnlyWebAndMailAddressesPass)
{
  for (const LINK_CASE& c : kLinkCases) {
    const CString address = SafeLinkAddress(CString(W(Widen(c.text))));
    EXPECT_EQ(Narrow(address), c.address) << c.what;
  }
}

TEST(SkinLinks, RefusedLinksNeverReachTheShell)
{
  CShellExecuteRecorder shell;
  for (const LINK_CASE& c : kLinkCases) {
    shell.Clear();
    const BOOL opened = OpenLinkAddress(nullptr, CString(W(Widen(c.text))));
    const auto calls = shell.Calls();
    if (*c.address == 0) {
      EXPECT_FALSE(opened) << c.what;
      EXPECT_TRUE(calls.empty()) << c.what;
    } else {
      EXPECT_TRUE(opened) << c.what;
      ASSERT_EQ(calls.size(), 1u) << c.what;
      EXPECT_EQ(calls[0].operation, "open") << c.what;
      EXPECT_EQ(calls[0].file, c.address) << c.what;
      EXPECT_EQ(calls[0].parameters, "(null)") << c.what;
      EXPECT_EQ(calls[0].show, SW_SHOWNORMAL) << c.what;
    }
  }
}

TEST(SkinLinks, AFailingShellIsReported)
{
  CShellExecuteRecorder shell(SE_ERR_NOASSOC);
  EXPECT_FALSE(OpenLinkAddress(nullptr, L"www.example.com"));
  EXPECT_EQ(shell.Calls().size(), 1u);
}
