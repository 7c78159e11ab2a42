// One input that the client reads from outside, as the parser fuzz program
// drives it: a generator of near-valid texts with damage done to them, and
// the reader they are handed to. Each input of the program is a class of
// this kind with one entry in the program's table (ParserFuzz.cpp).
#pragma once
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include "FuzzMutations.h"
#include "FuzzRandom.h"
#include "Platform/Afx/Afx.h"
#include "TestPaths.h"

namespace tavuro_fuzz {

class CFuzzInput {
public:
  virtual ~CFuzzInput() = default;

  // Once before the first case: folders, hosts, servers. False, with why,
  // when the input cannot run here (the run fails).
  virtual bool Prepare(std::string& why) { return true; }
  // One case's input, made from the stream alone.
  virtual std::string Generate(CFuzzRandom& random) = 0;
  // Hands the input to the reader the way the client does and walks what
  // the reader kept. Empty when all went as it must; otherwise what went
  // wrong (a result the reader could not have given for any input). A crash,
  // a hang or a C++ exception out of here is caught by the program.
  virtual std::string Read(const std::string& input, CFuzzRandom& random) = 0;
  // After the last case; empty, or what went wrong in cases that are only
  // judged together (those read in batches).
  virtual std::string Finish() { return std::string(); }
  // How long one case may take before it counts as a hang.
  virtual int CaseTimeoutSeconds() const { return 20; }
};

// A text of random case mix: the reader's names are matched exactly, and
// a reader that gets them wrong shows here.
inline std::string MixCase(CFuzzRandom& random, std::string text)
{
  for (char& c : text)
    if (random.OneIn(2))
      c = static_cast<char>(isupper(static_cast<unsigned char>(c)) ? tolower(c) : toupper(c));
  return text;
}

inline std::string ReadFileBytes(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline bool WriteFileBytes(const std::string& unixPath, const std::string& bytes)
{
  std::ofstream out(unixPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The Windows path of a Unix path, as the readers are given it.
inline CString DosPathOf(const std::string& unixPath)
{
  return CString(tavuro_test::W(tavuro_test::DosPath(unixPath)));
}

// A file the client ships, from data/ of the source tree.
inline std::string ShippedFile(const std::string& relative)
{
  return ReadFileBytes(tavuro_test::SourceDirUnix() + "/data/" + relative);
}

} // namespace tavuro_fuzz
