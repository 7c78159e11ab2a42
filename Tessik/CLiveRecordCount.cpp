#include "Tessik/CLiveRecordCount.h"

namespace {

volatile LONG s_live[CDT_LAST + 1];

bool InRange(int code)
{
  return code >= CDT_FIRST && code <= CDT_LAST;
}

} // namespace

CLiveRecordCount::CLiveRecordCount(tagCONTAINER_DATATYPE code) : m_code(code)
{
  if (InRange(m_code))
    InterlockedIncrement(&s_live[m_code]);
}

CLiveRecordCount::CLiveRecordCount(const CLiveRecordCount& other) : CLiveRecordCount(other.m_code) {}

CLiveRecordCount::~CLiveRecordCount()
{
  if (InRange(m_code))
    InterlockedDecrement(&s_live[m_code]);
}

LONG CLiveRecordCount::Get(int code)
{
  if (InRange(code))
    return s_live[code];
  if (code != 0)
    return 0;
  LONG total = 0;
  for (int c = CDT_FIRST; c <= CDT_LAST; ++c)
    total += s_live[c];
  return total;
}

extern "C" LONG WINAPI TessikLiveRecordCount(int code)
{
  return CLiveRecordCount::Get(code);
}
