// The embedded HTML view: a child window class ("TavuroHtmlView") and the
// interfaces through which the system's browser host drives it. The view
// loads own pages (RT_HTML resources as "res://module/id", or a string) and
// outside pages (http/https, shown without scripts), reports "document
// complete" asynchronously, and offers the document operations, the page
// functions and the click, hover and link events the host needs.
//
// Own pages name the page functions they offer with a meta element:
//   <meta name="page-functions" content="transcript">
// Tokens (space separated, any order):
//   transcript  setEvent(key, text) always stores text in "eventdata";
//               deleteHTMLElement(id, buddy) removes the element "note_buddystate"
//   picker      setEvent(text) stores text only while "eventdata" is empty;
//               iconMouseEvent(id, state): class itemNormal / itemHover / itemClick
//   themes      setEvent(text, id), iconMouseEvent(id, state) and setSelected(id)
//               of the theme chooser, which keeps the selected cell marked
//   noselect    the page cannot be selected with the mouse
// Inline handlers (onClick, onMouseOver, onMouseLeave) of own pages are single
// calls of these functions with literal arguments: setEvent('a\'b','c');
// iconMouseEvent('1-0',1). Nothing else is ever run as script.
//
// Painting is double-buffered; WM_ERASEBKGND erases nothing, and a WM_PAINT
// whose wParam is a device context paints the client area into that context
// (a host that buffers its paint itself hands its memory context in).
#pragma once
#include <windows.h>
#include <oleauto.h>
#include "Platform/HtmlView/HtmlViewClassName.h"

// The view's ready state, numbered as the platform's READYSTATE values.
enum tagHTMLVIEW_READYSTATE {
  HTMLVIEW_READYSTATE_UNINITIALIZED = 0,
  HTMLVIEW_READYSTATE_LOADING = 1,
  HTMLVIEW_READYSTATE_INTERACTIVE = 3,
  HTMLVIEW_READYSTATE_COMPLETE = 4
};

struct IHtmlElement;

// A text the view shares with its host, unchanged for as long as the host
// holds it. Reference counted. The characters are followed by a zero.
struct IHtmlText {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual LPCWSTR Chars() = 0;
  virtual UINT Length() = 0;
};

// Told of every click that reaches the element it is attached to, after the
// handlers of the clicked element and of its ancestors up to that element ran.
struct IHtmlClickSink {
  virtual void OnElementClick(IHtmlElement* element) = 0;
};

// One element of a document. Reference counted. A removed element keeps its
// content (and changes to it no longer show); once the view has replaced the
// document, every call answers E_FAIL.
struct IHtmlElement {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT get_id(BSTR* out) = 0;
  // The content as markup: "&amp;", "&lt;", "&gt;", "&nbsp;" in text, "<BR>"
  // for line breaks, U+0001 passed through. Caller frees with SysFreeString.
  virtual HRESULT get_innerHTML(BSTR* out) = 0;
  virtual HRESULT put_innerHTML(LPCWSTR html) = 0;
  virtual HRESULT get_className(BSTR* out) = 0;
  virtual HRESULT put_className(LPCWSTR name) = 0;
  // The element's laid-out border box (0 while the view has no layout).
  virtual HRESULT get_offsetWidth(LONG* out) = 0;
  virtual HRESULT get_offsetHeight(LONG* out) = 0;
  // Removes the element and its content from the document.
  virtual HRESULT removeNode() = 0;
  virtual HRESULT AttachClickSink(IHtmlClickSink* sink) = 0;
  virtual HRESULT DetachClickSink(IHtmlClickSink* sink) = 0;
  // get_innerHTML as a text shared with the view: the element keeps its
  // markup while its content stays the same, so reading copies nothing
  // however long the content is. The caller releases the text.
  virtual HRESULT GetInnerHTML(IHtmlText** out) = 0;
  // put_innerHTML of a text of the given length (U+0000 is no end). Either
  // form parses only what was added when the text is the element's current
  // innerHTML followed by further elements (a transcript's new block): the
  // element then keeps its nodes and gains the new ones. A transcript thus
  // appends by copying the shared text once into a string it keeps for its
  // appends, adding the block and writing the string back with its length.
  virtual HRESULT SetInnerHTML(LPCWSTR html, UINT length) = 0;
};

// What the view tells its host. Called on the view's thread.
struct IHtmlViewEvents {
  // Posted after every completed load (own page, outside page or error page).
  virtual void OnDocumentComplete(LPCWSTR url) = 0;
  // A click on a link other than href="#". TRUE when the host handled it;
  // otherwise an http/https link without a target of its own is opened in
  // the view itself.
  virtual BOOL OnLinkClick(LPCWSTR href, LPCWSTR target) = 0;
  // A right click or the context-menu key, at a screen point.
  virtual void OnContextMenu(POINT screen) = 0;
};

// The view behind one window of the class. Lives as long as its window.
struct IHtmlView {
  virtual void SetEvents(IHtmlViewEvents* events) = 0;
  // "res://<module path or name>/<id or name>" (also ".../<type>/<id>"),
  // "http://...", "https://..." or "about:blank".
  virtual HRESULT Navigate(LPCWSTR url) = 0;
  // An own page from a string.
  virtual HRESULT LoadHTML(LPCWSTR html) = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT get_LocationURL(BSTR* out) = 0;
  virtual LONG GetReadyState() = 0;
  // The first element with that id in document order: S_OK; S_FALSE and
  // null when there is none; E_FAIL without a document.
  virtual HRESULT FindElement(LPCWSTR id, IHtmlElement** out) = 0;
  // Sets the text of every style sheet of the page. S_FALSE when the page
  // has none.
  virtual HRESULT SetStyleSheetsText(LPCWSTR css) = 0;
  // Calls a page function by name with string arguments; DISP_E_UNKNOWNNAME
  // when the page does not offer it.
  virtual HRESULT CallFunction(LPCWSTR name, const LPCWSTR* args, UINT count) = 0;
  // Copy puts the selected text on the clipboard (CF_UNICODETEXT); S_FALSE
  // when nothing is selected.
  virtual HRESULT ExecCopy() = 0;
  virtual HRESULT ExecSelectAll() = 0;
  // Scrolls the page (clamped to its size), as window.scrollTo.
  virtual HRESULT ScrollTo(LONG x, LONG y) = 0;
};

extern "C" {
// The view of a window of class HTMLVIEW_CLASSNAME, or null.
IHtmlView* WINAPI HtmlViewFromWindow(HWND window);
// Registers the window class; call it before creating the first view (as
// with the common controls). TRUE when the class exists afterwards.
BOOL WINAPI HtmlViewRegisterClass();
}

// Every module that includes this header imports HtmlView.dll, so Wine loads
// and initialises it as a module before the including module runs. Only the
// address is taken.
namespace {
__attribute__((used)) BOOL(WINAPI* const s_htmlViewModuleLink)() = &HtmlViewRegisterClass;
}
