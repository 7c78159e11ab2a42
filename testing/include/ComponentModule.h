// A component library loaded by full path from the application folder, as
// the controller loads it, with its component object.
#pragma once
#include "Shared/ApplicationCom.h"
#include "Shared/ReleaseRef.h"
#include "TestPaths.h"

namespace tavuro_test {

class CComponentModule {
public:
  // name is the module's stub name without ".dll", e.g. "TavuroUtils".
  explicit CComponentModule(const char* name)
  {
    m_module = LoadLibraryW(W(AppDir() + u"\\" + Widen(name) + u".dll"));
    if (m_module == nullptr)
      return;
    auto create = GetModuleExport<PFN_CreateAppComInstance>(m_module, TAVURO_CREATE_APPCOM_EXPORT);
    m_destroy = GetModuleExport<PFN_DestroyAppComInstance>(m_module, TAVURO_DESTROY_APPCOM_EXPORT);
    void* object = nullptr;
    if (create != nullptr && create(&object) == S_OK)
      m_component = static_cast<IApplicationCom*>(object);
  }
  ~CComponentModule()
  {
    if (m_component != nullptr && m_destroy != nullptr)
      m_destroy(&m_component);
  }
  CComponentModule(const CComponentModule&) = delete;
  CComponentModule& operator=(const CComponentModule&) = delete;

  HMODULE Module() const { return m_module; }
  IApplicationCom* Component() const { return m_component; }
  PFN_DestroyAppComInstance Destroy() const { return m_destroy; }

  // The component object's interface iid with a reference added, or null.
  template <class T>
  T* Query(REFIID iid) const
  {
    void* out = nullptr;
    if (m_component == nullptr || m_component->QueryInterface(iid, &out) != S_OK)
      return nullptr;
    return static_cast<T*>(out);
  }

private:
  HMODULE m_module = nullptr;
  PFN_DestroyAppComInstance m_destroy = nullptr;
  IApplicationCom* m_component = nullptr;
};

} // namespace tavuro_test
