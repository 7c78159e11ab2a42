// The edit control of the skinned windows: the skin's font and one-pixel
// border, typed characters filtered by character classes (with lists of
// accepted and refused characters), Ctrl+C and Ctrl+A as copy and select
// all, and an optional history of cleared texts recalled with the Up key.
//
// Character classes follow the platform's notion of letters (IsCharLowerW,
// IsCharUpperW) and punctuation, so names with umlauts or accents pass a
// letter filter; digits are the ASCII digits. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// Character classes of SetValidationType; a character is accepted when it
// belongs to one class whose bit is set. 0 switches validation off.
enum tagEDIT_VALIDATION {
  EDITVALID_LOWER = 1,        // lower-case letters
  EDITVALID_UPPER = 2,        // upper-case letters
  EDITVALID_DIGIT = 4,        // 0 to 9
  EDITVALID_DECIMAL = 8,      // 0 to 9 and "."
  EDITVALID_FLOAT = 16,       // 0 to 9, "e", "E", "+" and "."
  EDITVALID_PUNCT = 32,       // punctuation
  EDITVALID_SPACE = 64,       // space and tab
  EDITVALID_VALIDCHARS = 128, // the valid-characters string
};

class CSkinnableEdit : public CEdit, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableEdit)
public:
  CSkinnableEdit();
  virtual ~CSkinnableEdit();
  CSkinnableEdit(const CSkinnableEdit&) = delete;
  CSkinnableEdit& operator=(const CSkinnableEdit&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return CString(); }
  // Takes "<id>_EDIT_FONT", else DEFAULT_EDIT_FONT; applied at the next paint.
  void UpdateData(CSkinData* pSkin) override;
  // Keeps a non-null bitmap (borrowed); null is ignored.
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override { return m_hBackground; }

  void SetValidationType(int nBits) { m_nValidationType = nBits; }
  int GetValidationType() const { return m_nValidationType; }
  void SetValidCharacters(CString chars) { m_strValidChars = chars; }
  void SetExcludedCharacters(CString chars) { m_strExcludedChars = chars; }
  // Whether clearing the text keeps it in the history; off at first.
  // Turning it off also forgets the history.
  void EnableStoreCache(BOOL bOn);
  void ClearCache();
  const CStringArray& GetHistory() const { return m_arrHistory; }
  CFont* GetSkinFont() const { return m_pFont; }

  // Whether a typed character is let through (Enter and Backspace always).
  BOOL IsCharacterAccepted(WCHAR ch) const;
  // Whether a character belongs to the classes of the bits.
  static BOOL IsInClasses(WCHAR ch, int nBits, const CString& validChars);

  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnNcPaint();
  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  void ResetHistoryCounter();
  void StoreNextHistory();
  void OnSetText(LPCWSTR pszText);
  void InsertLineBreak();
  BOOL HasOwnBorder() const;

  CStringArray m_arrHistory;
  int m_nHistoryCursor;
  BOOL m_bStoreHistory;
  CSkinData* m_pSkinData;
  HBITMAP m_hBackground;
  CString m_strValidChars;
  CString m_strExcludedChars;
  int m_nValidationType;
  CFont* m_pFont;
  HFONT m_hOriginalFont;  // the font the window had, for skins without one
  BOOL m_bHaveOriginalFont;
  BOOL m_bOwnBorder;  // a plain border the platform's edit paints inside the window
};
