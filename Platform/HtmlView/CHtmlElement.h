// The element object handed to the host: a reference-counted handle on one
// node, which it keeps alive (a removed element still reads its content, as
// in the DOM), and on its document, which it refers to weakly: once the view
// has replaced the document, every call answers E_FAIL.
#pragma once
#include "Platform/HtmlView/HtmlView.h"
#include <memory>

class CHtmlDocument;
class CHtmlNode;

class CHtmlElement final : public IHtmlElement {
public:
  CHtmlElement(const std::shared_ptr<CHtmlDocument>& document, const std::shared_ptr<CHtmlNode>& node);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT get_id(BSTR* out) override;
  HRESULT get_innerHTML(BSTR* out) override;
  HRESULT put_innerHTML(LPCWSTR html) override;
  HRESULT get_className(BSTR* out) override;
  HRESULT put_className(LPCWSTR name) override;
  HRESULT get_offsetWidth(LONG* out) override;
  HRESULT get_offsetHeight(LONG* out) override;
  HRESULT removeNode() override;
  HRESULT AttachClickSink(IHtmlClickSink* sink) override;
  HRESULT DetachClickSink(IHtmlClickSink* sink) override;
  HRESULT GetInnerHTML(IHtmlText** out) override;
  HRESULT SetInnerHTML(LPCWSTR html, UINT length) override;

private:
  ~CHtmlElement() = default;
  bool Lock(std::shared_ptr<CHtmlDocument>& document, std::shared_ptr<CHtmlNode>& node) const;
  template <typename Action>
  HRESULT With(Action action);
  template <typename Reader>
  HRESULT ReadText(BSTR* out, Reader reader);
  HRESULT OffsetSize(LONG* out, bool width);

  LONG m_refs = 1;
  std::weak_ptr<CHtmlDocument> m_document;
  std::shared_ptr<CHtmlNode> m_node;
};
