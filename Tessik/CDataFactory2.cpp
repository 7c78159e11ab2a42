#include "Tessik/CDataFactory2.h"
#include "Tessik/RecordFactory.h"

bool CDataFactory2::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IDataFactory2);
}

HRESULT CDataFactory2::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return S_OK;
}

int CDataFactory2::CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out)
{
  if (out == nullptr)
    return 0;
  *out = CreateRecord(code);
  return *out != nullptr ? 1 : 0;
}

int CDataFactory2::ReleaseInstance(IDataContainer** in)
{
  if (in == nullptr || *in == nullptr)
    return 0;
  (*in)->Release();
  return 1;
}
