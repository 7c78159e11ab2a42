// Switches the calling thread to another locale, and so to that locale's
// ANSI code page (CP_THREAD_ACP), for the length of a scope.
#pragma once
#include <windows.h>

namespace tavuro_test {

class CThreadCodePage {
public:
  explicit CThreadCodePage(LCID locale) : m_previous(GetThreadLocale()) { SetThreadLocale(locale); }
  ~CThreadCodePage() { SetThreadLocale(m_previous); }
  CThreadCodePage(const CThreadCodePage&) = delete;
  CThreadCodePage& operator=(const CThreadCodePage&) = delete;

  // Japanese: code page 932, two bytes for most characters.
  static LCID Japanese() { return MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT); }

private:
  LCID m_previous;
};

} // namespace tavuro_test
