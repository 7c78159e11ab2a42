// Loading and reading one language pack.
#include "UI/Shell/CXMLData.h"
#include <vector>
#include "Shared/TextNumbers.h"
#include "UI/Shell/DeleteMapValues.h"

const wchar_t* const CXMLData::s_outOfBound = L"OUT_OF_BOUND_ERROR!";

namespace {

const wchar_t* const s_defaultHeaderKey = L"PC-HDR-DEFAULT";

// The codes that dispatch interfaces report their own errors with.
const HRESULT s_firstDispatchCode = static_cast<HRESULT>(0x80040200);
const HRESULT s_lastDispatchCode = static_cast<HRESULT>(0x8004FFFF);

CString ErrorText(HRESULT hr)
{
  CString text;
  if (hr >= s_firstDispatchCode && hr <= s_lastDispatchCode) {
    text.Format(L"IDispatch error #%d", static_cast<int>(hr - s_firstDispatchCode));
    return text;
  }
  LPWSTR buffer = nullptr;
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  if (length > 0 && buffer != nullptr) {
    text = CString(buffer, static_cast<int>(length));
    text.TrimRight();
  } else {
    text.Format(L"Unknown error 0x%0X", static_cast<unsigned>(hr));
  }
  LocalFree(buffer);
  return text;
}

// The node's children; the caller releases the list.
IXMLDOMNodeList* Children(IXMLDOMNode* node)
{
  IXMLDOMNodeList* children = nullptr;
  if (FAILED(node->get_childNodes(&children)))
    return nullptr;
  return children;
}

// Calls visit(child) for each child element, in document order.
template <class F>
void ForEachChildElement(IXMLDOMNode* node, F visit)
{
  ForEachDomChild(node, [&visit](IXMLDOMNode* child) {
    if (IsDomElement(child))
      visit(child);
    return true;
  });
}

// A decimal field as the C library's atoi reads it (blanks, a sign, digits),
// held within the int range.
int Decimal(CString text)
{
  text.TrimLeft();
  return LeadingInteger(text);
}

// A decimal field that keys a 16-bit map; false when it lies outside.
bool WordKey(const CString& text, WORD& key)
{
  int value = Decimal(text);
  if (value < 0 || value > 0xFFFF)
    return false;
  key = static_cast<WORD>(value);
  return true;
}

CStringArray* ChildTexts(IXMLDOMNode* node)
{
  CStringArray* texts = new CStringArray;
  ForEachChildElement(node, [texts](IXMLDOMNode* child) { texts->Add(DomNodeText(child)); });
  return texts;
}

CString TextAt(const CStringArray& list, int index)
{
  if (index < 0 || index >= list.GetSize())
    return CXMLData::s_outOfBound;
  return list.GetAt(index);
}

} // namespace

CXMLData::CXMLData()
{
  CreateDocument();
}

CXMLData::~CXMLData()
{
  FreeDialogs();
  FreeSysMsgs();
  FreeSettings();
  FreeLegacyMenus();
  for (IXMLDOMElement*& node : m_menuNodes) {
    if (node != nullptr)
      node->Release();
    node = nullptr;
  }
  if (m_pRoot != nullptr)
    m_pRoot->Release();
  if (m_pDocument != nullptr)
    m_pDocument->Release();
  if (m_comStarted)
    CoUninitialize();
}

void CXMLData::CreateDocument()
{
  m_comStarted = SUCCEEDED(CoInitialize(nullptr));
  if (m_pDocument != nullptr) {
    m_pDocument->Release();
    m_pDocument = nullptr;
  }
  IUnknown* object = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_XmlDomDocument, nullptr, CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(&object));
  if (SUCCEEDED(hr))
    hr = OleRun(object);
  if (SUCCEEDED(hr))
    hr = object->QueryInterface(IID_XmlDomDocument, reinterpret_cast<void**>(&m_pDocument));
  if (object != nullptr)
    object->Release();
  if (FAILED(hr) || m_pDocument == nullptr) {
    m_pDocument = nullptr;
    AfxMessageBox(ErrorText(hr), MB_OK | MB_ICONERROR);
    return;
  }
  // A pack is a local file read once: read it at once, and let nothing in it
  // reach outside the file.
  m_pDocument->put_async(VARIANT_FALSE);
  m_pDocument->put_validateOnParse(VARIANT_FALSE);
  m_pDocument->put_resolveExternals(VARIANT_FALSE);
}

BOOL CXMLData::Load(const CString& path)
{
  if (m_pDocument == nullptr || m_pRoot != nullptr || !DomLoadFile(m_pDocument, path))
    return FALSE;
  IXMLDOMElement* root = nullptr;
  if (m_pDocument->get_documentElement(&root) != S_OK || root == nullptr)
    return FALSE;
  // A root without the name could never be chosen by the language setting.
  std::vector<CString> attributes = DomAttributeValues(root);
  if (attributes.empty()) {
    root->Release();
    return FALSE;
  }
  m_pRoot = root;
  m_name = attributes[0];
  m_path = path;
  return TRUE;
}

// Depth first in document order, each element offered to the section
// dispatch before its children. The walk keeps its own stack, so a deeply
// nested file cannot exhaust the thread's.
void CXMLData::ParseNode(IXMLDOMNode* node)
{
  if (node == nullptr)
    node = m_pRoot;
  if (node == nullptr)
    return;
  struct Level {
    IXMLDOMNodeList* children;
    LONG count;
    LONG next;
  };
  std::vector<Level> stack;
  auto push = [&stack](IXMLDOMNode* parent) {
    IXMLDOMNodeList* children = Children(parent);
    if (children == nullptr)
      return;
    LONG count = 0;
    children->get_length(&count);
    stack.push_back({children, count, 0});
  };
  push(node);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.count) {
      level.children->Release();
      stack.pop_back();
      continue;
    }
    IXMLDOMNode* child = nullptr;
    if (level.children->get_item(level.next++, &child) != S_OK || child == nullptr)
      continue;
    if (IsDomElement(child)) {
      ParseSection(child);
      push(child);
    }
    child->Release();
  }
}

void CXMLData::ParseSection(IXMLDOMNode* node)
{
  CString name = DomNodeName(node);
  if (name == L"MENUS")
    ParseMenus(node);
  else if (name == L"BUTTONS")
    ParseButtons(node);
  else if (name == L"SYSMSGHDR")
    ParseSysMsgHeaders(node);
  else if (name == L"SYSMSG")
    ParseSysMsgs(node);
  else if (name == L"SETTINGS")
    ParseSettings(node);
  else if (name == L"MAINMENU_NEW")
    KeepMenuNode(MENU_MAIN, node);
  else if (name == L"BUDDYLISTMENU")
    KeepMenuNode(MENU_BUDDYLIST, node);
  else if (name == L"SYSTRAYMENU")
    KeepMenuNode(MENU_SYSTRAY, node);
  else if (name == L"DIALOG" && !DomAttributeValues(node).empty())
    ParseDialogs(node);
}

void CXMLData::ParseButtons(IXMLDOMNode* section)
{
  m_buttons.RemoveAll();
  ForEachChildElement(section, [this](IXMLDOMNode* child) { m_buttons.Add(DomNodeText(child)); });
}

void CXMLData::ParseSysMsgHeaders(IXMLDOMNode* section)
{
  m_sysMsgHeaders.RemoveAll();
  ForEachChildElement(section, [this](IXMLDOMNode* child) {
    std::vector<CString> attributes = DomAttributeValues(child);
    if (!attributes.empty())
      m_sysMsgHeaders.SetAt(attributes[0], DomNodeText(child));
  });
}

void CXMLData::ParseSysMsgs(IXMLDOMNode* section)
{
  FreeSysMsgs();
  ForEachChildElement(section, [this](IXMLDOMNode* child) {
    std::vector<CString> attributes = DomAttributeValues(child);
    if (attributes.size() != 3 || attributes[0].IsEmpty())
      return;
    CLangSysMsg* message = new CLangSysMsg;
    message->m_key = attributes[0];
    message->m_type = Decimal(attributes[1]);
    message->m_headerKey = attributes[2].IsEmpty() ? CString(s_defaultHeaderKey) : attributes[2];
    message->m_text = DomNodeText(child);
    void* earlier = nullptr;
    if (m_sysMsgs.Lookup(message->m_key, earlier))
      delete static_cast<CLangSysMsg*>(earlier);
    m_sysMsgs.SetAt(message->m_key, message);
  });
}

void CXMLData::ParseSettings(IXMLDOMNode* section)
{
  ForEachChildElement(section, [this](IXMLDOMNode* child) {
    std::vector<CString> attributes = DomAttributeValues(child);
    WORD id = 0;
    if (attributes.size() < 4 || !WordKey(attributes[0], id))
      return;
    CSettingItem* item = new CSettingItem;
    item->m_label = DomNodeText(child);
    item->m_id = id;
    item->m_keyed = attributes[2].CompareNoCase(L"TRUE") == 0;
    item->m_pageId = Decimal(attributes[1]);
    item->m_key = attributes[3];
    if (!item->m_keyed)
      item->m_mask = Decimal(attributes[3]);
    CSettingItem* earlier = nullptr;
    if (m_settings.Lookup(id, earlier))
      delete earlier;
    m_settings.SetAt(id, item);
  });
}

void CXMLData::ParseDialogs(IXMLDOMNode* dialog)
{
  std::vector<CString> attributes = DomAttributeValues(dialog);
  WORD id = 0;
  if (attributes.size() < 2 || !WordKey(attributes[0], id))
    return;
  CStringArray* strings = new CStringArray;
  CControlTextMap* controls = new CControlTextMap;
  strings->Add(attributes[1]);
  controls->SetAt(id, attributes[1]);
  ForEachChildElement(dialog, [strings, controls](IXMLDOMNode* child) {
    CString text = DomNodeText(child);
    strings->Add(text);
    std::vector<CString> childAttributes = DomAttributeValues(child);
    if (!childAttributes.empty())
      controls->SetAt(static_cast<UINT>(Decimal(childAttributes[0])), text);
  });
  void* earlier = nullptr;
  if (m_dialogStrings.Lookup(id, earlier))
    delete static_cast<CStringArray*>(earlier);
  if (m_dialogControlTexts.Lookup(id, earlier))
    delete static_cast<CControlTextMap*>(earlier);
  m_dialogStrings.SetAt(id, strings);
  m_dialogControlTexts.SetAt(id, controls);
}

void CXMLData::ParseMenus(IXMLDOMNode* section)
{
  ForEachChildElement(section, [this](IXMLDOMNode* child) {
    CString name = DomNodeName(child);
    if (name == L"MAINMENU") {
      static const wchar_t* const groups[] = {L"TAVURO", L"OPTIONS", L"HELP", L"UPDATES"};
      ForEachChildElement(child, [this](IXMLDOMNode* group) {
        CString groupName = DomNodeName(group);
        for (int column = 0; column < LEGACY_COLUMNS; ++column) {
          if (groupName.CompareNoCase(groups[column]) != 0)
            continue;
          CStringArray* texts = ChildTexts(group);
          std::vector<CString> attributes = DomAttributeValues(group);
          texts->InsertAt(0, attributes.empty() ? CString() : attributes[0]);
          SetLegacyMenuTexts(0, column, static_cast<WORD>(column), texts);
        }
      });
    } else if (name == L"BUDDYLIST") {
      SetLegacyMenuTexts(1, 0, 1, ChildTexts(child));
    } else if (name == L"SYSTRAY") {
      SetLegacyMenuTexts(2, 0, 2, ChildTexts(child));
    } else if (name == L"GROUP") {
      SetLegacyMenuTexts(3, 0, 3, ChildTexts(child));
    }
  });
}

void CXMLData::SetLegacyMenuTexts(int row, int column, WORD key, CStringArray* texts)
{
  void* earlier = nullptr;
  if (m_legacyMenus[row][column].Lookup(key, earlier))
    delete static_cast<CStringArray*>(earlier);
  m_legacyMenus[row][column].SetAt(key, texts);
}

void CXMLData::KeepMenuNode(int slot, IXMLDOMNode* node)
{
  IXMLDOMElement* element = nullptr;
  if (FAILED(node->QueryInterface(IID_XmlDomElement, reinterpret_cast<void**>(&element))) || element == nullptr)
    return;
  if (m_menuNodes[slot] != nullptr)
    m_menuNodes[slot]->Release();
  m_menuNodes[slot] = element;
}

CStringArray* CXMLData::GetDialogStrings(UINT dialogId) const
{
  void* strings = nullptr;
  if (dialogId > 0xFFFF || !m_dialogStrings.Lookup(static_cast<WORD>(dialogId), strings))
    return nullptr;
  return static_cast<CStringArray*>(strings);
}

CControlTextMap* CXMLData::GetDialogControlTexts(UINT dialogId) const
{
  void* texts = nullptr;
  if (dialogId > 0xFFFF || !m_dialogControlTexts.Lookup(static_cast<WORD>(dialogId), texts))
    return nullptr;
  return static_cast<CControlTextMap*>(texts);
}

CString CXMLData::GetDialogCaption(UINT dialogId) const
{
  CStringArray* strings = GetDialogStrings(dialogId);
  return strings != nullptr && strings->GetSize() > 0 ? strings->GetAt(0) : CString();
}

CString CXMLData::GetButtonText(int index) const
{
  return TextAt(m_buttons, index);
}

CString CXMLData::GetMessageBoxString(int index) const
{
  CStringArray* strings = GetDialogStrings(15);
  return strings != nullptr ? TextAt(*strings, index) : CString();
}

CLangSysMsg* CXMLData::FindSysMsg(const CString& key) const
{
  void* message = nullptr;
  return m_sysMsgs.Lookup(key, message) ? static_cast<CLangSysMsg*>(message) : nullptr;
}

CString CXMLData::GetSysMsgHeader(const CString& key) const
{
  CLangSysMsg* message = FindSysMsg(key);
  CString header;
  if (message != nullptr)
    m_sysMsgHeaders.Lookup(message->m_headerKey, header);
  return header;
}

int CXMLData::GetSysMsgType(const CString& key) const
{
  CLangSysMsg* message = FindSysMsg(key);
  return message != nullptr ? message->m_type : 0;
}

CString CXMLData::GetSysMsgText(const CString& key) const
{
  CLangSysMsg* message = FindSysMsg(key);
  return message != nullptr ? message->m_text : CString();
}

IXMLDOMElement* CXMLData::GetMenuNode(int slot) const
{
  if (slot < 0 || slot >= MENU_SLOTS || m_menuNodes[slot] == nullptr)
    return nullptr;
  m_menuNodes[slot]->AddRef();
  return m_menuNodes[slot];
}

CStringArray* CXMLData::GetLegacyMenuTexts(int row, int column, WORD key) const
{
  void* texts = nullptr;
  if (row < 0 || row >= LEGACY_ROWS || column < 0 || column >= LEGACY_COLUMNS ||
      !m_legacyMenus[row][column].Lookup(key, texts))
    return nullptr;
  return static_cast<CStringArray*>(texts);
}

void CXMLData::FreeDialogs()
{
  DeleteMapValues<CStringArray>(m_dialogStrings);
  DeleteMapValues<CControlTextMap>(m_dialogControlTexts);
}

void CXMLData::FreeSysMsgs()
{
  DeleteMapValues<CLangSysMsg>(m_sysMsgs);
}

void CXMLData::FreeSettings()
{
  DeleteMapValues<CSettingItem>(m_settings);
}

void CXMLData::FreeLegacyMenus()
{
  for (auto& row : m_legacyMenus) {
    for (CMapWordToPtr& column : row)
      DeleteMapValues<CStringArray>(column);
  }
}
