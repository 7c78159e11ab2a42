// Brand.xml through the platform's XML DOM.
#include "Controller/CTavuroBrand.h"
#include "Shared/XmlDom.h"

const wchar_t* const CTavuroBrand::s_fileName = L"Brand.xml";

CTavuroBrand::CTavuroBrand()
{
  HRESULT hr = CoInitialize(nullptr);
  m_comStarted = SUCCEEDED(hr);
  CoCreateInstance(CLSID_XmlDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_XmlDomDocument,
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
  if (m_document != nullptr && DomLoadFile(m_document, path)) {
    IXMLDOMElement* root = nullptr;
    if (m_document->get_documentElement(&root) == S_OK && root != nullptr) {
      if (DomChildCount(root) > 1)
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
  if (!IsDomElement(node))
    return;
  CString name = DomNodeName(node);
  if (name == L"name")
    m_name = DomFirstChildValue(node);
  else if (name == L"version")
    m_version = DomFirstChildValue(node);
  else if (name == L"key")
    m_key = DomFirstChildValue(node);
  else if (name == L"nameVersion")
    m_nameVersion = DomFirstChildValue(node);
  else if (name == L"tavuroWallet")
    m_wallet = true;
  else if (std::vector<CString>* list = ListFor(name))
    ReadList(node, *list);
  ForEachDomChild(node, [this](IXMLDOMNode* child) {
    Visit(child);
    return true;
  });
}

// The text of each child element in order, up to the first empty one.
void CTavuroBrand::ReadList(IXMLDOMNode* element, std::vector<CString>& list)
{
  ForEachDomChild(element, [&list](IXMLDOMNode* child) {
    if (!IsDomElement(child))
      return true;
    CString text = DomFirstChildValue(child);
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
