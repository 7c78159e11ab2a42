#include "Tessik/CPluginWindowElement.h"
#include "Tessik/CPluginWindowControl.h"

namespace {

volatile LONG s_nextId = 0;

} // namespace

// The counter stops one past the last id, so it can never wrap round into
// ids that were handed out already.
int CPluginWindowElement::DrawId()
{
  for (;;) {
    LONG next = s_nextId;
    if (next > kLastDrawnId)
      return -1;
    if (InterlockedCompareExchange(&s_nextId, next + 1, next) == next)
      return static_cast<int>(next);
  }
}

CPluginWindowElement::CPluginWindowElement() : m_id(DrawId()) {}

CPluginWindowElement::CPluginWindowElement(HMODULE resourceModule, CRect rect, DWORD flags)
    : m_rect(rect), m_flags(flags), m_resourceModule(resourceModule)
{
}

CPluginWindowElement::CPluginWindowElement(const CPluginWindowElement& other)
    : TRecordBase(other), m_rect(other.m_rect), m_flags(other.m_flags), m_hwnd(other.m_hwnd),
      m_eventHandler(other.m_eventHandler), m_dialogId(other.m_dialogId), m_id(other.m_id),
      m_resourceModule(other.m_resourceModule), m_dialogTemplate(other.m_dialogTemplate),
      m_dialogInit(other.m_dialogInit), m_showCommand(other.m_showCommand)
{
  other.ForEachControl([this](UINT id, IPluginWindowControl* control) {
    IDataContainer* clone = control->Clone();
    if (clone != nullptr)
      FileControl(id, static_cast<IPluginWindowControl*>(clone));
  });
}

CPluginWindowElement::~CPluginWindowElement()
{
  ReleaseControls();
}

void CPluginWindowElement::ReleaseControls()
{
  ForEachControl([](UINT, IPluginWindowControl* control) { control->Release(); });
  m_controls.RemoveAll();
}

void* CPluginWindowElement::LockDialogResource(HMODULE module, LPCWSTR type) const
{
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(LOWORD(m_dialogId)), type);
  if (found == nullptr)
    return nullptr;
  HGLOBAL loaded = ::LoadResource(module, found);
  return loaded != nullptr ? ::LockResource(loaded) : nullptr;
}

int CPluginWindowElement::LoadResource(HMODULE module)
{
  if (module == nullptr)
    return 0;
  void* dialogTemplate = LockDialogResource(module, MAKEINTRESOURCEW(5));
  void* dialogInit = LockDialogResource(module, MAKEINTRESOURCEW(RT_TAVURO_DLGINIT));
  ForEachControl([module](UINT, IPluginWindowControl* control) { control->LoadControlResource(module); });
  if (dialogTemplate == nullptr)
    return 0;
  SetDialogResource(static_cast<LPCDLGTEMPLATE>(dialogTemplate), dialogInit);
  return 1;
}

// A module's resources stay mapped while the module is loaded and need no
// freeing of their own; the element only lets go of them.
void CPluginWindowElement::UnloadResource(HMODULE)
{
  m_dialogTemplate = nullptr;
  m_dialogInit = nullptr;
}

void CPluginWindowElement::SetDialogResource(LPCDLGTEMPLATE dialogTemplate, void* dialogInit)
{
  m_dialogTemplate = dialogTemplate;
  m_dialogInit = dialogInit;
}

int CPluginWindowElement::SetHwnd(HWND window)
{
  m_hwnd = window;
  return 1;
}

void CPluginWindowElement::FileControl(UINT id, IPluginWindowControl* control)
{
  IPluginWindowControl* previous = nullptr;
  if (m_controls.Lookup(id, previous))
    previous->Release();
  m_controls.SetAt(id, control);
}

int CPluginWindowElement::AddControl(UINT id, CString label, CRect rect, DWORD style, DWORD bitmapId)
{
  CPluginWindowControl* control = new (std::nothrow) CPluginWindowControl(id, label, rect, style, bitmapId);
  if (control != nullptr)
    FileControl(id, control);
  return 0;
}

int CPluginWindowElement::GetControls(CPluginWindowControlList& controls)
{
  controls.RemoveAll();
  ForEachControl([&controls](UINT, IPluginWindowControl* control) { controls.AddTail(control); });
  return static_cast<int>(controls.GetCount());
}

IPluginWindowControl* CPluginWindowElement::GetControl(UINT id)
{
  IPluginWindowControl* control = nullptr;
  return m_controls.Lookup(id, control) ? control : nullptr;
}

int CPluginWindowElement::ShowWindow(int command)
{
  m_showCommand = command;
  return 1;
}

int CPluginWindowElement::SetWindowTextW(CString text)
{
  return m_hwnd != nullptr && ::SetWindowTextW(m_hwnd, text) ? 1 : 0;
}

int CPluginWindowElement::MoveWindow(CRect rect, BOOL repaint)
{
  return m_hwnd != nullptr && ::MoveWindow(m_hwnd, rect.left, rect.top, rect.Width(), rect.Height(), repaint) ? 1 : 0;
}

int CPluginWindowElement::SetEventHandler(IPluginWindowEventHandler* handler)
{
  m_eventHandler = handler;
  return 1;
}
