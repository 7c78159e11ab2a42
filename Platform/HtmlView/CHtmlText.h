// A text the view shares with its host: the serialised content of an
// element, kept by the element while its content stays as it is. Reference
// counted; the view extends it in place only while it holds the only
// reference, so a text the host holds never changes under it.
#pragma once
#include "Platform/HtmlView/HtmlView.h"
#include <string>

class CHtmlText final : public IHtmlText {
public:
  explicit CHtmlText(std::u16string text) : m_text(std::move(text)) {}
  CHtmlText(const CHtmlText&) = delete;
  CHtmlText& operator=(const CHtmlText&) = delete;

  ULONG AddRef() override;
  ULONG Release() override;
  LPCWSTR Chars() override { return reinterpret_cast<LPCWSTR>(m_text.c_str()); }
  UINT Length() override { return static_cast<UINT>(m_text.size()); }

  const std::u16string& Text() const { return m_text; }
  bool Shared() const { return m_refs > 1; }
  // Only while not shared.
  void Append(const std::u16string& more) { m_text += more; }

private:
  ~CHtmlText() = default;

  LONG m_refs = 1;
  std::u16string m_text;
};
