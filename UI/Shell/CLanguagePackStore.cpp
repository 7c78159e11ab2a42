// Finding, loading and choosing the language packs.
#include "UI/Shell/CLanguagePackStore.h"
#include <algorithm>
#include <vector>
#include "Shared/SubFolders.h"
#include "UI/Shell/DeleteMapValues.h"

const wchar_t* const CLanguagePackStore::s_defaultLanguage = L"TavuroDefault English";
const wchar_t* const CLanguagePackStore::s_fileName = L"Language.xml";

namespace {

bool CanRead(const CString& path)
{
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

} // namespace

CLanguagePackStore::~CLanguagePackStore()
{
  RemoveAll();
}

int CLanguagePackStore::ScanLanguages(const CString& languageFolder)
{
  RemoveAll();
  CString folder = languageFolder;
  if (folder.Right(1) == L"\\")
    folder = folder.Left(folder.GetLength() - 1);
  int count = 0;
  for (const CString& name : SortedSubFolders(folder)) {
    CString path;
    path.Format(L"%s\\%s\\%s", (LPCWSTR)folder, (LPCWSTR)name, s_fileName);
    if (!CanRead(path))
      continue;
    CXMLData* pack = new CXMLData;
    if (!pack->Load(path)) {
      delete pack;
      continue;
    }
    pack->ParseNode(nullptr);
    void* earlier = nullptr;
    if (m_packs.Lookup(pack->GetName(), earlier))
      delete static_cast<CXMLData*>(earlier);
    m_packs.SetAt(pack->GetName(), pack);
    ++count;
  }
  return count;
}

CXMLData* CLanguagePackStore::Find(const CString& name) const
{
  void* pack = nullptr;
  return m_packs.Lookup(name, pack) ? static_cast<CXMLData*>(pack) : nullptr;
}

CXMLData* CLanguagePackStore::FindOrFallback(const CString& name) const
{
  if (CXMLData* pack = Find(name))
    return pack;
  if (CXMLData* pack = Find(s_defaultLanguage))
    return pack;
  CStringArray names;
  GetNames(names);
  return names.GetSize() > 0 ? Find(names.GetAt(0)) : nullptr;
}

void CLanguagePackStore::GetNames(CStringArray& names) const
{
  std::vector<CString> sorted;
  POSITION pos = m_packs.GetStartPosition();
  while (pos != nullptr) {
    CString name;
    void* pack = nullptr;
    m_packs.GetNextAssoc(pos, name, pack);
    sorted.push_back(name);
  }
  std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  names.RemoveAll();
  for (const CString& name : sorted)
    names.Add(name);
}

void CLanguagePackStore::RemoveAll()
{
  DeleteMapValues<CXMLData>(m_packs);
}
