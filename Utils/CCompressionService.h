// The compression service: a stub kept for the service set; every operation
// fails.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/ICompressionService.h"

class CCompressionService final : public TApplicationCom<CCompressionService, ICompressionService> {
public:
  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  HRESULT CreateCompressor(void** out) override;
  HRESULT CreateDecompressor(void** out) override;
  HRESULT CompressBuffer(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength) override;
  HRESULT DecompressBuffer(const BYTE* data, DWORD length, BYTE** out) override;
  HRESULT CompressFile(LPCWSTR from, LPCWSTR to, int level) override;
  HRESULT DecompressFile(LPCWSTR from, LPCWSTR to, int flags) override;
};
