// The click listener of a page's event area.
#include "Sabrel/Core/CCHTMLElementEventSink.h"
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/IBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"

CCHTMLElementEventSink::CCHTMLElementEventSink(IBrowserControl* pControl)
    : m_pControl(pControl), m_pElement(nullptr)
{
}

CCHTMLElementEventSink::~CCHTMLElementEventSink()
{
  Disconnect();
}

BOOL CCHTMLElementEventSink::Connect(IHtmlElement* pElement)
{
  Disconnect();
  if (pElement == nullptr || FAILED(pElement->AttachClickSink(this)))
    return FALSE;
  pElement->AddRef();
  m_pElement = pElement;
  return TRUE;
}

void CCHTMLElementEventSink::Disconnect()
{
  if (m_pElement == nullptr)
    return;
  // Fails harmlessly when the element's page has been replaced.
  m_pElement->DetachClickSink(this);
  m_pElement->Release();
  m_pElement = nullptr;
}

void CCHTMLElementEventSink::OnElementClick(IHtmlElement*)
{
  try {
    IHtmlElement* pData = nullptr;
    if (!m_pControl->FindElement(L"eventdata", &pData))
      return;
    BSTR html = nullptr;
    CString text;
    if (pData->get_innerHTML(&html) == S_OK && html != nullptr)
      text = CString(html, static_cast<int>(::SysStringLen(html)));
    ::SysFreeString(html);
    if (text.IsEmpty()) {
      pData->Release();
      return;
    }
    CSkinHTMLEvent event(text);
    if (IBrowserEventSink* pSink = m_pControl->GetEventSink())
      pSink->ProcessEvent(&event);
    else
      LogWrite(LOGLEVEL_INFO, L"%s", L"No Event Sink Found on HTML!");
    // The receiver may have destroyed the control (and this listener): only
    // the element, held here, is touched after the call.
    pData->put_innerHTML(L"");
    pData->Release();
  } catch (...) {
    // Nothing may unwind into the view's window procedure.
  }
}
