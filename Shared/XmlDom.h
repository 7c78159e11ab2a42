// The platform's XML DOM as the system's readers of its own XML files use it
// (Brand.xml, the language packs): the document class and interfaces, which
// the import libraries lack, and small helpers over nodes.
#pragma once
#include <ole2.h>
// The DOM interfaces come from msxml.h: the platform's msxml2.h declares a
// SAX interface before its base and does not compile as C++.
#include <msxml.h>
#include <vector>
#include "Platform/Afx/Afx.h"

// Msxml2.DOMDocument, the version-independent document class.
inline constexpr CLSID CLSID_XmlDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
inline constexpr IID IID_XmlDomDocument = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr IID IID_XmlDomElement = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

inline bool IsDomElement(IXMLDOMNode* node)
{
  DOMNodeType type = NODE_INVALID;
  return SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT;
}

// The text a DOM getter handed out, which it frees; empty when the call
// failed or gave none.
inline CString TakeDomText(HRESULT hr, BSTR text)
{
  CString out;
  if (SUCCEEDED(hr) && text != nullptr)
    out = text;
  SysFreeString(text);
  return out;
}

inline CString DomNodeName(IXMLDOMNode* node)
{
  BSTR name = nullptr;
  HRESULT hr = node->get_nodeName(&name);
  return TakeDomText(hr, name);
}

// The text of the node and of everything below it, CDATA included.
inline CString DomNodeText(IXMLDOMNode* node)
{
  BSTR text = nullptr;
  HRESULT hr = node->get_text(&text);
  return TakeDomText(hr, text);
}

// The value of the node's first child: the text of a simple element.
inline CString DomFirstChildValue(IXMLDOMNode* node)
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

// One attribute of an element: its name and its value.
struct DOM_ATTRIBUTE {
  CString name;
  CString value;
};

// The node's attributes in document order.
inline std::vector<DOM_ATTRIBUTE> DomAttributes(IXMLDOMNode* node)
{
  std::vector<DOM_ATTRIBUTE> pairs;
  IXMLDOMNamedNodeMap* attributes = nullptr;
  if (node->get_attributes(&attributes) != S_OK || attributes == nullptr)
    return pairs;
  LONG count = 0;
  attributes->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    IXMLDOMNode* attribute = nullptr;
    if (attributes->get_item(i, &attribute) != S_OK || attribute == nullptr)
      continue;
    pairs.push_back(DOM_ATTRIBUTE{DomNodeName(attribute), DomNodeText(attribute)});
    attribute->Release();
  }
  attributes->Release();
  return pairs;
}

// The values of the node's attributes in document order.
inline std::vector<CString> DomAttributeValues(IXMLDOMNode* node)
{
  std::vector<CString> values;
  for (const DOM_ATTRIBUTE& attribute : DomAttributes(node))
    values.push_back(attribute.value);
  return values;
}

// Loads the file into the document; true when it was read and is
// well-formed.
inline bool DomLoadFile(IXMLDOMDocument* document, const CString& path)
{
  VARIANT source;
  VariantInit(&source);
  V_VT(&source) = VT_BSTR;
  V_BSTR(&source) = path.AllocSysString();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT hr = document->load(source, &loaded);
  VariantClear(&source);
  return hr == S_OK && loaded == VARIANT_TRUE;
}

inline LONG DomChildCount(IXMLDOMNode* node)
{
  IXMLDOMNodeList* children = nullptr;
  LONG count = 0;
  if (SUCCEEDED(node->get_childNodes(&children)) && children != nullptr) {
    children->get_length(&count);
    children->Release();
  }
  return count;
}

// Calls visit(child) for each child node in document order while it
// returns true; the child is released after the call.
template <class F>
void ForEachDomChild(IXMLDOMNode* node, F visit)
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
