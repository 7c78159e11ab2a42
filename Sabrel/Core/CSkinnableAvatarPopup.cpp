// The avatar picker.
#include "Sabrel/Core/CSkinnableAvatarPopup.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"

namespace {

const int kMargin = 20;

} // namespace

CSkinnableAvatarPopup::CSkinnableAvatarPopup() {}

CSkinnableAvatarPopup::~CSkinnableAvatarPopup() {}

UINT CSkinnableAvatarPopup::Create(UINT nRows, UINT nColumns, CMapStringToString* pAvatars, UINT nType, CSize cell,
                                   CString strBrowseImage)
{
  if (!m_grid.Set(nRows, nColumns, pAvatars, nType, cell))
    return 0;
  m_strBrowseImage = strBrowseImage;
  return 1;
}

CString CSkinnableAvatarPopup::CreateIconTable()
{
  CString table = SkinIconTable(m_grid);
  if (table.IsEmpty())
    return table;
  CSkinHTMLEvent event;
  event.SetData(L"EVENTID", 0u);
  event.SetData(L"TAG", L"browseLink");
  CString browse;
  browse.Format(L"<br><div class=\"browse\" onMouseOver=\"iconMouseEvent('browseLink', 1)\" "
                L"onMouseLeave=\"iconMouseEvent('browseLink',0)\" onClick=\"setEvent('%s')\">"
                L"<img hspace=0 vspace=0 src=\"%s\" align=\"left\" /> Browse...</div>",
                static_cast<LPCWSTR>(CSkinHTMLEvent::HandlerArgument(event.GetFormattedData(TRUE))),
                static_cast<LPCWSTR>(SkinHtmlAttribute(L"file:///" + m_strBrowseImage)));
  return table + browse;
}

void CSkinnableAvatarPopup::RegisterEventHandler(IBrowserEventSink* pSink)
{
  CWebBrowserControl::RegisterEventHandler(pSink);
  SetHTML(IDR_HTML_AVATARMAP);
}

void CSkinnableAvatarPopup::BrowserReady()
{
  SkinShowIconTable(*this, CreateIconTable(), kMargin);
}
