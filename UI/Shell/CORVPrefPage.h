// The base of every preference page: a skinned property page with its link
// to the view context and the event dialog, and the saving of its setting
// items (bit items into the settings word, keyed items to the server
// through the page's SendSettings). The registry constructs the pages and
// the preference dialog creates their windows. UI thread only.
#pragma once
#include "Sabrel/Core/CSkinnablePropertyPage.h"
#include "UI/Shell/CORVWnd.h"

class CViewDlgEvent;

class CORVPrefPage : public CSkinnablePropertyPage, public CORVWnd {
  DECLARE_DYNAMIC(CORVPrefPage)
public:
  CORVPrefPage(UINT pageId, CViewContext* context);
  ~CORVPrefPage() override;

  virtual void LoadLanguageTexts();
  // Saving of a page without setting items.
  virtual void SaveCustomSettings();
  // The keyed items that changed, to be sent as "settings_set".
  virtual void SendSettings(CMapStringToString* changed);
  virtual void RefreshPage();
  virtual void OnPageSelected();

  // Takes each item's state from its check box, stores the bit items in the
  // settings word and hands the changed keyed items to SendSettings.
  void SaveSettings();

  void SetEventDialog(CViewDlgEvent* events) { m_pEventDlg = events; }
  CViewDlgEvent* GetEventDialog() const { return m_pEventDlg; }
  UINT GetPageId() const { return m_nPageId; }

protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CViewDlgEvent* m_pEventDlg = nullptr;

private:
  UINT m_nPageId;
};
