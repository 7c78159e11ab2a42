// The lookup rate of CMap next to std::unordered_map for the same keys:
// CString keys (CMapStringToPtr) against std::u16string, int keys against
// int, each with the class library's default table of 17 buckets and with
// a table sized by InitHashTable, for small and large maps.
#include <string>
#include <unordered_map>
#include <vector>
#include "TavuroBenchmark.h"
#include "Platform/Afx/Afx.h"

namespace {

// A bucket count near the number of keys, as a caller would pass to
// InitHashTable (a prime, as the class library advises).
UINT PrimeAtLeast(UINT n)
{
  for (UINT candidate = n | 1;; candidate += 2) {
    bool prime = candidate > 2;
    for (UINT d = 3; d * d <= candidate && prime; d += 2)
      prime = candidate % d != 0;
    if (prime)
      return candidate;
  }
}

std::vector<CString> StringKeys(int count)
{
  std::vector<CString> keys;
  for (int i = 0; i < count; ++i) {
    CString key;
    key.Format(L"contact-%d@example.com", i);
    keys.push_back(key);
  }
  return keys;
}

std::u16string ToU16(const CString& s)
{
  return std::u16string(reinterpret_cast<const char16_t*>(s.GetString()), static_cast<size_t>(s.GetLength()));
}

// state.range(0): keys in the map; state.range(1): 1 to size the table.
void BM_CMapStringLookup(benchmark::State& state)
{
  std::vector<CString> keys = StringKeys(static_cast<int>(state.range(0)));
  CMapStringToPtr map;
  if (state.range(1) != 0)
    map.InitHashTable(PrimeAtLeast(static_cast<UINT>(keys.size())));
  for (size_t i = 0; i < keys.size(); ++i)
    map.SetAt(keys[i], &keys[i]);
  size_t next = 0;
  for (auto _ : state) {
    void* value = nullptr;
    benchmark::DoNotOptimize(map.Lookup(keys[next], value));
    benchmark::DoNotOptimize(value);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CMapStringLookup)->Args({100, 0})->Args({100, 1})->Args({10000, 0})->Args({10000, 1});

void BM_UnorderedMapU16Lookup(benchmark::State& state)
{
  std::vector<CString> source = StringKeys(static_cast<int>(state.range(0)));
  std::vector<std::u16string> keys;
  for (const CString& s : source)
    keys.push_back(ToU16(s));
  std::unordered_map<std::u16string, void*> map;
  for (size_t i = 0; i < keys.size(); ++i)
    map[keys[i]] = &keys[i];
  size_t next = 0;
  for (auto _ : state) {
    auto it = map.find(keys[next]);
    benchmark::DoNotOptimize(it);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapU16Lookup)->Arg(100)->Arg(10000);

std::vector<int> IntKeys(int count)
{
  std::vector<int> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back(i * 7919 + 13);
  return keys;
}

void BM_CMapIntLookup(benchmark::State& state)
{
  std::vector<int> keys = IntKeys(static_cast<int>(state.range(0)));
  CMap<int, int, int, int> map;
  if (state.range(1) != 0)
    map.InitHashTable(PrimeAtLeast(static_cast<UINT>(keys.size())));
  for (int k : keys)
    map.SetAt(k, k + 1);
  size_t next = 0;
  for (auto _ : state) {
    int value = 0;
    benchmark::DoNotOptimize(map.Lookup(keys[next], value));
    benchmark::DoNotOptimize(value);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CMapIntLookup)->Args({100, 0})->Args({100, 1})->Args({10000, 0})->Args({10000, 1});

void BM_UnorderedMapIntLookup(benchmark::State& state)
{
  std::vector<int> keys = IntKeys(static_cast<int>(state.range(0)));
  std::unordered_map<int, int> map;
  for (int k : keys)
    map[k] = k + 1;
  size_t next = 0;
  for (auto _ : state) {
    auto it = map.find(keys[next]);
    benchmark::DoNotOptimize(it);
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapIntLookup)->Arg(100)->Arg(10000);

} // namespace
