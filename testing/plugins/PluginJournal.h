// The journal that the test plug-ins write and tests read: one shared memory
// section per process, so the entries of every plug-in keep one order and
// outlive a plug-in that is unloaded. Its header also carries what the test
// asks of the plug-ins: the brand key a brand-only plug-in gives, whether
// the recording plug-in offers UI elements and a dialog, and in which calls
// the throwing plug-in throws.
#pragma once
#include <windows.h>
#include <vector>
#include "testing/include/SharedJournal.h"

enum tagPLUGIN_CALL : LONG {
  PJC_LOAD = 1,             // the library was loaded (its DllMain)
  PJC_UNLOAD,               // the library is being unloaded
  PJC_INFO,                 // GetPluginInstanceInfo
  PJC_CREATE,               // a create export; value: the type asked for
  PJC_FREE,                 // a free export
  PJC_INITIALIZE,           // value: the plug-in id given; text: the data folder
  PJC_ON_INITIALIZE,
  PJC_UNINITIALIZE,
  PJC_SESSION_READY,        // text: "id=...;password=...;buddies=N;state=N"
  PJC_UI_ACTION,            // value: command id; value2: PluginEvent; text: label
  PJC_GET_UI_ELEMENTS,
  PJC_GET_WINDOW_ELEMENTS,
  PJC_FILTER,               // value: command id; value2: location; text: buddy id
  PJC_WEB_REQUEST_SENT,     // value: request id
  PJC_WEB_RESPONSE,         // value: request id; value2: status; text: "name|body"
  PJC_CORE_NOTIFY,          // value: code
  PJC_DATA_FOLDER,          // text: the data folder of the action's plug-in description
  PJC_BUDDIES,              // value: buddies in the session's list; value2: 1 when "dave" is found; text: the ids
  PJC_WINDOW_EVENT,         // its dialog's OnWindowEvent; value: control id; value2: code; text: the control's text
  PJC_CALL_COUNT,
};

// Bits of the header's options word.
enum tagPLUGIN_JOURNAL_OPTION : LONG {
  PJO_UI_ELEMENTS = 1 << 0,  // the recording plug-in offers its elements
  PJO_WINDOW = 1 << 1,       // ... and its dialog
};

// Commands of UI actions that make the recording plug-in act.
enum tagPLUGIN_TEST_COMMAND : int {
  PTC_MAIN_TOOLBAR_BUTTON = 101,
  PTC_CHAT_TOOLBAR_BUTTON = 102,
  PTC_MENU_ITEM = 103,
  PTC_SEND_WEB_REQUEST = 104,     // posts a web request "plugin_echo"
  PTC_POST_FIVE_EVENTS = 105,     // posts PE_15 five times, "index" 0 to 4
  PTC_INJECT_MESSAGE = 106,       // posts PE_MESSAGE_RECEIVED
  // Registers itself for PLUGIN_TEST_GUID, or posts the action's generic
  // record as the registration when it carries one.
  PTC_REGISTER_CONSUMER = 107,
  PTC_DISPATCH_TO_CONSUMERS = 108,  // dispatches an action of PLUGIN_TEST_GUID
  PTC_DATA_FOLDER_OF = 109,       // asks the data folder of the action's plug-in description
  // Posts codes the core has no event for (3, 10, 25) with a data pointer
  // that points nowhere, PE_UI_ELEMENTS_ADD without a list, then PE_15 with
  // "index" 99.
  PTC_POST_ODD_EVENTS = 110,
  // Posts PE_UI_ELEMENTS_ADD with a list of its own elements, which it
  // empties right after.
  PTC_POST_OWN_ELEMENTS = 111,
  // Renames its main-toolbar button to "Recording" and reports the change.
  PTC_RENAME_BUTTON = 112,
  PTC_READ_BUDDIES = 113,         // reads the session's buddy list and looks "dave" up
  // Posts PE_UI_ELEMENTS_REMOVE with its menu item's element.
  PTC_REMOVE_MENU_ITEM = 114,
};

#define PLUGIN_TEST_GUID L"{6B1F6A52-4C8E-4B57-9E3D-21C0A4D7E001}"
#define PLUGIN_TEST_MENU_LOCATION 21
#define PLUGIN_TEST_DIALOG_ID 1001
#define PLUGIN_TEST_BITMAP_ID 3001
// The toolbar buttons' image: four 32 x 32 state cells side by side.
#define PLUGIN_TEST_TOOLBAR_BITMAP_ID 3002

struct PLUGIN_JOURNAL_ENTRY {
  volatile LONG ready;
  LONG call;
  LONG value;
  LONG value2;
  DWORD threadId;
  WCHAR plugin[32];  // the library's name
  WCHAR text[160];
};

struct PLUGIN_JOURNAL_HEADER {
  volatile LONG count;
  LONG capacity;
  volatile LONG options;    // tagPLUGIN_JOURNAL_OPTION bits
  volatile LONG throwMask;  // bit 1 << call: the throwing plug-in throws there
  WCHAR brandKey[64];
};

class CPluginJournal {
public:
  static constexpr LONG s_capacity = 8192;

  bool Open()
  {
    wchar_t name[96];
    wsprintfW(name, L"Local\\TavuroPluginJournal-%u", static_cast<unsigned>(GetCurrentProcessId()));
    return m_journal.Open(name, s_capacity);
  }

  void Append(LPCWSTR plugin, tagPLUGIN_CALL call, LONG value = 0, LONG value2 = 0, LPCWSTR text = nullptr)
  {
    PLUGIN_JOURNAL_ENTRY* entry = m_journal.Reserve();
    if (entry == nullptr)
      return;
    entry->call = call;
    entry->value = value;
    entry->value2 = value2;
    entry->threadId = GetCurrentThreadId();
    lstrcpynW(entry->plugin, plugin, 32);
    lstrcpynW(entry->text, text != nullptr ? text : L"", 160);
    m_journal.Publish(*entry);
  }

  std::vector<PLUGIN_JOURNAL_ENTRY> Read() const { return m_journal.Read(); }
  void Clear() { m_journal.Clear(); }

  LONG Options() const { return Header() != nullptr ? Header()->options : 0; }
  void SetOptions(LONG options)
  {
    if (Header() != nullptr)
      InterlockedExchange(&Header()->options, options);
  }
  bool Throws(tagPLUGIN_CALL call) const { return Header() != nullptr && (Header()->throwMask & (1 << call)) != 0; }
  void SetThrowMask(LONG mask)
  {
    if (Header() != nullptr)
      InterlockedExchange(&Header()->throwMask, mask);
  }
  void GetBrandKey(WCHAR* out, int size) const { lstrcpynW(out, Header() != nullptr ? Header()->brandKey : L"", size); }
  void SetBrandKey(LPCWSTR key)
  {
    if (Header() != nullptr)
      lstrcpynW(Header()->brandKey, key, 64);
  }

private:
  PLUGIN_JOURNAL_HEADER* Header() const { return m_journal.GetHeader(); }

  TSharedJournal<PLUGIN_JOURNAL_HEADER, PLUGIN_JOURNAL_ENTRY> m_journal;
};
