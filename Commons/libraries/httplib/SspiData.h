// SspiData: one security token, a 32-bit length followed by that many bytes
// in one block made with array new; whoever holds it last releases it.
#pragma once
#include <windows.h>
#include <cstring>
#include <new>

struct SspiData {
  DWORD length;
  BYTE* Bytes() { return reinterpret_cast<BYTE*>(this) + sizeof(DWORD); }
  const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(this) + sizeof(DWORD); }

  // Room for size bytes, its length set to size; null when memory runs out.
  static SspiData* Allocate(DWORD size)
  {
    BYTE* block = new (std::nothrow) BYTE[sizeof(DWORD) + size];
    if (block == nullptr)
      return nullptr;
    SspiData* data = reinterpret_cast<SspiData*>(block);
    data->length = size;
    return data;
  }
  // A token holding a copy of the bytes.
  static SspiData* FromBytes(const BYTE* bytes, DWORD size)
  {
    SspiData* data = Allocate(size);
    if (data != nullptr && size > 0)
      std::memcpy(data->Bytes(), bytes, size);
    return data;
  }
  static void Release(SspiData* data) { delete[] reinterpret_cast<BYTE*>(data); }
};
