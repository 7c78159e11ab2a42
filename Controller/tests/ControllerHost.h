// What the controller's tests and its benchmark share: a temporary
// application folder with the real Tessik, TavuroUtils and TavuroController
// and the four stand-in layer modules under their real file names, a brand
// of its own (so mutexes and registry keys never meet another test's), a
// temporary per-user root, the stand-ins' journal, and message boxes
// recorded instead of shown.
//
// The stand-ins load only where their folder precedes the application
// folder in WINEDLLPATH (TAVURO_EXTRA_DLLPATH of the test runner). Folders
// stay until the program ends: Wine knows a loaded module by its file's
// identity, and a deleted copy's inode handed to a later copy would bring
// back the wrong module.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "Controller/CController.h"
#include "testing/standins/StandInControl.h"
#include "testing/standins/StandInJournal.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "TestPaths.h"

namespace controller_test {

using tavuro_test::Narrow;
using tavuro_test::W;

enum tagAPP_FILE : unsigned {
  FILE_TESSIK = 1 << 0,
  FILE_UTILS = 1 << 1,
  FILE_WS = 1 << 2,
  FILE_PLUGIN = 1 << 3,
  FILE_UI = 1 << 4,
  FILE_XMPP = 1 << 5,
  FILE_CONTROLLER = 1 << 6,
  FILE_LAUNCHER = 1 << 7,
  FILE_BRAND = 1 << 8,
  FILE_LANGUAGE = 1 << 9,
  FILE_ALL_LIBRARIES = FILE_TESSIK | FILE_UTILS | FILE_WS | FILE_PLUGIN | FILE_UI | FILE_XMPP | FILE_CONTROLLER,
  FILE_EVERYTHING = FILE_ALL_LIBRARIES | FILE_LAUNCHER | FILE_BRAND | FILE_LANGUAGE,
};

inline std::string StandInDirUnix()
{
  return tavuro_test::Env("TAVURO_BINARY_DIR") + "/standins";
}

inline int Shell(const std::string& command)
{
  return std::system(command.c_str());
}

inline std::string ReadFileBytes(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFileBytes(const std::string& unixPath, const std::string& bytes)
{
  std::ofstream out(unixPath, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool Exists(const std::string& unixPath)
{
  return std::ifstream(unixPath).good();
}

inline bool IsFolder(const std::string& dosPath)
{
  DWORD attributes = GetFileAttributesW(W(tavuro_test::Widen(dosPath)));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A module's stub and ELF part copied from folder into target.
inline bool CopyModuleFiles(const std::string& folder, const std::string& name, const std::string& target)
{
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return Shell("cp '" + folder + "/" + name + ".dll' '" + folder + "/" + lower + ".dll.so' '" + target + "/'") == 0;
}

// A temporary application folder that lives until the program ends.
class CAppFolder {
public:
  explicit CAppFolder(unsigned files = FILE_EVERYTHING)
  {
    static int s_folders = 0;
    char brand[64];
    wsprintfA(brand, "TavuroCtlTest%u_%d", static_cast<unsigned>(GetCurrentProcessId()), ++s_folders);
    m_brandName = brand;
    m_app = NewFolder();
    m_user = NewFolder();
    Fill(files);
  }
  ~CAppFolder() { RemoveRegistryTraces(); }
  CAppFolder(const CAppFolder&) = delete;
  CAppFolder& operator=(const CAppFolder&) = delete;

  const std::string& Unix() const { return m_app; }
  std::string Path(const std::string& name) const { return m_app + "/" + name; }
  // The folder as the controller names it, ending with a backslash.
  CString Dos() const { return CString(W(tavuro_test::DosPath(m_app))) + L"\\"; }
  std::string DosNarrow() const { return Narrow(Dos()); }
  CString UserRootDos() const { return CString(W(tavuro_test::DosPath(m_user))); }
  const std::string& BrandName() const { return m_brandName; }

  void WriteBrand()
  {
    WriteFileBytes(Path("Brand.xml"), "<?xml version=\"1.0\"?>\n<brand>\n  <name>" + m_brandName +
                                          "</name>\n  <key>ctltest</key>\n  <version>5.0.0.1</version>\n"
                                          "  <nameVersion>Controller Test 5.0</nameVersion>\n</brand>\n");
  }

  // Points the per-user folder of every configuration of this process (and
  // of the processes it starts) into the temporary root.
  void UseUserRoot() const { SetEnvironmentVariableW(CGlobalConfig::s_userRootVariable, UserRootDos()); }

private:
  // Every folder is removed at once when the program ends; the process must
  // not linger there (Wine ends a process that is slow to go).
  struct CKeptFolders {
    ~CKeptFolders()
    {
      std::string command = "rm -rf";
      for (const std::string& folder : folders)
        command += " '" + folder + "'";
      if (!folders.empty())
        Shell(command);
    }
    std::vector<std::string> folders;
  };

  static std::string NewFolder()
  {
    static CKeptFolders s_kept;
    char path[] = "/tmp/tavuro-ctl-XXXXXX";
    const char* made = mkdtemp(path);
    s_kept.folders.push_back(made != nullptr ? made : "");
    return s_kept.folders.back();
  }

  void Fill(unsigned files)
  {
    const std::string app = tavuro_test::AppDirUnix();
    const std::string standIns = StandInDirUnix();
    struct COPY {
      unsigned flag;
      const std::string* folder;
      const char* name;
    };
    const COPY copies[] = {
      {FILE_TESSIK, &app, "Tessik"},       {FILE_UTILS, &app, "TavuroUtils"},
      {FILE_CONTROLLER, &app, "TavuroController"}, {FILE_WS, &standIns, "TavuroWS"},
      {FILE_PLUGIN, &standIns, "Plugin"},  {FILE_UI, &standIns, "TavuroUI"},
      {FILE_XMPP, &standIns, "TavuroXMPP"},
    };
    for (const COPY& copy : copies)
      if ((files & copy.flag) != 0)
        CopyModuleFiles(*copy.folder, copy.name, Unix());
    if ((files & FILE_LAUNCHER) != 0)
      Shell("cp '" + app + "/TavuroLauncher.exe.so' '" + Unix() + "/'");
    if ((files & FILE_BRAND) != 0)
      WriteBrand();
    if ((files & FILE_LANGUAGE) != 0)
      Shell("cp -r '" + tavuro_test::SourceDirUnix() + "/data/Language' '" + Unix() + "/'");
  }

  void RemoveRegistryTraces()
  {
    CString key = CString(L"Software\\") + CString::FromUtf8(m_brandName.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key);
  }

  std::string m_app;
  std::string m_user;
  std::string m_brandName;
};

// The stand-ins' journal of this process, and of the processes started with
// its name in the environment.
class CJournal {
public:
  CJournal() { m_journal.OpenDefault(); }
  explicit CJournal(LPCWSTR name) { m_journal.Open(name); }

  std::vector<STANDIN_ENTRY> Read() const { return m_journal.Read(); }
  void Clear() { m_journal.Clear(); }
  void SetRecording(bool on) { m_journal.SetRecording(on); }

  // The entries of one call, in order.
  std::vector<STANDIN_ENTRY> Calls(tagSTANDIN_CALL call) const
  {
    std::vector<STANDIN_ENTRY> out;
    for (const STANDIN_ENTRY& entry : Read())
      if (entry.call == call)
        out.push_back(entry);
    return out;
  }
  // The keys of the entries of one call, in order.
  std::vector<LONG> Keys(tagSTANDIN_CALL call) const
  {
    std::vector<LONG> keys;
    for (const STANDIN_ENTRY& entry : Calls(call))
      keys.push_back(entry.key);
    return keys;
  }
  // The keys offered one event (by its record's address), in order.
  std::vector<LONG> OffersOf(ULONGLONG evt) const
  {
    std::vector<LONG> keys;
    for (const STANDIN_ENTRY& entry : Calls(SIC_HANDLE_EVENT))
      if (entry.detail == evt)
        keys.push_back(entry.key);
    return keys;
  }
  // Position of the first entry of key and call (-1 when there is none).
  int IndexOf(LONG key, tagSTANDIN_CALL call, DWORD eventId = 0) const
  {
    std::vector<STANDIN_ENTRY> entries = Read();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].key == key && entries[i].call == call && (eventId == 0 || entries[i].eventId == eventId))
        return static_cast<int>(i);
    return -1;
  }

private:
  CStandInJournal m_journal;
};

// Message boxes recorded instead of shown, for the life of the object.
class CBoxRecorder {
public:
  CBoxRecorder()
  {
    m_previous = AfxSetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      m_texts.push_back(Narrow(text));
      return IDOK;
    });
  }
  ~CBoxRecorder() { AfxSetMessageBoxHook(m_previous); }
  CBoxRecorder(const CBoxRecorder&) = delete;
  CBoxRecorder& operator=(const CBoxRecorder&) = delete;

  const std::vector<std::string>& Texts() const { return m_texts; }

private:
  std::vector<std::string> m_texts;
  AFX_MESSAGEBOX_HOOK m_previous;
};

// A controller built on a folder, released at the end of the scope.
struct CControllerRelease {
  void operator()(CController* controller) const
  {
    if (controller != nullptr)
      controller->Release();
  }
};
using CControllerPtr = std::unique_ptr<CController, CControllerRelease>;

inline CControllerPtr NewController(const CAppFolder& folder)
{
  folder.UseUserRoot();
  return CControllerPtr(new CController(folder.Dos()));
}

// The stand-in of a ring member, once its library is loaded.
inline IStandInControl* StandIn(CController& controller, tagAPPCOM_ID key)
{
  CApplicationComponent* component = controller.GetComponent(key);
  if (component == nullptr || component->GetModule() == nullptr)
    return nullptr;
  auto control = GetModuleExport<PFN_GetStandInControl>(component->GetModule(), STANDIN_CONTROL_EXPORT);
  return control != nullptr ? control() : nullptr;
}

// Runs scenario on the UI thread inside the UI stand-in's Run; returns what
// RunApplication returned.
inline HRESULT RunWithScript(CController& controller, const std::function<void()>& scenario)
{
  IStandInControl* view = StandIn(controller, APPCOM_VIEW);
  if (view == nullptr)
    return E_UNEXPECTED;
  view->SetRunScript([](void* context) { (*static_cast<const std::function<void()>*>(context))(); },
                     const_cast<std::function<void()>*>(&scenario));
  return controller.RunApplication();
}

// A record made through the controller's data factory.
inline IDataContainer* NewRecord(CController& controller, tagCONTAINER_DATATYPE code)
{
  IDataFactory2* factory = controller.GetConfig().GetDataFactory();
  IDataContainer* record = nullptr;
  if (factory != nullptr) {
    factory->CreateInstance(code, &record);
    factory->Release();
  }
  return record;
}

} // namespace controller_test
