// The avatar view.
#include "Sabrel/Core/CWebAvatarCtrl.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"

IMPLEMENT_DYNCREATE(CWebAvatarCtrl, CWebBrowserControl)

CWebAvatarCtrl::CWebAvatarCtrl() {}

CWebAvatarCtrl::~CWebAvatarCtrl() {}

void CWebAvatarCtrl::RegisterEventHandler(IBrowserEventSink* pSink)
{
  CWebBrowserControl::RegisterEventHandler(pSink);
  SetHTML(IDR_HTML_AVATAR);
}

void CWebAvatarCtrl::SetAvatar(CString strImagePath)
{
  CSkinHTMLEvent event;
  event.SetData(L"EVENTID", 0u);
  event.SetData(L"TAG", L"avatar");
  CRect client;
  GetClientRect(&client);
  CString markup;
  markup.Format(L"<img src=\"%s\" onMouseOver=\"iconMouseEvent('avatar', 1)\" "
                L"onMouseLeave=\"iconMouseEvent('avatar',0)\" onClick=\"setEvent('%s')\" height=%d width=%d>",
                static_cast<LPCWSTR>(SkinHtmlAttribute(strImagePath)),
                static_cast<LPCWSTR>(CSkinHTMLEvent::HandlerArgument(event.GetFormattedData(TRUE))),
                client.Height(), client.Width());
  IHtmlElement* pArea = nullptr;
  if (!FindElement(L"eventarea", &pArea))
    return;
  pArea->put_innerHTML(markup);
  pArea->Release();
}
