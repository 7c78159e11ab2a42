// The search box of the main window: a button that shows a default text
// ("Search Buddy List") until it is clicked, an edit that takes its place
// while the user types, and a clear button. The bar reports to its parent:
// the trimmed text at every change, a clearing, and the Up, Down and Enter
// keys (for moving in the list it filters). Escape clears it.
//
// The bar is a window of its own (created or subclassed); Initialize makes
// its three children. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// To the parent, with SendMessage. wParam of TEXTCHANGED is a CString*
// that lives for the call only.
#define WM_SEARCHBAR_TEXTCHANGED (WM_USER + 4)
#define WM_SEARCHBAR_CLEARED (WM_USER + 5)
#define WM_SEARCHBAR_KEYDOWN (WM_USER + 6)

class CSkinnableSearchBar : public CWnd, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnableSearchBar)
public:
  enum { IDC_CLEAR = 201, IDC_EDIT = 202, IDC_DEFAULT = 203 };

  CSkinnableSearchBar();
  virtual ~CSkinnableSearchBar();
  CSkinnableSearchBar(const CSkinnableSearchBar&) = delete;
  CSkinnableSearchBar& operator=(const CSkinnableSearchBar&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"SearchBar"; }
  void UpdateData(CSkinData* pSkin) override;
  // The bar's back buffer (owned); a new one replaces it at every paint.
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override { return m_hBackBuffer; }

  // ---- IReflectableObject ----------------------------------------------------
  // The part of the bar's last back buffer under the child.
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // Creates the children (the bar's window must exist), registers with the
  // skin manager and starts idle: the default text shown.
  void Initialize(CString defaultText);
  // As a click on the clear button.
  void Reset();
  BOOL IsSearching() const;
  CString GetDefaultText() const { return m_strDefaultText; }

  CSkinnableButton& GetClearButton() { return m_btnClear; }
  CSkinnableEdit& GetEdit() { return m_edit; }
  CSkinnableButton& GetDefaultButton() { return m_btnDefault; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  void Paint(CDC* pDC);
  void StartSearch();
  void Clear();
  void OnEditChange();
  void OnEditKillFocus();
  void SendText(CString text);

  CSkinnableButton m_btnClear;
  CSkinnableEdit m_edit;
  CSkinnableButton m_btnDefault;
  CString m_strDefaultText;
  CSkinData* m_pSkinData;
  HBITMAP m_hBackBuffer;
  COLORREF m_crDefaultButton;
  CFont* m_pDefaultButtonFont;
  CFont* m_pEditFont;
  HBITMAP m_hClearImage;
  CRect m_rcClear[4];
  BOOL m_bInitialized;
  BOOL m_bChangeSeen;  // the edit reported a change since the flag was cleared
};
