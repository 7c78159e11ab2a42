// What the dynamic UI builder's window tests share: the skin manager on the
// shipped skins with the popup-menu skinning (as the UI starts it), records
// made through Tessik, test containers, a UI filter and a dialog handler
// that a test can make throw, and the windows that stand where the main
// window and the chat windows will be: a host dialog with a 32-pixel
// toolbar and a menu bar (the builder's action sender), and chat dialogs
// whose toolbar container is registered with the chat-toolbar creator when
// they open and unregistered in their OnDestroy.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "DynamicUI/CMenuUICreator.h"
#include "DynamicUI/CToolbarUICreator.h"
#include "DynamicUI/IDynamicUIBuilder.h"
#include "DynamicUI/tests/fixtures/DynamicUITestIds.h"
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinnableDialog.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IPlugin.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "ComponentModule.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace dynui_test {

using namespace tavuro_test;

constexpr wchar_t kDefaultSkin[] = L"Default V.5 Tavuro Theme";
constexpr UINT kHostToolbarId = 830;
constexpr UINT kChatToolbarId = 831;
// The host's own menu commands.
constexpr UINT kHostCommand = 100;

inline CString Wide(const std::string& utf8)
{
  return CString(W(Widen(utf8)));
}

// The skin manager on the shipped skins with the default skin current and
// popup menus skinned, once per program.
inline void UseShippedSkin()
{
  if (CSkinManager::GetInstance() == nullptr) {
    CSkinManager::SetInstanceHandle(::GetModuleHandleW(nullptr));
    CSkinManager::Initialize(CString(W(DosPath(SourceDirUnix() + "/data/Skins"))), TRUE, 0);
    CSkinManager::GetInstance()->LoadSkinData();
  }
  CSkinManager::GetInstance()->SelectSkin(kDefaultSkin);
}

// The test plug-ins' toolbar strip (four 32 x 32 cells: red, green, blue,
// grey, magenta round each); the caller deletes it.
inline HBITMAP ToolbarStrip()
{
  const std::string file = SourceDirUnix() + "/testing/plugins/toolbar.bmp";
  return static_cast<HBITMAP>(::LoadImageW(nullptr, W(DosPath(file)), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
constexpr COLORREF kStripNormal = RGB(0xC8, 0x40, 0x30);
constexpr COLORREF kStripHover = RGB(0x30, 0xA8, 0x48);

// Records made through a data factory.
class CRecordMaker {
public:
  explicit CRecordMaker(IDataFactory2* factory) : m_factory(factory) {}

  IDataContainer* New(tagCONTAINER_DATATYPE code) const
  {
    IDataContainer* record = nullptr;
    if (m_factory != nullptr)
      m_factory->CreateInstance(code, &record);
    return record;
  }
  template <class Part>
  Part* NewPart(tagCONTAINER_DATATYPE code) const
  {
    TReleaseRef<IDataContainer> record(New(code));
    return RecordPart<Part>(record.Get(), code);
  }

  IPluginUIElement* Element(int plugin, int command, PluginUILocation location, const char* label,
                            HBITMAP image = nullptr, IUiFilter* filter = nullptr, DWORD controlType = 0) const
  {
    IPluginUIElement* element = NewPart<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT);
    if (element == nullptr)
      return nullptr;
    element->SetPluginId(plugin);
    element->SetCommandId(command);
    element->SetPluginUILocation(location);
    element->SetLabel(Wide(label));
    element->SetImageHandle(image);
    element->SetUiFilter(filter);
    element->SetEnabled(1);
    element->SetVisible(1);
    TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
    if (element2)
      element2->SetControlType(controlType);
    return element;
  }

  // A data source of type 1 whose data is a buddy profile with that id, as
  // a chat window's (or, with "000", the main window's).
  IDataSource* Source(const char* id) const
  {
    TReleaseRef<IBuddyProfile> buddy(NewPart<IBuddyProfile>(CDT_BUDDY_PROFILE));
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(buddy.Get(), CDT_USER_PROFILE));
    IDataSource* source = NewPart<IDataSource>(CDT_DATA_SOURCE);
    if (!user || source == nullptr)
      return source;
    user->setTavuroID(Wide(id));
    source->SetDataType(static_cast<tagCONTAINER_DATATYPE>(1));
    source->SetData(buddy.Get());
    return source;
  }

  IDataFactory2* Factory() const { return m_factory; }

private:
  IDataFactory2* m_factory;
};

// The id of the profile a data source carries; empty when none.
inline std::string SourceId(IDataSource* source)
{
  IUserProfile* user = nullptr;
  if (source == nullptr || source->GetDataInterface(&user) != 1 || user == nullptr)
    return std::string();
  std::string id = Narrow(user->getTavuroID());
  user->Release();
  return id;
}

template <class T>
class CTestContainer : public IUIElementContainer<T> {
public:
  CTestContainer(const char* key, IDataSource* source, T* control) : m_key(Wide(key)), m_source(source), m_control(control)
  {
    if (m_source != nullptr)
      m_source->AddRef();
  }
  ~CTestContainer()
  {
    if (m_source != nullptr)
      m_source->Release();
  }
  void SetKey(CString key) override { m_key = key; }
  CString GetKey() override { return m_key; }
  IDataSource* GetDataSource() override { return m_source; }
  T* GetControl() override { return m_control; }
  void SetControl(T* control) override { m_control = control; }

private:
  CString m_key;
  IDataSource* m_source;
  T* m_control;
};

// A plug-in's UI filter: hides the element where the container's contact
// id holds "hidden"; counts its calls; throws while asked to.
class CTestFilter : public IUiFilter {
public:
  int Apply(PluginUILocation, IDataSource* source, IPluginUIElement*) override
  {
    ++calls;
    if (throws)
      throw std::runtime_error("the filter throws as asked");
    return SourceId(source).find("hidden") == std::string::npos ? 1 : 0;
  }
  int calls = 0;
  bool throws = false;
};

// A plug-in's dialog handler: what it was told, in order; throws while
// asked to.
class CTestWindowHandler : public IPluginWindowEventHandler {
public:
  struct EVENT {
    UINT id;
    int code;
    CWnd* dialog;
    HWND control;
  };
  void OnWindowEvent(UINT controlId, CWnd* dialog, CWnd* control, int code) override
  {
    events.push_back({controlId, code, dialog, control != nullptr ? control->GetSafeHwnd() : nullptr});
    if (throws)
      throw std::runtime_error("the dialog handler throws as asked");
  }
  // The events of that control id.
  std::vector<EVENT> Of(UINT id) const
  {
    std::vector<EVENT> out;
    for (const EVENT& event : events)
      if (event.id == id)
        out.push_back(event);
    return out;
  }
  std::vector<EVENT> events;
  bool throws = false;
};

// One action the host received, as read from the record.
struct SENT_ACTION {
  int plugin;
  int command;
  std::string label;
  int event;
  std::string source;
  DWORD controlState;
};

inline SENT_ACTION ReadAction(IDataContainer* record)
{
  SENT_ACTION sent = {0, 0, std::string(), 0, std::string(), 0};
  TReleaseRef<IPluginUIElementAction> action(RecordPart<IPluginUIElementAction>(record, CDT_PLUGIN_UI_ELEMENT_ACTION));
  if (!action)
    return sent;
  sent.event = action->GetPluginEvent();
  sent.source = SourceId(action->GetData());
  IPluginUIElement* element = action->GetPluginElement();
  if (element != nullptr) {
    sent.plugin = element->GetPluginId();
    sent.command = element->GetCommandId();
    sent.label = Narrow(element->GetLabel());
    TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
    if (element2)
      sent.controlState = element2->GetControlState();
  }
  return sent;
}

// The host: a skinned dialog with a toolbar of 32-pixel buttons and a menu
// bar of two popups ("Plugins" and "Status", each with an item of the
// host's own), and the builder's action sender. It records the actions and
// the commands that reach its own message map.
class CTestHost : public CSkinnableDialog, public IPluginUIActionSender {
public:
  CTestHost() : CSkinnableDialog(IDD_TEST_HOST, nullptr)
  {
    UseShippedSkin();
    Create(IDD_TEST_HOST, nullptr);
    SetWindowPos(nullptr, 20, 20, 520, 200, SWP_NOZORDER);
    m_toolbar.Create(this, CRect(10, 10, 500, 52), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, kHostToolbarId,
                     TBO_HORIZONTAL, nullptr);
    m_toolbar.MoveWindow(10, 10, 490, 42);
    m_plugins.CreatePopupMenu();
    m_plugins.AppendMenuW(MF_STRING, kHostCommand, L"Host item");
    m_status.CreatePopupMenu();
    m_status.AppendMenuW(MF_STRING, kHostCommand + 1, L"Available");
    m_bar.CreateMenu();
    m_bar.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(m_plugins.GetSafeHmenu()), L"&Plugins");
    m_bar.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(m_status.GetSafeHmenu()), L"&Status");
    SetMenu(&m_bar);
    CSkinManager::GetInstance()->SelectSkin(kDefaultSkin);
    UpdateData(CSkinManager::GetInstance()->GetSkinData());
    ShowWindow(SW_SHOW);
    PumpFor(100);
  }
  ~CTestHost()
  {
    if (m_hWnd != nullptr)
      DestroyWindow();
    m_bar.Detach();
  }

  CSkinnableToolbar& Toolbar() { return m_toolbar; }
  CMenu& PluginsMenu() { return m_plugins; }
  // The screen point at the middle of the menu-bar item of that text (as
  // "&Status"); (-1, -1) when the bar has none.
  POINT BarItemCentre(const char* text) const
  {
    CRect wnd;
    GetWindowRect(&wnd);
    for (int y = 0; y < 120; y += 2)
      for (int x = 0; x < wnd.Width(); x += 4) {
        const tagMENUITEMDATA* item = GetHoveredMenu(FALSE, CPoint(wnd.left + x, wnd.top + y));
        if (item != nullptr && Narrow(item->szText) == text)
          return POINT{wnd.left + (item->rcItem.left + item->rcItem.right) / 2,
                       wnd.top + (item->rcItem.top + item->rcItem.bottom) / 2};
      }
    return POINT{-1, -1};
  }
  CMenu& StatusMenu() { return m_status; }

  // IPluginUIActionSender.
  void SendUIAction(IDataContainer* action) override
  {
    actions.push_back(ReadAction(action));
    if (forward)
      forward(action);
  }
  CSkinnableDialog* GetHostDialog() override { return this; }

  std::vector<SENT_ACTION> actions;
  std::vector<UINT> ownCommands;
  std::function<void(IDataContainer*)> forward;

protected:
  afx_msg void OnOwnCommand(UINT nID) { ownCommands.push_back(nID); }
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableToolbar m_toolbar;
  CMenu m_plugins;
  CMenu m_status;
  CMenu m_bar;
};

// A chat window of a contact: a skinned dialog with a toolbar whose
// container (key and data source of the contact) is registered with the
// chat-toolbar creator when it opens and unregistered in OnDestroy, as the
// client's chat windows do.
class CTestChat : public CSkinnableDialog {
public:
  CTestChat(const CRecordMaker& records, const char* contact, int x, int y)
      : CSkinnableDialog(IDD_TEST_CHAT, nullptr), m_source(records.Source(contact))
  {
    Create(IDD_TEST_CHAT, nullptr);
    SetWindowPos(nullptr, x, y, 420, 130, SWP_NOZORDER);
    m_toolbar.Create(this, CRect(10, 10, 400, 52), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, kChatToolbarId,
                     TBO_HORIZONTAL, nullptr);
    m_toolbar.MoveWindow(10, 10, 390, 42);
    m_container = std::make_unique<CTestContainer<CSkinnableToolbar>>(contact, m_source.Get(), &m_toolbar);
    CToolbarUICreator::GetChatToolbarCreator()->RegisterControl(m_container.get());
    UpdateData(CSkinManager::GetInstance()->GetSkinData());
    ShowWindow(SW_SHOW);
    PumpFor(100);
  }
  ~CTestChat()
  {
    if (m_hWnd != nullptr)
      DestroyWindow();
  }

  CSkinnableToolbar& Toolbar() { return m_toolbar; }
  CTestContainer<CSkinnableToolbar>* Container() { return m_container.get(); }

protected:
  afx_msg void OnDestroy()
  {
    CToolbarUICreator::GetChatToolbarCreator()->UnregisterControl(m_container.get());
    CSkinnableDialog::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

private:
  TReleaseRef<IDataSource> m_source;
  CSkinnableToolbar m_toolbar;
  std::unique_ptr<CTestContainer<CSkinnableToolbar>> m_container;
};

// The toolbar items made for plug-in elements (their keys hold a "-").
inline std::vector<const tagTOOLBAR_BUTTON*> PluginItems(CSkinnableToolbar& toolbar)
{
  std::vector<const tagTOOLBAR_BUTTON*> items;
  for (int i = 0; i < toolbar.GetItemCount(); ++i)
    if (CString(toolbar.GetItem(i)->szKey).Find(L'-') > 0)
      items.push_back(toolbar.GetItem(i));
  return items;
}

// The centre of a toolbar item on the screen.
inline POINT ItemCentre(const tagTOOLBAR_BUTTON* item)
{
  RECT rc = {};
  ::GetWindowRect(item->pWindow->GetSafeHwnd(), &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The texts of a menu's items, top down.
inline std::vector<std::string> MenuTexts(CMenu& menu)
{
  std::vector<std::string> texts;
  for (int i = 0; i < ::GetMenuItemCount(menu.GetSafeHmenu()); ++i) {
    WCHAR text[128] = {0};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_DATA | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 128;
    ::GetMenuItemInfoW(menu.GetSafeHmenu(), static_cast<UINT>(i), TRUE, &info);
    // An item the skinned menu made owner-drawn keeps its text in its record.
    if ((info.fType & MFT_OWNERDRAW) != 0 && CSkinnableMenu::IsItemRecord(info.dwItemData))
      lstrcpynW(text, reinterpret_cast<tagMENUITEMDATA*>(info.dwItemData)->szText, 128);
    texts.push_back(Narrow(text));
  }
  return texts;
}

// The builder as the main window sets it up: made with the host as sender
// and Tessik's factory, a toolbar creator for location 1 with the host's
// toolbar, the process-wide chat-toolbar creator, and menu creators for
// locations 20 (the host's "Plugins" menu) and 21 ("Status"), insert
// position 0, every container keyed "000". Torn down as the main window
// does, after dropping what a test left.
class BuilderTest : public ::testing::Test {
protected:
  static CTestHost& Host()
  {
    static CTestHost* s_host = new CTestHost();
    return *s_host;
  }
  static CComponentModule& Tessik()
  {
    static CComponentModule* s_tessik = new CComponentModule("Tessik");
    return *s_tessik;
  }
  static IDataFactory2* Factory()
  {
    static IDataFactory2* s_factory = Tessik().Query<IDataFactory2>(IID_IDataFactory2);
    return s_factory;
  }
  // Elements alive in the process (Tessik's count).
  static LONG LiveElements()
  {
    typedef LONG(WINAPI * PFN_COUNT)(int);
    auto count = GetModuleExport<PFN_COUNT>(Tessik().Module(), "TessikLiveRecordCount");
    return count != nullptr ? count(CDT_PLUGIN_UI_ELEMENT) : -1;
  }

  void SetUp() override
  {
    ASSERT_NE(Factory(), nullptr);
    UseShippedSkin();
    Host().actions.clear();
    Host().ownCommands.clear();
    Host().forward = nullptr;
    m_source.Reset(m_records.Source("000"));
    m_builder = IDynamicUIBuilder::CreateInstance(&Host(), Factory());
    ASSERT_NE(m_builder, nullptr);
    m_toolbarContainer = std::make_unique<CTestContainer<CSkinnableToolbar>>("000", m_source.Get(), &Host().Toolbar());
    m_builder->RegisterCreator(&m_toolbarCreator);
    m_builder->RegisterCreator(CToolbarUICreator::GetChatToolbarCreator());
    m_toolbarCreator.RegisterControl(m_toolbarContainer.get());
    CMenu* menus[2] = {&Host().PluginsMenu(), &Host().StatusMenu()};
    for (int i = 0; i < 2; ++i) {
      m_builder->RegisterCreator(&m_menuCreators[i]);
      m_menuContainers[i] = std::make_unique<CTestContainer<CMenu>>("000", m_source.Get(), menus[i]);
      m_menuCreators[i].RegisterControl(m_menuContainers[i].get());
    }
  }
  void TearDown() override
  {
    m_chats.clear();
    if (IDynamicUIBuilder::GetInstance() != nullptr)
      IDynamicUIBuilder::GetInstance()->DestroyAll();
    for (int i = 0; i < 2; ++i)
      m_menuCreators[i].UnregisterControl(m_menuContainers[i].get());
    m_toolbarCreator.UnregisterControl(m_toolbarContainer.get());
    if (IDynamicUIBuilder* builder = IDynamicUIBuilder::GetInstance()) {
      builder->UnregisterCreator(&m_toolbarCreator);
      builder->UnregisterCreator(CToolbarUICreator::GetChatToolbarCreator());
    }
    IDynamicUIBuilder::DestroyInstance();
  }

  // A chat window of the contact, kept until the test ends.
  CTestChat& OpenChat(const char* contact)
  {
    const int n = static_cast<int>(m_chats.size());
    m_chats.push_back(std::make_unique<CTestChat>(m_records, contact, 560, 20 + 150 * n));
    return *m_chats.back();
  }

  CRecordMaker m_records{Factory()};
  TReleaseRef<IDataSource> m_source;
  IDynamicUIBuilder* m_builder = nullptr;
  CToolbarUICreator m_toolbarCreator{PUL_MAIN_TOOLBAR};
  CMenuUICreator m_menuCreators[2] = {CMenuUICreator(static_cast<PluginUILocation>(20), 0),
                                      CMenuUICreator(static_cast<PluginUILocation>(21), 0)};
  std::unique_ptr<CTestContainer<CSkinnableToolbar>> m_toolbarContainer;
  std::unique_ptr<CTestContainer<CMenu>> m_menuContainers[2];
  std::vector<std::unique_ptr<CTestChat>> m_chats;
};

} // namespace dynui_test
