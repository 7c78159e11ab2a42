// The host UI handler of the HTML views.
#include "Sabrel/Core/HTMLCustomUI.h"

LONG HTMLCustomUI::s_nRefs = 0;

HTMLCustomUI::HTMLCustomUI() : m_pOwner(nullptr), m_pMenu(nullptr) {}

HTMLCustomUI::HTMLCustomUI(const HTMLCustomUI& other) : m_pOwner(other.m_pOwner), m_pMenu(other.m_pMenu) {}

HTMLCustomUI& HTMLCustomUI::operator=(const HTMLCustomUI& other)
{
  m_pOwner = other.m_pOwner;
  m_pMenu = other.m_pMenu;
  return *this;
}

void HTMLCustomUI::SetPopupMenu(CWnd* pOwner, CMenu* pMenu)
{
  m_pOwner = pOwner;
  m_pMenu = pMenu;
}

ULONG HTMLCustomUI::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&s_nRefs));
}

ULONG HTMLCustomUI::Release()
{
  return static_cast<ULONG>(InterlockedDecrement(&s_nRefs));
}

HRESULT HTMLCustomUI::ShowContextMenu(POINT ptScreen)
{
  if (m_pMenu == nullptr || m_pMenu->GetSafeHmenu() == nullptr)
    return S_OK;
  HMENU hPopup = ::GetSubMenu(m_pMenu->GetSafeHmenu(), 0);
  HWND hOwner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : nullptr;
  if (hPopup != nullptr && hOwner != nullptr)
    ::TrackPopupMenu(hPopup, TPM_CENTERALIGN | TPM_LEFTBUTTON, ptScreen.x, ptScreen.y, 0, hOwner, nullptr);
  return S_OK;
}

HRESULT HTMLCustomUI::TranslateAccelerator(LPMSG)
{
  return S_OK;
}
