// The skin manager.
#include "Sabrel/Core/CSkinManager.h"
#include <cstring>
#include "Logging/Log.h"
#include "Platform/Afx/AfxSound.h"
#include "Sabrel/Core/SkinFiles.h"
#include "Shared/SubFolders.h"
#include "Sabrel/Controls/CSkinnableMenu.h"

CSkinManager* CSkinManager::m_pInstance = nullptr;
HINSTANCE CSkinManager::m_hInstance = nullptr;
BOOL CSkinManager::m_bInitMenuHook = TRUE;

namespace {

// Every skin sound command goes through the class layer's seam, which tests
// redirect.
void SendSoundCommand(const CString& command)
{
  TavuroMciSendString(command, nullptr, 0, nullptr);
}

// The multimedia device for a sound file: its "mpegvideo" device does not
// open a WAV file here, "waveaudio" does.
LPCWSTR SoundDeviceType(const CString& path)
{
  std::vector<BYTE> head = ReadFileHead(path, 12);
  bool wave = head.size() == 12 && memcmp(head.data(), "RIFF", 4) == 0 && memcmp(head.data() + 8, "WAVE", 4) == 0;
  return wave ? L"waveaudio" : L"mpegvideo";
}

unsigned PointerTrace(const void* p)
{
  return static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p));
}

} // namespace

// ---- Life cycle ------------------------------------------------------------------

void CSkinManager::Initialize(CString skinsFolder, BOOL initMenuHook, UINT)
{
  m_bInitMenuHook = initMenuHook;
  if (m_pInstance == nullptr)
    m_pInstance = new CSkinManager(skinsFolder);
}

void CSkinManager::Uninitialize()
{
  CSkinManager* pInstance = m_pInstance;
  m_pInstance = nullptr;
  delete pInstance;
}

CSkinManager::CSkinManager(const CString& skinsFolder)
    : m_strSkinsFolder(skinsFolder), m_pCurrentSkin(nullptr), m_nNotifyDepth(0), m_bMenuHook(m_bInitMenuHook)
{
  // A folder for logs at the root of the current drive; an existing folder
  // or a failure does not matter.
  ::CreateDirectoryW(L"\\logs\\", nullptr);
  if (m_bMenuHook)
    CSkinnableMenu::InitializeHook();
}

CSkinManager::~CSkinManager()
{
  // The menus stop using the skins' fonts before the skins go.
  CSkinnableMenu::SetSkinData(nullptr);
  POSITION pos = m_mapSkins.GetStartPosition();
  while (pos != nullptr) {
    CString name;
    void* pSkin = nullptr;
    m_mapSkins.GetNextAssoc(pos, name, pSkin);
    static_cast<CSkinData*>(pSkin)->Unload();
    delete static_cast<CSkinData*>(pSkin);
  }
  m_mapSkins.RemoveAll();
  m_pCurrentSkin = nullptr;
  FreeRetiredSkins();
  for (int alias = 0; alias <= 2; ++alias) {
    CString command;
    command.Format(L"close %d", alias);
    SendSoundCommand(command);
  }
  // The hook this manager installed goes with it, whatever a later
  // Initialize set the flag to.
  if (m_bMenuHook)
    CSkinnableMenu::UninitializeHook();
  m_objects.clear();
}

// ---- Skins -----------------------------------------------------------------------

std::vector<CString> CSkinManager::SkinFolders() const
{
  // One trailing backslash of the folder is dropped. Folders come in name
  // order, as the platform's own file systems list them, so that the first
  // skin (and the one of two with the same name that wins) is the same on
  // every machine.
  CString folder = m_strSkinsFolder;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
    folder = folder.Left(folder.GetLength() - 1);
  std::vector<CString> folders;
  for (const CString& name : SortedSubFolders(folder)) {
    CString path = folder + L"\\" + name;
    // Folders without a readable skin.xml are no skins.
    if (IsReadableFile(path + L"\\skin.xml"))
      folders.push_back(path);
  }
  return folders;
}

void CSkinManager::RetireSkin(CSkinData* pSkin)
{
  if (pSkin == nullptr)
    return;
  // Windows may hold values of the current skin until they are handed the
  // next one.
  if (pSkin == m_pCurrentSkin) {
    m_retiredSkins.push_back(pSkin);
    return;
  }
  pSkin->Unload();
  delete pSkin;
}

void CSkinManager::FreeRetiredSkins()
{
  std::vector<CSkinData*> retired;
  retired.swap(m_retiredSkins);
  for (CSkinData* pSkin : retired) {
    if (pSkin == m_pCurrentSkin) {
      m_retiredSkins.push_back(pSkin);
      continue;
    }
    pSkin->Unload();
    delete pSkin;
  }
}

void CSkinManager::EnterSkin(CSkinData* pSkin)
{
  CString name = pSkin->GetSkinName();
  void* pOld = nullptr;
  if (m_mapSkins.Lookup(name, pOld) && pOld != pSkin)
    RetireSkin(static_cast<CSkinData*>(pOld));
  m_mapSkins.SetAt(name, pSkin);
}

int CSkinManager::LoadSkinData()
{
  int count = 0;
  CString firstName;
  for (const CString& folder : SkinFolders()) {
    CSkinData* pSkin = new CSkinData(folder);
    pSkin->Load(0);
    EnterSkin(pSkin);
    if (count++ == 0)
      firstName = pSkin->GetSkinName();
  }
  if (count > 0)
    SelectSkin(firstName);
  else
    LogWrite(LOGLEVEL_SEVERE, L"Unable to load valid skins at path = %s, no xml skins defined!\n",
             static_cast<LPCWSTR>(m_strSkinsFolder));
  return count;
}

int CSkinManager::GetSkinNames(CStringArray* pNames)
{
  if (pNames == nullptr)
    return 0;
  int count = 0;
  POSITION pos = m_mapSkins.GetStartPosition();
  while (pos != nullptr) {
    CString name;
    void* pSkin = nullptr;
    m_mapSkins.GetNextAssoc(pos, name, pSkin);
    pNames->Add(name);
    ++count;
  }
  return count;
}

CSkinData* CSkinManager::GetSkinData(CString name)
{
  void* pSkin = nullptr;
  if (!m_mapSkins.Lookup(name, pSkin) || static_cast<CSkinData*>(pSkin)->IsLoaded())
    return nullptr;
  return static_cast<CSkinData*>(pSkin);
}

void CSkinManager::SelectSkin(CString name)
{
  void* pFound = nullptr;
  if (!m_mapSkins.Lookup(name, pFound))
    return;
  CSkinData* pSkin = static_cast<CSkinData*>(pFound);
  if (!pSkin->IsLoaded())
    pSkin->Load(1);
  CString previousName = m_strCurrentName;
  CSkinData* pPreviousSkin = m_pCurrentSkin;
  m_strCurrentName = name;
  m_pCurrentSkin = pSkin;
  // Another skin under the same name (the folders were read anew) is a
  // change too: the objects hold values of the old one.
  if (previousName != name || pPreviousSkin != pSkin)
    NotifyControls();
}

int CSkinManager::LoadSkin(CString name)
{
  if (name == m_strCurrentName) {
    LogWrite(LOGLEVEL_SEVERE, L"Skin name %s is already selected\n", static_cast<LPCWSTR>(name));
    return 0;
  }
  CString matchFolder;
  for (const CString& folder : SkinFolders()) {
    CSkinData header(folder);
    header.Load(0);
    if (header.GetSkinName().CompareNoCase(name) == 0) {
      matchFolder = folder;
      break;
    }
  }
  if (matchFolder.IsEmpty())
    return 0;

  // The skin that was current leaves the table for a header-only copy of
  // its folder, so that selecting it again reads it anew; the old object is
  // freed once every object has the new skin.
  CSkinData* pOld = m_pCurrentSkin;
  if (pOld != nullptr) {
    void* pEntry = nullptr;
    if (m_mapSkins.Lookup(pOld->GetSkinName(), pEntry) && pEntry == pOld) {
      CSkinData* pCopy = new CSkinData(pOld->GetSkinPath());
      pCopy->Load(0);
      m_mapSkins.SetAt(pOld->GetSkinName(), pCopy);
    }
    m_retiredSkins.push_back(pOld);
  }
  CSkinData* pSkin = new CSkinData(matchFolder);
  pSkin->Load(1);
  m_pCurrentSkin = pSkin;
  EnterSkin(pSkin);
  // The current name follows the skin, so that selecting or loading the
  // previous skin afterwards is a change again.
  m_strCurrentName = pSkin->GetSkinName();
  NotifyControls();
  return 1;
}

// ---- Objects -----------------------------------------------------------------------

void CSkinManager::NotifyControls()
{
  LogWrite(LOGLEVEL_WARNING, L"RegisterNotify Controls!");
  CSkinnableMenu::SetSkinData(m_pCurrentSkin);
  struct CDepth {
    int& depth;
    explicit CDepth(int& d) : depth(d) { ++depth; }
    ~CDepth() { --depth; }
  };
  {
    CDepth depth(m_nNotifyDepth);
    for (ISkinnableObject* pObject : m_objects) {
      if (pObject == nullptr)
        continue;
      LogWrite(LOGLEVEL_WARNING, L"RegisterISkinnableObject = %08X", PointerTrace(pObject));
      pObject->UpdateData(m_pCurrentSkin);
      LogWrite(LOGLEVEL_WARNING, L"RegisterISkinnableObject = %08X end!", PointerTrace(pObject));
    }
  }
  if (m_nNotifyDepth == 0) {
    m_objects.remove(nullptr);
    FreeRetiredSkins();
  }
  LogWrite(LOGLEVEL_WARNING, L"RegisterNotify Controls end!");
}

int CSkinManager::RegisterSkinObject(ISkinnableObject* pObject)
{
  if (pObject == nullptr)
    return 0;
  LogWrite(LOGLEVEL_WARNING, L"RegisterSkinObject = %08X!\n", PointerTrace(pObject));
  m_objects.push_front(pObject);
  if (m_pCurrentSkin == nullptr)
    return 0;
  pObject->UpdateData(m_pCurrentSkin);
  return 1;
}

int CSkinManager::UnRegisterSkinObject(ISkinnableObject* pObject)
{
  if (pObject == nullptr)
    return 0;
  LogWrite(LOGLEVEL_WARNING, L"UnRegisterSkinObject = %08X!\n", PointerTrace(pObject));
  for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
    if (*it != pObject)
      continue;
    // While a notification walks the list, the entry is only emptied, so
    // that the walk never steps onto a removed one.
    if (m_nNotifyDepth > 0)
      *it = nullptr;
    else
      m_objects.erase(it);
    break;
  }
  LogWrite(LOGLEVEL_WARNING, L"UnRegisterSkinObject2 = %08X done.!\n", PointerTrace(pObject));
  return 0;
}

// ---- Sounds ------------------------------------------------------------------------

int CSkinManager::PlaySkinSound(SKINSOUND sound)
{
  if (m_pInstance == nullptr)
    return 0;
  LPCWSTR key = nullptr;
  if (sound == SKINSOUND_RECV)
    key = SOUNDS_MESSAGE_RECV_SOUND;
  else if (sound == SKINSOUND_SEND)
    key = SOUNDS_SEND_SOUND;
  CString path;
  if (key != nullptr && m_pInstance->m_pCurrentSkin != nullptr)
    m_pInstance->m_pCurrentSkin->GetSound(key, path);
  // A quote would end the file name inside the command and let the rest of
  // the name be read as command words.
  if (path.IsEmpty() || path.Find(L'"') >= 0)
    return 0;
  const int alias = static_cast<int>(sound);
  CString command;
  command.Format(L"close %d", alias);
  SendSoundCommand(command);
  command.Format(L"open \"%s\" type %s alias %d", static_cast<LPCWSTR>(path), SoundDeviceType(path), alias);
  SendSoundCommand(command);
  command.Format(L"play %d", alias);
  SendSoundCommand(command);
  return 1;
}
