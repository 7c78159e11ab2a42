// The themes preference page (page 65): every loaded skin as a picture with
// its name on an HTML page, the current one marked; the skin the user
// clicks becomes current when the preferences are saved. Offered signed in
// or not. UI thread only.
#pragma once
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVPrefPage.h"

class CPrefsThemes : public CORVPrefPage, public IBrowserEventSink {
  DECLARE_DYNAMIC(CPrefsThemes)
public:
  enum { IDC_THEMES_VIEW = 19335, IDR_HTML_THEMES = 19190 };
  static const UINT_PTR kReadyTimer = 1;

  explicit CPrefsThemes(CViewContext* context);

  BOOL OnInitDialog() override;
  void SaveCustomSettings() override;
  void ProcessEvent(CSkinHTMLEvent* pEvent) override;

  // Fills the page with the skins' table and marks the current skin.
  void BuildSkinTable();
  // The inner table of the skins, four to a row; selected: the cell number
  // of the current skin (0 when it is not among them).
  void BuildSkinRows(CString& out, int* selected);
  // The colour of the normal style text's background-color ("" without).
  static CString NormalCellColour(const CString& normalStyle);

  CString GetChosenSkin() const { return m_strChosenSkin; }
  CWebBrowserControl& GetView() { return m_view; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CWebBrowserControl m_view;
  CString m_strChosenSkin;
  CString m_strNormalColour;
};
