// Benchmark of the skin engine: a full read of the default skin (its
// header-only read beside it), and a skin switch that hands the new skin to
// 500 registered objects, first when the skin is read on its first
// selection and again once every skin is read. Prints times and the
// process's memory; the targets are a load under 100 ms and a switch under
// 50 ms. Runs without a display:
//   testing/wine-run.sh <build>/bin/SabrelBench.exe.so [skins folder]
// Without an argument it measures the shipped skins of data/Skins, or the
// fixture skins of testing/skins while none ships.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/bench/BenchCommon.h"
#include "Shared/SubFolders.h"

namespace {

using sabrel_bench::DosPath;
using sabrel_bench::MemoryMB;
using sabrel_bench::Now;

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Narrow(const CString& text)
{
  CW2A utf8(text, CP_UTF8);
  return std::string(static_cast<const char*>(utf8));
}

bool HasSkins(const CString& folder)
{
  for (const CString& name : SortedSubFolders(folder))
    if (GetFileAttributesW(folder + L"\\" + name + L"\\skin.xml") != INVALID_FILE_ATTRIBUTES)
      return true;
  return false;
}

// A skinned window as far as the manager sees it: it reads a few values,
// as a control's UpdateData does.
class CBenchObject : public ISkinnableObject {
public:
  CString GetKey() override { return L"BUTTON"; }
  void UpdateData(CSkinData* pSkin) override
  {
    m_pImage = pSkin->GetImage(BUTTON_IMAGE, nullptr);
    m_pFont = pSkin->GetFont(BUTTON_LABEL_NORMAL_FONT, nullptr);
    m_pColor = pSkin->GetColor(BUTTON_LABEL_NORMAL_COLOR, nullptr);
    m_pRect = pSkin->GetRect(BUTTON_NORMAL_RECT, nullptr);
    ++m_updates;
  }
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }
  HBITMAP* m_pImage = nullptr;
  CFont* m_pFont = nullptr;
  COLORREF* m_pColor = nullptr;
  CRect* m_pRect = nullptr;
  int m_updates = 0;
};

} // namespace

int main(int argc, char** argv)
{
  CString skins = argc > 1 ? CString(CA2W(argv[1], CP_UTF8)) : DosPath(SABREL_SOURCE_DIR "/data/Skins");
  if (!HasSkins(skins))
    skins = DosPath(SABREL_SOURCE_DIR "/testing/skins");
  std::vector<CString> folders;
  for (const CString& name : SortedSubFolders(skins))
    if (GetFileAttributesW(skins + L"\\" + name + L"\\skin.xml") != INVALID_FILE_ATTRIBUTES)
      folders.push_back(skins + L"\\" + name);
  if (folders.empty()) {
    printf("no skins in %s\n", Narrow(skins).c_str());
    return 1;
  }
  // The default skin: the shipped one, or the largest fixture.
  CString defaultSkin = folders.front();
  for (const CString& folder : folders)
    if (folder.Right(5) == L"\\Full")
      defaultSkin = folder;
  printf("skins folder %s\n", Narrow(skins).c_str());

  // Full and header reads, ten of each after a first one that warms the
  // platform's reader and picture decoder up.
  const int kRounds = 10;
  {
    CSkinData warm(defaultSkin);
    warm.Load(1);
    warm.Unload();
  }
  std::vector<double> full;
  std::vector<double> header;
  double memoryBefore = MemoryMB();
  double memoryLoaded = 0;
  int values = 0;
  for (int i = 0; i < kRounds; ++i) {
    CSkinData skin(defaultSkin);
    double start = Now();
    skin.Load(0);
    header.push_back(Now() - start);
    start = Now();
    skin.Load(1);
    full.push_back(Now() - start);
    if (i == 0) {
      memoryLoaded = MemoryMB();
      for (const wchar_t* key : {L"X_COLOR", L"X_RECT", L"X_IMAGE", L"X_FONT", L"X_TEXT", L"X_NUM", L"X_SIZE"}) {
        CMapStringToPtr* pMap = skin.GetAttributeMap(key);
        POSITION pos = pMap->GetStartPosition();
        while (pos != nullptr) {
          CString name;
          void* pValue = nullptr;
          pMap->GetNextAssoc(pos, name, pValue);
          values += pValue != nullptr ? 1 : 0;
        }
      }
    }
    skin.Unload();
  }
  printf("skin %s: %d values set\n", Narrow(defaultSkin).c_str(), values);
  printf("full load:   median %.2f ms, slowest %.2f ms (target < 100 ms); memory +%.1f MB while loaded\n",
         Median(full), *std::max_element(full.begin(), full.end()), memoryLoaded - memoryBefore);
  printf("header load: median %.2f ms\n", Median(header));

  // Switching skins with 500 registered objects.
  CSkinManager::Initialize(skins, FALSE, 0);
  CSkinManager* pManager = CSkinManager::GetInstance();
  double start = Now();
  int count = pManager->LoadSkinData();
  double scan = Now() - start;
  printf("scan of %d skins (headers, the first read whole): %.2f ms\n", count, scan);
  std::vector<std::unique_ptr<CBenchObject>> objects;
  for (int i = 0; i < 500; ++i) {
    objects.push_back(std::make_unique<CBenchObject>());
    pManager->RegisterSkinObject(objects.back().get());
  }
  CStringArray names;
  pManager->GetSkinNames(&names);
  std::vector<CString> order;
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    order.push_back(names[i]);
  std::sort(order.begin(), order.end(),
            [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  double memoryManager = MemoryMB();
  for (const CString& name : order) {
    if (pManager->GetSkinData() != nullptr && pManager->GetSkinData()->GetSkinName() == name)
      continue;
    start = Now();
    pManager->SelectSkin(name);
    printf("first switch to %s (read whole, 500 objects notified): %.2f ms\n", Narrow(name).c_str(), Now() - start);
  }
  std::vector<double> switches;
  for (int round = 0; round < 20; ++round) {
    start = Now();
    pManager->SelectSkin(order[static_cast<size_t>(round) % order.size()]);
    switches.push_back(Now() - start);
  }
  printf("switch between read skins, 500 objects notified: median %.3f ms, slowest %.3f ms (target < 50 ms)\n",
         Median(switches), *std::max_element(switches.begin(), switches.end()));
  printf("memory with every skin read: %.1f MB (+%.1f MB for the skins after the first)\n", MemoryMB(),
         MemoryMB() - memoryManager);
  for (auto& object : objects)
    pManager->UnRegisterSkinObject(object.get());
  CSkinManager::Uninitialize();
  return 0;
}
