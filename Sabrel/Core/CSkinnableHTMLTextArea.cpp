// The chat transcript.
#include "Sabrel/Core/CSkinnableHTMLTextArea.h"
#include <algorithm>
#include <vector>
#include "Logging/Log.h"
#include "Platform/Afx/AfxRegExp.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Sabrel/Core/SkinStringMap.h"

BEGIN_MESSAGE_MAP(CSkinnableHTMLTextArea, CWebBrowserControl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The sheet's rules, in their order: the skin text, the rule's format and
// the text used when the skin has none.
struct CSheetLine {
  LPCWSTR key;
  LPCWSTR format;
  LPCWSTR fallback;
};

const CSheetLine kSheetLines[] = {
  {MESSAGE_CSS_BODY_TEXT, L"body {%s}\n", L""},
  {MESSAGE_CSS_SENDER_BG_TEXT, L".sender_bg {%s}\n", L""},
  {MESSAGE_CSS_SENDER_TEXT, L".sender {%s}\n", L""},
  {MESSAGE_CSS_SENDER_MESSAGE_TEXT, L".sender_msg {%s}\n", L""},
  {MESSAGE_CSS_RECIPIENT_BG_TEXT, L".recipient_bg {%s}\n", L""},
  {MESSAGE_CSS_RECIPIENT_TEXT, L".recipient {%s}\n", L""},
  {MESSAGE_CSS_RECIPIENT_MESSAGE_TEXT, L".recipient_msg {%s}\n", L""},
  {MESSAGE_CSS_BUDDYSTATE_MESSAGE_TEXT, L".note_buddystate {%s}\n", L""},
  {MESSAGE_CSS_URLSTYLE_TEXT, L".url_style {%s}\n", L""},
  {MESSAGE_CSS_NOTE_ALERTS_TEXT, L".note_alerts {%s}\n",
   L"padding-left:2px; padding-right:2px; padding-top:2px; padding-bottom:2px; border: 1px solid #0000FF; "
   L"background-color: #0000FF; font-size:10pt; font-family: Arial; font-weight: normal; color: black;"},
  {MESSAGE_CSS_NOTE_WARNING_TEXT, L".note_warning {%s}\n",
   L"padding-left:2px; padding-right:2px; padding-top:2px; padding-bottom:2px; border: 1px solid #FF0000; "
   L"background-color: #FF0000; font-size:10pt; font-family: Arial; font-weight: normal; color: black;"},
  {MESSAGE_CSS_NOTE_STATUS_TEXT, L".note_status {%s}\n",
   L"padding-left:2px; padding-right:2px; padding-top:2px; padding-bottom:2px; border: 1px solid #00FF00;"
   L"background-color: #00FF00; font-size:10pt;font-family: Arial; font-weight: normal; color: black;"},
};

// Markup units: a tag (quotes respected) or comment, an entity, a surrogate
// pair, or one character. Smiley codes match whole units only.
int UnitLength(LPCWSTR text, int length, int i)
{
  WCHAR c = text[i];
  if (c == L'<' && i + 1 < length) {
    WCHAR next = text[i + 1];
    bool tag = (next >= L'a' && next <= L'z') || (next >= L'A' && next <= L'Z') || next == L'/' || next == L'!' ||
               next == L'?';
    if (!tag)
      return 1;
    if (next == L'!' && i + 3 < length && text[i + 2] == L'-' && text[i + 3] == L'-') {
      for (int k = i + 4; k + 2 < length; ++k)
        if (text[k] == L'-' && text[k + 1] == L'-' && text[k + 2] == L'>')
          return k + 3 - i;
      return length - i;
    }
    WCHAR quote = 0;
    for (int k = i + 1; k < length; ++k) {
      if (quote != 0) {
        if (text[k] == quote)
          quote = 0;
      } else if (text[k] == L'"' || text[k] == L'\'') {
        quote = text[k];
      } else if (text[k] == L'>') {
        return k + 1 - i;
      }
    }
    return length - i;
  }
  if (c == L'&') {
    int k = i + 1;
    if (k < length && text[k] == L'#')
      ++k;
    int nameStart = k;
    while (k < length && k - i <= 32 &&
           ((text[k] >= L'a' && text[k] <= L'z') || (text[k] >= L'A' && text[k] <= L'Z') ||
            (text[k] >= L'0' && text[k] <= L'9')))
      ++k;
    if (k > nameStart && k < length && text[k] == L';')
      return k + 1 - i;
    return 1;
  }
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
    return 2;
  return 1;
}

// Whether a tag unit opens or closes a link element.
int LinkDepthChange(LPCWSTR tag, int length)
{
  bool closing = length > 2 && tag[1] == L'/';
  int nameAt = closing ? 2 : 1;
  if (nameAt >= length || (tag[nameAt] != L'a' && tag[nameAt] != L'A'))
    return 0;
  WCHAR after = nameAt + 1 < length ? tag[nameAt + 1] : L'>';
  if (after != L'>' && after != L' ' && after != L'\t' && after != L'\r' && after != L'\n' && after != L'/')
    return 0;
  return closing ? -1 : 1;
}

} // namespace

CSkinnableHTMLTextArea::CSkinnableHTMLTextArea() : m_mapIcons(10), m_nSenderCount(0), m_nRecipientCount(0) {}

CSkinnableHTMLTextArea::~CSkinnableHTMLTextArea()
{
  // A control whose window never saw WM_DESTROY must not stay registered.
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

CString CSkinnableHTMLTextArea::EscapeText(const CString& strText)
{
  return SkinHtmlText(strText);
}

BOOL CSkinnableHTMLTextArea::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CSkinnableHTMLTextArea::RegisterEventHandler(IBrowserEventSink* pSink)
{
  LogWrite(LOGLEVEL_INFO, L"%s", L"RegisterSkinObject TextArea!");
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    // Registered once, however often the owner starts the control.
    pManager->UnRegisterSkinObject(this);
    pManager->RegisterSkinObject(this);
  }
  CWebBrowserControl::RegisterEventHandler(pSink);
  SetHTML(IDR_HTML_TEXTAREA);
}

void CSkinnableHTMLTextArea::UnregisterEventHandler()
{
  CWebBrowserControl::UnregisterEventHandler();
}

void CSkinnableHTMLTextArea::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  CWebBrowserControl::OnDestroy();
}

void CSkinnableHTMLTextArea::BrowserReady()
{
  // Without a skin there is no sheet yet, and the page keeps its own.
  if (!m_strStyleSheet.IsEmpty())
    SetStyleCSS(m_strStyleSheet);
}

void CSkinnableHTMLTextArea::UpdateData(CSkinData* pSkin)
{
  if (m_hWnd != nullptr)
    SendMessage(WM_SETREDRAW, FALSE);
  if (pSkin != nullptr)
    SetIconsMap(pSkin->GetSmileysMap());
  CString sheet;
  for (const CSheetLine& line : kSheetLines) {
    CString* pText = pSkin != nullptr ? pSkin->GetString(line.key, nullptr) : nullptr;
    CString text = pText != nullptr ? *pText : CString(line.fallback);
    // The body's rule may name the skin's own images.
    if (lstrcmpW(line.key, MESSAGE_CSS_BODY_TEXT) == 0 && pSkin != nullptr)
      text.Replace(L"[SKIN_PATH]", L"file:///" + pSkin->GetSkinPath());
    CString rule;
    rule.Format(line.format, static_cast<LPCWSTR>(text));
    sheet += rule;
  }
  m_strStyleSheet = sheet;
  if (m_hWnd != nullptr)
    SendMessage(WM_SETREDRAW, TRUE);
  SetStyleCSS(m_strStyleSheet);
}

void CSkinnableHTMLTextArea::SetIconsMap(CMapStringToString* pMap)
{
  if (pMap != nullptr)
    SkinCopyStringMap(m_mapIcons, *pMap);
}

void CSkinnableHTMLTextArea::AppendToElement(IHtmlElement* pElement, const CString& strHTML)
{
  IHtmlText* pText = nullptr;
  if (pElement->GetInnerHTML(&pText) != S_OK || pText == nullptr) {
    pElement->SetInnerHTML(strHTML, static_cast<UINT>(strHTML.GetLength()));
    return;
  }
  // The shared text is copied once into the buffer kept for appends; the
  // view sees its own markup followed by the block and parses the block only.
  const int length = static_cast<int>(pText->Length());
  LPWSTR buffer = m_strAppend.GetBuffer(length + strHTML.GetLength());
  memcpy(buffer, pText->Chars(), static_cast<size_t>(length) * sizeof(WCHAR));
  m_strAppend.ReleaseBuffer(length);
  pText->Release();
  m_strAppend += strHTML;
  pElement->SetInnerHTML(m_strAppend, static_cast<UINT>(m_strAppend.GetLength()));
}

int CSkinnableHTMLTextArea::AppendText(CString strHTML)
{
  if (!IsBrowserReady())
    return 0;
  IHtmlElement* pArea = nullptr;
  if (FindElement(L"eventarea", &pArea)) {
    AppendToElement(pArea, strHTML);
    pArea->Release();
  }
  ScrollDown();
  return 1;
}

int CSkinnableHTMLTextArea::AppendText(CString strName, CString strMessage, int bSender, CSkinHTMLEvent* pEvent,
                                       UINT nFlags)
{
  if (!IsBrowserReady() || strName.IsEmpty() || strMessage.IsEmpty())
    return 0;
  ProcessIconsInText(strMessage);

  CString nameClick, messageClick, button;
  if (pEvent != nullptr) {
    pEvent->SetData(L"EVENTID", bSender ? L"0" : L"2");
    nameClick = CSkinHTMLEvent::HandlerArgument(pEvent->GetFormattedData(TRUE));
    pEvent->SetData(L"EVENTID", bSender ? L"1" : L"3");
    messageClick = CSkinHTMLEvent::HandlerArgument(pEvent->GetFormattedData(TRUE));
    if (nFlags == TEXTAREA_FLAG_EVENT32) {
      pEvent->SetData(L"EVENTID", 32u);
    } else if ((nFlags & TEXTAREA_FLAG_MMS) != 0) {
      CSkinHTMLEvent mms;
      mms.SetData(L"EVENTID", 8u);
      CString image, message, buttonImage;
      pEvent->GetData(L"MMS_IMAGE", image);
      pEvent->GetData(L"MMS_MESSAGE", message);
      pEvent->GetData(L"MMS_BUTTON", buttonImage);
      mms.SetData(L"MMS_IMAGE", image);
      mms.SetData(L"MMS_MESSAGE", message);
      CString id;
      id.Format(bSender ? L"sender_mms%d" : L"recp_mms%d", bSender ? m_nSenderCount : m_nRecipientCount);
      button = L"<div id=\"" + id + L"\" onClick=\"setEvent('" + id + L"','" +
               CSkinHTMLEvent::HandlerArgument(mms.GetFormattedData(TRUE)) + L"');\" class=toolbar>&nbsp;<img src=\"" +
               SkinHtmlAttribute(buttonImage) + L"\">&nbsp;</div>";
    }
  }

  const CString who = bSender ? L"sender" : L"recipient";
  int& counter = bSender ? m_nSenderCount : m_nRecipientCount;
  CString number;
  number.Format(L"%d", counter);
  const CString nameID = who + number;
  const CString messageID = who + L"_msg" + number;
  CString block;
  block.Preallocate(strName.GetLength() + strMessage.GetLength() + nameClick.GetLength() * 2 + button.GetLength() +
                    256);
  block += L"<div class=" + who + L"_bg><div id=\"" + nameID + L"\" onClick=\"setEvent('" + nameID + L"','";
  block += nameClick;
  block += L"');\" class=" + who + L">";
  block += strName;
  block += L"</div>";
  block += button;
  block += L"<div id=\"" + messageID + L"\" onClick=\"setEvent('" + messageID + L"','";
  block += messageClick;
  block += L"');\"  class=" + who + L"_msg>";
  block += strMessage;
  block += L"</div></div>";
  ++counter;
  return AppendText(block);
}

int CSkinnableHTMLTextArea::AppendNote(eMessageNoteType eType, CString strText, CString)
{
  LPCWSTR name = L"note_alerts";
  switch (eType) {
  case NOTE_WARNING: name = L"note_warning"; break;
  case NOTE_STATUS: name = L"note_status"; break;
  case NOTE_BUDDYSTATE: name = L"note_buddystate"; break;
  default: break;
  }
  CString note;
  // The state note carries its class as its id, so that the page's
  // deleteHTMLElement finds it.
  if (eType == NOTE_BUDDYSTATE)
    note.Format(L"<div class=\"%s\" id=\"%s\">%s</div>", name, name, static_cast<LPCWSTR>(strText));
  else
    note.Format(L"<div class=\"%s\">%s</div>", name, static_cast<LPCWSTR>(strText));
  return AppendText(note);
}

void CSkinnableHTMLTextArea::ResetText()
{
  IHtmlElement* pArea = nullptr;
  if (!FindElement(L"eventarea", &pArea))
    return;
  pArea->put_innerHTML(L"");
  pArea->Release();
  m_strAppend.Empty();
}

void CSkinnableHTMLTextArea::ScrollDown()
{
  if (IHtmlView* pView = GetHtmlView())
    pView->ScrollTo(0, 20000000);
}

void CSkinnableHTMLTextArea::ReplaceHTTPPrefixTags(CString& strText)
{
  CAtlRegExp<> mail;
  CAtlRegExp<> web;
  CAtlREMatchContext<> context;
  mail.Parse(L"[A-Za-z0-9_.]+@+[A-Za-z0-9]+\\.[A-Za-z]");
  web.Parse(L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))://)?([a-zA-Z0-9]+[\\.]+[a-zA-Z0-9])?([\\.]+[a-zA-Z0-9])");
  CString href = strText;
  href.Replace(L"\"", L"&quot;");
  if (mail.Match(strText, &context)) {
    strText = L"<a href=\"mailto:" + href + L"\">" + strText + L"</a>";
    return;
  }
  if (web.Match(strText, &context))
    strText = L"<a href=\"#\">" + strText + L"</a>";
}

void CSkinnableHTMLTextArea::ProcessIconsInText(CString& strText)
{
  if (m_mapIcons.IsEmpty() || strText.IsEmpty())
    return;
  struct CCode {
    CString text;   // the code as it stands in the markup
    CString image;  // the image markup that replaces it
  };
  std::vector<CCode> codes;
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos != nullptr) {
    CString code, image;
    m_mapIcons.GetNextAssoc(pos, code, image);
    CString escaped = SkinHtmlText(code);
    if (escaped.IsEmpty())
      continue;
    codes.push_back({escaped, L"<img src=\"" + SkinHtmlAttribute(image) + L"\" border=0>"});
  }
  // Longest first; codes of one length in a fixed order.
  std::sort(codes.begin(), codes.end(), [](const CCode& a, const CCode& b) {
    if (a.text.GetLength() != b.text.GetLength())
      return a.text.GetLength() > b.text.GetLength();
    return a.text.Compare(b.text) < 0;
  });

  LPCWSTR text = strText.GetString();
  const int length = strText.GetLength();
  std::vector<bool> boundary(static_cast<size_t>(length) + 1, false);
  for (int i = 0; i < length; i += UnitLength(text, length, i))
    boundary[static_cast<size_t>(i)] = true;
  boundary[static_cast<size_t>(length)] = true;

  CString out;
  out.Preallocate(length + 64);
  int linkDepth = 0;
  bool replaced = false;
  for (int i = 0; i < length;) {
    const CCode* match = nullptr;
    if (linkDepth == 0) {
      for (const CCode& code : codes) {
        int n = code.text.GetLength();
        if (n <= length - i && boundary[static_cast<size_t>(i + n)] &&
            memcmp(text + i, code.text.GetString(), static_cast<size_t>(n) * sizeof(WCHAR)) == 0) {
          match = &code;
          break;
        }
      }
    }
    if (match != nullptr) {
      out += match->image;
      i += match->text.GetLength();
      replaced = true;
      continue;
    }
    int n = UnitLength(text, length, i);
    if (text[i] == L'<' && n > 1)
      linkDepth = std::max(0, linkDepth + LinkDepthChange(text + i, n));
    out.Append(text + i, n);
    i += n;
  }
  if (replaced)
    strText = out;
}
