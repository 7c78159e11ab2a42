// Reads the markup of an XHTML static text into tokens, one at a time: text
// runs, the style tags, FONT with its attributes, links, rules and line
// breaks. The markup is outside input (server texts, other users' status
// lines), so the reader never looks past the text's end, keeps no stack
// (nesting depth costs nothing) and reads each character once.
//
// The format: character entities are replaced first by markers (U+0001 and
// the entity's code), so that "&lt;B&gt;" starts no tag and an entity is
// one unbreakable unit in a run; tags are recognised at the current
// position only, case-insensitively, by their leading literal, and end at
// the next ">". A "<" that starts no tag, or a tag with no ">" after it, is
// text.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

enum tagXHTML_TOKEN_TYPE {
  XHTML_END = 0,
  XHTML_TEXT,       // text: the run, entity markers kept
  XHTML_STYLE,      // counter and delta: a style tag opened (+1) or closed (-1)
  XHTML_BIGGER,     // <BIG>, </SMALL>
  XHTML_SMALLER,    // <SMALL>, </BIG>
  XHTML_FONT,       // the attributes below that the tag gave
  XHTML_FONT_END,
  XHTML_CODE,
  XHTML_CODE_END,
  XHTML_LINK,       // text: the address, quotes stripped, entities decoded
  XHTML_LINK_END,
  XHTML_RULE,       // size: the thickness given, or -1
  XHTML_BREAK,
};

// The style counters, in the order the control keeps them.
enum tagXHTML_COUNTER {
  XHTML_UNDERLINE = 0,
  XHTML_BOLD,
  XHTML_ITALIC,
  XHTML_CENTER,
  XHTML_STRIKE,
  XHTML_SUB,
  XHTML_SUP,
  XHTML_COUNTER_COUNT,
};

struct XHTML_TOKEN {
  tagXHTML_TOKEN_TYPE type = XHTML_END;
  CString text;
  tagXHTML_COUNTER counter = XHTML_BOLD;
  int delta = 0;
  // FONT: which attributes were given.
  BOOL bHasColor = FALSE;
  COLORREF color = 0;
  BOOL bHasFace = FALSE;
  CString face;
  BOOL bHasSize = FALSE;
  int size = 0;  // FONT: SIZE; RULE: the thickness, or -1
};

class CXHTMLReader {
public:
  // The marker that stands for an entity in a run.
  static constexpr WCHAR kMarker = 0x0001;

  explicit CXHTMLReader(const CString& markup);
  CXHTMLReader(const CXHTMLReader&) = delete;
  CXHTMLReader& operator=(const CXHTMLReader&) = delete;

  // The next token; FALSE (and an XHTML_END token) at the end.
  BOOL Next(XHTML_TOKEN& token);

  // The text with every entity replaced by its marker, in table order;
  // characters U+0001 of the markup itself are dropped, so that every
  // marker is an entity.
  static CString ReplaceEntities(const CString& markup);
  // The character an entity's code draws; a space for an unknown code.
  static WCHAR MarkerCharacter(WCHAR code);
  // A run or attribute value with its markers replaced by their characters.
  static CString DecodeMarkers(const CString& text);

private:
  // The tag that starts at the position, or FALSE when none does (the "<"
  // is then text).
  BOOL ReadTag(XHTML_TOKEN& token);
  // The position of the ">" that ends a tag whose literal ends at from, or
  // -1.
  int TagEnd(int from);
  static void ReadFontAttributes(const CString& attributes, XHTML_TOKEN& token);
  static int ReadRuleSize(const CString& attributes);

  CString m_text;
  int m_pos;
  int m_gtSearchedFrom;  // the last search for a tag's end, and what it found
  int m_gtFound;
};
