// String resources: CString::LoadString, Format and AfxMessageBox with a
// string id find the text in a second module of the resource chain.
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/fixtures/AfxStrings/AfxStringIds.h"

namespace {

// Loads the fixture module once: it joins the chain from its DllMain.
class StringResources : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    std::string folder = tavuro_test::Env("TAVURO_BINARY_DIR") + "/fixtures/AfxStrings";
    s_module = AfxLoadLibrary(tavuro_test::W(tavuro_test::DosPath(folder + "/afxstrings.dll.so")));
  }
  void SetUp() override { ASSERT_NE(s_module, nullptr) << "the fixture module did not load"; }
  static HINSTANCE s_module;
};

HINSTANCE StringResources::s_module = nullptr;

TEST_F(StringResources, LoadStringFindsTheTextInTheChain)
{
  struct Case {
    UINT id;
    BOOL found;
    LPCWSTR text;
  };
  const Case cases[] = {
    {IDS_FIXTURE_PLAIN, TRUE, L"Text from the second module"},
    {IDS_FIXTURE_UNICODE, TRUE, L"Gr\x00FC\x00DF" L"e \x2013 \x4E2D\x6587"},
    {IDS_FIXTURE_ABSENT, FALSE, L"unchanged"},
  };
  for (const Case& c : cases) {
    CString chained(L"unchanged");
    EXPECT_EQ(chained.LoadString(c.id), c.found) << c.id;
    EXPECT_EQ(chained, CString(c.text)) << c.id;
    CString direct(L"unchanged");
    EXPECT_EQ(direct.LoadString(s_module, c.id), c.found) << c.id;
    EXPECT_EQ(direct, CString(c.text)) << c.id;
  }
  CStringA narrow;
  ASSERT_TRUE(narrow.LoadString(IDS_FIXTURE_PLAIN));
  EXPECT_EQ(narrow, CStringA("Text from the second module"));
}

TEST_F(StringResources, FormatAndMessageBoxTakeStringIds)
{
  CString s;
  s.Format(IDS_FIXTURE_FORMAT, L"ann", 3);
  EXPECT_EQ(s, CString(L"Signed in as ann (3)"));

  CString shown;
  AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook([&shown](HWND, LPCWSTR text, LPCWSTR, UINT) {
    shown = text;
    return IDOK;
  });
  EXPECT_EQ(AfxMessageBox(IDS_FIXTURE_PLAIN, MB_OK), IDOK);
  AfxSetMessageBoxHook(previous);
  EXPECT_EQ(shown, CString(L"Text from the second module"));
}

}  // namespace
