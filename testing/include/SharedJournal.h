// TSharedJournal: a journal of fixed-size entries in a named shared memory
// section, written by modules of a test process (or of the processes it
// starts) and read by the test, in the one order in which the entries were
// made. Header holds at least "volatile LONG count" and "LONG capacity";
// Entry at least "volatile LONG ready", set once the entry is complete.
#pragma once
#include <windows.h>
#include <vector>

template <class Header, class Entry>
class TSharedJournal {
public:
  TSharedJournal() = default;
  ~TSharedJournal() { Close(); }
  TSharedJournal(const TSharedJournal&) = delete;
  TSharedJournal& operator=(const TSharedJournal&) = delete;

  // Opens the section of name with room for capacity entries, creating it
  // (its header zeroed) when it does not exist; *created says which.
  bool Open(LPCWSTR name, LONG capacity, bool* created = nullptr)
  {
    Close();
    const DWORD bytes = sizeof(Header) + sizeof(Entry) * static_cast<DWORD>(capacity);
    m_section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, name);
    if (m_section == nullptr)
      return false;
    bool made = GetLastError() != ERROR_ALREADY_EXISTS;
    m_header = static_cast<Header*>(MapViewOfFile(m_section, FILE_MAP_ALL_ACCESS, 0, 0, bytes));
    if (m_header == nullptr)
      return false;
    if (made)
      m_header->capacity = capacity;
    if (created != nullptr)
      *created = made;
    return true;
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

  Header* GetHeader() const { return m_header; }

  // The next free entry for the caller to fill and Publish; null when the
  // journal is closed or full.
  Entry* Reserve()
  {
    if (m_header == nullptr)
      return nullptr;
    LONG index = InterlockedIncrement(&m_header->count) - 1;
    return index < m_header->capacity ? &Entries()[index] : nullptr;
  }
  static void Publish(Entry& entry) { InterlockedExchange(&entry.ready, 1); }

  // The complete entries so far, in journal order.
  std::vector<Entry> Read() const
  {
    std::vector<Entry> out;
    if (m_header == nullptr)
      return out;
    for (LONG i = 0; i < Filled(); ++i)
      if (Entries()[i].ready)
        out.push_back(Entries()[i]);
    return out;
  }
  void Clear()
  {
    if (m_header == nullptr)
      return;
    for (LONG i = 0; i < Filled(); ++i)
      Entries()[i].ready = 0;
    InterlockedExchange(&m_header->count, 0);
  }

private:
  LONG Filled() const { return m_header->count < m_header->capacity ? m_header->count : m_header->capacity; }
  Entry* Entries() const { return reinterpret_cast<Entry*>(m_header + 1); }

  HANDLE m_section = nullptr;
  Header* m_header = nullptr;
};
