// The cost of CString next to std::u16string for the same work: Format,
// Find, concatenation and copies.
#include <cstdio>
#include <string>
#include "TavuroBenchmark.h"
#include "Platform/Afx/Afx.h"

namespace {

std::u16string U16(const char* ascii)
{
  std::u16string s;
  for (; *ascii != 0; ++ascii)
    s += static_cast<char16_t>(*ascii);
  return s;
}

void AppendNumber(std::u16string& out, const char* format, int value)
{
  char digits[32];
  int n = std::snprintf(digits, sizeof(digits), format, value);
  for (int i = 0; i < n; ++i)
    out += static_cast<char16_t>(digits[i]);
}

// "<name>-<decimal>-<8 hex digits>" per iteration.
void BM_CStringFormat(benchmark::State& state)
{
  CString name(L"contact");
  CString out;
  int i = 0;
  for (auto _ : state) {
    out.Format(L"%s-%d-%08X", name, i, i);
    benchmark::DoNotOptimize(out.GetString());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CStringFormat);

void BM_U16StringFormat(benchmark::State& state)
{
  std::u16string name = U16("contact");
  std::u16string out;
  int i = 0;
  for (auto _ : state) {
    out = name;
    out += u'-';
    AppendNumber(out, "%d", i);
    out += u'-';
    AppendNumber(out, "%08X", i);
    benchmark::DoNotOptimize(out.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_U16StringFormat);

// A 4 KB text with the needle at its end.
const int kHaystack = 4096;

void BM_CStringFind(benchmark::State& state)
{
  CString text(L'a', kHaystack);
  text += L"needle";
  for (auto _ : state)
    benchmark::DoNotOptimize(text.Find(L"needle"));
  state.SetBytesProcessed(state.iterations() * kHaystack * 2);
}
BENCHMARK(BM_CStringFind);

void BM_U16StringFind(benchmark::State& state)
{
  std::u16string text(kHaystack, u'a');
  text += u"needle";
  for (auto _ : state)
    benchmark::DoNotOptimize(text.find(u"needle"));
  state.SetBytesProcessed(state.iterations() * kHaystack * 2);
}
BENCHMARK(BM_U16StringFind);

// A 100-piece text built from short pieces.
void BM_CStringConcat(benchmark::State& state)
{
  CString piece(L"piece ");
  for (auto _ : state) {
    CString out;
    for (int i = 0; i < 100; ++i)
      out += piece;
    benchmark::DoNotOptimize(out.GetString());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CStringConcat);

void BM_U16StringConcat(benchmark::State& state)
{
  std::u16string piece = U16("piece ");
  for (auto _ : state) {
    std::u16string out;
    for (int i = 0; i < 100; ++i)
      out += piece;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_U16StringConcat);

// Copying a 1 KB text: CString shares it, std::u16string copies it.
void BM_CStringCopy(benchmark::State& state)
{
  CString text(L'x', 1024);
  for (auto _ : state) {
    CString copy = text;
    benchmark::DoNotOptimize(copy.GetString());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CStringCopy);

void BM_U16StringCopy(benchmark::State& state)
{
  std::u16string text(1024, u'x');
  for (auto _ : state) {
    std::u16string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_U16StringCopy);

}  // namespace

BENCHMARK_MAIN();
