// Loads Tessik by full path from a temporary application folder, as the
// controller does, and hands out its data factory.
#pragma once
#include "Shared/IApplicationEvent.h"
#include "TavuroGTest.h"
#include "TestPaths.h"

class CTessikModule {
public:
  CTessikModule()
  {
    const tavuro_test::CTempFolder& folder = Folder();
    if (!m_copied)
      return;
    m_module = LoadLibraryW(tavuro_test::W(folder.Dos("Tessik.dll")));
    if (m_module == nullptr)
      return;
    auto create = GetModuleExport<PFN_CreateAppComInstance>(m_module, TAVURO_CREATE_APPCOM_EXPORT);
    m_destroy = GetModuleExport<PFN_DestroyAppComInstance>(m_module, TAVURO_DESTROY_APPCOM_EXPORT);
    void* object = nullptr;
    if (create != nullptr && create(&object) == S_OK)
      m_component = static_cast<IApplicationCom*>(object);
    if (m_component != nullptr)
      m_component->QueryInterface(IID_IDataFactory2, reinterpret_cast<void**>(&m_factory));
  }
  ~CTessikModule()
  {
    if (m_factory != nullptr)
      m_factory->Release();
    if (m_component != nullptr && m_destroy != nullptr)
      m_destroy(&m_component);
  }

  HMODULE Module() const { return m_module; }
  IApplicationCom* Component() const { return m_component; }
  IDataFactory2* Factory() const { return m_factory; }
  PFN_DestroyAppComInstance Destroy() const { return m_destroy; }

  // A new record of the code, or null.
  IDataContainer* Create(tagCONTAINER_DATATYPE code) const
  {
    IDataContainer* record = nullptr;
    return m_factory != nullptr && m_factory->CreateInstance(code, &record) == 1 ? record : nullptr;
  }
  IApplicationEvent* CreateEvent() const { return static_cast<IApplicationEvent*>(Create(CDT_APPLICATION_EVENT)); }

  // Records of the code alive in the process (0: of every code), as the
  // module counts them; -1 when the module has no counter.
  LONG LiveRecords(int code = 0) const
  {
    typedef LONG(WINAPI * PFN_LiveCount)(int);
    auto count = m_module != nullptr ? GetModuleExport<PFN_LiveCount>(m_module, "TessikLiveRecordCount") : nullptr;
    return count != nullptr ? count(code) : -1;
  }

private:
  // One copy per program: Wine knows a loaded module by its file's identity,
  // so copies made and deleted per test could reuse an inode and hand back
  // another module.
  static const tavuro_test::CTempFolder& Folder()
  {
    static tavuro_test::CTempFolder folder;
    static bool copied = folder.CopyModule("Tessik");
    m_copied = copied;
    return folder;
  }
  static inline bool m_copied = false;
  HMODULE m_module = nullptr;
  PFN_DestroyAppComInstance m_destroy = nullptr;
  IApplicationCom* m_component = nullptr;
  IDataFactory2* m_factory = nullptr;
};
