// CString and CStringA: the class library's text values. One template serves
// both: CString holds UTF-16 in the platform's 16-bit WCHAR, CStringA narrow
// text (ANSI or, for wire texts, UTF-8). The characters live in one
// reference-counted block that copies share until one of them writes, so
// copies are cheap and may be held by different threads. Lengths, searches
// and formatting are our own code: the C library's wide functions are 32-bit
// under Winelib and unusable.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <atomic>
#include <string>
#include <type_traits>
#include "Platform/Afx/AfxModuleLink.h"

template <typename BaseType>
class CStringT;

typedef CStringT<WCHAR> CString;
typedef CStringT<WCHAR> CStringW;
typedef CStringT<char> CStringA;

// The block that holds a string's characters, followed in memory by
// nAllocLength + 1 characters.
struct CStringData {
  std::atomic<int> nRefs;
  int nDataLength;
  int nAllocLength;
  int nReserved;
  void* data() { return this + 1; }
};

template <typename BaseType>
class CStringT {
public:
  typedef BaseType XCHAR;
  typedef typename std::conditional<std::is_same<BaseType, WCHAR>::value, char, WCHAR>::type YCHAR;
  typedef XCHAR* PXSTR;
  typedef const XCHAR* PCXSTR;
  typedef YCHAR* PYSTR;
  typedef const YCHAR* PCYSTR;

  // Construction. Text of the other width is converted through the thread's
  // ANSI code page, as the class library does.
  CStringT() noexcept : m_pszData(nullptr) {}
  CStringT(const CStringT& other) noexcept;
  CStringT(CStringT&& other) noexcept : m_pszData(other.m_pszData) { other.m_pszData = nullptr; }
  CStringT(PCXSTR psz);
  CStringT(PCXSTR pch, int nLength);
  CStringT(PCYSTR psz);
  CStringT(PCYSTR pch, int nLength);
  CStringT(XCHAR ch, int nRepeat = 1);
  CStringT(YCHAR ch, int nRepeat = 1);
  ~CStringT();

  // UTF-8 text as a string of this type (converted for CString, copied for
  // CStringA); nLength -1 reads to the terminating zero.
  static CStringT FromUtf8(const char* psz, int nLength = -1);

  CStringT& operator=(const CStringT& other) noexcept;
  CStringT& operator=(CStringT&& other) noexcept;
  CStringT& operator=(PCXSTR psz);
  CStringT& operator=(PCYSTR psz);
  CStringT& operator=(XCHAR ch);
  CStringT& operator=(YCHAR ch);

  CStringT& operator+=(const CStringT& str);
  CStringT& operator+=(PCXSTR psz);
  CStringT& operator+=(PCYSTR psz);
  CStringT& operator+=(XCHAR ch);
  CStringT& operator+=(YCHAR ch);

  void Append(const CStringT& str);
  void Append(PCXSTR psz);
  void Append(PCXSTR pch, int nLength);
  void AppendChar(XCHAR ch);
  void SetString(PCXSTR psz);
  void SetString(PCXSTR pch, int nLength);

  // Access.
  operator PCXSTR() const noexcept { return GetString(); }
  PCXSTR GetString() const noexcept { return m_pszData != nullptr ? m_pszData : s_empty; }
  int GetLength() const noexcept { return m_pszData != nullptr ? Header()->nDataLength : 0; }
  int GetAllocLength() const noexcept { return m_pszData != nullptr ? Header()->nAllocLength : 0; }
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  void Empty() noexcept;
  // An index from 0 to GetLength() (the terminating zero) is valid; others
  // throw the class library's invalid-argument exception.
  XCHAR GetAt(int iChar) const;
  XCHAR operator[](int iChar) const { return GetAt(iChar); }
  // An index from 0 to GetLength() - 1; others throw as GetAt does.
  void SetAt(int iChar, XCHAR ch);

  // Pieces.
  CStringT Left(int nCount) const;
  CStringT Mid(int iFirst) const;
  CStringT Mid(int iFirst, int nCount) const;
  CStringT Right(int nCount) const;
  CStringT SpanIncluding(PCXSTR pszCharSet) const;
  CStringT SpanExcluding(PCXSTR pszCharSet) const;
  // The next token after iStart, skipping delimiters first; at the end an
  // empty string and iStart = -1.
  CStringT Tokenize(PCXSTR pszTokens, int& iStart) const;

  // Searches: indexes, or -1 when not found.
  int Find(XCHAR ch, int iStart = 0) const;
  int Find(PCXSTR pszSub, int iStart = 0) const;
  int ReverseFind(XCHAR ch) const;
  int FindOneOf(PCXSTR pszCharSet) const;

  // Edits. Replace and Remove return the number of replacements or removals,
  // Insert and Delete the new length.
  int Replace(XCHAR chOld, XCHAR chNew);
  int Replace(PCXSTR pszOld, PCXSTR pszNew);
  int Remove(XCHAR chRemove);
  int Insert(int iIndex, XCHAR ch);
  int Insert(int iIndex, PCXSTR psz);
  int Delete(int iIndex, int nCount = 1);

  // Trimming: white space, one character, or any character of a set.
  CStringT& Trim();
  CStringT& Trim(XCHAR chTarget);
  CStringT& Trim(PCXSTR pszTargets);
  CStringT& TrimLeft();
  CStringT& TrimLeft(XCHAR chTarget);
  CStringT& TrimLeft(PCXSTR pszTargets);
  CStringT& TrimRight();
  CStringT& TrimRight(XCHAR chTarget);
  CStringT& TrimRight(PCXSTR pszTargets);

  // Case and order. Wide text is mapped by the platform (CharLowerBuffW,
  // CharUpperBuffW); narrow text, being wire text, maps ASCII letters only.
  // MakeReverse keeps surrogate pairs in order.
  CStringT& MakeLower();
  CStringT& MakeUpper();
  CStringT& MakeReverse();

  // Compare is ordinal by code unit, CompareNoCase ordinal after case
  // folding, Collate and CollateNoCase by the user's locale. Each returns
  // <0, 0 or >0.
  int Compare(PCXSTR psz) const;
  int CompareNoCase(PCXSTR psz) const;
  int Collate(PCXSTR psz) const;
  int CollateNoCase(PCXSTR psz) const;

  // Direct access to the characters. GetBuffer(n) gives room for n
  // characters and a zero; ReleaseBuffer(-1) takes the length from the
  // terminating zero.
  PXSTR GetBuffer();
  PXSTR GetBuffer(int nMinBufferLength);
  PXSTR GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);
  void Preallocate(int nLength);
  void FreeExtra();

  // BSTRs (a copy of the text as UTF-16; narrow text converted from ANSI).
  BSTR AllocSysString() const;
  BSTR SetSysString(BSTR* pbstr) const;

  // A string resource, looked up along the module resource chain.
  BOOL LoadString(UINT nID);
  BOOL LoadString(HINSTANCE hInstance, UINT nID);

  // printf-style formatting with our own formatter: %s is a string of this
  // type, %S one of the other width; %d %i %u %x %X %o %c %C %p %e %f %g %%;
  // flags - + 0 space #; width and precision, also as *; sizes h, l (32-bit
  // as on the platform), ll, I64, I32, I. CString arguments may be passed as
  // they are; other class objects are refused at compile time.
  template <typename... Args>
  void Format(PCXSTR pszFormat, const Args&... args)
  {
    FormatRaw(pszFormat, FormatArg(args)...);
  }
  template <typename... Args>
  void Format(UINT nFormatID, const Args&... args)
  {
    CStringT format;
    if (format.LoadString(nFormatID))
      FormatRaw(format.GetString(), FormatArg(args)...);
  }
  template <typename... Args>
  void AppendFormat(PCXSTR pszFormat, const Args&... args)
  {
    AppendFormatRaw(pszFormat, FormatArg(args)...);
  }
  void FormatV(PCXSTR pszFormat, va_list args);
  void AppendFormatV(PCXSTR pszFormat, va_list args);

  // Concatenation and comparison.
  friend CStringT operator+(const CStringT& a, const CStringT& b) { return Concat(a, a.GetLength(), b, b.GetLength()); }
  friend CStringT operator+(const CStringT& a, PCXSTR b) { return Concat(a, a.GetLength(), b, Length(b)); }
  friend CStringT operator+(PCXSTR a, const CStringT& b) { return Concat(a, Length(a), b, b.GetLength()); }
  friend CStringT operator+(const CStringT& a, XCHAR b) { return Concat(a, a.GetLength(), &b, 1); }
  friend CStringT operator+(XCHAR a, const CStringT& b) { return Concat(&a, 1, b, b.GetLength()); }
  friend CStringT operator+(const CStringT& a, PCYSTR b) { return a + CStringT(b); }
  friend CStringT operator+(PCYSTR a, const CStringT& b) { return CStringT(a) + b; }

  friend bool operator==(const CStringT& a, const CStringT& b) { return a.Equals(b); }
  friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
  friend bool operator==(const CStringT& a, XCHAR b) { return a.GetLength() == 1 && a.m_pszData[0] == b; }
  friend bool operator==(XCHAR a, const CStringT& b) { return b == a; }
  friend bool operator!=(const CStringT& a, const CStringT& b) { return !a.Equals(b); }
  friend bool operator!=(const CStringT& a, PCXSTR b) { return a.Compare(b) != 0; }
  friend bool operator!=(PCXSTR a, const CStringT& b) { return b.Compare(a) != 0; }
  friend bool operator!=(const CStringT& a, XCHAR b) { return !(a == b); }
  friend bool operator!=(XCHAR a, const CStringT& b) { return !(b == a); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
  friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
  friend bool operator<(PCXSTR a, const CStringT& b) { return b.Compare(a) > 0; }
  friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
  friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
  friend bool operator>(PCXSTR a, const CStringT& b) { return b.Compare(a) < 0; }
  friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
  friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
  friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Compare(a) >= 0; }
  friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }
  friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }
  friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Compare(a) <= 0; }

  // Our own length of a zero-terminated text (0 for null).
  static int Length(PCXSTR psz) noexcept;

private:
  static constexpr XCHAR s_empty[1] = {0};

  CStringData* Header() const noexcept { return reinterpret_cast<CStringData*>(m_pszData) - 1; }
  bool Equals(const CStringT& other) const noexcept;
  void Release() noexcept;
  // A buffer of at least nLength characters owned by this string alone, the
  // first nKeep characters of the old text kept.
  PXSTR PrepareWrite(int nLength, int nKeep);
  void SetLength(int nLength);
  void Assign(PCXSTR pch, int nLength);
  void AssignOther(PCYSTR pch, int nLength);
  static CStringT Concat(PCXSTR a, int na, PCXSTR b, int nb);

  void FormatRaw(PCXSTR pszFormat, ...);
  void AppendFormatRaw(PCXSTR pszFormat, ...);

  // Format arguments: CString objects travel as their character pointers,
  // other values as they are (arrays decay to pointers).
  static PCXSTR FormatArg(const CStringT& s) { return s.GetString(); }
  static PCYSTR FormatArg(const CStringT<YCHAR>& s) { return s.GetString(); }
  template <typename T>
  static typename std::decay<const T>::type FormatArg(const T& value)
  {
    static_assert(!std::is_class<T>::value && !std::is_union<T>::value,
                  "Format takes scalars, pointers and CString objects only");
    return value;
  }

  PXSTR m_pszData;  // the characters of a CStringData block; null when empty
};

extern template class CStringT<WCHAR>;
extern template class CStringT<char>;

// Conversions between CString and the narrow encodings that other modules
// speak: UTF-8 for the XMPP library, JSON and the wire, ANSI for the
// platform's narrow calls.
CStringA ToUtf8(const CString& text);
CStringA ToUtf8(LPCWSTR text, int length = -1);
std::string ToUtf8String(const CString& text);
CString FromUtf8(const char* text, int length = -1);
CString FromUtf8(const std::string& text);
CStringA ToAnsi(const CString& text, UINT codePage = CP_THREAD_ACP);
CString FromAnsi(const char* text, int length = -1, UINT codePage = CP_THREAD_ACP);

// The leading decimal integer of text, read as the C runtime's integer
// conversion reads it (whose wide form is unusable here): white space, an
// optional sign, then digits up to the first other character. 0 when there
// are no digits (or text is null); values beyond the int range saturate.
int AfxParseInt(LPCWSTR text);
