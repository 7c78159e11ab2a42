// One preference setting of a language pack: the label a preference page
// shows, where it is shown, and how it is stored (by key on the server, or as
// a bit of the settings file's flag word).
#pragma once
#include "Platform/Afx/Afx.h"

class CSettingItem {
public:
  CString m_label;
  int m_id = 0;
  // TRUE: saved on the server under m_key; FALSE: m_key is the decimal bit
  // mask of the flag word, also held as m_mask.
  BOOL m_keyed = FALSE;
  BOOL m_checked = FALSE;
  int m_pageId = 0;
  CString m_key;
  // The check box that shows the item while a preference page lists it;
  // borrowed, null otherwise.
  CWnd* m_pControl = nullptr;
  int m_mask = 0;

  // Takes the bound check box's state (0 or 1) when it differs from the
  // item's; TRUE when it did. No control, the same state or the check box's
  // third state: FALSE.
  BOOL UpdateFromControl();
};
