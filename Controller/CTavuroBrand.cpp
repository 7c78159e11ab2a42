// Brand.xml through the platform's XML DOM.
#include "Controller/CTavuroBrand.h"
#include <ole2.h>
#include <msxml.h>

const wchar_t* const CTavuroBrand::s_fileName = L"Brand.xml";

namespace {

// The DOM document class and interface; the import libraries lack them.
const CLSID s_clsidDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
const IID s_iidXmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

CString NodeName(IXMLDOMNode* node)
{
  BSTR name = nullptr;
  CString out;
  if (SUCCEEDED(node->get_nodeName(&name)) && name != nullptr)
    out = name;
  SysFreeString(name);
  return out;
}

bool IsElement(IXMLDOMNode* node)
{
  DOMNodeType type = NODE_INVALID;
  return SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT;
}

// The value of the node's first child: the text of a simple element.
CString FirstChildValue(IXMLDOMNode* node)
{
  IXMLDOMNode* child = nullptr;
  CString out;
  if (node->get_firstChild(&child) == S_OK && child != nullptr) {
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(child->get_nodeValue(&value)) && V_VT(&value) == VT_BSTR && V_BSTR(&value) != nullptr)
      out = V_BSTR(&value);
    VariantClear(&value);
    child->Release();
  }
  return out;
}

// The node's children in order; each with a reference the caller releases.
template <class F>
void ForEachChild(IXMLDOMNode* node, F visit)
{
  IXMLDOMNodeList* children = nullptr;
  if (FAILED(node->get_childNodes(&children)) || children == nullptr)
    return;
  LONG count = 0;
  children->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    IXMLDOMNode* child = nullptr;
    if (children->get_item(i, &child) != S_OK || child == nullptr)
      continue;
    bool more = visit(child);
    child->Release();
    if (!more)
      break;
  }
  children->Release();
}

LONG ChildCount(IXMLDOMNode* node)
{
  IXMLDOMNodeList* children = nullptr;
  LONG count = 0;
  if (SUCCEEDED(node->get_childNodes(&children)) && children != nullptr) {
    children->get_length(&count);
    children->Release();
  }
  return count;
}

} // namespace

CTavuroBrand::CTavuroBrand()
{
  HRESULT hr = CoInitialize(nullptr);
  m_comStarted = SUCCEEDED(hr);
  CoCreateInstance(s_clsidDomDocument, nullptr, CLSCTX_INPROC_SERVER, s_iidXmlDomDocument,
                   reinterpret_cast<void**>(&m_document));
}

CTavuroBrand::~CTavuroBrand()
{
  if (m_document != nullptr)
    m_document->Release();
  if (m_comStarted)
    CoUninitialize();
}

BOOL CTavuroBrand::Load(const CString& appFolder)
{
  CString path;
  path.Format(L"%s\\%s", (LPCWSTR)appFolder, s_fileName);
  return LoadFile(path);
}

BOOL CTavuroBrand::LoadFile(const CString& path)
{
  if (m_document != nullptr) {
    VARIANT source;
    VariantInit(&source);
    V_VT(&source) = VT_BSTR;
    V_BSTR(&source) = path.AllocSysString();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = m_document->load(source, &loaded);
    VariantClear(&source);
    IXMLDOMElement* root = nullptr;
    if (hr == S_OK && loaded == VARIANT_TRUE && m_document->get_documentElement(&root) == S_OK &&
        root != nullptr) {
      if (ChildCount(root) > 1)
        Visit(root);
      root->Release();
    }
  }
  return !m_name.IsEmpty() && !m_version.IsEmpty() && !m_key.IsEmpty() && !m_nameVersion.IsEmpty() &&
         IsUsableName(m_name);
}

// The name becomes a folder name, a registry key name and a mutex name: one
// that is too long or holds a character no folder name may hold would let
// the start run and leave the stop unable to save the settings.
bool CTavuroBrand::IsUsableName(const CString& name)
{
  if (name.GetLength() > s_maxNameChars)
    return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] < 32)
      return false;
  }
  return name.FindOneOf(L"\\/:*?\"<>|") < 0;
}

std::vector<CString>* CTavuroBrand::ListFor(const CString& name)
{
  if (name == L"data")
    return &m_data;
  if (name == L"login")
    return &m_login;
  if (name == L"onlineAlerts")
    return &m_onlineAlerts;
  if (name == L"plugins")
    return &m_plugins;
  if (name == L"mmsFileSupport")
    return &m_mmsFileSupport;
  return nullptr;
}

// Depth first, each element before its children; names act wherever the
// element stands.
void CTavuroBrand::Visit(IXMLDOMNode* node)
{
  if (!IsElement(node))
    return;
  CString name = NodeName(node);
  if (name == L"name")
    m_name = FirstChildValue(node);
  else if (name == L"version")
    m_version = FirstChildValue(node);
  else if (name == L"key")
    m_key = FirstChildValue(node);
  else if (name == L"nameVersion")
    m_nameVersion = FirstChildValue(node);
  else if (name == L"tavuroWallet")
    m_wallet = true;
  else if (std::vector<CString>* list = ListFor(name))
    ReadList(node, *list);
  ForEachChild(node, [this](IXMLDOMNode* child) {
    Visit(child);
    return true;
  });
}

// The text of each child element in order, up to the first empty one.
void CTavuroBrand::ReadList(IXMLDOMNode* element, std::vector<CString>& list)
{
  ForEachChild(element, [&list](IXMLDOMNode* child) {
    if (!IsElement(child))
      return true;
    CString text = FirstChildValue(child);
    if (text.IsEmpty())
      return false;
    list.push_back(text);
    return true;
  });
}

BOOL CTavuroBrand::HasDataKey(int index)
{
  if (index < 0 || index >= static_cast<int>(m_data.size()))
    return FALSE;
  return m_data[static_cast<size_t>(index)].IsEmpty() ? FALSE : TRUE;
}

int CTavuroBrand::IsPluginAllowed(CString fileName)
{
  for (const CString& plugin : m_plugins) {
    if (plugin == fileName)
      return 1;
  }
  return 0;
}
