// The journal that the stand-in layer modules write and the tests read: one shared memory section per process (or per name given in
// TAVURO_STANDIN_JOURNAL), so entries of every stand-in keep one order and
// outlive a stand-in that the controller unloads.
#pragma once
#include <windows.h>
#include <vector>
#include "testing/include/SharedJournal.h"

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
    bool created = false;
    if (!m_journal.Open(name, s_capacity, &created))
      return false;
    if (created)
      m_journal.GetHeader()->recording = 1;
    return true;
  }
  bool OpenDefault()
  {
    wchar_t name[128];
    DefaultName(name, 128);
    return Open(name);
  }
  void Close() { m_journal.Close(); }

  void Append(LONG key, tagSTANDIN_CALL call, DWORD eventId = 0, LONG source = 0, LONG result = 0,
              ULONGLONG detail = 0)
  {
    STANDIN_JOURNAL_HEADER* header = m_journal.GetHeader();
    if (header == nullptr || header->recording == 0)
      return;
    STANDIN_ENTRY* entry = m_journal.Reserve();
    if (entry == nullptr)
      return;
    entry->key = key;
    entry->call = call;
    entry->eventId = eventId;
    entry->source = source;
    entry->threadId = GetCurrentThreadId();
    entry->processId = GetCurrentProcessId();
    entry->result = result;
    entry->detail = detail;
    m_journal.Publish(*entry);
  }

  // The entries written so far, in journal order.
  std::vector<STANDIN_ENTRY> Read() const { return m_journal.Read(); }
  void Clear() { m_journal.Clear(); }
  void SetRecording(bool on)
  {
    if (m_journal.GetHeader() != nullptr)
      InterlockedExchange(&m_journal.GetHeader()->recording, on ? 1 : 0);
  }

private:
  TSharedJournal<STANDIN_JOURNAL_HEADER, STANDIN_ENTRY> m_journal;
};
