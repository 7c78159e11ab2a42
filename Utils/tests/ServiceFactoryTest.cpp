// The service factory of TavuroUtils, reached through the real module: ids,
// names, shared instances and the lifetime of services past the factory.
#include "Utils/tests/UtilsModule.h"

namespace {

constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002);

TEST(ServiceFactory, ModuleExportsItsEntryPointsAndHandsTheCallerOneReference)
{
  CUtilsModule utils;
  ASSERT_NE(utils.Module(), nullptr);
  ASSERT_NE(utils.Component(), nullptr);
  ASSERT_NE(utils.Factory(), nullptr);
  EXPECT_EQ(static_cast<void*>(utils.Factory()), static_cast<void*>(utils.Component()));
  EXPECT_EQ(RefCount(utils.Component()), 2u) << "the creator's reference and the test's factory reference";

  IApplicationCom* none = nullptr;
  EXPECT_EQ(utils.Destroy()(&none), kFail);
}

struct IdCase {
  const IID* iid;
  bool answered;
  bool isFactory;
  DWORD version;
  const char* what;
};

const IdCase kIdCases[] = {
  {&IID_TavuroIUnknown, true, true, 0x01000001, "IUnknown"},
  {&IID_IApplicationCom, true, true, 0x01000001, "IApplicationCom"},
  {&IID_IUtilsServiceFactory, true, true, 0x01000001, "the factory's own id"},
  {&IID_ISystemService, true, false, 0x10000001, "system service"},
  {&IID_ICompressionService, true, false, 0x10000001, "compression service"},
  {&IID_IRegistryService, true, false, 0x10000001, "registry service"},
  {&IID_IXMLParserService, true, false, 0x01000001, "XML parser service"},
  {&IID_IApplicationLayer, false, false, 0, "a layer id"},
  {&IID_IDataFactory2, false, false, 0, "the data factory's id"},
  {&IID_Reserved16, false, false, 0, "a reserved entry"},
};

TEST(ServiceFactory, GetServiceAnswersTheFactoryAndItsSharedServicesByInterfaceId)
{
  CUtilsModule utils;
  ASSERT_NE(utils.Factory(), nullptr);
  for (const IdCase& c : kIdCases) {
    void* first = reinterpret_cast<void*>(0x1234);
    void* second = reinterpret_cast<void*>(0x1234);
    HRESULT hr = utils.Factory()->GetService(*c.iid, &first);
    if (!c.answered) {
      EXPECT_EQ(hr, kNoInterface) << c.what;
      EXPECT_EQ(first, reinterpret_cast<void*>(0x1234)) << c.what << ": out-pointer untouched";
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.what;
    ULONG count = RefCount(static_cast<IUnknown*>(first));
    ASSERT_EQ(utils.Factory()->QueryInterface(*c.iid, &second), S_OK) << c.what;
    EXPECT_EQ(first, second) << c.what << ": one shared instance";
    EXPECT_EQ(RefCount(static_cast<IUnknown*>(first)), count + 1) << c.what;
    if (c.isFactory)
      EXPECT_EQ(first, static_cast<void*>(utils.Factory())) << c.what;
    else
      EXPECT_NE(first, static_cast<void*>(utils.Factory())) << c.what;

    IApplicationCom* service = static_cast<IApplicationCom*>(first);
    DWORD version = 0;
    EXPECT_EQ(service->GetVersion(&version), 0) << c.what;
    EXPECT_EQ(version, c.version) << c.what;
    service->Release();
    static_cast<IUnknown*>(second)->Release();
  }
}

TEST(ServiceFactory, EachServiceAnswersItsOwnIdsOnly)
{
  CUtilsModule utils;
  const IID* services[] = {&IID_ISystemService, &IID_ICompressionService, &IID_IRegistryService,
                           &IID_IXMLParserService};
  for (const IID* own : services) {
    TReleaseRef<IApplicationCom> service(utils.Service<IApplicationCom>(*own));
    ASSERT_TRUE(service);
    for (const IID* iid : {&IID_TavuroIUnknown, &IID_IApplicationCom, own}) {
      void* out = nullptr;
      ASSERT_EQ(service->QueryInterface(*iid, &out), S_OK);
      EXPECT_EQ(out, static_cast<void*>(service.Get()));
      static_cast<IUnknown*>(out)->Release();
    }
    for (const IID* iid : g_tavuroInterfaceIds) {
      if (TavuroIsEqualIID(*iid, *own) || TavuroIsEqualIID(*iid, IID_IApplicationCom))
        continue;
      void* out = reinterpret_cast<void*>(0x1234);
      EXPECT_EQ(service->QueryInterface(*iid, &out), kNoInterface);
      EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    }
  }
}

struct NameCase {
  const char16_t* name;
  const IID* sameAs;  // null: refused with E_FAIL
  const char* what;
};

const NameCase kNameCases[] = {
  {u"servicefactory", &IID_IUtilsServiceFactory, "the factory"},
  {u"compressionservice", &IID_ICompressionService, "compression"},
  {u"systemservice", &IID_ISystemService, "system"},
  {u"registryservice", &IID_IRegistryService, "registry"},
  {u"RegistryService", nullptr, "other letter case"},
  {u"REGISTRYSERVICE", nullptr, "upper case"},
  {u"registryservice ", nullptr, "a trailing space"},
  {u"registry", nullptr, "a prefix of a name"},
  {u"xmlparserservice", nullptr, "the XML parser service has no name"},
  {u"", nullptr, "empty"},
};

TEST(ServiceFactory, GetServiceByNameMatchesExactNamesOnly)
{
  CUtilsModule utils;
  ASSERT_NE(utils.Factory(), nullptr);
  for (const NameCase& c : kNameCases) {
    void* out = reinterpret_cast<void*>(0x1234);
    HRESULT hr = utils.Factory()->GetServiceByName(reinterpret_cast<LPCWSTR>(c.name), &out);
    if (c.sameAs == nullptr) {
      EXPECT_EQ(hr, kFail) << c.what;
      EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)) << c.what;
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.what;
    TReleaseRef<IUnknown> byName(static_cast<IUnknown*>(out));
    TReleaseRef<IUnknown> byId(utils.Service<IUnknown>(*c.sameAs));
    EXPECT_EQ(byName.Get(), byId.Get()) << c.what;
  }
}

TEST(ServiceFactory, EveryWebServiceRequestMakesANewObjectOwnedByTheCaller)
{
  CUtilsModule utils;
  ASSERT_NE(utils.Factory(), nullptr);
  void* first = nullptr;
  void* second = nullptr;
  void* byName = nullptr;
  ASSERT_EQ(utils.Factory()->GetService(IID_IWebService, &first), S_OK);
  ASSERT_EQ(utils.Factory()->GetService(IID_IWebService, &second), S_OK);
  ASSERT_EQ(utils.Factory()->GetServiceByName(L"webservice", &byName), S_OK);
  EXPECT_NE(first, second);
  EXPECT_NE(first, byName);
  for (void* object : {first, second, byName}) {
    IApplicationCom* service = static_cast<IApplicationCom*>(object);
    EXPECT_EQ(RefCount(service), 1u) << "the caller's reference only";
    DWORD version = 0;
    EXPECT_EQ(service->GetVersion(&version), 0);
    EXPECT_EQ(version, 0x01000001u);
    void* same = nullptr;
    EXPECT_EQ(service->QueryInterface(IID_IWebService, &same), S_OK);
    EXPECT_EQ(same, object);
    service->Release();
    EXPECT_EQ(service->Release(), 0u);
  }
}

TEST(ServiceFactory, CompressionServiceFailsEveryOperation)
{
  CUtilsModule utils;
  TReleaseRef<ICompressionService> compression(utils.Service<ICompressionService>(IID_ICompressionService));
  ASSERT_TRUE(compression);
  void* object = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(compression->CreateCompressor(&object), kFail);
  EXPECT_EQ(object, nullptr);
  object = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(compression->CreateDecompressor(&object), kFail);
  EXPECT_EQ(object, nullptr);
  BYTE data[4] = {1, 2, 3, 4};
  BYTE* out = nullptr;
  DWORD length = 0;
  EXPECT_EQ(compression->CompressBuffer(data, 4, &out, &length), kFail);
  EXPECT_EQ(compression->DecompressBuffer(data, 4, &out), kFail);
  EXPECT_EQ(compression->CompressFile(L"a", L"b", 9), kFail);
  EXPECT_EQ(compression->DecompressFile(L"a", L"b", 0), kFail);
}

TEST(ServiceFactory, ServicesOutliveTheFactoryForTheirHolders)
{
  ISystemService* system = nullptr;
  IRegistryService* registry = nullptr;
  {
    CUtilsModule utils;
    system = utils.Service<ISystemService>(IID_ISystemService);
    void* out = nullptr;
    ASSERT_EQ(utils.Factory()->GetServiceByName(L"registryservice", &out), S_OK);
    registry = static_cast<IRegistryService*>(out);
    ASSERT_NE(system, nullptr);
  }
  // The factory is gone; the holders' references keep both services usable.
  EXPECT_EQ(RefCount(system), 1u);
  EXPECT_EQ(system->IsDir(L"C:\\windows"), TRUE);
  EXPECT_EQ(registry->OpenKey(L"Software"), S_OK);
  EXPECT_EQ(registry->CloseKey(), S_OK);
  EXPECT_EQ(system->Release(), 0u);
  EXPECT_EQ(registry->Release(), 0u);
}

} // namespace
