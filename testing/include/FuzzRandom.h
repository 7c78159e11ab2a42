// The seeded random stream of generated test inputs: every case of a fuzz
// run is made from its own stream, derived from the run's seed, the input's
// name and the case number, so that any one case can be made again alone.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace tavuro_fuzz {

class CFuzzRandom {
public:
  explicit CFuzzRandom(uint64_t seed) : m_rng(seed) {}

  // The stream of one case.
  static uint64_t CaseSeed(uint64_t runSeed, const std::string& input, uint64_t caseNumber)
  {
    // FNV-1a over the name, mixed with the seed and the case (splitmix64).
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : input)
      h = (h ^ c) * 1099511628211ull;
    uint64_t z = h ^ (runSeed * 0x9E3779B97F4A7C15ull) ^ (caseNumber + 0x632BE59BD9B4E019ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint32_t Next() { return static_cast<uint32_t>(m_rng()); }
  // 0 to n - 1; 0 for n of 0 or less.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
  // from to to, both included.
  int Between(int from, int to) { return to <= from ? from : from + Below(to - from + 1); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N])
  {
    return items[Below(static_cast<int>(N))];
  }
  std::string Bytes(int n)
  {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += static_cast<char>(m_rng() & 0xFF);
    return out;
  }
  // A decimal number, mostly small, sometimes at or past the int range.
  std::string Number()
  {
    static const char* const s_edges[] = {"0", "-1", "1", "65535", "65536", "2147483647", "2147483648",
                                          "-2147483648", "-2147483649", "4294967295", "4294967296",
                                          "99999999999999999999999", "-0", "+7", "007", " 12", "12 ", "1e3",
                                          "0x10", "1.5", ""};
    if (OneIn(4))
      return Pick(s_edges);
    return std::to_string(Between(-5, 5000));
  }

private:
  std::mt19937_64 m_rng;
};

} // namespace tavuro_fuzz
