// Runtime classes (names, bases, IsKindOf, dynamic creation, down-casts) and
// the exception classes: their messages, Delete, ReportError through the
// message-box seam, and the guard for entries from Win32.
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxTestHelpers.h"

using afx_test::ThrownClass;

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
public:
  int m_radius = 5;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(RuntimeClass, NamesBasesAndKinds)
{
  CCircle circle;
  const CObject& object = circle;
  struct Case {
    const CRuntimeClass* pClass;
    bool kindOf;
  };
  const Case cases[] = {
    {RUNTIME_CLASS(CCircle), true},  {RUNTIME_CLASS(CShape), true},      {RUNTIME_CLASS(CObject), true},
    {RUNTIME_CLASS(CSquare), false}, {RUNTIME_CLASS(CException), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(object.IsKindOf(c.pClass) != FALSE, c.kindOf) << c.pClass->m_lpszClassName;

  const CRuntimeClass* pClass = object.GetRuntimeClass();
  EXPECT_EQ(pClass, CCircle::GetThisClass());
  EXPECT_STREQ(pClass->m_lpszClassName, "CCircle");
  EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
  EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CShape));
  EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  EXPECT_TRUE(RUNTIME_CLASS(CCircle)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));

  // The layer's own classes carry their names too.
  CStringArray strings;
  CFileException fileError;
  EXPECT_STREQ(strings.GetRuntimeClass()->m_lpszClassName, "CStringArray");
  EXPECT_TRUE(fileError.IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_STREQ(CWinThread::GetThisClass()->m_pBaseClass->m_lpszClassName, "CCmdTarget");
}

TEST(RuntimeClass, CreatesByClassOrNameAndDownCasts)
{
  CObject* pObject = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(pObject->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, pObject)->m_radius, 5);
  EXPECT_NE(DYNAMIC_DOWNCAST(CShape, pObject), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, pObject), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_NE(STATIC_DOWNCAST(CShape, pObject), nullptr);
  EXPECT_EQ(ThrownClass([&] { STATIC_DOWNCAST(CSquare, pObject); }), "CInvalidArgException");
  delete pObject;

  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr) << "not dynamically creatable";
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
  EXPECT_EQ(CRuntimeClass::FromName(L"CStringList"), RUNTIME_CLASS(CStringList));
  EXPECT_EQ(CRuntimeClass::FromName("csquare"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(L"C\x00E9"), nullptr);
  CObject* pByName = CRuntimeClass::CreateObject("CSquare");
  ASSERT_NE(pByName, nullptr);
  EXPECT_TRUE(pByName->IsKindOf(RUNTIME_CLASS(CSquare)));
  delete pByName;
}

CString MessageOf(const CException& e)
{
  WCHAR text[256];
  return e.GetErrorMessage(text, 256) ? CString(text) : CString(L"<none>");
}

TEST(Exceptions, EachClassHasItsMessage)
{
  struct Case {
    const char* what;
    std::string thrownClass;
    bool hasMessage;
  };
  std::vector<std::pair<Case, std::function<void()>>> cases = {
    {{"memory", "CMemoryException", true}, [] { AfxThrowMemoryException(); }},
    {{"invalid argument", "CInvalidArgException", true}, [] { AfxThrowInvalidArgException(); }},
    {{"not supported", "CNotSupportedException", true}, [] { AfxThrowNotSupportedException(); }},
    {{"resource", "CResourceException", true}, [] { AfxThrowResourceException(); }},
    {{"user", "CUserException", false}, [] { AfxThrowUserException(); }},
    {{"file", "CFileException", true}, [] { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, L"C:\\x.log"); }},
  };
  for (auto& c : cases) {
    CString message;
    std::string name;
    try {
      c.second();
    } catch (CException* e) {
      name = e->GetRuntimeClass()->m_lpszClassName;
      message = MessageOf(*e);
      e->Delete();
    }
    EXPECT_EQ(name, c.first.thrownClass) << c.first.what;
    EXPECT_EQ(message != CString(L"<none>"), c.first.hasMessage) << c.first.what << ": " << ToUtf8String(message);
  }
  CFileException diskFull(CFileException::diskFull, ERROR_DISK_FULL, L"C:\\x.log");
  EXPECT_NE(MessageOf(diskFull).Find(L"C:\\x.log"), -1);
  CFileException unnamed(CFileException::fileNotFound);
  EXPECT_NE(MessageOf(unnamed).Find(L"unnamed"), -1);
  EXPECT_EQ(MessageOf(CException()), CString(L"<none>"));
}

TEST(Exceptions, OsErrorsMapToCauses)
{
  struct Case {
    DWORD error;
    int cause;
  };
  const Case cases[] = {
    {NO_ERROR, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_NOT_ENOUGH_MEMORY, CFileException::genericException},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFileException::OsErrorToException(static_cast<LONG>(c.error)), c.cause) << c.error;
  EXPECT_EQ(ThrownClass([] { CFileException::ThrowOsError(ERROR_ACCESS_DENIED, L"f"); }), "CFileException");
  EXPECT_EQ(ThrownClass([] { CFileException::ThrowOsError(NO_ERROR); }), "") << "no error, no exception";
}

std::atomic<int> g_destroyed{0};
class CTrackedException : public CSimpleException {
public:
  explicit CTrackedException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
  ~CTrackedException() { ++g_destroyed; }
};

TEST(Exceptions, DeleteFreesOnlyWhatWasMadeWithNew)
{
  g_destroyed = 0;
  CException* pNew = new CTrackedException();
  pNew->Delete();
  EXPECT_EQ(g_destroyed, 1);
  {
    // An exception made not to delete itself, like the shared out-of-memory one.
    CTrackedException notOwned(FALSE);
    notOwned.Delete();
    notOwned.Delete();
    EXPECT_EQ(g_destroyed, 1);
  }
  EXPECT_EQ(g_destroyed, 2) << "destroyed once, at the end of its scope";
  // The shared out-of-memory exception survives every Delete.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ThrownClass([] { AfxThrowMemoryException(); }), "CMemoryException");
}

TEST(Exceptions, ReportErrorGoesThroughTheMessageBoxSeam)
{
  std::vector<std::pair<CString, UINT>> boxes;
  AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT type) {
    boxes.emplace_back(CString(text), type);
    return IDRETRY;
  });
  CFileException sharing(CFileException::sharingViolation, ERROR_SHARING_VIOLATION, L"C:\\shared.txt");
  EXPECT_EQ(sharing.ReportError(MB_RETRYCANCEL), IDRETRY);
  CUserException user;
  user.ReportError();
  AfxSetMessageBoxHook(previous);

  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].first.Find(L"C:\\shared.txt"), -1);
  EXPECT_EQ(boxes[0].second, static_cast<UINT>(MB_RETRYCANCEL));
  EXPECT_FALSE(boxes[1].first.IsEmpty()) << "a general text when the exception has none";
}

TEST(EntryGuard, CatchesEverythingAndReturnsTheFallback)
{
  g_destroyed = 0;
  struct Case {
    const char* what;
    std::function<int()> body;
    int expected;
  };
  const Case cases[] = {
    {"no exception: the body's value", [] { return 7; }, 7},
    {"class-library exception", []() -> int { throw new CTrackedException(); }, -1},
    {"shared out-of-memory exception", []() -> int { AfxThrowMemoryException(); }, -1},
    {"standard exception", []() -> int { throw std::logic_error("bad"); }, -1},
    {"anything else", []() -> int { throw 3.5; }, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfxCallGuarded("test entry", c.body, -1), c.expected) << c.what;
  EXPECT_EQ(g_destroyed, 1) << "the caught exception was deleted";

  bool ran = false;
  AfxCallGuarded("void entry", [&] {
    ran = true;
    AfxThrowNotSupportedException();
  });
  EXPECT_TRUE(ran);
}

// Thread-local data touched by a Win32 entry's guarded body.
thread_local int t_entryValue = 0;

DWORD WINAPI GuardedThreadEntry(LPVOID pParam)
{
  return AfxCallGuarded("thread entry", [pParam]() -> DWORD {
    t_entryValue = *static_cast<int*>(pParam);
    ::Sleep(1);
    return static_cast<DWORD>(t_entryValue + 1);
  }, DWORD(0));
}

TEST(EntryGuard, GuardedBodyOfAWin32EntryMayUseThreadLocalData)
{
  // Code of the Windows calling convention that reaches thread-local data is
  // compiled wrongly here; the guard keeps the body out of the entry itself.
  for (int value : {16, 41}) {
    HANDLE h = ::CreateThread(nullptr, 0, GuardedThreadEntry, &value, 0, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(::WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(h, &code);
    ::CloseHandle(h);
    EXPECT_EQ(code, static_cast<DWORD>(value + 1));
  }
}

} // namespace
