// The system service's process, host, file-version and folder slots, and the
// exported CDirectory, through the real module.
#include <set>
#include <sstream>
#include "Utils/CDirectory.h"
#include "Utils/tests/UtilsModule.h"

namespace {

using tavuro_test::CTempFolder;
using tavuro_test::W;
using tavuro_test::WString;

constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);
// A process id that no process has (ids are multiples of 4 far below this).
constexpr DWORD kNoSuchProcess = 0x7FFFFFF0;

class SystemService : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_system); }
  CUtilsModule m_utils;
  TReleaseRef<ISystemService> m_system{m_utils.Service<ISystemService>(IID_ISystemService)};
};

// A child that waits on its standard input until it is killed.
class CWaitingChild {
public:
  CWaitingChild()
  {
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    if (!CreatePipe(&m_read, &m_write, &sa, 0))
      return;
    SetHandleInformation(m_write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = m_read;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    WCHAR commandLine[] = L"cmd.exe /c set /p line=";
    if (CreateProcessW(L"C:\\windows\\system32\\cmd.exe", commandLine, nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &si, &m_info))
      return;
    m_info = PROCESS_INFORMATION{};
  }
  ~CWaitingChild()
  {
    if (m_info.hProcess != nullptr) {
      TerminateProcess(m_info.hProcess, 1);
      CloseHandle(m_info.hProcess);
      CloseHandle(m_info.hThread);
    }
    if (m_read != nullptr)
      CloseHandle(m_read);
    if (m_write != nullptr)
      CloseHandle(m_write);
  }
  CWaitingChild(const CWaitingChild&) = delete;
  CWaitingChild& operator=(const CWaitingChild&) = delete;

  DWORD Id() const { return m_info.dwProcessId; }
  HANDLE Process() const { return m_info.hProcess; }

private:
  HANDLE m_read = nullptr;
  HANDLE m_write = nullptr;
  PROCESS_INFORMATION m_info = {};
};

std::string NarrowOf(const wchar_t* text)
{
  return tavuro_test::Narrow(text);
}

TEST_F(SystemService, NamesAndKillsAChildProcess)
{
  CWaitingChild child;
  ASSERT_NE(child.Process(), nullptr);
  // The child names its first module once its loader has run; until then
  // the name may come back empty, which still counts as success.
  CString name;
  for (int i = 0; i < 100 && name.IsEmpty(); ++i) {
    wchar_t* text = nullptr;
    HRESULT hr = m_system->GetProcessName(child.Id(), &text);
    if (hr == S_OK) {
      ASSERT_NE(text, nullptr);
      name = text;
      delete[] text;
    } else {
      EXPECT_EQ(text, nullptr);
    }
    if (name.IsEmpty())
      Sleep(50);
  }
  EXPECT_EQ(name.CompareNoCase(L"cmd.exe"), 0) << "[" << NarrowOf(name) << "]";

  EXPECT_EQ(WaitForSingleObject(child.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still waiting";
  EXPECT_EQ(m_system->KillProcess(child.Id()), TRUE);
  ASSERT_EQ(WaitForSingleObject(child.Process(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD exitCode = 1;
  GetExitCodeProcess(child.Process(), &exitCode);
  EXPECT_EQ(exitCode, 0u) << "terminated with exit code 0";
}

TEST_F(SystemService, ProcessesThatDoNotExistAreNeitherNamedNorKilled)
{
  wchar_t* name = reinterpret_cast<wchar_t*>(0x1234);
  EXPECT_EQ(m_system->GetProcessName(kNoSuchProcess, &name), kFail);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(m_system->KillProcess(kNoSuchProcess), FALSE);
}

// The host's IPv4 interface addresses, which Winsock gives for the host's
// own name.
std::set<std::string> HostAddresses()
{
  std::istringstream words(CommandOutput("hostname -I 2>/dev/null"));
  std::set<std::string> addresses;
  std::string address;
  while (words >> address)
    if (address.find(':') == std::string::npos)
      addresses.insert(address);
  return addresses;
}

TEST_F(SystemService, LocalAddressIsTheHostsIPv4Address)
{
  std::string text = NarrowOf(m_system->GetLocalIPAddress());
  EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
  std::set<std::string> expected = HostAddresses();
  if (expected.empty())
    return;
  // Several addresses are joined without a separator.
  size_t total = 0;
  for (const std::string& address : expected) {
    EXPECT_NE(text.find(address), std::string::npos) << address << " in " << text;
    total += address.size();
  }
  EXPECT_EQ(text.size(), total) << text;
}

WString FixturePath(const char* name)
{
  return tavuro_test::DosPath(tavuro_test::Env("UTILS_FIXTURE_DIR") + "/" + name);
}

TEST_F(SystemService, FileVersionIsFormattedAndBoundedToFourteenCharacters)
{
  struct Case {
    const char* file;
    HRESULT result;
    const char* text;  // null: out left as it was
    const char* what;
  };
  const Case cases[] = {
    {"Versioned.dll", S_OK, "v06.00.02.017", "the fields of 6.0.2.17"},
    {"WideVersion.dll", S_OK, "v100.2000.655", "parts wider than their fields are cut at 13 characters"},
    {"Unversioned.dll", kFail, nullptr, "a module without a version resource"},
    {"Missing.dll", kFail, nullptr, "a missing file"},
  };
  for (const Case& c : cases) {
    wchar_t out[32];
    for (wchar_t& ch : out)
      ch = L'#';
    EXPECT_EQ(m_system->GetFileVersion(W(FixturePath(c.file)), out), c.result) << c.what;
    if (c.text == nullptr) {
      EXPECT_EQ(out[0], L'#') << c.what;
      continue;
    }
    EXPECT_EQ(NarrowOf(out), c.text) << c.what;
    for (int i = 14; i < 32; ++i)
      ASSERT_EQ(out[i], L'#') << c.what << ": nothing written past 14 characters";
  }
  wchar_t out[16] = {};
  EXPECT_EQ(m_system->GetFileVersion(nullptr, out), kFail);
}

TEST_F(SystemService, CreateDirMakesEveryMissingFolderOfAPath)
{
  CTempFolder temp;
  WString deep = temp.Dos();
  // Deeper than the 260 characters of a classic path buffer.
  for (int i = 0; deep.size() < 300; ++i)
    deep += u"\\level" + tavuro_test::Widen(std::to_string(i));
  struct Case {
    WString path;
    BOOL result;
    const char* what;
  };
  const Case cases[] = {
    {temp.Dos("a\\b\\c"), TRUE, "three new levels"},
    {temp.Dos("a\\b\\c"), TRUE, "an existing folder"},
    {temp.Dos("t\\u\\"), TRUE, "a trailing backslash"},
    {temp.Dos("p/q"), TRUE, "a slash is part of a name"},
    {deep, TRUE, "a path of more than 260 characters"},
    {u"Q:\\nowhere\\at\\all", FALSE, "a drive that does not exist"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_system->CreateDir(W(c.path), nullptr), c.result) << c.what;
    if (c.result) {
      EXPECT_EQ(m_system->IsDir(W(c.path)), TRUE) << c.what;
    }
  }
  EXPECT_EQ(m_system->IsDir(W(temp.Dos("t\\u"))), TRUE);
  EXPECT_EQ(CDirectory().CreateDir(tavuro_test::Narrow(W(temp.Dos("ansi\\form"))).c_str(), nullptr), TRUE);
  EXPECT_EQ(CDirectory().IsDir(W(temp.Dos("ansi\\form"))), TRUE);
}

TEST_F(SystemService, IsDirIsTrueForFoldersOnly)
{
  CTempFolder temp;
  std::system(("touch '" + temp.Unix() + "/file.txt'").c_str());
  EXPECT_EQ(m_system->IsDir(W(temp.Dos())), TRUE);
  EXPECT_EQ(m_system->IsDir(W(temp.Dos("file.txt"))), FALSE);
  EXPECT_EQ(m_system->IsDir(W(temp.Dos("missing"))), FALSE);
  EXPECT_EQ(m_system->IsDir(nullptr), FALSE);
}

bool UnixExists(const std::string& path)
{
  return std::system(("test -e '" + path + "'").c_str()) == 0;
}

TEST_F(SystemService, CopiesAndDeletesFoldersSilentlyUnderTheirOwnNames)
{
  CTempFolder temp;
  // "%" has no meaning in a path.
  std::system(("mkdir -p '" + temp.Unix() + "/src%s%d/inner' && echo data > '" + temp.Unix() +
               "/src%s%d/inner/f.txt'")
                  .c_str());
  EXPECT_EQ(m_system->CopyFiles(W(temp.Dos("src%s%d")), W(temp.Dos("copy%n"))), TRUE);
  EXPECT_TRUE(UnixExists(temp.Unix() + "/copy%n/inner/f.txt"));
  EXPECT_EQ(CDirectory().CopyDir(CString(W(temp.Dos("src%s%d\\inner\\f.txt"))), CString(W(temp.Dos("f2.txt")))),
            TRUE);
  EXPECT_TRUE(UnixExists(temp.Unix() + "/f2.txt"));

  EXPECT_EQ(m_system->DeleteDir(W(temp.Dos("copy%n"))), TRUE);
  EXPECT_FALSE(UnixExists(temp.Unix() + "/copy%n"));
  EXPECT_TRUE(UnixExists(temp.Unix() + "/src%s%d/inner/f.txt")) << "only the named folder goes";
  EXPECT_EQ(m_system->DeleteDir(W(temp.Dos("missing"))), FALSE);
}

// What a folder holds, as "find" lists it from there.
std::string Listing(const std::string& unixFolder)
{
  return CommandOutput("cd '" + unixFolder + "' && find . | sort");
}

TEST_F(SystemService, ShellPathsWithWildcardsNameNothingAndTouchNothing)
{
  CTempFolder temp;
  std::system(("mkdir -p '" + temp.Unix() + "/keep/in' '" + temp.Unix() + "/other' && echo x > '" + temp.Unix() +
               "/keep/in/f.txt' && echo y > '" + temp.Unix() + "/top.txt'")
                  .c_str());
  const std::string before = Listing(temp.Unix());
  // No file name holds "*" or "?": each of these paths names no file.
  const WString patterns[] = {temp.Dos("*"), temp.Dos("k*"), temp.Dos("?eep"), temp.Dos("keep/*.txt"),
                              temp.Dos("keep/in/*")};
  for (const WString& pattern : patterns) {
    std::string what = tavuro_test::Narrow(W(pattern));
    EXPECT_EQ(m_system->DeleteDir(W(pattern)), FALSE) << what;
    EXPECT_EQ(m_system->CopyFiles(W(pattern), W(temp.Dos("other"))), FALSE) << what;
    EXPECT_EQ(m_system->CopyFiles(W(temp.Dos("top.txt")), W(pattern)), FALSE) << what;
    ASSERT_EQ(Listing(temp.Unix()), before) << what;
  }
}

TEST_F(SystemService, ShellPathsTooLongForTheirBufferAreRefusedNotCut)
{
  CTempFolder temp;
  // An existing folder whose name is exactly the first 259 characters of a
  // longer path: a cut path would name it.
  WString base = temp.Dos() + u"\\";
  std::string name(259 - base.size(), 'k');
  std::system(("mkdir -p '" + temp.Unix() + "/" + name + "'").c_str());
  WString longPath = base + tavuro_test::Widen(name) + u"zzz";
  ASSERT_EQ(longPath.size(), 262u);

  EXPECT_EQ(m_system->DeleteDir(W(longPath)), FALSE);
  EXPECT_TRUE(UnixExists(temp.Unix() + "/" + name)) << "the folder a cut path names is left alone";
  EXPECT_EQ(m_system->CopyFiles(W(longPath), W(temp.Dos("target"))), FALSE);
  EXPECT_EQ(m_system->CopyFiles(W(temp.Dos() + u"\\" + tavuro_test::Widen(name)), W(longPath)), FALSE);
  EXPECT_FALSE(UnixExists(temp.Unix() + "/target"));
}

TEST_F(SystemService, ReservedSlotsFail)
{
  EXPECT_EQ(m_system->Reserved12(nullptr, nullptr, nullptr), kFail);
  EXPECT_EQ(m_system->Reserved13(nullptr, nullptr, nullptr), kFail);
}

} // namespace
