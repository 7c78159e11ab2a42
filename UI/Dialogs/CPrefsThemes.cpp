// The themes preference page.
#include "UI/Dialogs/CPrefsThemes.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Shared/SkinKeys.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

namespace {

CString SkinText(CSkinData* skin, LPCWSTR key)
{
  CString* text = skin != nullptr ? skin->GetString(key, nullptr) : nullptr;
  return text != nullptr ? *text : CString();
}

} // namespace

IMPLEMENT_DYNAMIC(CPrefsThemes, CORVPrefPage)

BEGIN_MESSAGE_MAP(CPrefsThemes, CORVPrefPage)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefsThemes::CPrefsThemes(CViewContext* context) : CORVPrefPage(PREFPAGE_THEMES, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CPrefsThemes::DoDataExchange(CDataExchange* pDX)
{
  CORVPrefPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_THEMES_VIEW, m_view);
}

BOOL CPrefsThemes::OnInitDialog()
{
  CORVPrefPage::OnInitDialog();
  if (CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr)
    SetWindowTextW(language->GetDialogCaption(PREFPAGE_THEMES));
  if (m_view.GetSafeHwnd() != nullptr) {
    m_view.RegisterEventHandler(this);
    m_view.SetHTML(static_cast<UINT>(IDR_HTML_THEMES));
  }
  SetTimer(kReadyTimer, 100, nullptr);
  return TRUE;
}

void CPrefsThemes::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == kReadyTimer) {
    if (m_view.GetSafeHwnd() == nullptr || !m_view.IsBrowserReady()) {
      SetTimer(kReadyTimer, 100, nullptr);
      return;
    }
    KillTimer(kReadyTimer);
    BuildSkinTable();
  }
  CORVPrefPage::OnTimer(nIDEvent);
}

CString CPrefsThemes::NormalCellColour(const CString& normalStyle)
{
  const int property = normalStyle.Find(L"background-color");
  if (property < 0)
    return CString();
  const int end = normalStyle.Find(L';', property);
  if (end < 0)
    return CString();
  const CString before = normalStyle.Left(end);
  const int hash = before.ReverseFind(L'#');
  return hash >= 0 ? before.Mid(hash) : before;
}

void CPrefsThemes::BuildSkinTable()
{
  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* skin = skins != nullptr ? skins->GetSkinData() : nullptr;
  CString normal;
  normal.Format(L".itemNormal {%s}\r\n", static_cast<LPCWSTR>(SkinText(skin, THEMES_CSS_NORMAL_TEXT)));
  m_strNormalColour = NormalCellColour(normal);
  CString hover, selectedStyle;
  hover.Format(L".itemHover {%s}\r\n", static_cast<LPCWSTR>(SkinText(skin, THEMES_CSS_HOVER_TEXT)));
  selectedStyle.Format(L".itemClick {%s}\r\n", static_cast<LPCWSTR>(SkinText(skin, THEMES_CSS_SELECTED_TEXT)));
  // The page's own rules stay; the skin's follow them and win.
  static const wchar_t kPageRules[] =
      L"body { border: 1px solid #5b6473; margin: 0px; }\r\n"
      L"div.container { font-family: Tahoma; font-size: 11px; text-align: center; cursor: hand; width: 75px; "
      L"height: 76px; padding-top: 5px; }\r\n"
      L".itemNormal { background-color: #cdcfd0; margin: 0px; }\r\n"
      L".itemHover { border: 1px solid #5b6473; background-color: #bec0c1; margin: 0px; }\r\n"
      L".itemClick { background-color: #5b6473; color: #ffffff; margin: 0px; }\r\n";
  m_view.SetStyleCSS(CString(kPageRules) + normal + hover + selectedStyle);
  CString rows;
  int selected = 0;
  BuildSkinRows(rows, &selected);
  CString html;
  html.Format(L"<table class=\"themes\" border=\"0\" >%s</table>", static_cast<LPCWSTR>(rows));
  IHtmlElement* area = nullptr;
  if (m_view.FindElement(L"eventarea", &area) && area != nullptr) {
    area->put_innerHTML(html);
    area->Release();
  }
  if (IHtmlView* page = m_view.get_Document()) {
    CString number;
    number.Format(L"%d", selected);
    LPCWSTR args[1] = {number};
    page->CallFunction(L"setSelected", args, 1);
  }
}

void CPrefsThemes::BuildSkinRows(CString& out, int* selected)
{
  CString rows;
  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* current = skins != nullptr ? skins->GetSkinData() : nullptr;
  const CString currentName = current != nullptr ? current->GetSkinName() : CString();
  int number = 1;
  int column = 1;
  bool rowOpen = false;
  CMapStringToPtr* loaded = skins != nullptr ? skins->GetSkins() : nullptr;
  for (POSITION pos = loaded != nullptr ? loaded->GetStartPosition() : nullptr; pos != nullptr;) {
    CString name;
    void* value = nullptr;
    loaded->GetNextAssoc(pos, name, value);
    CSkinData* skin = static_cast<CSkinData*>(value);
    if (skin == nullptr)
      continue;
    CSkinHTMLEvent event;
    event.SetData(L"EVENTID", static_cast<UINT>(number));
    event.SetData(L"SKIN_NAME", name);
    if (selected != nullptr && skin->GetSkinName().CompareNoCase(currentName) == 0)
      *selected = number;
    if (column == 5) {
      rows += L"</tr>";
      column = 1;
      rowOpen = false;
    }
    if (!rowOpen) {
      rows += L"<tr>";
      rowOpen = true;
    }
    CString cell;
    cell.Format(L"%d", number);
    CString events;
    events.Format(L"onClick=\"setEvent('%s','%s')\" onMouseLeave=\"iconMouseEvent('%s',0)\" "
                  L"onMouseOver=\"iconMouseEvent('%s',1)\"",
                  static_cast<LPCWSTR>(CSkinHTMLEvent::HandlerArgument(event.GetFormattedData(TRUE))),
                  static_cast<LPCWSTR>(cell), static_cast<LPCWSTR>(cell), static_cast<LPCWSTR>(cell));
    CString html;
    html.Format(L"<td id=\"%s\" class=\"itemNormal\" %s bgcolor=\"%s\" valign=middle><div class=\"container\">"
                L"<a href=\"#\"><img src=\"%s\" border=0 %s/></a><br>%s</div></td>\n",
                static_cast<LPCWSTR>(cell), static_cast<LPCWSTR>(events),
                static_cast<LPCWSTR>(SkinHtmlAttribute(m_strNormalColour)),
                static_cast<LPCWSTR>(SkinHtmlAttribute(skin->GetDisplayImage())), static_cast<LPCWSTR>(events),
                static_cast<LPCWSTR>(SkinHtmlText(skin->GetDisplayName())));
    rows += html;
    ++number;
    ++column;
  }
  if (rowOpen)
    rows += L"</tr>";
  out = L"<table cellspacing=\"15\" cellpadding=\"0\">" + rows + L"</table>";
}

void CPrefsThemes::ProcessEvent(CSkinHTMLEvent* pEvent)
{
  CString name;
  if (pEvent != nullptr && pEvent->GetData(L"SKIN_NAME", name))
    m_strChosenSkin = name;
}

void CPrefsThemes::SaveCustomSettings()
{
  if (m_strChosenSkin.IsEmpty() || m_pViewContext == nullptr)
    return;
  if (CViewDlgMgr* dialogs = m_pViewContext->GetDialogManager())
    dialogs->SelectSkin(m_strChosenSkin);
}

void CPrefsThemes::OnDestroy()
{
  KillTimer(kReadyTimer);
  CORVPrefPage::OnDestroy();
  m_view.RegisterCustomUI(FALSE);
}
