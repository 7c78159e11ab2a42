// TavuroUtils loaded by full path from the application folder, as the
// controller loads it, with its factory and services.
#pragma once
#include <cstdio>
#include <string>
#include "ComponentModule.h"
#include "Shared/ICompressionService.h"
#include "Shared/IRegistryService.h"
#include "Shared/ISystemService.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IXMLParserService.h"
#include "TavuroGTest.h"

class CUtilsModule {
public:
  CUtilsModule() : m_factory(m_module.Query<IUtilsServiceFactory>(IID_IUtilsServiceFactory)) {}

  HMODULE Module() const { return m_module.Module(); }
  IApplicationCom* Component() const { return m_module.Component(); }
  IUtilsServiceFactory* Factory() const { return m_factory.Get(); }
  PFN_DestroyAppComInstance Destroy() const { return m_module.Destroy(); }

  // A shared service with a reference the caller releases, or null.
  template <class T>
  T* Service(REFIID iid) const
  {
    void* out = nullptr;
    if (!m_factory || m_factory->GetService(iid, &out) != S_OK)
      return nullptr;
    return static_cast<T*>(out);
  }

private:
  tavuro_test::CComponentModule m_module{"TavuroUtils"};
  TReleaseRef<IUtilsServiceFactory> m_factory;
};

inline ULONG RefCount(IUnknown* object)
{
  object->AddRef();
  return object->Release();
}

// Runs a shell command and returns what it printed on standard output.
inline std::string CommandOutput(const std::string& command)
{
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return output;
  char chunk[512];
  size_t n;
  while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
    output.append(chunk, n);
  pclose(pipe);
  return output;
}
