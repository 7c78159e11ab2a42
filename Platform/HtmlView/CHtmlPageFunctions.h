// The page functions of the view's own pages, implemented natively so that
// no script runs: setEvent in its transcript, picker and theme-chooser forms,
// iconMouseEvent, deleteHTMLElement and setSelected. A page names the forms it
// offers (see HtmlView.h); the inline handlers and the host call them by name.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CHtmlDocument;

class CHtmlPageFunctions {
public:
  explicit CHtmlPageFunctions(CHtmlDocument& document) : m_document(document) {}

  // Space- or comma-separated tokens: transcript, picker, themes, noselect.
  void Declare(const std::string& tokens);
  bool Has(const std::string& name) const;
  // DISP_E_UNKNOWNNAME when the page does not offer the function; missing
  // arguments are empty.
  HRESULT Call(const std::string& name, const std::vector<std::string>& args);
  bool SelectionAllowed() const { return m_selectionAllowed; }

private:
  enum tagPAGE_FORM { FORM_NONE, FORM_TRANSCRIPT, FORM_PICKER, FORM_THEMES };

  HRESULT SetEvent(const std::vector<std::string>& args);
  HRESULT IconMouseEvent(const std::vector<std::string>& args);
  HRESULT DeleteHTMLElement();
  HRESULT SetSelected(const std::string& id);
  bool EventDataEmpty();
  void StoreEventData(const std::string& text);
  void SetClassOf(const std::string& id, const char* className);

  CHtmlDocument& m_document;
  tagPAGE_FORM m_form = FORM_NONE;
  bool m_selectionAllowed = true;
  // The theme chooser's selected cell id; "0" selects none.
  std::string m_selected = "0";
};
