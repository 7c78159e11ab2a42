// Where the HTML view's pages come from: RT_HTML resources of whichever
// module holds them, and outside pages fetched through WinInet on a worker
// thread (with the images they show), decoded and parsed there.
#pragma once
#include "Platform/HtmlView/CHtmlNode.h"
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CHtmlLoader {
public:
  // The page of a "res://module/[type/]name" address as UTF-8.
  static bool LoadResourcePage(const std::u16string& url, std::string* utf8);

  // One outside page being fetched. The worker fills it and then posts the
  // message to the window, with the serial as wParam; the view takes it from
  // its own reference, so nothing is lost when the window is gone.
  struct CFetch {
    std::u16string url;
    std::u16string finalUrl;
    CHtmlNode::Ptr root;  // the parsed page
    bool ok = false;
    std::map<std::u16string, std::string> images;  // by the address the page uses
    std::vector<std::u16string> imageUrls;          // web images of an own page to fetch alone
    volatile LONG cancelled = 0;
    volatile LONG done = 0;
  };
  static std::shared_ptr<CFetch> StartFetch(const std::u16string& url, HWND notify, UINT message, WPARAM serial);
  // The web images an own page asked for (bytes of those that failed are
  // empty), fetched the same way.
  static std::shared_ptr<CFetch> StartImageFetch(const std::vector<std::u16string>& urls, HWND notify, UINT message,
                                                 WPARAM serial);

  // Whether markup is of a size and nesting depth that the parser handles in
  // reasonable time.
  static bool IsReasonablePage(const std::string& utf8);

  // The bytes of a page in its charset (from the server, the page's meta or
  // a guess) as UTF-8.
  static std::string DecodePage(const std::string& bytes, const std::string& contentType);

private:
  // Runs the fetch on a thread of its own, which posts the message when done.
  static void Start(const std::shared_ptr<CFetch>& fetch, HWND notify, UINT message, WPARAM serial);
};
