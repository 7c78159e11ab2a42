// Addresses the HTML view understands: "res://module/[type/]name" pages of
// module resources, http/https pages, "about:blank", and the forms in which
// pages name local image files (plain Windows paths, "file:///C:/x.png",
// "file:\C:\x.png").
#pragma once
#include <string>

class CHtmlAddress {
public:
  enum tagSCHEME { SCHEME_NONE, SCHEME_RES, SCHEME_HTTP, SCHEME_ABOUT, SCHEME_FILE, SCHEME_OTHER };

  // The scheme of an address; a plain Windows path is SCHEME_NONE.
  static tagSCHEME SchemeOf(const std::u16string& url);

  struct CResource {
    std::u16string module;  // path or name of the module
    std::u16string type;    // empty: RT_HTML
    std::u16string name;    // a decimal id, "#id" or a name
  };
  // Splits a res address; each candidate split is tried by the caller, the
  // plain "module/name" form first.
  static bool ParseResource(const std::u16string& url, bool withType, CResource* out);

  // The Windows path a page's image address names, or empty when it names no
  // local file.
  static std::u16string LocalPath(const std::u16string& src);

  // A relative address resolved against a base address (http pages).
  static std::u16string Combine(const std::u16string& base, const std::u16string& relative);

  static std::u16string PercentDecode(const std::u16string& text);
};
