// The journal that the stand-in layer modules write and the tests read: one shared memory section per process (or per name given in
// TAVURO_STANDIN_JOURNAL), so entries of every stand-in keep one order and
// outlive a stand-in that the controller unloads.
#pragma once
#include <windows.h>
#include <vector>

enum tagSTANDIN_CALL : LONG {
  SIC_LOAD = 1,            // the module was loaded (its DllMain)
  SIC_UNLOAD,              // the module is being unloaded
  SIC_CREATE,              // CreateAppComInstance made the object
  SIC_DESTROY,             // the object was destroyed
  SIC_SET_GLOBAL_CONFIG,   // detail: the configuration
  SIC_SET_EVENT_LISTENER,  // detail: the listener
  SIC_INITIALIZE,          // detail: the configuration
  SIC_RUN,
  SIC_STOP,
  SIC_UNINITIALIZE,
  SIC_HANDLE_EVENT,        // event id, source, result; detail: the event
  SIC_FIRE,                // event id, source; result: what OnEvent returned
};

struct STANDIN_ENTRY {
  volatile LONG ready;
  LONG key;  // the stand-in's tagAPPCOM_ID
  LONG call;
  DWORD eventId;
  LONG source;
  DWORD threadId;
  DWORD processId;
  LONG result;
  ULONGLONG detail;
};

struct STANDIN_JOURNAL_HEADER {
  volatile LONG count;
  volatile LONG recording;
  LONG capacity;
  LONG reserved;
};

class CStandInJournal {
public:
  static constexpr LONG s_capacity = 65536;
  static constexpr const wchar_t* s_nameVariable = L"TAVURO_STANDIN_JOURNAL";

  CStandInJournal() = default;
  ~CStandInJournal() { Close(); }
  CStandInJournal(const CStandInJournal&) = delete;
  CStandInJournal& operator=(const CStandInJournal&) = delete;

  // The name this process's stand-ins use: the variable's value, else one
  // named after the process.
  static void DefaultName(wchar_t* name, int size)
  {
    if (GetEnvironmentVariableW(s_nameVariable, name, static_cast<DWORD>(size)) > 0)
      return;
    wsprintfW(name, L"Local\\TavuroStandInJournal-%u", static_cast<unsigned>(GetCurrentProcessId()));
  }

  // Opens the section, creating it (recording on) when it does not exist.
  bool Open(LPCWSTR name)
  {
    Close();
    const DWORD bytes = sizeof(STANDIN_JOURNAL_HEADER) + sizeof(STANDIN_ENTRY) * s_capacity;
    m_section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, name);
    if (m_section == nullptr)
      return false;
    bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    m_header = static_cast<STANDIN_JOURNAL_HEADER*>(MapViewOfFile(m_section, FILE_MAP_ALL_ACCESS, 0, 0, bytes));
    if (m_header == nullptr)
      return false;
    if (created) {
      m_header->capacity = s_capacity;
      m_header->recording = 1;
    }
    return true;
  }
  bool OpenDefault()
  {
    wchar_t name[128];
    DefaultName(name, 128);
    return Open(name);
  }
  void Close()
  {
    if (m_header != nullptr)
      UnmapViewOfFile(m_header);
    if (m_section != nullptr)
      CloseHandle(m_section);
    m_header = nullptr;
    m_section = nullptr;
  }

  void Append(LONG key, tagSTANDIN_CALL call, DWORD eventId = 0, LONG source = 0, LONG result = 0,
              ULONGLONG detail = 0)
  {
    if (m_header == nullptr || m_header->recording == 0)
      return;
    LONG index = InterlockedIncrement(&m_header->count) - 1;
    if (index >= m_header->capacity)
      return;
    STANDIN_ENTRY& entry = Entries()[index];
    entry.key = key;
    entry.call = call;
    entry.eventId = eventId;
    entry.source = source;
    entry.threadId = GetCurrentThreadId();
    entry.processId = GetCurrentProcessId();
    entry.result = result;
    entry.detail = detail;
    InterlockedExchange(&entry.ready, 1);
  }

  // The entries written so far, in journal order.
  std::vector<STANDIN_ENTRY> Read() const
  {
    std::vector<STANDIN_ENTRY> out;
    if (m_header == nullptr)
      return out;
    LONG count = m_header->count < m_header->capacity ? m_header->count : m_header->capacity;
    for (LONG i = 0; i < count; ++i)
      if (Entries()[i].ready)
        out.push_back(Entries()[i]);
    return out;
  }
  void Clear()
  {
    if (m_header == nullptr)
      return;
    LONG count = m_header->count < m_header->capacity ? m_header->count : m_header->capacity;
    for (LONG i = 0; i < count; ++i)
      Entries()[i].ready = 0;
    InterlockedExchange(&m_header->count, 0);
  }
  void SetRecording(bool on)
  {
    if (m_header != nullptr)
      InterlockedExchange(&m_header->recording, on ? 1 : 0);
  }

private:
  STANDIN_ENTRY* Entries() const { return reinterpret_cast<STANDIN_ENTRY*>(m_header + 1); }

  HANDLE m_section = nullptr;
  STANDIN_JOURNAL_HEADER* m_header = nullptr;
};
