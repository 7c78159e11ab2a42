// One component library: loading, the component object and unloading.
#include "Controller/CApplicationComponent.h"
#include "Platform/Afx/AfxMessageBox.h"

const wchar_t* const CApplicationComponent::s_noCreateExportText = L"Unable to load CreateAppComInstance";
const wchar_t* const CApplicationComponent::s_noDestroyExportText = L"Unable to load DestroyAppComInstance";

CApplicationComponent::CApplicationComponent(const CString& path) : m_path(path)
{
}

CApplicationComponent::~CApplicationComponent()
{
  if (m_object != nullptr)
    m_object->Release();
}

HRESULT CApplicationComponent::Load(LPCWSTR path)
{
  if (path != nullptr)
    m_path = path;
  // The class library's loader, so that an extension library joins the
  // resource and class chain of the process.
  m_module = AfxLoadLibrary(m_path);
  if (m_module == nullptr)
    return E_FAIL;
  auto create = GetModuleExport<PFN_CreateAppComInstance>(m_module, TAVURO_CREATE_APPCOM_EXPORT);
  if (create == nullptr) {
    AfxMessageBox(s_noCreateExportText, MB_OK);
    m_object = nullptr;
    return E_FAIL;
  }
  create(reinterpret_cast<void**>(&m_object));
  if (m_object == nullptr)
    return E_FAIL;
  m_state = ACS_LOADED;
  return S_OK;
}

HRESULT CApplicationComponent::Unload()
{
  if (m_module == nullptr)
    return E_FAIL;
  HRESULT result = E_FAIL;
  if (m_object != nullptr) {
    auto destroy = GetModuleExport<PFN_DestroyAppComInstance>(m_module, TAVURO_DESTROY_APPCOM_EXPORT);
    if (destroy != nullptr)
      result = destroy(&m_object);
    else
      AfxMessageBox(s_noDestroyExportText, MB_OK);
    m_object = nullptr;
  }
  AfxFreeLibrary(m_module);
  m_module = nullptr;
  m_state = ACS_UNLOADED;
  return result;
}

IApplicationCom* CApplicationComponent::GetInterface()
{
  if (m_object != nullptr)
    m_object->AddRef();
  return m_object;
}
