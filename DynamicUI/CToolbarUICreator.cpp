// CToolbarUICreator: plug-in elements as toolbar buttons and voice-call
// strips.
#include "DynamicUI/CToolbarUICreator.h"
#include "Sabrel/Controls/CVOIPControl.h"
#include "Shared/ReleaseRef.h"

namespace {

CToolbarUICreator* s_pChatToolbarCreator = nullptr;

void SetAll(RECT (&rects)[4], const RECT& rc)
{
  for (RECT& each : rects)
    each = rc;
}

// The strip's records: every bitmap null, so the skin's images are used.
void FillVoiceCallResource(tagVOIPCONTROL_RESOURCE& resource)
{
  SetAll(resource.buttons[VOIPBTN_CALL].rcIcon, RECT{0, 0, 37, 16});
  SetAll(resource.buttons[VOIPBTN_CALLACTIVE].rcIcon, RECT{0, 0, 25, 25});
  SetAll(resource.buttons[2].rcIcon, RECT{0, 0, 25, 25});
  SetAll(resource.buttons[VOIPBTN_VOLUME].rcIcon, RECT{0, 0, 25, 25});
  for (int i = 0; i < 4; ++i)
    resource.buttons[VOIPBTN_VOLUME].rcBackground[i] = RECT{32 * i, 0, 32 * (i + 1), 32};
  for (int button = VOIPBTN_ACCEPT; button <= VOIPBTN_END; ++button)
    for (int i = 0; i < 4; ++i)
      resource.buttons[button].rcBackground[i] = RECT{37 * i, 0, 37 * (i + 1), 16};
  resource.nIdleWidth = 50;
  resource.nIdleHeight = 34;
  resource.nActiveWidth = 250;
  resource.nActiveHeight = 34;
  resource.eInitialState = VOIPSTATE_IDLE;
}

} // namespace

CToolbarUICreator::CToolbarUICreator(PluginUILocation location)
    : CUICreator<CSkinnableToolbar, CToolbarHandler>(UICT_TOOLBAR, location)
{
}

CToolbarUICreator::~CToolbarUICreator() = default;

CToolbarUICreator* CToolbarUICreator::GetChatToolbarCreator()
{
  return s_pChatToolbarCreator;
}

void CToolbarUICreator::CreateChatToolbarCreator()
{
  if (s_pChatToolbarCreator == nullptr)
    s_pChatToolbarCreator = new CToolbarUICreator(PUL_CHAT_TOOLBAR);
}

void CToolbarUICreator::DestroyChatToolbarCreator()
{
  delete s_pChatToolbarCreator;
  s_pChatToolbarCreator = nullptr;
}

CSkinnableToolbar* CToolbarUICreator::LiveToolbar(Container* container)
{
  CSkinnableToolbar* toolbar = container->GetControl();
  return toolbar != nullptr && ::IsWindow(toolbar->GetSafeHwnd()) ? toolbar : nullptr;
}

UINT CToolbarUICreator::ItemIdOf(Container* container, IPluginUIElement* element)
{
  CSkinnableToolbar* toolbar = LiveToolbar(container);
  return toolbar != nullptr ? toolbar->FindButton(GetUIElementKey(element)) : 0;
}

int CToolbarUICreator::OnRegisterControl(Container* container)
{
  IDynamicUIBuilder* builder = GetBuilder();
  CToolbarHandler* handler =
      new CToolbarHandler(container->GetKey(), builder != nullptr ? builder->GetActionSender() : nullptr);
  if (CSkinnableToolbar* toolbar = LiveToolbar(container))
    toolbar->AddHandler(handler);
  SetWindowHandler(container->GetKey(), handler);
  handler->SetUICreator(this);
  return 1;
}

int CToolbarUICreator::OnUnregisterControl(Container* container)
{
  CToolbarHandler* handler = GetWindowHandler(container->GetKey());
  CSkinnableToolbar* toolbar = LiveToolbar(container);
  if (handler != nullptr && toolbar != nullptr)
    toolbar->RemoveHandler(handler);
  return 1;
}

int CToolbarUICreator::OnAddUIElement(Container* container, IPluginUIElement* element)
{
  CSkinnableToolbar* toolbar = LiveToolbar(container);
  if (toolbar == nullptr)
    return 0;
  TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
  const bool strip = element2 && element2->GetControlType() == 1 && element->GetLocation() == PUL_CHAT_TOOLBAR;
  const int id = strip ? AddVoiceCallStrip(toolbar, element) : AddButton(toolbar, element);
  if (id <= 0)
    return 0;
  if (CToolbarHandler* handler = GetWindowHandler(container->GetKey()))
    handler->AddUIElement(id, element);
  return 1;
}

int CToolbarUICreator::AddVoiceCallStrip(CSkinnableToolbar* toolbar, IPluginUIElement* element)
{
  tagVOIPCONTROL_RESOURCE resource;
  FillVoiceCallResource(resource);
  CString name;
  name.Format(L"Btn%d", 0);
  CString tooltip;
  tooltip.Format(L"Btn%d Tooltip", 0);
  return toolbar->AddControl(1, name, tooltip, 0, &resource, GetUIElementKey(element));
}

int CToolbarUICreator::AddButton(CSkinnableToolbar* toolbar, IPluginUIElement* element)
{
  HBITMAP image = element->GetImageHandle();
  BITMAP bitmap = {};
  if (image == nullptr || ::GetObjectW(image, sizeof(bitmap), &bitmap) == 0)
    return 0;
  const CSize size = toolbar->GetButtonSize();
  if (bitmap.bmWidth < size.cx || bitmap.bmHeight < size.cy)
    return 0;
  tagTOOLBAR_BUTTONIMAGE cells = {};
  cells.hImage = image;
  const bool fourCells = bitmap.bmWidth >= 4 * size.cx;
  RECT* states[4] = {&cells.rcNormal, &cells.rcHover, &cells.rcPress, &cells.rcDisabled};
  for (int i = 0; i < 4; ++i) {
    const int left = fourCells ? i * size.cx : 0;
    *states[i] = RECT{left, 0, left + size.cx, size.cy};
  }
  cells.bAlpha = FALSE;
  const int id = toolbar->AddButton(element->GetLabel(), element->GetLabel(), 0, &cells, GetUIElementKey(element));
  if (id > 0)
    toolbar->ShowButton(static_cast<UINT>(id), static_cast<UINT>(element->IsVisible()));
  return id;
}

int CToolbarUICreator::OnDeleteUIElement(Container* container, IPluginUIElement* element)
{
  CSkinnableToolbar* toolbar = LiveToolbar(container);
  const UINT id = ItemIdOf(container, element);
  if (id == 0)
    return 1;
  if (CToolbarHandler* handler = GetWindowHandler(container->GetKey()))
    handler->DeleteUIElement(static_cast<int>(id));
  toolbar->DeleteButton(id);
  return 1;
}

int CToolbarUICreator::OnShowUIElement(Container* container, IPluginUIElement* element, int show, CString)
{
  const UINT id = ItemIdOf(container, element);
  if (id == 0)
    return 0;
  LiveToolbar(container)->ShowButton(id, static_cast<UINT>(show));
  return 1;
}

int CToolbarUICreator::OnEnableUIElement(Container* container, IPluginUIElement* element, int enable, CString)
{
  const UINT id = ItemIdOf(container, element);
  if (id == 0)
    return 0;
  LiveToolbar(container)->EnableButton(id, enable);
  return 1;
}

int CToolbarUICreator::OnChangeUIElementState(Container* container, IPluginUIElement* element, DWORD state, CString)
{
  const UINT id = ItemIdOf(container, element);
  if (id == 0)
    return 0;
  LiveToolbar(container)->SetControlState(id, state, element->GetLabel());
  return 1;
}
