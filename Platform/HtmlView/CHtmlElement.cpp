// Element objects of the view's documents.
#include "Platform/HtmlView/CHtmlElement.h"
#include "Platform/HtmlView/CHtmlDocument.h"
#include "Platform/HtmlView/CHtmlText.h"
#include "Platform/HtmlView/HtmlText.h"
#include <algorithm>

CHtmlElement::CHtmlElement(const std::shared_ptr<CHtmlDocument>& document, const std::shared_ptr<CHtmlNode>& node)
  : m_document(document), m_node(node)
{
}

ULONG CHtmlElement::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG CHtmlElement::Release()
{
  LONG refs = InterlockedDecrement(&m_refs);
  if (refs == 0)
    delete this;
  return static_cast<ULONG>(refs);
}

bool CHtmlElement::Lock(std::shared_ptr<CHtmlDocument>& document, std::shared_ptr<CHtmlNode>& node) const
{
  document = m_document.lock();
  node = m_node;
  return document && node;
}

template <typename Action>
HRESULT CHtmlElement::With(Action action)
{
  std::shared_ptr<CHtmlDocument> doc;
  std::shared_ptr<CHtmlNode> node;
  if (!Lock(doc, node))
    return E_FAIL;
  return action(*doc, node.get());
}

template <typename Reader>
HRESULT CHtmlElement::ReadText(BSTR* out, Reader reader)
{
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  return With([&](CHtmlDocument& doc, CHtmlNode* node) {
    *out = htmlview::BstrFromU16(reader(doc, node));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT CHtmlElement::get_id(BSTR* out)
{
  return ReadText(out, [](CHtmlDocument&, CHtmlNode* node) { return htmlview::U16FromUtf8(node->AttributeValue("id")); });
}

HRESULT CHtmlElement::get_innerHTML(BSTR* out)
{
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  // Straight from the document's markup: a transcript's can be megabytes.
  return With([out](CHtmlDocument& doc, CHtmlNode* node) {
    *out = htmlview::BstrFromU16(doc.GetInnerHTML(node));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT CHtmlElement::put_innerHTML(LPCWSTR html)
{
  return SetInnerHTML(html, html != nullptr ? static_cast<UINT>(lstrlenW(html)) : 0);
}

HRESULT CHtmlElement::GetInnerHTML(IHtmlText** out)
{
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  return With([out](CHtmlDocument& doc, CHtmlNode* node) {
    CHtmlText* text = doc.InnerHTML(node);
    text->AddRef();
    *out = text;
    return S_OK;
  });
}

HRESULT CHtmlElement::SetInnerHTML(LPCWSTR html, UINT length)
{
  if (html == nullptr && length != 0)
    return E_POINTER;
  return With([html, length](CHtmlDocument& doc, CHtmlNode* node) {
    const char16_t* text = reinterpret_cast<const char16_t*>(html != nullptr ? html : L"");
    doc.SetInnerHTML(node, std::u16string_view(text, length));
    return S_OK;
  });
}

HRESULT CHtmlElement::get_className(BSTR* out)
{
  return ReadText(out, [](CHtmlDocument& doc, CHtmlNode* node) { return htmlview::U16FromUtf8(doc.ClassName(node)); });
}

HRESULT CHtmlElement::put_className(LPCWSTR name)
{
  return With([name](CHtmlDocument& doc, CHtmlNode* node) {
    doc.SetClassName(node, htmlview::Utf8FromWide(name));
    return S_OK;
  });
}

HRESULT CHtmlElement::OffsetSize(LONG* out, bool width)
{
  if (out == nullptr)
    return E_POINTER;
  *out = 0;
  return With([out, width](CHtmlDocument& doc, CHtmlNode* node) {
    SIZE size = {0, 0};
    if (doc.Observer() != nullptr && doc.Contains(node))
      doc.Observer()->GetOffsetSize(node, &size);
    *out = width ? size.cx : size.cy;
    return S_OK;
  });
}

HRESULT CHtmlElement::get_offsetWidth(LONG* out)
{
  return OffsetSize(out, true);
}

HRESULT CHtmlElement::get_offsetHeight(LONG* out)
{
  return OffsetSize(out, false);
}

HRESULT CHtmlElement::removeNode()
{
  return With([](CHtmlDocument& doc, CHtmlNode* node) {
    doc.RemoveNode(node);
    return S_OK;
  });
}

HRESULT CHtmlElement::AttachClickSink(IHtmlClickSink* sink)
{
  return With([sink](CHtmlDocument&, CHtmlNode* node) {
    if (sink == nullptr)
      return E_POINTER;
    auto& sinks = node->m_clickSinks;
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end())
      sinks.push_back(sink);
    return S_OK;
  });
}

HRESULT CHtmlElement::DetachClickSink(IHtmlClickSink* sink)
{
  return With([sink](CHtmlDocument&, CHtmlNode* node) {
    auto& sinks = node->m_clickSinks;
    auto it = std::find(sinks.begin(), sinks.end(), sink);
    if (it == sinks.end())
      return S_FALSE;
    sinks.erase(it);
    return S_OK;
  });
}
