// The SSPI layer's error object.
#include "Commons/libraries/httplib/SspiException.h"

namespace {

// Where the SSPI layer's errors come from, as they report it.
const WCHAR kSspiSourceFile[] = L"..\\Commons\\libraries\\httplib\\SspiClient";

} // namespace

SspiException::SspiException(LPCWSTR file, int line, int kind, DWORD status)
  : m_file(file), m_line(line), m_kind(kind < 0 || kind > ErrorUnknown ? ErrorUnknown : kind), m_status(status)
{
}

void SspiException::Throw(int line, int kind, DWORD status)
{
  throw new SspiException(kSspiSourceFile, line, kind, status);
}
