// The launcher's one run of the application.
#include "Platform/Launcher/CLauncher.h"

const wchar_t* const CLauncher::s_controllerFile = L"TavuroController.dll";

CLauncher::~CLauncher()
{
  DestroyController();
}

bool CLauncher::PathBesideLauncher(LPCWSTR file, WCHAR* path, DWORD size)
{
  DWORD length = GetModuleFileNameW(nullptr, path, size);
  if (length == 0 || length >= size)
    return false;
  DWORD folder = length;
  while (folder > 0 && path[folder - 1] != L'\\')
    --folder;
  if (folder + static_cast<DWORD>(lstrlenW(file)) >= size)
    return false;
  lstrcpyW(path + folder, file);
  return true;
}

tagLAUNCHER_EXIT CLauncher::Run()
{
  tagLAUNCHER_EXIT result = CreateController();
  if (result == LAUNCHER_EXIT_OK)
    result = DriveController();
  DestroyController();
  return result;
}

tagLAUNCHER_EXIT CLauncher::CreateController()
{
  WCHAR path[MAX_PATH];
  if (PathBesideLauncher(s_controllerFile, path, MAX_PATH))
    m_module = LoadLibraryW(path);
  if (m_module == nullptr)
    return LAUNCHER_EXIT_NO_CONTROLLER;
  auto create = GetModuleExport<PFN_CreateAppComInstance>(m_module, TAVURO_CREATE_APPCOM_EXPORT);
  if (create == nullptr || create(reinterpret_cast<void**>(&m_object)) != S_OK || m_object == nullptr)
    return LAUNCHER_EXIT_NO_INSTANCE;
  if (m_object->QueryInterface(IID_IControllerLayer2, reinterpret_cast<void**>(&m_controller)) != S_OK)
    m_controller = nullptr;
  return m_controller != nullptr ? LAUNCHER_EXIT_OK : LAUNCHER_EXIT_NO_INSTANCE;
}

tagLAUNCHER_EXIT CLauncher::DriveController()
{
  // A failed start is not undone by the controller, and there is nothing to
  // run or stop after it.
  if (m_controller->StartApplication() != S_OK)
    return LAUNCHER_EXIT_START_FAILED;
  // The UI's loop returns E_FAIL at every normal exit: not a failure.
  m_controller->RunApplication();
  m_controller->StopApplication();
  return LAUNCHER_EXIT_OK;
}

void CLauncher::DestroyController()
{
  if (m_controller != nullptr) {
    m_controller->Release();
    m_controller = nullptr;
  }
  if (m_object != nullptr) {
    auto destroy = GetModuleExport<PFN_DestroyAppComInstance>(m_module, TAVURO_DESTROY_APPCOM_EXPORT);
    if (destroy != nullptr)
      destroy(&m_object);
    m_object = nullptr;
  }
  // The controller library stays loaded: the process ends right after.
}
