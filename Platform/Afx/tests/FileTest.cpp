// CFile and CFileFind on a temporary folder: open modes and share modes,
// reading, writing, seeking and lengths, failures as CFileException, and
// folder searches.
#include <functional>
#include <map>
#include <string>
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxTestHelpers.h"

using afx_test::ThrownClass;
using tavuro_test::CTempFolder;

namespace {

CString PathIn(const CTempFolder& folder, const char* name)
{
  return CString(tavuro_test::W(folder.Dos(name)));
}

void WriteText(const CString& path, const char* text)
{
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  file.Write(text, static_cast<UINT>(strlen(text)));
}

std::string ReadText(const CString& path)
{
  CFile file(path, CFile::modeRead | CFile::shareDenyNone);
  std::string text(static_cast<size_t>(file.GetLength()), '\0');
  if (!text.empty()) {
    EXPECT_EQ(file.Read(&text[0], static_cast<UINT>(text.size())), text.size());
  }
  return text;
}

// The cause and OS error of the CFileException a call throws.
struct FileFailure {
  int cause = -1;
  LONG osError = 0;
  CString fileName;
};

FileFailure FailureOf(const std::function<void()>& call)
{
  FileFailure failure;
  try {
    call();
  } catch (CFileException* e) {
    failure.cause = e->m_cause;
    failure.osError = e->m_lOsError;
    failure.fileName = e->m_strFileName;
    e->Delete();
  }
  return failure;
}

TEST(CFileOpen, ModesCreateTruncateOrKeepTheFile)
{
  CTempFolder folder;
  CString path = PathIn(folder, "data.bin");
  struct Case {
    const char* what;
    UINT flags;
    bool exists;      // the file holds "old" before the call
    BOOL opened;
    std::string after;  // the content once "new" is written (when open for writing)
  };
  const Case cases[] = {
    {"create makes a missing file", CFile::modeCreate | CFile::modeWrite, false, TRUE, "new"},
    {"create truncates", CFile::modeCreate | CFile::modeWrite, true, TRUE, "new"},
    {"create without truncation keeps the content", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite,
     true, TRUE, "new+tail"},
    {"create without truncation makes a missing file", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
     false, TRUE, "new"},
    {"write without create needs the file", CFile::modeWrite, false, FALSE, ""},
    {"write without create overwrites from the start", CFile::modeWrite | CFile::typeBinary, true, TRUE, "new+tail"},
    {"read leaves the file alone", CFile::modeRead | CFile::shareDenyWrite, true, TRUE, "old+tail"},
  };
  for (const Case& c : cases) {
    ::DeleteFileW(path);
    if (c.exists)
      WriteText(path, "old+tail");
    CFile file;
    CFileException error;
    BOOL opened = file.Open(path, c.flags, &error);
    ASSERT_EQ(opened, c.opened) << c.what;
    if (!opened) {
      EXPECT_EQ(error.m_cause, CFileException::fileNotFound) << c.what;
      EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND) << c.what;
      EXPECT_EQ(error.m_strFileName, path) << c.what;
      EXPECT_EQ(file.m_hFile, CFile::hFileNull) << c.what;
      continue;
    }
    EXPECT_EQ(file.GetFilePath(), path) << c.what;
    if ((c.flags & 3) != CFile::modeRead)
      file.Write("new", 3);
    file.Close();
    EXPECT_EQ(ReadText(path), c.after) << c.what;
  }
}

TEST(CFileOpen, FailuresNameTheCauseAndTheFile)
{
  CTempFolder folder;
  CString missing = PathIn(folder, "missing.txt");
  CString inMissingFolder = PathIn(folder, "no-such-folder/x.txt");
  CString existing = PathIn(folder, "here.txt");
  WriteText(existing, "abc");

  struct Case {
    const char* what;
    std::function<void()> call;
    int cause;
    CString fileName;
  };
  const Case cases[] = {
    {"the opening constructor throws", [&] { CFile f(missing, CFile::modeRead); }, CFileException::fileNotFound,
     missing},
    {"a missing folder is a bad path", [&] { CFile f(inMissingFolder, CFile::modeCreate | CFile::modeWrite); },
     CFileException::badPath, inMissingFolder},
    {"reading a file opened for writing", [&] {
       CFile f(existing, CFile::modeWrite);
       char c;
       f.Read(&c, 1);
     }, CFileException::accessDenied, existing},
    {"seeking before the start", [&] {
       CFile f(existing, CFile::modeRead);
       f.Seek(-1, CFile::begin);
     }, CFileException::badSeek, existing},
    {"removing a missing file", [&] { CFile::Remove(missing); }, CFileException::fileNotFound, missing},
    {"renaming a missing file", [&] { CFile::Rename(missing, existing + L".new"); }, CFileException::fileNotFound,
     missing},
  };
  for (const Case& c : cases) {
    FileFailure f = FailureOf(c.call);
    EXPECT_EQ(f.cause, c.cause) << c.what << " (OS error " << f.osError << ")";
    EXPECT_EQ(f.fileName, c.fileName) << c.what;
  }

  // The message names the file.
  CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, missing);
  WCHAR text[300];
  UINT help = 99;
  ASSERT_TRUE(e.GetErrorMessage(text, 300, &help));
  EXPECT_NE(CString(text).Find(missing), -1) << ToUtf8String(CString(text));
  EXPECT_EQ(help, 0u);
  WCHAR shortText[6];
  ASSERT_TRUE(e.GetErrorMessage(shortText, 6));
  EXPECT_EQ(CString(shortText).GetLength(), 5) << "truncated to the buffer";
}

TEST(CFileOpen, ShareModesDecideWhatASecondOpenMay)
{
  CTempFolder folder;
  CString path = PathIn(folder, "shared.txt");
  WriteText(path, "x");
  struct Case {
    const char* what;
    UINT first;
    UINT second;
    BOOL secondOpens;
  };
  const Case cases[] = {
    {"exclusive refuses a reader", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone,
     FALSE},
    {"deny-write lets a reader in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone,
     TRUE},
    {"deny-write refuses a writer", CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone,
     FALSE},
    {"deny-none lets a writer in", CFile::modeReadWrite | CFile::shareDenyNone,
     CFile::modeWrite | CFile::shareDenyNone, TRUE},
  };
  for (const Case& c : cases) {
    CFile first(path, c.first);
    CFile second;
    CFileException error;
    EXPECT_EQ(second.Open(path, c.second, &error), c.secondOpens) << c.what;
    if (!c.secondOpens) {
      EXPECT_EQ(error.m_cause, CFileException::sharingViolation) << c.what;
    }
  }
}

TEST(CFileData, ReadsWritesSeeksAndSetsTheLength)
{
  CTempFolder folder;
  CString path = PathIn(folder, "numbers.dat");
  CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(file.GetLength(), 10u);

  char buffer[16] = {};
  EXPECT_EQ(file.Seek(3, CFile::begin), 3u);
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(file.Seek(-2, CFile::current), 5u);
  EXPECT_EQ(file.Seek(-2, CFile::end), 8u);
  EXPECT_EQ(file.Read(buffer, 16), 2u) << "fewer bytes at the end";
  EXPECT_EQ(file.Read(buffer, 16), 0u);
  file.SeekToBegin();
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(file.SeekToEnd(), 10u);

  file.SetLength(4);
  EXPECT_EQ(file.GetLength(), 4u);
  file.SetLength(6);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, 16), 6u);
  EXPECT_EQ(std::string(buffer, 6), std::string("0123\0\0", 6)) << "grown with zero bytes";
  file.Flush();

  CFileStatus status;
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 6u);
  EXPECT_EQ(CString(status.m_szFullName), path);
  EXPECT_LE(std::abs(static_cast<long long>(status.m_mtime.GetTime() - CTime::GetCurrentTime().GetTime())), 60);
  EXPECT_EQ(file.GetFileName(), CString(L"numbers.dat"));
  EXPECT_EQ(file.GetFileTitle(), CString(L"numbers"));
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  file.Close();  // closing twice is harmless

  CFileStatus byName;
  ASSERT_TRUE(CFile::GetStatus(path, byName));
  EXPECT_EQ(byName.m_size, 6u);
  EXPECT_FALSE(byName.m_attribute & CFile::directory);
  EXPECT_FALSE(CFile::GetStatus(PathIn(folder, "none"), byName));

  CString renamed = PathIn(folder, "renamed.dat");
  CFile::Rename(path, renamed);
  EXPECT_FALSE(CFile::GetStatus(path, byName));
  CFile::Remove(renamed);
  EXPECT_FALSE(CFile::GetStatus(renamed, byName));
}

TEST(CFileFindSearch, VisitsEachEntryOnceWithItsDetails)
{
  CTempFolder folder;
  WriteText(PathIn(folder, "a.txt"), "abc");
  WriteText(PathIn(folder, "b.log"), "hello");
  WriteText(PathIn(folder, "c.txt"), "");
  ASSERT_TRUE(::CreateDirectoryW(PathIn(folder, "sub"), nullptr));
  CString root(tavuro_test::W(folder.Dos()));

  struct Entry {
    int seen = 0;
    ULONGLONG length = 0;
    bool directory = false;
    bool dots = false;
    CString path;
    CString title;
  };
  CFileFind finder;
  std::map<std::string, Entry> entries;
  BOOL more = finder.FindFile(root + L"\\*.*");
  ASSERT_TRUE(more);
  EXPECT_TRUE(finder.GetFileName().IsEmpty()) << "no entry before the first FindNextFile";
  while (more) {
    more = finder.FindNextFile();
    Entry& e = entries[ToUtf8String(finder.GetFileName())];
    ++e.seen;
    e.length = finder.GetLength();
    e.directory = finder.IsDirectory() != FALSE;
    e.dots = finder.IsDots() != FALSE;
    e.path = finder.GetFilePath();
    e.title = finder.GetFileTitle();
  }
  EXPECT_EQ(finder.GetRoot(), root);
  EXPECT_FALSE(finder.FindNextFile()) << "the search is over";

  for (const char* name : {"a.txt", "b.log", "c.txt", "sub"}) {
    ASSERT_EQ(entries.count(name), 1u) << name;
    EXPECT_EQ(entries[name].seen, 1) << name;
    EXPECT_FALSE(entries[name].dots) << name;
    EXPECT_EQ(entries[name].path, root + L"\\" + CString(name)) << name;
  }
  EXPECT_EQ(entries["a.txt"].length, 3u);
  EXPECT_EQ(entries["b.log"].length, 5u);
  EXPECT_EQ(entries["a.txt"].title, CString(L"a"));
  EXPECT_TRUE(entries["sub"].directory);
  EXPECT_FALSE(entries["a.txt"].directory);
  for (auto& e : entries) {
    if (e.first == "." || e.first == "..") {
      EXPECT_TRUE(e.second.dots && e.second.directory) << e.first;
    }
  }

  // A pattern narrows the search; nothing matching gives FALSE at once.
  std::map<std::string, int> texts;
  for (more = finder.FindFile(root + L"\\*.txt"); more;) {
    more = finder.FindNextFile();
    ++texts[ToUtf8String(finder.GetFileName())];
  }
  EXPECT_EQ(texts, (std::map<std::string, int>{{"a.txt", 1}, {"c.txt", 1}}));
  EXPECT_FALSE(finder.FindFile(root + L"\\*.none"));
  EXPECT_FALSE(finder.FindFile(root + L"\\missing\\*.*"));
  EXPECT_FALSE(finder.FindNextFile());
}

// The platform searches folders whose paths are longer than MAX_PATH; the
// entries found there must still be named in their own folder, not at the
// root of the drive.
TEST(CFileFindSearch, EntriesOfALongFolderPathKeepTheirFolder)
{
  CTempFolder folder;
  std::string deep;
  for (int i = 0; i < 8; ++i)
    deep += (i == 0 ? "" : "/") + std::string("folder-with-a-long-name-") + std::to_string(i) + "-abcdefghij";
  ASSERT_EQ(std::system(("mkdir -p '" + folder.Unix() + "/" + deep + "'").c_str()), 0);
  CString root = PathIn(folder, deep.c_str());
  ASSERT_GT(root.GetLength(), MAX_PATH);
  WriteText(root + L"\\found.txt", "x");

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(root + L"\\*.txt"));
  finder.FindNextFile();
  EXPECT_EQ(finder.GetFileName(), CString(L"found.txt"));
  EXPECT_EQ(finder.GetRoot(), root);
  EXPECT_EQ(finder.GetFilePath(), root + L"\\found.txt");
}

} // namespace
