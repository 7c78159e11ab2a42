// The resource chain: a library that joins it from its DllMain lends its
// dialogs, menus, string tables and HTML pages to AfxFindResourceHandle and
// CString::LoadString, and its runtime classes to FromName, until it is
// unloaded.
#include <string>
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/fixtures/ResourceModule/ResourceFixtureIds.h"

namespace {

bool ChainHolds(HMODULE hModule)
{
  for (CDynLinkLibrary* p = AfxGetModuleState()->m_pFirstDLL; p != nullptr; p = p->m_pNextDLL)
    if (p->m_hModule == hModule)
      return true;
  return false;
}

std::string HtmlPage(HMODULE hModule)
{
  HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCEW(IDR_FIXTURE_PAGE), RT_HTML);
  if (hRes == nullptr)
    return "";
  const char* data = static_cast<const char*>(::LockResource(::LoadResource(hModule, hRes)));
  return std::string(data, ::SizeofResource(hModule, hRes));
}

TEST(ResourceChain, StateDefaultsToTheProgram)
{
  HINSTANCE program = ::GetModuleHandleW(nullptr);
  EXPECT_EQ(AfxGetInstanceHandle(), program);
  EXPECT_EQ(AfxGetResourceHandle(), program);
  EXPECT_EQ(CString(AfxGetAppName()), CString(L"AfxTests"));
  AfxSetResourceHandle(::GetModuleHandleW(L"Afx.dll"));
  EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleW(L"Afx.dll"));
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), program);
}

TEST(ResourceChain, FindsEachKindInTheLibraryThatHoldsIt)
{
  const HINSTANCE program = AfxGetInstanceHandle();
  const tavuro_test::WString path = tavuro_test::AppDir() + u"\\AfxResourceFixture.dll";
  struct Case {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
  };
  const Case cases[] = {
    {"dialog template", MAKEINTRESOURCEW(IDD_FIXTURE_DIALOG), RT_DIALOG},
    {"menu", MAKEINTRESOURCEW(IDR_FIXTURE_MENU), RT_MENU},
    {"HTML page", MAKEINTRESOURCEW(IDR_FIXTURE_PAGE), RT_HTML},
    {"string block", MAKEINTRESOURCEW(IDS_FIXTURE_TEXT / 16 + 1), RT_STRING},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfxFindResourceHandle(c.name, c.type), program) << "not yet loaded: " << c.what;
  CString text;
  EXPECT_FALSE(text.LoadString(IDS_FIXTURE_TEXT));

  HINSTANCE library = AfxLoadLibrary(tavuro_test::W(path));
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(ChainHolds(library)) << "joined from its DllMain";
  for (const Case& c : cases)
    EXPECT_EQ(AfxFindResourceHandle(c.name, c.type), library) << c.what;
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(9999), RT_DIALOG), program) << "held by none";

  EXPECT_EQ(AfxFindStringResourceHandle(IDS_FIXTURE_TEXT), library);
  EXPECT_EQ(AfxFindStringResourceHandle(IDS_FIXTURE_TEXT + 1), program) << "same block, no text";
  ASSERT_TRUE(text.LoadString(IDS_FIXTURE_TEXT));
  EXPECT_EQ(text, CString(L"Text from the fixture library"));
  ASSERT_TRUE(text.LoadString(IDS_FIXTURE_OTHER));
  EXPECT_EQ(text, CString(L"Another block"));
  EXPECT_NE(HtmlPage(library).find("fixture page"), std::string::npos);

  CRuntimeClass* pClass = CRuntimeClass::FromName("CFixtureObject");
  ASSERT_NE(pClass, nullptr) << "the library's runtime class is known by name";
  EXPECT_EQ(CRuntimeClass::FromName(L"CFixtureObject"), pClass);
  CObject* pObject = pClass->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsKindOf(pClass));
  EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
  delete pObject;

  // Unloading takes the library out of the chain and its class out of the list.
  ASSERT_TRUE(AfxFreeLibrary(library));
  EXPECT_EQ(::GetModuleHandleW(tavuro_test::W(path)), nullptr) << "the library was unloaded";
  EXPECT_FALSE(ChainHolds(library));
  for (const Case& c : cases)
    EXPECT_EQ(AfxFindResourceHandle(c.name, c.type), program) << "after unloading: " << c.what;
  EXPECT_EQ(CRuntimeClass::FromName("CFixtureObject"), nullptr);
}

} // namespace
