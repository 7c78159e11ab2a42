// The logging module's state and operations: one file, formatter, mask, name
// and lock per library that links it.
#include "Logging/Log.h"
#include <atomic>
#include <cstdarg>
#include "Logging/DefaultLogFormatter.h"
#include "Platform/Afx/Afx.h"

namespace {

constexpr unsigned int kEveryLevel = 128;
constexpr int kMessageChars = 2048;
constexpr int kNameChars = 255;

// The lock lives as long as the library: a thread may have read the started
// flag and be about to enter it while another closes the log.
class CLogLock {
public:
  CLogLock() { InitializeCriticalSection(&m_section); }
  CLogLock(const CLogLock&) = delete;
  CLogLock& operator=(const CLogLock&) = delete;
  void Enter() { EnterCriticalSection(&m_section); }
  void Leave() { LeaveCriticalSection(&m_section); }

private:
  CRITICAL_SECTION m_section;
};

class CLogGuard {
public:
  explicit CLogGuard(CLogLock& lock) : m_lock(lock) { m_lock.Enter(); }
  ~CLogGuard() { m_lock.Leave(); }
  CLogGuard(const CLogGuard&) = delete;
  CLogGuard& operator=(const CLogGuard&) = delete;

private:
  CLogLock& m_lock;
};

CLogLock& Lock()
{
  static CLogLock lock;
  return lock;
}

// Read before the lock is taken, so a log that is not started costs two
// comparisons.
std::atomic<int> g_started{0};
std::atomic<unsigned int> g_mask{kEveryLevel};
CFile* g_file = nullptr;
ILogFormatter* g_formatter = nullptr;
DefaultLogFormatter* g_ownedFormatter = nullptr;
CString g_name;

void CreateParentFolder(const CString& path)
{
  int slash = path.ReverseFind(L'\\');
  int other = path.ReverseFind(L'/');
  int end = slash > other ? slash : other;
  if (end > 0)
    CreateDirectoryW(path.Left(end), nullptr);
}

bool OpenLogFile(const CString& path)
{
  CFile* file = new CFile();
  if (!file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary)) {
    delete file;
    return false;
  }
  g_file = file;
  return true;
}

// Formats, converts to the thread's ANSI code page and writes one line; the
// caller holds the lock. The message is an argument of the formatter, so
// nothing in it is read as a format again.
void WriteLine(int level, LPCWSTR format, va_list args)
{
  if (g_formatter == nullptr || g_file == nullptr || format == nullptr)
    return;
  CString message;
  message.FormatV(format, args);
  if (message.GetLength() > kMessageChars - 1)
    message = message.Left(kMessageChars - 1);
  CString line = g_formatter->Format(level, g_name, message);
  // Every byte of the converted line is written: in a multibyte code page it
  // has more bytes than characters.
  CStringA bytes = ToAnsi(line, CP_THREAD_ACP);
  try {
    g_file->Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
  } catch (CException* e) {
    e->Delete();
  }
}

} // namespace

int LogInit(unsigned int mask, const CString& name, const CString& path, ILogFormatter* formatter)
{
  CLogGuard guard(Lock());
  if (g_file != nullptr)
    return 0;
  if (formatter == nullptr) {
    if (g_ownedFormatter == nullptr)
      g_ownedFormatter = new DefaultLogFormatter();
    formatter = g_ownedFormatter;
  }
  g_mask = mask;
  if (mask == 0)
    return 0;
  g_name = name.GetLength() > kNameChars ? name.Left(kNameChars) : name;
  g_formatter = formatter;
  CreateParentFolder(path);
  if (!OpenLogFile(path))
    return 0;
  g_started = 1;
  return 1;
}

void LogWrite(int level, LPCWSTR format, ...)
{
  unsigned int mask = g_mask;
  if (g_started == 0 || mask == 0)
    return;
  CLogGuard guard(Lock());
  if (mask != kEveryLevel && (static_cast<unsigned int>(level) & mask) == 0)
    return;
  va_list args;
  va_start(args, format);
  WriteLine(level, format, args);
  va_end(args);
}

void LogPrint(LPCWSTR format, ...)
{
  if (g_started == 0 || g_mask == 0)
    return;
  CLogGuard guard(Lock());
  va_list args;
  va_start(args, format);
  WriteLine(LOGLEVEL_OFF, format, args);
  va_end(args);
}

void LogClose()
{
  CLogGuard guard(Lock());
  if (g_file != nullptr) {
    try {
      g_file->Close();
    } catch (CException* e) {
      e->Delete();
    }
    delete g_file;
    g_file = nullptr;
  }
  if (g_ownedFormatter != nullptr) {
    if (g_formatter == g_ownedFormatter)
      g_formatter = nullptr;
    delete g_ownedFormatter;
    g_ownedFormatter = nullptr;
  }
  g_formatter = nullptr;
  g_started = 0;
}

CString FormatLogTime(__time64_t time)
{
  return CTime(time).Format(L"%Y-%d-%m %H:%M:%S");
}
