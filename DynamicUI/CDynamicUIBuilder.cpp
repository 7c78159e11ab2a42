// CDynamicUIBuilder: element routing by location and the plug-in dialogs.
#include "DynamicUI/CDynamicUIBuilder.h"
#include "DynamicUI/CMenuCmdTarget.h"
#include "DynamicUI/CWindowCmdTarget.h"
#include "DynamicUI/IUICreator.h"
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Core/CSkinnableDialog.h"

namespace {

// The Navigate method of the browser's automation interface.
constexpr int kNavigateFunction = 104;

// A 32-bit parameter of a control command, filed as a number of either
// kind; 0 when absent.
DWORD NumberParam(IPluginControlCommand* command, UINT index)
{
  DWORD value = 0;
  if (command->GetParam(index, value))
    return value;
  int number = 0;
  return command->GetParam(index, number) ? static_cast<DWORD>(number) : 0;
}

IHtmlView* BrowserOf(HWND hWnd)
{
  WCHAR className[65] = {0};
  ::GetClassNameW(hWnd, className, 65);
  return lstrcmpiW(className, HTMLVIEW_CLASSNAME) == 0 ? HtmlViewFromWindow(hWnd) : nullptr;
}

bool IsButton(HWND hWnd)
{
  WCHAR className[65] = {0};
  ::GetClassNameW(hWnd, className, 65);
  return lstrcmpiW(className, L"BUTTON") == 0;
}

// A button of the dialog: four cells of the record's size in its bitmap,
// one pixel apart, and the record's label.
void PrepareButton(HWND hWnd, IPluginWindowControl* record)
{
  HBITMAP bitmap = record->GetBitmap();
  if (bitmap != nullptr) {
    const CRect rc = record->GetRect();
    const int w = rc.Width();
    const int h = rc.Height();
    CSkinnableButton* button = DYNAMIC_DOWNCAST(CSkinnableButton, CWnd::FromHandlePermanent(hWnd));
    if (button != nullptr)
      button->SetImages(&bitmap, CRect(0, 0, w, h), CRect(w + 1, 0, 2 * w + 1, h), CRect(2 * w + 2, 0, 3 * w + 2, h),
                        CRect(3 * w + 3, 0, 4 * w + 3, h), TRUE);
    ::MoveWindow(hWnd, rc.left, rc.top, w, h, TRUE);
  }
  ::SetWindowTextW(hWnd, record->GetLabel());
}

} // namespace

CDynamicUIBuilder::CDynamicUIBuilder(IPluginUIActionSender* sender) : m_pSender(sender)
{
  CSkinnableDialog* host = sender != nullptr ? sender->GetHostDialog() : nullptr;
  if (host != nullptr)
    host->SetCmdTarget(&CMenuCmdTarget::GetInstance());
}

CDynamicUIBuilder::~CDynamicUIBuilder()
{
  DestroyAllWindowElements();
  for (POSITION pos = m_creators.GetStartPosition(); pos != nullptr;) {
    PluginUILocation location;
    IUICreator* creator = nullptr;
    m_creators.GetNextAssoc(pos, location, creator);
    if (creator->GetBuilder() == this)
      creator->SetBuilder(nullptr);
  }
}

// ---- Creators and elements ------------------------------------------------------------------

int CDynamicUIBuilder::RegisterCreator(IUICreator* creator)
{
  if (creator == nullptr)
    return -1;
  m_creators.SetAt(creator->GetLocation(), creator);
  creator->SetBuilder(this);
  return 1;
}

int CDynamicUIBuilder::UnregisterCreator(IUICreator* creator)
{
  if (creator == nullptr)
    return -1;
  IUICreator* registered = nullptr;
  if (!m_creators.Lookup(creator->GetLocation(), registered))
    return 0;
  m_creators.RemoveKey(creator->GetLocation());
  creator->SetBuilder(nullptr);
  return 1;
}

IUICreator* CDynamicUIBuilder::GetCreator(PluginUILocation location) const
{
  IUICreator* creator = nullptr;
  return m_creators.Lookup(location, creator) ? creator : nullptr;
}

IUICreator* CDynamicUIBuilder::CreatorOf(IPluginUIElement* element) const
{
  return GetCreator(element->GetLocation());
}

template <class Fn>
int CDynamicUIBuilder::WithCreator(IPluginUIElement* element, Fn&& call)
{
  if (element == nullptr)
    return 0;
  IUICreator* creator = CreatorOf(element);
  if (creator == nullptr)
    return -1;
  call(creator);
  return 1;
}

int CDynamicUIBuilder::AddUIElement(IPluginUIElement* element)
{
  const int routed = WithCreator(element, [&](IUICreator* creator) { creator->AddUIElement(element); });
  return routed == -1 ? -1 : 0;
}

int CDynamicUIBuilder::AddUIElements(CPluginUIElementList& elements)
{
  for (POSITION pos = elements.GetHeadPosition(); pos != nullptr;)
    AddUIElement(elements.GetNext(pos));
  return 0;
}

int CDynamicUIBuilder::DeleteUIElement(IPluginUIElement* element)
{
  return WithCreator(element, [&](IUICreator* creator) { creator->DeleteUIElement(element); });
}

int CDynamicUIBuilder::ShowUIElement(IPluginUIElement* element, int show, CString key)
{
  return WithCreator(element, [&](IUICreator* creator) { creator->ShowUIElement(element, show, key); });
}

int CDynamicUIBuilder::EnableUIElement(IPluginUIElement* element, int enable, CString key)
{
  return WithCreator(element, [&](IUICreator* creator) { creator->EnableUIElement(element, enable, key); });
}

int CDynamicUIBuilder::ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key)
{
  return WithCreator(element, [&](IUICreator* creator) { creator->ChangeUIElementState(element, state, key); });
}

int CDynamicUIBuilder::RemoveAllUIElements()
{
  for (POSITION pos = m_creators.GetStartPosition(); pos != nullptr;) {
    PluginUILocation location;
    IUICreator* creator = nullptr;
    m_creators.GetNextAssoc(pos, location, creator);
    creator->RemoveAllUIElements();
  }
  return 0;
}

int CDynamicUIBuilder::DestroyAll()
{
  DestroyAllWindowElements();
  RemoveAllUIElements();
  return 0;
}

// ---- Plug-in dialogs ------------------------------------------------------------------------

int CDynamicUIBuilder::CreateWindowElement(IPluginWindowElement* element)
{
  if (element == nullptr)
    return 0;
  // A dialog of the same id would be left alive and out of reach.
  CWindowElementData* previous = nullptr;
  if (m_windows.Lookup(element->GetID(), previous)) {
    m_windows.RemoveKey(element->GetID());
    DestroyWindowData(previous, true);
  }
  // Templates may hold the embedded browser.
  HtmlViewRegisterClass();
  CSkinnableDialog* dialog = new CSkinnableDialog();
  CWindowCmdTarget* target = new CWindowCmdTarget(dialog, element->GetEventHandler());
  dialog->SetCmdTarget(target);
  LPCDLGTEMPLATE dialogTemplate = element->GetDialogTemplate();
  if (dialogTemplate == nullptr || !dialog->CreateIndirect(dialogTemplate, nullptr, element->GetDialogInit())) {
    delete dialog;
    delete target;
    return 0;
  }
  dialog->SubclassChildControls();
  PrepareControls(dialog, element);
  CWindowElementData* data = new CWindowElementData{element->Copy(), target, dialog};
  m_windows.SetAt(element->GetID(), data);
  return 0;
}

void CDynamicUIBuilder::PrepareControls(CSkinnableDialog* dialog, IPluginWindowElement* element)
{
  CList<HWND, HWND>& wrapped = dialog->GetSubclassControls();
  for (POSITION pos = wrapped.GetHeadPosition(); pos != nullptr;) {
    HWND hWnd = wrapped.GetNext(pos);
    IPluginWindowControl* record = element->GetControl(static_cast<UINT>(::GetDlgCtrlID(hWnd)));
    if (record != nullptr && IsButton(hWnd))
      PrepareButton(hWnd, record);
  }
  // The browsers are no wrapped controls: they are found among all the
  // dialog's children.
  for (HWND hWnd = ::GetWindow(dialog->GetSafeHwnd(), GW_CHILD); hWnd != nullptr;
       hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    IHtmlView* browser = BrowserOf(hWnd);
    IPluginWindowControl* record = element->GetControl(static_cast<UINT>(::GetDlgCtrlID(hWnd)));
    CString address;
    if (browser != nullptr && record != nullptr && record->GetResource(PCRK_URL, address) && !address.IsEmpty())
      browser->Navigate(address);
  }
}

void CDynamicUIBuilder::DestroyWindowData(CWindowElementData* data, bool tellPlugin)
{
  if (!tellPlugin)
    data->pCmdTarget->Detach();
  if (data->pDialog->GetSafeHwnd() != nullptr)
    data->pDialog->DestroyWindow();
  delete data->pDialog;
  delete data->pCmdTarget;
  if (data->pElement != nullptr)
    data->pElement->Release();
  delete data;
}

int CDynamicUIBuilder::DestroyWindowElement(IPluginWindowElement* element)
{
  CWindowElementData* data = nullptr;
  if (element == nullptr || !m_windows.Lookup(element->GetID(), data))
    return 0;
  m_windows.RemoveKey(element->GetID());
  DestroyWindowData(data, true);
  return 1;
}

int CDynamicUIBuilder::DestroyAllWindowElements()
{
  while (m_windows.GetCount() > 0) {
    POSITION pos = m_windows.GetStartPosition();
    int id = 0;
    CWindowElementData* data = nullptr;
    m_windows.GetNextAssoc(pos, id, data);
    m_windows.RemoveKey(id);
    DestroyWindowData(data, false);
  }
  return 0;
}

int CDynamicUIBuilder::ShowWindowElement(IPluginWindowElement* element)
{
  CWindowElementData* data = nullptr;
  if (element == nullptr || !m_windows.Lookup(element->GetID(), data))
    return 0;
  const int command = element->GetCmdShow();
  if (data->pElement != nullptr)
    data->pElement->ShowWindow(command);
  data->pDialog->ShowWindow(command);
  return 0;
}

CSkinnableDialog* CDynamicUIBuilder::GetWindowElementDialog(int id) const
{
  CWindowElementData* data = nullptr;
  return m_windows.Lookup(id, data) ? data->pDialog : nullptr;
}

int CDynamicUIBuilder::ExecuteControlCommand(IPluginControlCommand* command)
{
  CWindowElementData* data = nullptr;
  if (command == nullptr || !m_windows.Lookup(command->GetDialogId(), data))
    return 0;
  HWND control = ::GetDlgItem(data->pDialog->GetSafeHwnd(), command->GetControlId());
  if (control == nullptr)
    return -1;
  switch (command->GetCommandType()) {
  case UICMD_SEND_MESSAGE:
    ::SendMessageW(control, static_cast<UINT>(command->GetFunctionId()), NumberParam(command, 0),
                   static_cast<LPARAM>(NumberParam(command, 1)));
    break;
  case UICMD_INVOKE_METHOD: {
    CString address;
    command->GetParam(0, address);
    IHtmlView* browser = BrowserOf(control);
    if (command->GetFunctionId() == kNavigateFunction && browser != nullptr)
      browser->Navigate(address);
    break;
  }
  default:
    break;
  }
  return 0;
}
