// One page event: the key=value pairs that a click in an HTML view delivers
// to the view's owner. The generating side puts the pairs, as the page event
// text of GetFormattedData, into the handler of a clickable item; the page
// hands that text to the browser host, which parses it back into a record
// for the owner's IBrowserEventSink.
//
// The page event text: each pair as key, "=", value and U+0001. Through the
// page a value passes an attribute, a script string literal and the markup
// of the hidden element "eventdata", so GetFormattedData(TRUE) writes it in
// the form that arrives back unchanged: a backslash doubled, "<", ">" and "&"
// as "&amp;lt;", "&amp;gt;" and "&amp;amp;", CR LF as "<BR>", and the
// characters that markup cannot carry (U+0001, a lone CR, a lone surrogate)
// as a comment "<!--#N-->" with the decimal code. ParseEventData
// undoes what the page made of it in one pass: "&lt;", "&gt;", "&amp;",
// "&quot;", "&nbsp;", "<BR>" and those comments, and nothing else.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinHTMLEvent {
public:
  CSkinHTMLEvent();
  // Parses an event text (see ParseEventData).
  explicit CSkinHTMLEvent(const CString& strEventText);
  CSkinHTMLEvent(const CSkinHTMLEvent&) = delete;
  CSkinHTMLEvent& operator=(const CSkinHTMLEvent&) = delete;

  // Adds the pairs of an event text; a segment without "=" is skipped, text
  // after the last U+0001 is ignored, a repeated key keeps its last value.
  // Always TRUE.
  BOOL ParseEventData(CString strText);
  // FALSE when the key is absent (value unchanged).
  BOOL GetData(CString strKey, CString& strValue) const;
  // The value's leading decimal number, 0 when the key is absent; FALSE then.
  BOOL GetData(CString strKey, UINT& nValue) const;
  void SetData(CString strKey, CString strValue);
  void SetData(CString strKey, UINT nValue);
  // EVENTID as a decimal number (0 when it is no number); -1 when absent.
  int GetEventID() const;
  // The page event text, values escaped as above when bEscape is set.
  CString GetFormattedData(BOOL bEscape) const;
  int GetCount() const { return static_cast<int>(m_mapData.GetCount()); }

  // An event text as the argument of a handler call in a double-quoted
  // attribute, onClick="setEvent('...')": apostrophes as "\'" and double
  // quotes as "&quot;", so that the click delivers exactly that text.
  static CString HandlerArgument(const CString& strEventText);

private:
  static CString EscapeValue(const CString& strValue);
  static CString UnescapeValue(const CString& strValue);

  CMapStringToString m_mapData;
};
