// A plug-in library for tests, built once per variant (testing/plugins/
// CMakeLists.txt): its name, type, load option and brand come from the
// build, its exports from the variant's .spec. Every call it receives goes
// into the plug-in journal with the calling thread. The recording variant
// offers, when the journal asks, a main-toolbar button, a chat-toolbar
// button with a UI filter, a menu item and a dialog with controls, and acts
// on the commands of tagPLUGIN_TEST_COMMAND and notes its dialog's events;
// the throwing variant throws in the calls the journal names.
#include <stdexcept>
#include "Shared/IMessage.h"
#include "Shared/IPlugin.h"
#include "Shared/ReleaseRef.h"
#include "testing/plugins/PluginJournal.h"

#ifndef PLUGIN_NAME
#error PLUGIN_NAME names the variant
#endif
#define PLUGIN_WIDE_NAME_(text) L##text
#define PLUGIN_WIDE_NAME(text) PLUGIN_WIDE_NAME_(text)

namespace {

// 0: no brand key; 1: the journal's; 2: another brand's.
enum { BRAND_NONE = 0, BRAND_FROM_JOURNAL = 1, BRAND_OTHER = 2 };

const wchar_t* const s_name = PLUGIN_WIDE_NAME(PLUGIN_NAME);

HMODULE s_module = nullptr;
// Made at load and freed at unload by hand: static destructors may already
// have run when the unload reaches DllMain.
CPluginJournal* s_journal = nullptr;

void Note(tagPLUGIN_CALL call, LONG value = 0, LONG value2 = 0, LPCWSTR text = nullptr)
{
  if (s_journal != nullptr)
    s_journal->Append(s_name, call, value, value2, text);
}

// The throwing variant throws where the journal says.
void MaybeThrow(tagPLUGIN_CALL call)
{
#if PLUGIN_THROWS
  if (s_journal != nullptr && s_journal->Throws(call))
    throw std::runtime_error("the test plug-in throws as asked");
#else
  (void)call;
#endif
}

class CTestPlugin final : public IPlugin2, public IUiFilter, public IPluginWindowEventHandler {
public:
  // IPlugin.
  HRESULT Initialize(ISessionDataProvider* session, IPluginInitiatedEventListener* listener, IPluginInfo* info) override
  {
    m_pSession = session;
    m_pListener = listener;
    m_nPluginId = info != nullptr ? static_cast<int>(info->GetPluginId()) : 0;
    CString folder = session != nullptr ? session->GetPluginDataFolder(info) : CString();
    Note(PJC_INITIALIZE, m_nPluginId, 0, folder);
    MaybeThrow(PJC_INITIALIZE);
    return S_OK;
  }
  HRESULT Reserved1() override { return S_OK; }
  HRESULT OnInitialize() override
  {
    Note(PJC_ON_INITIALIZE);
    MaybeThrow(PJC_ON_INITIALIZE);
#if PLUGIN_ELEMENTS
    if (s_journal != nullptr && (s_journal->Options() & PJO_UI_ELEMENTS) != 0)
      MakeElements();
    if (s_journal != nullptr && (s_journal->Options() & PJO_WINDOW) != 0)
      MakeWindow();
#endif
    return S_OK;
  }
  HRESULT Uninitialize() override
  {
    Note(PJC_UNINITIALIZE);
    for (POSITION pos = m_elements.GetHeadPosition(); pos != nullptr;)
      m_elements.GetNext(pos)->Release();
    m_elements.RemoveAll();
    if (m_pWindow != nullptr)
      m_pWindow->Release();
    m_pWindow = nullptr;
    if (m_hImage != nullptr)
      DeleteObject(m_hImage);
    m_hImage = nullptr;
    MaybeThrow(PJC_UNINITIALIZE);
    return S_OK;
  }
  HRESULT OnSessionReady() override
  {
    CString text;
    IUserProfile* own = m_pSession != nullptr ? m_pSession->GetUserProfile() : nullptr;
    int buddies = -1;
    IBuddyList* list = nullptr;
    if (m_pSession != nullptr && m_pSession->GetBuddyList(&list) == 1 && list != nullptr) {
      buddies = list->size();
      list->Release();
    }
    text.Format(L"id=%s;password=%s;buddies=%d;state=%d", own != nullptr ? static_cast<LPCWSTR>(own->getTavuroID()) : L"",
                own != nullptr ? static_cast<LPCWSTR>(own->getPassword()) : L"", buddies,
                m_pSession != nullptr ? m_pSession->GetSessionState() : -1);
    Note(PJC_SESSION_READY, 0, 0, text);
    MaybeThrow(PJC_SESSION_READY);
    return S_OK;
  }
  HRESULT OnUIAction(IPluginUIElement* element, PluginEvent event, IDataSource* data) override
  {
    int command = element != nullptr ? element->GetCommandId() : 0;
    Note(PJC_UI_ACTION, command, event, element != nullptr ? static_cast<LPCWSTR>(element->GetLabel()) : L"");
    MaybeThrow(PJC_UI_ACTION);
    Act(command, data != nullptr ? data->GetData() : nullptr);
    return S_OK;
  }
  HRESULT Reserved6() override { return S_OK; }
  HRESULT GetUIElements(CPluginUIElementList& elements) override
  {
    Note(PJC_GET_UI_ELEMENTS);
    MaybeThrow(PJC_GET_UI_ELEMENTS);
    elements.AddTail(&m_elements);
    return S_OK;
  }
  HRESULT GetWindowElements(CPluginWindowElementList& elements) override
  {
    Note(PJC_GET_WINDOW_ELEMENTS);
    MaybeThrow(PJC_GET_WINDOW_ELEMENTS);
    if (m_pWindow != nullptr)
      elements.AddTail(m_pWindow);
    return S_OK;
  }
  // IPlugin2.
  HRESULT Reserved9() override { return S_OK; }
  HRESULT Reserved10() override { return S_OK; }
  HRESULT Reserved11() override { return S_OK; }
  HRESULT Reserved12() override { return S_OK; }
  HRESULT OnWebResponse(IWebRequest* request) override
  {
    CString text;
    if (request != nullptr) {
      CStringA body(request->GetResponseBody() != nullptr ? reinterpret_cast<const char*>(request->GetResponseBody()) : "");
      text = request->GetName() + L"|" + CString(body);
    }
    Note(PJC_WEB_RESPONSE, request != nullptr ? request->GetRequestId() : 0,
         request != nullptr ? request->GetStatusCode() : 0, text);
    MaybeThrow(PJC_WEB_RESPONSE);
    return S_OK;
  }
  HRESULT OnCoreNotify(int code, IDataContainer*) override
  {
    Note(PJC_CORE_NOTIFY, code);
    return S_OK;
  }

  // IUiFilter: hides the element for buddies whose id holds "hidden".
  int Apply(PluginUILocation location, IDataSource* source, IPluginUIElement* element) override
  {
    CString buddyId;
    IBuddyProfile* buddy = nullptr;
    if (source != nullptr && source->GetDataInterface(&buddy) == 1 && buddy != nullptr) {
      buddyId = buddy->getTavuroID();
      buddy->Release();
    }
    Note(PJC_FILTER, element != nullptr ? element->GetCommandId() : 0, location, buddyId);
    MaybeThrow(PJC_FILTER);
    return buddyId.Find(L"hidden") >= 0 ? 0 : 1;
  }

  // IPluginWindowEventHandler.
  void OnWindowEvent(UINT controlId, CWnd*, CWnd* control, int code) override
  {
    WCHAR text[64] = {0};
    if (control != nullptr)
      ::GetWindowTextW(control->GetSafeHwnd(), text, 64);
    Note(PJC_WINDOW_EVENT, static_cast<LONG>(controlId), code, text);
    MaybeThrow(PJC_WINDOW_EVENT);
  }

private:
  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code)
  {
    IPluginDataFactory* factory = m_pSession != nullptr ? m_pSession->GetPluginDataFactory() : nullptr;
    IDataContainer* record = nullptr;
    if (factory == nullptr || factory->CreateInstance(code, &record) != 1)
      return nullptr;
    return record;
  }

  template <class Part>
  Part* NewPart(tagCONTAINER_DATATYPE code)
  {
    TReleaseRef<IDataContainer> record(NewRecord(code));
    return RecordPart<Part>(record.Get(), code);
  }

  void AddElement(int command, PluginUILocation location, LPCWSTR label, bool filtered, LPCWSTR guid)
  {
    IPluginUIElement* element = NewPart<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT);
    if (element == nullptr)
      return;
    element->SetPluginId(m_nPluginId);
    element->SetCommandId(command);
    element->SetPluginUILocation(location);
    element->SetLabel(label);
    element->SetEnabled(1);
    element->SetVisible(1);
    element->SetPUiKey(CString(s_name) + L".key");
    if (location != PUL_MAIN_TOOLBAR && location != PUL_CHAT_TOOLBAR)
      element->SetImage(L"");
    else
      element->SetImageHandle(m_hImage);
    if (filtered)
      element->SetUiFilter(this);
    TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
    if (element2 && guid != nullptr)
      element2->SetEventGUID(guid);
    m_elements.AddTail(element);
  }

  void MakeElements()
  {
    m_hImage =
        static_cast<HBITMAP>(LoadImageW(s_module, MAKEINTRESOURCEW(PLUGIN_TEST_TOOLBAR_BITMAP_ID), IMAGE_BITMAP, 0, 0, 0));
    AddElement(PTC_MAIN_TOOLBAR_BUTTON, PUL_MAIN_TOOLBAR, L"Record", false, nullptr);
    AddElement(PTC_CHAT_TOOLBAR_BUTTON, PUL_CHAT_TOOLBAR, L"Record this chat", true, PLUGIN_TEST_GUID);
    AddElement(PTC_MENU_ITEM, static_cast<PluginUILocation>(PLUGIN_TEST_MENU_LOCATION), L"Recorder settings", false,
               nullptr);
  }

  void MakeWindow()
  {
    m_pWindow = NewPart<IPluginWindowElement>(CDT_PLUGIN_WINDOW_ELEMENT);
    if (m_pWindow == nullptr)
      return;
    m_pWindow->SetDialogID(PLUGIN_TEST_DIALOG_ID);
    m_pWindow->AddControl(2001, L"Start", CRect(10, 10, 90, 34), BS_PUSHBUTTON, 0);
    m_pWindow->AddControl(2002, L"", CRect(10, 44, 190, 64), ES_AUTOHSCROLL, 0);
    m_pWindow->AddControl(2003, L"", CRect(100, 10, 116, 26), SS_BITMAP, PLUGIN_TEST_BITMAP_ID);
    m_pWindow->AddControl(2004, L"", CRect(10, 74, 190, 140), 0, 0);
    IPluginWindowControl* browser = m_pWindow->GetControl(2004);
    if (browser != nullptr)
      browser->AddResource(PCRK_URL, CString(L"about:blank"));
    m_pWindow->SetEventHandler(this);
    m_pWindow->ShowWindow(SW_SHOW);
  }

  void Post(PluginEvent code, void* data)
  {
    TReleaseRef<IPluginEventData> event(NewPart<IPluginEventData>(CDT_PLUGIN_EVENT_DATA));
    if (!event || m_pListener == nullptr)
      return;
    event->SetEventId(code);
    event->SetData(data);
    m_pListener->PostPluginEvent(event.Get());
  }

  void Act(int command, IDataContainer* data)
  {
    switch (command) {
    case PTC_SEND_WEB_REQUEST: {
      TReleaseRef<IWebRequest> request(NewPart<IWebRequest>(CDT_WEB_REQUEST));
      if (!request)
        return;
      request->SetName(L"plugin_echo");
      request->SetParameters(PLUGIN_REQUESTER_KEY, CString(), 0);
      request->SetRequesterPluginId(m_nPluginId);
      request->SetParam(L"q", L"hello");
      Note(PJC_WEB_REQUEST_SENT, request->GetRequestId());
      // The manager copies the request: it is released right after.
      Post(PE_WEB_REQUEST, static_cast<IDataContainer*>(request.Get()));
      break;
    }
    case PTC_POST_FIVE_EVENTS:
      for (int i = 0; i < 5; ++i) {
        TReleaseRef<IGenericDataContainer> values(NewPart<IGenericDataContainer>(CDT_GENERIC_DATA));
        if (!values)
          return;
        values->SetValue(L"index", i);
        Post(PE_15, static_cast<IDataContainer*>(values.Get()));
      }
      break;
    case PTC_INJECT_MESSAGE: {
      TReleaseRef<IMessage> message(NewPart<IMessage>(CDT_MESSAGE));
      if (!message)
        return;
      message->setSender(L"plugin-bot");
      message->setMessage(L"from the plug-in");
      Post(PE_MESSAGE_RECEIVED, static_cast<IDataContainer*>(message.Get()));
      break;
    }
    case PTC_REGISTER_CONSUMER: {
      TReleaseRef<IGenericDataContainer> given(RecordPart<IGenericDataContainer>(data, CDT_GENERIC_DATA));
      if (given) {
        Post(PE_REGISTER_CONSUMER, static_cast<IDataContainer*>(given.Get()));
        return;
      }
      TReleaseRef<IGenericDataContainer> values(NewPart<IGenericDataContainer>(CDT_GENERIC_DATA));
      if (!values)
        return;
      values->SetValue(L"GUID", CString(PLUGIN_TEST_GUID));
      values->SetValue(L"PLUGINID", m_nPluginId);
      values->SetValue(L"REGISTER", 1);
      Post(PE_REGISTER_CONSUMER, static_cast<IDataContainer*>(values.Get()));
      break;
    }
    case PTC_DISPATCH_TO_CONSUMERS: {
      TReleaseRef<IPluginUIElementAction> action(NewPart<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
      TReleaseRef<IPluginUIElement> element(NewPart<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
      if (!action || !element)
        return;
      element->SetCommandId(PTC_CHAT_TOOLBAR_BUTTON);
      element->SetLabel(L"dispatched");
      TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element.Get(), CDT_PLUGIN_UI_ELEMENT2));
      if (element2)
        element2->SetEventGUID(PLUGIN_TEST_GUID);
      action->SetPluginUIElement(element.Get());
      action->SetPluginEvent(PE_UI_ELEMENT_CLICK);
      Post(PE_DISPATCH_TO_CONSUMERS, static_cast<IDataContainer*>(action.Get()));
      break;
    }
    case PTC_POST_ODD_EVENTS: {
      void* nowhere = reinterpret_cast<void*>(static_cast<UINT_PTR>(0x10));
      for (int code : {3, 10, 25})
        Post(static_cast<PluginEvent>(code), nowhere);
      Post(PE_UI_ELEMENTS_ADD, nullptr);
      TReleaseRef<IGenericDataContainer> values(NewPart<IGenericDataContainer>(CDT_GENERIC_DATA));
      if (!values)
        return;
      values->SetValue(L"index", 99);
      Post(PE_15, static_cast<IDataContainer*>(values.Get()));
      break;
    }
    case PTC_POST_OWN_ELEMENTS: {
      CPluginRecordList list;
      for (POSITION pos = m_elements.GetHeadPosition(); pos != nullptr;)
        list.AddTail(m_elements.GetNext(pos));
      Post(PE_UI_ELEMENTS_ADD, &list);
      list.RemoveAll();
      break;
    }
    case PTC_REMOVE_MENU_ITEM: {
      CPluginRecordList list;
      for (POSITION pos = m_elements.GetHeadPosition(); pos != nullptr;) {
        IPluginUIElement* element = m_elements.GetNext(pos);
        if (element->GetCommandId() == PTC_MENU_ITEM)
          list.AddTail(element);
      }
      Post(PE_UI_ELEMENTS_REMOVE, &list);
      list.RemoveAll();
      break;
    }
    case PTC_RENAME_BUTTON:
      if (!m_elements.IsEmpty() && m_pListener != nullptr) {
        m_elements.GetHead()->SetLabel(L"Recording");
        m_pListener->OnUIElementEvent(m_elements.GetHead());
      }
      break;
    case PTC_READ_BUDDIES: {
      IBuddyList* list = nullptr;
      if (m_pSession == nullptr || m_pSession->GetBuddyList(&list) != 1 || list == nullptr)
        return;
      CBuddyPtrList copies;
      list->getList(copies);
      CStringArray ids;
      for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;)
        ids.Add(copies.GetNext(pos)->getTavuroID());
      list->clearCopyOfList(copies);
      // In a fixed order, whatever the list's own.
      for (INT_PTR i = 1; i < ids.GetSize(); ++i)
        for (INT_PTR j = i; j > 0 && ids[j].Compare(ids[j - 1]) < 0; --j) {
          CString swap = ids[j];
          ids[j] = ids[j - 1];
          ids[j - 1] = swap;
        }
      CString text;
      for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        text += (i > 0 ? L"," : L"") + ids[i];
      IBuddyProfile* dave = nullptr;
      int found = m_pSession->GetBuddyProfile(L"dave", &dave);
      if (dave != nullptr)
        dave->Release();
      Note(PJC_BUDDIES, list->size(), found, text);
      list->Release();
      break;
    }
    case PTC_DATA_FOLDER_OF: {
      TReleaseRef<IPluginInfo> info(RecordPart<IPluginInfo>(data, CDT_PLUGIN_INFO));
      if (info && m_pSession != nullptr)
        Note(PJC_DATA_FOLDER, 0, 0, m_pSession->GetPluginDataFolder(info.Get()));
      break;
    }
    default:
      break;
    }
  }

  ISessionDataProvider* m_pSession = nullptr;
  IPluginInitiatedEventListener* m_pListener = nullptr;
  int m_nPluginId = 0;
  CPluginUIElementList m_elements;
  IPluginWindowElement* m_pWindow = nullptr;
  HBITMAP m_hImage = nullptr;
};

template <class Instance>
HRESULT Create(Instance** out, int type)
{
  Note(PJC_CREATE, type);
  if (out == nullptr)
    return E_POINTER;
  *out = new CTestPlugin();
  return S_OK;
}

template <class Instance>
HRESULT Free(Instance** instance)
{
  Note(PJC_FREE);
  MaybeThrow(PJC_FREE);
  if (instance == nullptr || *instance == nullptr)
    return E_POINTER;
  delete static_cast<CTestPlugin*>(*instance);
  *instance = nullptr;
  return S_OK;
}

} // namespace

// Every variant has every function; its .spec exports those of its kind.
extern "C" HRESULT CDECL GetPluginInstanceInfo(IPluginInfo* info)
{
  Note(PJC_INFO);
  MaybeThrow(PJC_INFO);
  if (info == nullptr)
    return E_POINTER;
  info->SetAuthor(L"Tavuro tests");
  info->SetCopyRight(L"none");
  info->SetVersion(L"1.0");
  info->SetDescription(s_name);
  info->SetPluginType(static_cast<PluginType>(PLUGIN_TYPE));
  info->SetLoadingOption(static_cast<PluginLoadingOption>(PLUGIN_OPTION));
#if PLUGIN_BRAND == 1
  WCHAR key[64] = {0};
  if (s_journal != nullptr)
    s_journal->GetBrandKey(key, 64);
  info->SetBrandKey(key);
#elif PLUGIN_BRAND == 2
  info->SetBrandKey(L"SomeOtherBrand");
#endif
  return PLUGIN_DESCRIBE_RESULT;
}

extern "C" HRESULT CDECL CreateVoicePluginInstance(IPlugin** out)
{
  return Create(out, PT_VOICE);
}
extern "C" HRESULT CDECL FreeVoicePluginInstance(IPlugin** instance)
{
  return Free(instance);
}
extern "C" HRESULT CDECL CreatePromoPluginInstance(IPlugin** out)
{
  return Create(out, PT_PROMO);
}
extern "C" HRESULT CDECL CreateVoiceRecorderPluginInstance(IPlugin** out)
{
  return Create(out, PT_VOICE_RECORDER);
}
extern "C" HRESULT CDECL FreeVoiceRecorderPluginInstance(IPlugin** instance)
{
  return Free(instance);
}
extern "C" HRESULT CDECL CreatePlugin2Instance(IPlugin2** out)
{
  return Create(out, PT_PLUGIN2);
}
extern "C" HRESULT CDECL FreePlugin2Instance(IPlugin2** instance)
{
  return Free(instance);
}
// The one export of the variant without the plug-in exports.
extern "C" int CDECL NotAPlugin()
{
  return 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    s_module = instance;
    s_journal = new CPluginJournal();
    s_journal->Open();
    Note(PJC_LOAD);
  } else if (reason == DLL_PROCESS_DETACH) {
    Note(PJC_UNLOAD);
    if (reserved == nullptr) {
      delete s_journal;
      s_journal = nullptr;
    }
  }
  return TRUE;
}
