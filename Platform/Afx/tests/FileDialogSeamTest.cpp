// The file dialog's seam: with a hook set, DoModal gets its answer from
// the hook (no box), with the dialog's record filled in from the
// constructor: filters with zeros for separators, default extension and
// flags; the chosen names come back through the path members.
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"

namespace {

std::string Narrow(const CString& s)
{
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i)
    out += static_cast<char>(s[i]);
  return out;
}

// Sets a hook for the test's length.
class CHookScope {
public:
  explicit CHookScope(AFX_FILEDIALOG_HOOK hook) : m_old(AfxSetFileDialogHook(std::move(hook))) {}
  ~CHookScope() { AfxSetFileDialogHook(m_old); }

private:
  AFX_FILEDIALOG_HOOK m_old;
};

// The filter as the hook saw it: entries up to the double zero.
std::vector<std::string> FilterEntries(LPCWSTR psz)
{
  std::vector<std::string> entries;
  while (psz != nullptr && *psz != 0) {
    CString entry(psz);
    entries.push_back(Narrow(entry));
    psz += entry.GetLength() + 1;
  }
  return entries;
}

TEST(FileDialogSeam, OpenDialogAnswersWithThePathTheHookChose)
{
  std::vector<std::string> filters;
  std::string defExt, initial;
  BOOL bOpenSeen = FALSE;
  DWORD dwFlagsSeen = 0;
  CHookScope scope([&](OPENFILENAMEW* pOfn, BOOL bOpen) {
    bOpenSeen = bOpen;
    filters = FilterEntries(pOfn->lpstrFilter);
    defExt = Narrow(CString(pOfn->lpstrDefExt));
    initial = Narrow(CString(pOfn->lpstrFile));
    dwFlagsSeen = pOfn->Flags;
    ::lstrcpynW(pOfn->lpstrFile, L"C:\\users\\me\\notes.backup.txt", static_cast<int>(pOfn->nMaxFile));
    return TRUE;
  });
  CFileDialog dlg(TRUE, L"txt", L"start.txt", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                  L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  EXPECT_EQ(sizeof(OPENFILENAMEW), static_cast<size_t>(dlg.m_ofn.lStructSize));
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(bOpenSeen);
  EXPECT_EQ((std::vector<std::string>{"Text files (*.txt)", "*.txt", "All files (*.*)", "*.*"}), filters);
  EXPECT_EQ("txt", defExt);
  EXPECT_EQ("start.txt", initial);
  EXPECT_TRUE(dwFlagsSeen & OFN_FILEMUSTEXIST);

  EXPECT_EQ("C:\\users\\me\\notes.backup.txt", Narrow(dlg.GetPathName()));
  EXPECT_EQ("notes.backup.txt", Narrow(dlg.GetFileName()));
  EXPECT_EQ("txt", Narrow(dlg.GetFileExt()));
  EXPECT_EQ("notes.backup", Narrow(dlg.GetFileTitle()));
  EXPECT_EQ("C:\\users\\me", Narrow(dlg.GetFolderPath()));
}

TEST(FileDialogSeam, SaveDialogCancelledAndMultipleSelection)
{
  {
    BOOL bOpenSeen = TRUE;
    CHookScope scope([&](OPENFILENAMEW*, BOOL bOpen) {
      bOpenSeen = bOpen;
      return FALSE;
    });
    CFileDialog save(FALSE, L"log", nullptr, OFN_OVERWRITEPROMPT, nullptr);
    EXPECT_EQ(IDCANCEL, save.DoModal());
    EXPECT_FALSE(bOpenSeen);
    EXPECT_EQ(nullptr, save.m_ofn.lpstrFilter);
    EXPECT_TRUE(save.GetPathName().IsEmpty());
  }

  CHookScope scope([](OPENFILENAMEW* pOfn, BOOL) {
    static const WCHAR names[] = L"C:\\pics\0a.png\0b.png\0";
    memcpy(pOfn->lpstrFile, names, sizeof names);
    return TRUE;
  });
  CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, L"Images|*.png||");
  ASSERT_EQ(IDOK, open.DoModal());
  std::vector<std::string> paths;
  for (POSITION pos = open.GetStartPosition(); pos != nullptr;)
    paths.push_back(Narrow(open.GetNextPathName(pos)));
  EXPECT_EQ((std::vector<std::string>{"C:\\pics\\a.png", "C:\\pics\\b.png"}), paths);
  EXPECT_EQ("C:\\pics\\a.png", Narrow(open.GetPathName()));
  EXPECT_EQ("C:\\pics", Narrow(open.GetFolderPath()));
}

} // namespace
