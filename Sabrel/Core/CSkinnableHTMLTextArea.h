// The chat transcript: an HTML view on the engine's transcript page (RT_HTML
// 11000) into which the chat window appends one block per message, and
// status and warning notes. Clicks on a message's name, its text or its
// multimedia button reach the owner as page events; smiley codes of the
// current skin become its images; the page's style sheet comes from the
// skin's MESSAGE_CSS_ texts and follows skin changes.
//
// What is appended is markup. Text from anywhere else (names, messages,
// notes) is made into markup with EscapeText first, so that it shows as
// the text it is; a caller may then add link markup of its own.
//
// UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;
class CSkinHTMLEvent;

enum eMessageNoteType {
  NOTE_ALERT = 0,  // any value other than the three below is an alert
  NOTE_WARNING = 1,
  NOTE_STATUS = 2,
  NOTE_BUDDYSTATE = 3,
};

// Flags of a message block.
#define TEXTAREA_FLAG_MMS 0x10     // a multimedia button before the text
#define TEXTAREA_FLAG_EVENT32 0x20 // exactly this: the record's EVENTID becomes 32

class CSkinnableHTMLTextArea : public CWebBrowserControl, public ISkinnableObject {
public:
  CSkinnableHTMLTextArea();
  virtual ~CSkinnableHTMLTextArea();

  // Plain text (a name, a message, a note) as the markup that shows it:
  // "&", "<", ">" and '"' as entities and line breaks as "<BR>". Every
  // caller that appends text it did not write itself passes it through
  // here first.
  static CString EscapeText(const CString& strText);

  // Registers with the skin manager (the sheet is built at once), connects
  // the owner's sink and loads the transcript page.
  void RegisterEventHandler(IBrowserEventSink* pSink) override;
  void UnregisterEventHandler() override;
  void BrowserReady() override;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"TEXTAREA"; }
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

  // The smiley map (code -> image path) becomes a copy of *pMap; null is
  // ignored.
  void SetIconsMap(CMapStringToString* pMap);
  // Appends markup to the transcript and scrolls to its end; 0 while the page
  // is not ready (nothing is kept for later), else 1.
  int AppendText(CString strHTML);
  // Appends one message block (name and message are markup); 0 when not
  // ready or when either is empty. With a record, clicks on the name and the
  // text deliver its pairs with EVENTID 0 and 1 (bSender) or 2 and 3; flags
  // as above.
  int AppendText(CString strName, CString strMessage, int bSender, CSkinHTMLEvent* pEvent, UINT nFlags);
  // Appends a note (markup) of the type's class; strSecond is not used.
  int AppendNote(eMessageNoteType eType, CString strText, CString strSecond);
  void ResetText();
  void ScrollDown();
  // Makes a whole text a link: a mail address a mailto link, anything like a
  // web address a link that navigates nowhere; otherwise unchanged.
  void ReplaceHTTPPrefixTags(CString& strText);

  CString GetStyleSheet() const { return m_strStyleSheet; }

protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // Replaces smiley codes by their images in one pass over the markup:
  // longest code first at each place, never inside a tag, an entity, a link
  // or an image put in for an earlier code.
  void ProcessIconsInText(CString& strText);
  // Appends to the element's markup the way the view parses only the new
  // part: its current markup read as a shared text, extended, written back.
  void AppendToElement(IHtmlElement* pElement, const CString& strHTML);

  CMapStringToString m_mapIcons;
  CString m_strStyleSheet;
  int m_nSenderCount;
  int m_nRecipientCount;
  // The transcript's markup as last written; kept so that each append
  // reuses one buffer.
  CString m_strAppend;
};
