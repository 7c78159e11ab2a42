// Texts shared with the host.
#include "Platform/HtmlView/CHtmlText.h"

ULONG CHtmlText::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG CHtmlText::Release()
{
  LONG refs = InterlockedDecrement(&m_refs);
  if (refs == 0)
    delete this;
  return static_cast<ULONG>(refs);
}
