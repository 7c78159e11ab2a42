// The fixture skins of testing/skins (solid, distinct colours; see
// make_fixture_skins.py there) and temporary skins written by a test.
#pragma once
#include <fstream>
#include <string>
#include "TestPaths.h"

namespace tavuro_test {

// The Unix path of a fixture skin folder ("Solid", "Second", "Full").
inline std::string FixtureSkinUnix(const std::string& name)
{
  return SourceDirUnix() + "/testing/skins/" + name;
}

// The same as the Windows path the skin engine is given.
inline WString FixtureSkin(const std::string& name) { return DosPath(FixtureSkinUnix(name)); }

inline bool WriteTextFile(const std::string& unixPath, const std::string& text)
{
  std::ofstream out(unixPath, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Copies a file of a fixture skin into a folder (Unix paths).
inline bool CopyFixtureFile(const std::string& skin, const std::string& file, const std::string& toFolder)
{
  std::ifstream in(FixtureSkinUnix(skin) + "/" + file, std::ios::binary);
  std::ofstream out(toFolder + "/" + file.substr(file.rfind('/') + 1), std::ios::binary);
  out << in.rdbuf();
  return static_cast<bool>(in) && static_cast<bool>(out);
}

} // namespace tavuro_test
