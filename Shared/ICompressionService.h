// The utilities library's compression service: a stub whose every operation
// fails; nothing in the system calls it.
#pragma once
#include "Shared/ApplicationCom.h"

struct ICompressionService : public IApplicationCom {
  virtual HRESULT CreateCompressor(void** out) = 0;
  virtual HRESULT CreateDecompressor(void** out) = 0;
  virtual HRESULT CompressBuffer(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength) = 0;
  virtual HRESULT DecompressBuffer(const BYTE* data, DWORD length, BYTE** out) = 0;
  virtual HRESULT CompressFile(LPCWSTR from, LPCWSTR to, int level) = 0;
  virtual HRESULT DecompressFile(LPCWSTR from, LPCWSTR to, int flags) = 0;
};
