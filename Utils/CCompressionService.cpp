// The compression service's operations, each of which fails.
#include "Utils/CCompressionService.h"
#include "Shared/IUtilsServiceFactory.h"

bool CCompressionService::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_ICompressionService);
}

HRESULT CCompressionService::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_SERVICE_VERSION;
  return 0;
}

HRESULT CCompressionService::CreateCompressor(void** out)
{
  if (out != nullptr)
    *out = nullptr;
  return E_FAIL;
}

HRESULT CCompressionService::CreateDecompressor(void** out)
{
  if (out != nullptr)
    *out = nullptr;
  return E_FAIL;
}

HRESULT CCompressionService::CompressBuffer(const BYTE*, DWORD, BYTE**, DWORD*)
{
  return E_FAIL;
}

HRESULT CCompressionService::DecompressBuffer(const BYTE*, DWORD, BYTE**)
{
  return E_FAIL;
}

HRESULT CCompressionService::CompressFile(LPCWSTR, LPCWSTR, int)
{
  return E_FAIL;
}

HRESULT CCompressionService::DecompressFile(LPCWSTR, LPCWSTR, int)
{
  return E_FAIL;
}
