// The component contract of Tessik, reached through a real LoadLibraryW of
// the module by full path.
#include "Tessik/tests/TessikModule.h"

namespace {

ULONG RefCount(IUnknown* object)
{
  object->AddRef();
  return object->Release();
}

TEST(ComponentContract, ModuleLoadsByFullPathAndExportsItsEntryPoints)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Module(), nullptr);
  for (const char* name : {"CreateAppComInstance", "DestroyAppComInstance", "CreateDataFactoryInstance",
                           "FreeDataFactoryInstance"})
    EXPECT_NE(GetProcAddress(tessik.Module(), name), nullptr) << name;
  ASSERT_NE(tessik.Component(), nullptr);
}

TEST(ComponentContract, CreatedObjectHoldsExactlyTheCallersReference)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Module(), nullptr);
  auto create = GetModuleExport<PFN_CreateAppComInstance>(tessik.Module(), "CreateAppComInstance");
  void* object = nullptr;
  ASSERT_EQ(create(&object), S_OK);
  IApplicationCom* com = static_cast<IApplicationCom*>(object);
  EXPECT_EQ(RefCount(com), 1u);
  EXPECT_EQ(com->AddRef(), 2u);
  EXPECT_EQ(com->Release(), 1u);
  EXPECT_EQ(tessik.Destroy()(&com), S_OK);
  EXPECT_NE(com, nullptr) << "DestroyAppComInstance leaves the caller's pointer alone";
}

TEST(ComponentContract, QueryInterfaceAnswersItsIdsWithOnePointerAndRefusesTheRest)
{
  CTessikModule tessik;
  IApplicationCom* com = tessik.Component();
  ASSERT_NE(com, nullptr);

  const IID* answered[] = {&IID_TavuroIUnknown, &IID_IApplicationCom, &IID_IDataFactory2};
  for (const IID* iid : answered) {
    void* out = nullptr;
    ULONG before = RefCount(com);
    ASSERT_EQ(com->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(com));
    EXPECT_EQ(RefCount(com), before + 1);
    static_cast<IUnknown*>(out)->Release();
  }
  for (size_t i = 0; i < 24; ++i) {
    const IID& iid = *g_tavuroInterfaceIds[i];
    if (TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IDataFactory2))
      continue;
    void* out = reinterpret_cast<void*>(0x1234);
    ULONG before = RefCount(com);
    EXPECT_EQ(com->QueryInterface(iid, &out), E_NOINTERFACE) << "table entry " << i;
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)) << "out-pointer untouched for entry " << i;
    EXPECT_EQ(RefCount(com), before);
  }
}

TEST(ComponentContract, GetVersionWritesTheComponentWord)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Factory(), nullptr);
  DWORD version = 0;
  EXPECT_EQ(tessik.Factory()->GetVersion(&version), S_OK);
  EXPECT_EQ(version, 0x01000001u);
}

TEST(ComponentContract, DestroyOnNullFailsAndTouchesNothing)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Destroy(), nullptr);
  IApplicationCom* none = nullptr;
  EXPECT_EQ(tessik.Destroy()(&none), static_cast<HRESULT>(0x80004005));
  EXPECT_EQ(tessik.Destroy()(nullptr), static_cast<HRESULT>(0x80004005));
}

} // namespace
