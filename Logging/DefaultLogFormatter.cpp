// The default log line: name, local time, level name and message.
#include "Logging/DefaultLogFormatter.h"
#include "Logging/Log.h"

namespace {

const LPCWSTR kLevelNames[8] = {L"FINEST", L"FINER", L"FINE", L"CONFIG", L"INFO", L"WARNING", L"SEVERE", L"OFF"};

} // namespace

LPCWSTR DefaultLogFormatter::LevelName(int level)
{
  // The lowest bit set names the level; 0 counts as the first, and a level
  // with no bit among the eight (only higher bits) as the last.
  unsigned int bits = static_cast<unsigned int>(level);
  if (bits == 0)
    return kLevelNames[0];
  int position = __builtin_ctz(bits);
  return kLevelNames[position < 8 ? position : 7];
}

CString DefaultLogFormatter::Format(int level, LPCWSTR name, LPCWSTR message)
{
  CString line;
  line.Format(L"[%s-%s][%s]=%s\n", name, FormatLogTime(CTime::GetCurrentTime().GetTime()).GetString(),
              LevelName(level), message);
  return line;
}
