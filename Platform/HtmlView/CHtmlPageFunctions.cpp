// The page functions of the view's own pages.
#include "Platform/HtmlView/CHtmlPageFunctions.h"
#include "Platform/HtmlView/CHtmlDocument.h"
#include "Platform/HtmlView/HtmlText.h"
#include <cstdlib>

namespace {

std::string Arg(const std::vector<std::string>& args, size_t i)
{
  return i < args.size() ? args[i] : std::string();
}

// The argument as the page's script would compare it with a number.
bool ToInteger(const std::string& text, long* value)
{
  std::string t = htmlview::Trim(text);
  if (t.empty())
    return false;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (end == nullptr || *end != '\0')
    return false;
  *value = v;
  return true;
}

}  // namespace

void CHtmlPageFunctions::Declare(const std::string& tokens)
{
  std::string token;
  auto flush = [&]() {
    std::string t = htmlview::AsciiLower(token);
    token.clear();
    if (t == "transcript")
      m_form = FORM_TRANSCRIPT;
    else if (t == "picker")
      m_form = FORM_PICKER;
    else if (t == "themes")
      m_form = FORM_THEMES;
    else if (t == "noselect")
      m_selectionAllowed = false;
  };
  for (char c : tokens) {
    if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r')
      flush();
    else
      token += c;
  }
  flush();
}

bool CHtmlPageFunctions::Has(const std::string& name) const
{
  switch (m_form) {
  case FORM_TRANSCRIPT:
    return name == "setEvent" || name == "deleteHTMLElement";
  case FORM_PICKER:
    return name == "setEvent" || name == "iconMouseEvent";
  case FORM_THEMES:
    return name == "setEvent" || name == "iconMouseEvent" || name == "setSelected";
  case FORM_NONE:
    break;
  }
  return false;
}

HRESULT CHtmlPageFunctions::Call(const std::string& name, const std::vector<std::string>& args)
{
  if (!Has(name))
    return DISP_E_UNKNOWNNAME;
  if (name == "setEvent")
    return SetEvent(args);
  if (name == "iconMouseEvent")
    return IconMouseEvent(args);
  if (name == "deleteHTMLElement")
    return DeleteHTMLElement();
  return SetSelected(Arg(args, 0));
}

bool CHtmlPageFunctions::EventDataEmpty()
{
  CHtmlNode* data = m_document.FindById("eventdata");
  return data != nullptr && m_document.GetInnerHTML(data).empty();
}

void CHtmlPageFunctions::StoreEventData(const std::string& text)
{
  if (CHtmlNode* data = m_document.FindById("eventdata"))
    m_document.SetInnerHTML(data, htmlview::U16FromUtf8(text));
}

void CHtmlPageFunctions::SetClassOf(const std::string& id, const char* className)
{
  if (CHtmlNode* element = m_document.FindById(id))
    m_document.SetClassName(element, className);
}

HRESULT CHtmlPageFunctions::SetEvent(const std::vector<std::string>& args)
{
  switch (m_form) {
  case FORM_TRANSCRIPT:
    // setEvent(strKey, strText): the last event of a click wins.
    StoreEventData(Arg(args, 1));
    return S_OK;
  case FORM_PICKER:
    // setEvent(strText): the first event of a click wins until it is taken.
    if (EventDataEmpty())
      StoreEventData(Arg(args, 0));
    return S_OK;
  case FORM_THEMES: {
    // setEvent(text, id): also moves the selection mark to the clicked cell.
    if (!EventDataEmpty())
      return S_OK;
    std::string id = Arg(args, 1);
    StoreEventData(Arg(args, 0));
    long selected = 0;
    if (ToInteger(m_selected, &selected) && selected > 0 && m_selected != id)
      SetClassOf(m_selected, "itemNormal");
    return SetSelected(id);
  }
  case FORM_NONE:
    break;
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT CHtmlPageFunctions::IconMouseEvent(const std::vector<std::string>& args)
{
  std::string id = Arg(args, 0);
  long state = -1;
  if (!ToInteger(Arg(args, 1), &state))
    return S_OK;
  bool selectedCell = m_form == FORM_THEMES && id == m_selected;
  if (state == 0 && !selectedCell)
    SetClassOf(id, "itemNormal");
  else if (state == 1 && !selectedCell)
    SetClassOf(id, "itemHover");
  else if (state == 2)
    SetClassOf(id, "itemClick");
  return S_OK;
}

HRESULT CHtmlPageFunctions::DeleteHTMLElement()
{
  // The transcript keeps at most one state note; the arguments are not used.
  CHtmlNode* note = m_document.FindById("note_buddystate");
  if (note == nullptr)
    return S_FALSE;
  m_document.RemoveNode(note);
  return S_OK;
}

HRESULT CHtmlPageFunctions::SetSelected(const std::string& id)
{
  m_selected = id;
  SetClassOf(id, "itemClick");
  return S_OK;
}
