// Writes an application folder's settings file for the client:
//   TavuroAppSettings.exe.so APP_FOLDER SETTINGS_JSON [--auto-sign-in]
// APP_FOLDER is the folder's path as Wine names it (Z:\...\app\), and
// SETTINGS_JSON a file holding the document with its texts in the clear;
// --auto-sign-in has the client sign in with its default account at start.
// Run in the Wine prefix the client runs in, so the client's key pair is
// the one that encrypts the file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include "AppSettingsFile.h"

int main(int argc, char** argv)
{
  const bool autoSignIn = argc == 4 && std::string(argv[3]) == "--auto-sign-in";
  if (argc != 3 && !autoSignIn) {
    std::fprintf(stderr, "usage: TavuroAppSettings APP_FOLDER SETTINGS_JSON [--auto-sign-in]\n");
    return 2;
  }
  CString folder = CString::FromUtf8(argv[1]);
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
    folder += L"\\";
  std::ifstream in(argv[2], std::ios::binary);
  std::ostringstream json;
  json << in.rdbuf();
  const std::string error = tavuro_test::WriteAppSettingsFile(folder, json.str(), autoSignIn);
  if (!error.empty()) {
    std::fprintf(stderr, "TavuroAppSettings: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
