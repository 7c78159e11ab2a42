// Parsing web-service replies on the platform's DOM document.
#include "Utils/CXMLParserService.h"

namespace {

// The document class and the interfaces used here, declared locally since
// the import libraries lack some of them.
constexpr CLSID kClsidDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
constexpr IID kIidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr int kBlockSize = 10;

// Holds one reference to a DOM object and releases it.
template <class T>
class CDomRef {
public:
  CDomRef() = default;
  ~CDomRef() { Reset(); }
  CDomRef(const CDomRef&) = delete;
  CDomRef& operator=(const CDomRef&) = delete;
  T** Out()
  {
    Reset();
    return &m_p;
  }
  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  void Reset()
  {
    if (m_p != nullptr)
      m_p->Release();
    m_p = nullptr;
  }

private:
  T* m_p = nullptr;
};

CString TakeBstr(BSTR text)
{
  CString value;
  if (text != nullptr) {
    value = CString(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
  }
  return value;
}

CString NodeName(IXMLDOMNode* node)
{
  BSTR name = nullptr;
  node->get_nodeName(&name);
  return TakeBstr(name);
}

CString NodeTextContent(IXMLDOMNode* node)
{
  BSTR text = nullptr;
  node->get_text(&text);
  return TakeBstr(text);
}

bool HasChild(IXMLDOMNode* node)
{
  CDomRef<IXMLDOMNode> child;
  return node->get_firstChild(child.Out()) == S_OK && child;
}

// The text of a node: the text content of its first child ("" without one).
CString NodeText(IXMLDOMNode* node)
{
  CDomRef<IXMLDOMNode> child;
  if (node->get_firstChild(child.Out()) != S_OK || !child)
    return CString();
  return NodeTextContent(child.Get());
}

bool IsTextNode(IXMLDOMNode* node)
{
  DOMNodeType type = NODE_INVALID;
  return node->get_nodeType(&type) == S_OK && type == NODE_TEXT;
}

LONG ChildCount(IXMLDOMNode* node)
{
  CDomRef<IXMLDOMNodeList> children;
  LONG count = 0;
  if (node->get_childNodes(children.Out()) != S_OK || !children || children->get_length(&count) != S_OK)
    return 0;
  return count;
}

// Calls visit(child) for each child node in document order.
template <class F>
void ForEachChild(IXMLDOMNode* node, F visit)
{
  CDomRef<IXMLDOMNode> child;
  if (node->get_firstChild(child.Out()) != S_OK)
    return;
  while (child) {
    visit(child.Get());
    CDomRef<IXMLDOMNode> next;
    if (child->get_nextSibling(next.Out()) != S_OK)
      break;
    child.Reset();
    *child.Out() = next.Get();
    next.Get()->AddRef();
  }
}

// Calls visit(name, value) for each attribute; the number of attributes.
template <class F>
LONG ForEachAttribute(IXMLDOMNode* node, F visit)
{
  CDomRef<IXMLDOMNamedNodeMap> attributes;
  LONG count = 0;
  if (node->get_attributes(attributes.Out()) != S_OK || !attributes || attributes->get_length(&count) != S_OK)
    return 0;
  for (LONG i = 0; i < count; ++i) {
    CDomRef<IXMLDOMNode> attribute;
    if (attributes->get_item(i, attribute.Out()) == S_OK && attribute)
      visit(NodeName(attribute.Get()), NodeTextContent(attribute.Get()));
  }
  return count;
}

LONG AttributeCount(IXMLDOMNode* node)
{
  return ForEachAttribute(node, [](const CString&, const CString&) {});
}

} // namespace

CXMLParserService::~CXMLParserService()
{
  DiscardResults();
  ReleaseDocument();
}

bool CXMLParserService::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IXMLParserService);
}

HRESULT CXMLParserService::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return 0;
}

void CXMLParserService::ReleaseDocument()
{
  if (m_root != nullptr)
    m_root->Release();
  m_root = nullptr;
  if (m_document != nullptr)
    m_document->Release();
  m_document = nullptr;
}

HRESULT CXMLParserService::Initialize()
{
  if (SUCCEEDED(CoInitialize(nullptr)))
    ++m_comInitializations;
  ReleaseDocument();
  IUnknown* object = nullptr;
  HRESULT hr = CoCreateInstance(kClsidDomDocument, nullptr, CLSCTX_SERVER, kIidUnknown,
                                reinterpret_cast<void**>(&object));
  if (SUCCEEDED(hr)) {
    OleRun(object);
    hr = object->QueryInterface(kIidXmlDomDocument, reinterpret_cast<void**>(&m_document));
    if (FAILED(hr))
      m_document = nullptr;
    object->Release();
  }
  DiscardResults();
  m_count = 0;
  m_status = 0;
  return hr;
}

void CXMLParserService::Uninitialize()
{
  DiscardResults();
  // The document belongs to COM on this thread, so it goes before COM ends
  // here; a later Parse needs another Initialize.
  ReleaseDocument();
  for (; m_comInitializations > 0; --m_comInitializations)
    CoUninitialize();
}

int CXMLParserService::GetStatus()
{
  return m_status;
}

void CXMLParserService::DiscardResults()
{
  DiscardTextResult();
  DiscardStringResults();
  DiscardPtrResults();
  DiscardListResults();
}

void CXMLParserService::DiscardTextResult()
{
  delete m_textResult;
  m_textResult = nullptr;
}

void CXMLParserService::DiscardPtrResults()
{
  if (m_ptrResults == nullptr)
    return;
  POSITION pos = m_ptrResults->GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    m_ptrResults->GetNextAssoc(pos, key, value);
    if (m_ptrResultsMode == XMLPARSE_BUDDIES)
      delete static_cast<CMapStringToString*>(value);
    else
      delete static_cast<CStringArray*>(value);
  }
  delete m_ptrResults;
  m_ptrResults = nullptr;
}

void CXMLParserService::DiscardStringResults()
{
  delete m_stringResults;
  m_stringResults = nullptr;
}

void CXMLParserService::DiscardListResults()
{
  delete m_listResults;
  m_listResults = nullptr;
}

void CXMLParserService::StartPtrResults()
{
  DiscardPtrResults();
  m_ptrResults = new CMapStringToPtr(kBlockSize);
  m_ptrResultsMode = m_mode;
}

void CXMLParserService::StartStringResults()
{
  DiscardStringResults();
  m_stringResults = new CMapStringToString(kBlockSize);
}

void CXMLParserService::StartListResults()
{
  DiscardListResults();
  m_listResults = new CStringArray();
}

int CXMLParserService::GetPtrResults(CMapStringToPtr& out)
{
  if (m_ptrResults == nullptr) {
    m_status = 0;
    return 0;
  }
  POSITION pos = m_ptrResults->GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    m_ptrResults->GetNextAssoc(pos, key, value);
    if (value != nullptr)
      out.SetAt(key, value);
  }
  // The values now belong to the caller.
  delete m_ptrResults;
  m_ptrResults = nullptr;
  return m_status;
}

int CXMLParserService::GetResults(CMapStringToString& out)
{
  if (m_stringResults == nullptr) {
    m_status = 0;
    return 0;
  }
  POSITION pos = m_stringResults->GetStartPosition();
  while (pos != nullptr) {
    CString key;
    CString value;
    m_stringResults->GetNextAssoc(pos, key, value);
    if (!value.IsEmpty())
      out.SetAt(key, value);
  }
  DiscardStringResults();
  return m_status;
}

int CXMLParserService::GetList(CStringArray& out)
{
  if (m_listResults == nullptr) {
    m_status = 0;
    return 0;
  }
  out.Copy(*m_listResults);
  DiscardListResults();
  return m_status;
}

int CXMLParserService::GetTextResult(CString& out)
{
  if (m_textResult == nullptr) {
    m_status = 0;
    return 0;
  }
  out = *m_textResult;
  DiscardTextResult();
  return m_status;
}

int CXMLParserService::GetCount(int* out)
{
  if (out == nullptr) {
    m_status = 0;
    return 0;
  }
  *out = m_count;
  return m_status;
}

BOOL CXMLParserService::Lookup(LPCWSTR key, CString& out)
{
  if (m_stringResults == nullptr || key == nullptr)
    return FALSE;
  return m_stringResults->Lookup(key, out) ? TRUE : FALSE;
}

int CXMLParserService::Parse(IXMLReplySource* source, int mode)
{
  DiscardTextResult();
  DiscardStringResults();
  DiscardPtrResults();
  DiscardListResults();
  m_status = 0;
  if (m_document == nullptr || source == nullptr)
    return 0;
  const char* reply = source->GetReplyText();
  BSTR xml = FromAnsi(reply != nullptr ? reply : "").AllocSysString();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT hr = m_document->loadXML(xml, &loaded);
  SysFreeString(xml);
  if (hr != S_OK || loaded != VARIANT_TRUE)
    return 0;

  m_mode = mode;
  if (m_root != nullptr)
    m_root->Release();
  m_root = nullptr;
  if (m_document->get_documentElement(&m_root) != S_OK || m_root == nullptr) {
    m_root = nullptr;
    return 0;
  }
  if (mode < XMLPARSE_SOAP && IsFailureReply())
    return 0;
  m_status = 0;
  // A root with a single child node is not walked.
  if (ChildCount(m_root) >= 2)
    Walk(m_root);
  return m_status;
}

// The reply's first element is <status>__FAIL__</status>.
bool CXMLParserService::IsFailureReply() const
{
  CDomRef<IXMLDOMNode> first;
  if (m_root->get_firstChild(first.Out()) != S_OK || !first)
    return false;
  DOMNodeType type = NODE_INVALID;
  if (first->get_nodeType(&type) != S_OK || type != NODE_ELEMENT || NodeName(first.Get()) != L"status")
    return false;
  CDomRef<IXMLDOMNode> text;
  if (first->get_firstChild(text.Out()) != S_OK || !text || !IsTextNode(text.Get()))
    return false;
  return NodeTextContent(text.Get()) == L"__FAIL__";
}

void CXMLParserService::Walk(IXMLDOMNode* node)
{
  Visit(node);
  ForEachChild(node, [this](IXMLDOMNode* child) { Walk(child); });
}

void CXMLParserService::Visit(IXMLDOMNode* node)
{
  CString name = NodeName(node);
  switch (m_mode) {
  case XMLPARSE_SESSION_ID:
    if (name == L"sess_id")
      VisitTextResult(node);
    break;
  case XMLPARSE_RESULT:
    if (name == L"result")
      m_resultNumber = AfxParseInt(NodeText(node));
    break;
  case XMLPARSE_BUDDIES:
    if (name == L"rsp")
      StartPtrResults();
    else if (name == L"buddy")
      VisitBuddy(node);
    break;
  case XMLPARSE_SETTINGS:
    if (name == L"settings")
      VisitTextResult(node);
    break;
  case XMLPARSE_BUDDY_DATA:
    if (name == L"data")
      StartPtrResults();
    else if (name == L"buddy_id")
      VisitBuddyId(node);
    break;
  case XMLPARSE_TAGS:
    if (name == L"tags")
      StartStringResults();
    else if (name == L"tag")
      VisitTag(node);
    break;
  case XMLPARSE_CARRIER:
    if (name == L"country")
      VisitCountry(node);
    else if (name == L"carrier")
      VisitCarrier(node);
    break;
  case XMLPARSE_SOAP:
    if (name == L"SOAP-ENV:Envelope")
      StartStringResults();
    else if (name != L"SOAP-ENV:Header" && name != L"SOAP-ENV:Body" && !IsTextNode(node))
      VisitSoapNode(node, name);
    break;
  case XMLPARSE_WSDL:
    if (name.Find(L"portType") >= 0)
      StartListResults();
    else if (name.Find(L"operation") >= 0)
      VisitOperation(node);
    break;
  default:
    break;
  }
}

void CXMLParserService::VisitTextResult(IXMLDOMNode* node)
{
  DiscardTextResult();
  if (!HasChild(node)) {
    m_status = 0;
    return;
  }
  m_textResult = new CString(NodeText(node));
}

void CXMLParserService::VisitBuddy(IXMLDOMNode* node)
{
  if (m_ptrResults == nullptr) {
    m_status = 0;
    return;
  }
  CString key;
  bool first = true;
  LONG attributes = ForEachAttribute(node, [&](const CString&, const CString& value) {
    if (first)
      key = value;
    first = false;
  });
  if (attributes == 0 || !HasChild(node))
    return;
  CMapStringToString* fields = new CMapStringToString(kBlockSize);
  ForEachChild(node, [fields](IXMLDOMNode* child) { fields->SetAt(NodeName(child), NodeText(child)); });
  void* previous = nullptr;
  if (m_ptrResults->Lookup(key, previous))
    delete static_cast<CMapStringToString*>(previous);
  m_ptrResults->SetAt(key, fields);
}

void CXMLParserService::VisitBuddyId(IXMLDOMNode* node)
{
  if (m_ptrResults == nullptr) {
    m_status = 0;
    return;
  }
  CString key = NodeText(node);
  CStringArray* values = new CStringArray();
  CDomRef<IXMLDOMNode> sibling;
  if (node->get_nextSibling(sibling.Out()) == S_OK && sibling)
    ForEachChild(sibling.Get(), [values](IXMLDOMNode* child) {
      if (HasChild(child))
        values->Add(NodeText(child));
    });
  if (values->GetSize() == 0) {
    delete values;
    return;
  }
  void* previous = nullptr;
  if (m_ptrResults->Lookup(key, previous))
    delete static_cast<CStringArray*>(previous);
  m_ptrResults->SetAt(key, values);
}

void CXMLParserService::VisitTag(IXMLDOMNode* node)
{
  if (m_stringResults == nullptr) {
    m_status = 0;
    return;
  }
  bool broken = !HasChild(node);
  CString tagName;
  CString weight;
  ForEachChild(node, [&](IXMLDOMNode* child) {
    if (broken)
      return;
    if (!HasChild(child)) {
      broken = true;
      return;
    }
    CString childName = NodeName(child);
    if (childName == L"name")
      tagName = NodeText(child);
    else if (childName == L"weight")
      weight = NodeText(child);
  });
  if (broken) {
    DiscardStringResults();
    m_status = 0;
    return;
  }
  if (!tagName.IsEmpty() && !weight.IsEmpty())
    m_stringResults->SetAt(tagName, weight);
}

void CXMLParserService::VisitCountry(IXMLDOMNode* node)
{
  StartStringResults();
  if (HasChild(node))
    m_stringResults->SetAt(L"country", NodeText(node));
}

void CXMLParserService::VisitCarrier(IXMLDOMNode* node)
{
  CString country;
  if (m_stringResults == nullptr || !m_stringResults->Lookup(L"country", country)) {
    DiscardStringResults();
    m_status = 0;
    return;
  }
  if (HasChild(node))
    m_stringResults->SetAt(country, NodeText(node));
}

void CXMLParserService::VisitSoapNode(IXMLDOMNode* node, const CString& name)
{
  // A reply without an envelope still collects its fields.
  if (m_stringResults == nullptr)
    m_stringResults = new CMapStringToString(kBlockSize);
  CMapStringToString& fields = *m_stringResults;
  if (AttributeCount(node) > 0) {
    fields.SetAt(L"actionName", name);
    ForEachAttribute(node, [&](const CString& attribute, const CString& value) { fields.SetAt(attribute, value); });
  }
  CDomRef<IXMLDOMNode> first;
  if (node->get_firstChild(first.Out()) == S_OK && first && IsTextNode(first.Get()))
    fields.SetAt(name, NodeTextContent(first.Get()));
  CString status;
  m_status = fields.Lookup(L"transactionStatus", status) ? AfxParseInt(status) : 0;
}

void CXMLParserService::VisitOperation(IXMLDOMNode* node)
{
  CDomRef<IXMLDOMNode> parent;
  if (node->get_parentNode(parent.Out()) != S_OK || !parent || NodeName(parent.Get()).Find(L"portType") < 0)
    return;
  CString operation;
  bool named = false;
  ForEachAttribute(node, [&](const CString& attribute, const CString& value) {
    if (attribute == L"name" && !named) {
      operation = value;
      named = true;
    }
  });
  if (!named)
    return;
  if (m_listResults == nullptr)
    m_listResults = new CStringArray();
  m_listResults->Add(operation + L"Request");
  m_status = 0;
}
