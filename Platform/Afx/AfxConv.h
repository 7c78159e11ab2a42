// The conversion helpers of the template library: short-lived objects that
// turn wide text into narrow text of a code page and back, for passing to a
// call. TCHAR is WCHAR (UNICODE is defined), so the T forms are the wide
// forms. Each object owns its converted text; a null source gives null.
#pragma once
#include "Platform/Afx/CString.h"

// Wide to narrow; CP_THREAD_ACP unless a code page is given.
class CW2A {
public:
  explicit CW2A(LPCWSTR psz, UINT nCodePage = CP_THREAD_ACP)
    : m_text(psz != nullptr ? ToAnsi(CString(psz), nCodePage) : CStringA()), m_bNull(psz == nullptr)
  {
  }
  CW2A(const CW2A&) = delete;
  CW2A& operator=(const CW2A&) = delete;
  operator LPSTR() const { return m_bNull ? nullptr : const_cast<LPSTR>(m_text.GetString()); }

private:
  CStringA m_text;
  bool m_bNull;
};

// Narrow text of a code page to wide; CP_THREAD_ACP unless one is given.
class CA2W {
public:
  explicit CA2W(LPCSTR psz, UINT nCodePage = CP_THREAD_ACP)
    : m_text(psz != nullptr ? FromAnsi(psz, -1, nCodePage) : CString()), m_bNull(psz == nullptr)
  {
  }
  CA2W(const CA2W&) = delete;
  CA2W& operator=(const CA2W&) = delete;
  operator LPWSTR() const { return m_bNull ? nullptr : const_cast<LPWSTR>(m_text.GetString()); }

private:
  CString m_text;
  bool m_bNull;
};

// Wide to wide: a copy the caller may write into.
class CW2W {
public:
  explicit CW2W(LPCWSTR psz, UINT nCodePage = CP_THREAD_ACP) : m_text(psz), m_bNull(psz == nullptr) {}
  CW2W(const CW2W&) = delete;
  CW2W& operator=(const CW2W&) = delete;
  operator LPWSTR() const { return m_bNull ? nullptr : const_cast<LPWSTR>(m_text.GetString()); }

private:
  CString m_text;
  bool m_bNull;
};

typedef CW2W CW2T;
typedef CW2W CT2W;
typedef CW2W CW2CT;
typedef CW2W CT2CW;
typedef CA2W CA2T;
typedef CA2W CA2CT;
typedef CW2A CT2A;
typedef CW2A CT2CA;
