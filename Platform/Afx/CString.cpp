// CString and CStringA: storage, editing, searching and conversions. Both
// are instantiations of one template; the width-specific pieces are in
// CStringChars and in the two conversion functions below.
#include "Platform/Afx/CString.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/CStringChars.h"
#include "Platform/Afx/CStringFormat.h"
#include "Shared/TextNumbers.h"


namespace {

template <typename XCHAR>
CStringData* AllocateData(int nAlloc)
{
  size_t bytes = sizeof(CStringData) + (static_cast<size_t>(nAlloc) + 1) * sizeof(XCHAR);
  void* p = std::malloc(bytes);
  if (p == nullptr)
    throw std::bad_alloc();
  CStringData* d = new (p) CStringData;
  d->nRefs.store(1, std::memory_order_relaxed);
  d->nDataLength = 0;
  d->nAllocLength = nAlloc;
  d->nReserved = 0;
  static_cast<XCHAR*>(d->data())[0] = 0;
  return d;
}

void FreeData(CStringData* d)
{
  d->~CStringData();
  std::free(d);
}

// Text of the other width, converted through a code page.
void ConvertInto(CStringT<WCHAR>& out, const char* pch, int n, UINT codePage)
{
  if (pch == nullptr || n <= 0) {
    out.Empty();
    return;
  }
  int needed = MultiByteToWideChar(codePage, 0, pch, n, nullptr, 0);
  WCHAR* buf = out.GetBufferSetLength(needed);
  MultiByteToWideChar(codePage, 0, pch, n, buf, needed);
  out.ReleaseBufferSetLength(needed);
}

void ConvertInto(CStringT<char>& out, const WCHAR* pch, int n, UINT codePage)
{
  if (pch == nullptr || n <= 0) {
    out.Empty();
    return;
  }
  int needed = WideCharToMultiByte(codePage, 0, pch, n, nullptr, 0, nullptr, nullptr);
  char* buf = out.GetBufferSetLength(needed);
  WideCharToMultiByte(codePage, 0, pch, n, buf, needed, nullptr, nullptr);
  out.ReleaseBufferSetLength(needed);
}

void Utf8Into(CStringT<WCHAR>& out, const char* pch, int n) { ConvertInto(out, pch, n, CP_UTF8); }
void Utf8Into(CStringT<char>& out, const char* pch, int n) { out = CStringT<char>(pch, n); }

template <typename XCHAR>
bool IsHighSurrogate(XCHAR ch)
{
  return sizeof(XCHAR) == 2 && ch >= 0xD800 && ch <= 0xDBFF;
}

template <typename XCHAR>
bool IsLowSurrogate(XCHAR ch)
{
  return sizeof(XCHAR) == 2 && ch >= 0xDC00 && ch <= 0xDFFF;
}

template <typename XCHAR>
void Reverse(XCHAR* p, int n)
{
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    XCHAR t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
}

}  // namespace

// ---- storage -------------------------------------------------------------

template <typename X>
CStringT<X>::CStringT(const CStringT& other) noexcept : m_pszData(other.m_pszData)
{
  if (m_pszData != nullptr)
    Header()->nRefs.fetch_add(1, std::memory_order_relaxed);
}

template <typename X>
CStringT<X>::CStringT(PCXSTR psz) : m_pszData(nullptr)
{
  Assign(psz, Length(psz));
}

template <typename X>
CStringT<X>::CStringT(PCXSTR pch, int nLength) : m_pszData(nullptr)
{
  Assign(pch, nLength);
}

template <typename X>
CStringT<X>::CStringT(PCYSTR psz) : m_pszData(nullptr)
{
  AssignOther(psz, AfxChars::Length(psz));
}

template <typename X>
CStringT<X>::CStringT(PCYSTR pch, int nLength) : m_pszData(nullptr)
{
  AssignOther(pch, nLength);
}

template <typename X>
CStringT<X>::CStringT(XCHAR ch, int nRepeat) : m_pszData(nullptr)
{
  if (nRepeat <= 0)
    return;
  PXSTR p = PrepareWrite(nRepeat, 0);
  for (int i = 0; i < nRepeat; ++i)
    p[i] = ch;
  SetLength(nRepeat);
}

template <typename X>
CStringT<X>::CStringT(YCHAR ch, int nRepeat) : m_pszData(nullptr)
{
  if (nRepeat <= 0)
    return;
  CStringT one(&ch, 1);
  for (int i = 0; i < nRepeat; ++i)
    Append(one);
}

template <typename X>
CStringT<X>::~CStringT()
{
  Release();
}

template <typename X>
CStringT<X> CStringT<X>::FromUtf8(const char* psz, int nLength)
{
  CStringT s;
  Utf8Into(s, psz, nLength < 0 ? AfxChars::Length(psz) : nLength);
  return s;
}

template <typename X>
void CStringT<X>::Release() noexcept
{
  if (m_pszData == nullptr)
    return;
  CStringData* d = Header();
  m_pszData = nullptr;
  if (d->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    FreeData(d);
}

template <typename X>
typename CStringT<X>::PXSTR CStringT<X>::PrepareWrite(int nLength, int nKeep)
{
  if (nLength < 0)
    AfxThrowInvalidArgException();
  bool owned = m_pszData != nullptr && Header()->nRefs.load(std::memory_order_acquire) == 1;
  int oldAlloc = GetAllocLength();
  if (owned && oldAlloc >= nLength)
    return m_pszData;
  // A string that grows past its block at least doubles it, so appends in a
  // loop stay linear.
  int nAlloc = nLength;
  if (nKeep > 0 && nLength > oldAlloc) {
    int doubled = oldAlloc < 8 ? 16 : oldAlloc * 2;
    if (doubled > nAlloc)
      nAlloc = doubled;
  }
  CStringData* d = AllocateData<X>(nAlloc);
  PXSTR p = static_cast<PXSTR>(d->data());
  int keep = nKeep < GetLength() ? nKeep : GetLength();
  if (keep > 0)
    std::memcpy(p, m_pszData, static_cast<size_t>(keep) * sizeof(X));
  p[keep] = 0;
  d->nDataLength = keep;
  Release();
  m_pszData = p;
  return p;
}

template <typename X>
void CStringT<X>::SetLength(int nLength)
{
  if (m_pszData == nullptr)
    return;
  Header()->nDataLength = nLength;
  m_pszData[nLength] = 0;
}

template <typename X>
void CStringT<X>::Assign(PCXSTR pch, int nLength)
{
  if (pch == nullptr || nLength <= 0) {
    Empty();
    return;
  }
  // The source may lie inside this string's own block.
  if (m_pszData != nullptr && pch >= m_pszData && pch <= m_pszData + GetAllocLength()) {
    CStringT copy(pch, nLength);
    *this = static_cast<CStringT&&>(copy);
    return;
  }
  PXSTR p = PrepareWrite(nLength, 0);
  std::memcpy(p, pch, static_cast<size_t>(nLength) * sizeof(X));
  SetLength(nLength);
}

template <typename X>
void CStringT<X>::AssignOther(PCYSTR pch, int nLength)
{
  ConvertInto(*this, pch, nLength, CP_THREAD_ACP);
}

template <typename X>
void CStringT<X>::Empty() noexcept
{
  Release();
}

template <typename X>
bool CStringT<X>::Equals(const CStringT& other) const noexcept
{
  if (m_pszData == other.m_pszData)
    return true;
  int n = GetLength();
  return n == other.GetLength() &&
         std::memcmp(GetString(), other.GetString(), static_cast<size_t>(n) * sizeof(X)) == 0;
}

template <typename X>
int CStringT<X>::Length(PCXSTR psz) noexcept
{
  return AfxChars::Length(psz);
}

// ---- assignment and concatenation ---------------------------------------

template <typename X>
CStringT<X>& CStringT<X>::operator=(const CStringT& other) noexcept
{
  if (other.m_pszData != m_pszData) {
    CStringT copy(other);
    *this = static_cast<CStringT&&>(copy);
  }
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator=(CStringT&& other) noexcept
{
  if (this != &other) {
    Release();
    m_pszData = other.m_pszData;
    other.m_pszData = nullptr;
  }
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator=(PCXSTR psz)
{
  Assign(psz, Length(psz));
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator=(PCYSTR psz)
{
  AssignOther(psz, AfxChars::Length(psz));
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator=(XCHAR ch)
{
  Assign(&ch, 1);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator=(YCHAR ch)
{
  AssignOther(&ch, 1);
  return *this;
}

template <typename X>
void CStringT<X>::SetString(PCXSTR psz)
{
  Assign(psz, Length(psz));
}

template <typename X>
void CStringT<X>::SetString(PCXSTR pch, int nLength)
{
  Assign(pch, nLength);
}

template <typename X>
void CStringT<X>::Append(PCXSTR pch, int nLength)
{
  if (pch == nullptr || nLength <= 0)
    return;
  if (m_pszData != nullptr && pch >= m_pszData && pch <= m_pszData + GetAllocLength()) {
    CStringT copy(pch, nLength);
    Append(copy.m_pszData, nLength);
    return;
  }
  int n = GetLength();
  PXSTR p = m_pszData;
  // The common case, room in a block of our own, stays free of calls.
  if (p == nullptr || Header()->nAllocLength < n + nLength || Header()->nRefs.load(std::memory_order_acquire) != 1)
    p = PrepareWrite(n + nLength, n);
  std::memcpy(p + n, pch, static_cast<size_t>(nLength) * sizeof(X));
  Header()->nDataLength = n + nLength;
  p[n + nLength] = 0;
}

template <typename X>
void CStringT<X>::Append(PCXSTR psz)
{
  Append(psz, Length(psz));
}

template <typename X>
void CStringT<X>::Append(const CStringT& str)
{
  if (m_pszData == nullptr) {
    *this = str;
    return;
  }
  Append(str.GetString(), str.GetLength());
}

template <typename X>
void CStringT<X>::AppendChar(XCHAR ch)
{
  Append(&ch, 1);
}

template <typename X>
CStringT<X>& CStringT<X>::operator+=(const CStringT& str)
{
  Append(str);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator+=(PCXSTR psz)
{
  Append(psz);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator+=(PCYSTR psz)
{
  Append(CStringT(psz));
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator+=(XCHAR ch)
{
  Append(&ch, 1);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::operator+=(YCHAR ch)
{
  Append(CStringT(&ch, 1));
  return *this;
}

template <typename X>
CStringT<X> CStringT<X>::Concat(PCXSTR a, int na, PCXSTR b, int nb)
{
  CStringT s;
  if (na + nb <= 0)
    return s;
  PXSTR p = s.PrepareWrite(na + nb, 0);
  if (na > 0)
    std::memcpy(p, a, static_cast<size_t>(na) * sizeof(X));
  if (nb > 0)
    std::memcpy(p + na, b, static_cast<size_t>(nb) * sizeof(X));
  s.SetLength(na + nb);
  return s;
}

// ---- access ---------------------------------------------------------------

template <typename X>
typename CStringT<X>::XCHAR CStringT<X>::GetAt(int iChar) const
{
  if (iChar < 0 || iChar > GetLength())
    AfxThrowInvalidArgException();
  return GetString()[iChar];
}

template <typename X>
void CStringT<X>::SetAt(int iChar, XCHAR ch)
{
  int n = GetLength();
  if (iChar < 0 || iChar >= n)
    AfxThrowInvalidArgException();
  PrepareWrite(n, n)[iChar] = ch;
}

// ---- pieces ---------------------------------------------------------------

template <typename X>
CStringT<X> CStringT<X>::Mid(int iFirst, int nCount) const
{
  int n = GetLength();
  if (iFirst < 0)
    iFirst = 0;
  if (nCount < 0)
    nCount = 0;
  if (iFirst > n)
    iFirst = n;
  if (nCount > n - iFirst)
    nCount = n - iFirst;
  if (iFirst == 0 && nCount == n)
    return *this;
  return CStringT(GetString() + iFirst, nCount);
}

template <typename X>
CStringT<X> CStringT<X>::Mid(int iFirst) const
{
  return Mid(iFirst, GetLength());
}

template <typename X>
CStringT<X> CStringT<X>::Left(int nCount) const
{
  return Mid(0, nCount);
}

template <typename X>
CStringT<X> CStringT<X>::Right(int nCount) const
{
  int n = GetLength();
  if (nCount < 0)
    nCount = 0;
  if (nCount > n)
    nCount = n;
  return Mid(n - nCount, nCount);
}

namespace {

// The length of the run at p (of n units) whose characters are (or, with
// inSet false, are not) in set.
template <typename XCHAR>
int SpanLength(const XCHAR* p, int n, const XCHAR* set, bool inSet)
{
  int i = 0;
  while (i < n && AfxChars::Contains(set, p[i]) == inSet)
    ++i;
  return i;
}

}  // namespace

template <typename X>
CStringT<X> CStringT<X>::SpanIncluding(PCXSTR pszCharSet) const
{
  return Left(SpanLength(GetString(), GetLength(), pszCharSet, true));
}

template <typename X>
CStringT<X> CStringT<X>::SpanExcluding(PCXSTR pszCharSet) const
{
  return Left(SpanLength(GetString(), GetLength(), pszCharSet, false));
}

template <typename X>
CStringT<X> CStringT<X>::Tokenize(PCXSTR pszTokens, int& iStart) const
{
  int n = GetLength();
  if (iStart < 0 || iStart >= n) {
    iStart = -1;
    return CStringT();
  }
  // Without delimiters the rest is the one token; the start moves to the
  // end so that a loop over the tokens ends.
  if (pszTokens == nullptr || *pszTokens == 0) {
    CStringT rest = Mid(iStart);
    iStart = n;
    return rest;
  }
  PCXSTR p = GetString();
  int from = iStart + SpanLength(p + iStart, n - iStart, pszTokens, true);
  if (from >= n) {
    iStart = -1;
    return CStringT();
  }
  int count = SpanLength(p + from, n - from, pszTokens, false);
  iStart = from + count + 1;
  return Mid(from, count);
}

// ---- searches -------------------------------------------------------------

template <typename X>
int CStringT<X>::Find(XCHAR ch, int iStart) const
{
  int n = GetLength();
  if (iStart < 0)
    return -1;
  PCXSTR p = GetString();
  for (int i = iStart; i < n; ++i)
    if (p[i] == ch)
      return i;
  return -1;
}

template <typename X>
int CStringT<X>::Find(PCXSTR pszSub, int iStart) const
{
  int n = GetLength();
  if (pszSub == nullptr || iStart < 0 || iStart > n)
    return -1;
  int m = Length(pszSub);
  if (m == 0)
    return iStart;
  PCXSTR p = GetString();
  XCHAR first = pszSub[0];
  for (int i = iStart; i + m <= n; ++i)
    if (p[i] == first && std::memcmp(p + i, pszSub, static_cast<size_t>(m) * sizeof(X)) == 0)
      return i;
  return -1;
}

template <typename X>
int CStringT<X>::ReverseFind(XCHAR ch) const
{
  PCXSTR p = GetString();
  for (int i = GetLength() - 1; i >= 0; --i)
    if (p[i] == ch)
      return i;
  return -1;
}

template <typename X>
int CStringT<X>::FindOneOf(PCXSTR pszCharSet) const
{
  int i = SpanLength(GetString(), GetLength(), pszCharSet, false);
  return i < GetLength() ? i : -1;
}

// ---- edits ----------------------------------------------------------------

template <typename X>
int CStringT<X>::Replace(XCHAR chOld, XCHAR chNew)
{
  if (chOld == chNew)
    return 0;
  int n = GetLength();
  int first = Find(chOld);
  if (first < 0)
    return 0;
  PXSTR p = PrepareWrite(n, n);
  int count = 0;
  for (int i = first; i < n; ++i)
    if (p[i] == chOld) {
      p[i] = chNew;
      ++count;
    }
  return count;
}

template <typename X>
int CStringT<X>::Replace(PCXSTR pszOld, PCXSTR pszNew)
{
  int nOld = Length(pszOld);
  if (nOld == 0)
    return 0;
  int at = Find(pszOld);
  if (at < 0)
    return 0;
  // Occurrences are taken left to right without overlap, the result built
  // anew so that the patterns may point into this string.
  int nNew = Length(pszNew);
  CStringT result;
  int count = 0;
  int from = 0;
  while (at >= 0) {
    result.Append(GetString() + from, at - from);
    result.Append(pszNew, nNew);
    ++count;
    from = at + nOld;
    at = Find(pszOld, from);
  }
  result.Append(GetString() + from, GetLength() - from);
  *this = static_cast<CStringT&&>(result);
  return count;
}

template <typename X>
int CStringT<X>::Remove(XCHAR chRemove)
{
  int n = GetLength();
  int first = Find(chRemove);
  if (first < 0)
    return 0;
  PXSTR p = PrepareWrite(n, n);
  int out = first;
  for (int i = first; i < n; ++i)
    if (p[i] != chRemove)
      p[out++] = p[i];
  SetLength(out);
  return n - out;
}

template <typename X>
int CStringT<X>::Insert(int iIndex, PCXSTR psz)
{
  int n = GetLength();
  int m = Length(psz);
  if (iIndex < 0)
    iIndex = 0;
  if (iIndex > n)
    iIndex = n;
  if (m == 0)
    return n;
  CStringT result = Concat(GetString(), iIndex, psz, m);
  result.Append(GetString() + iIndex, n - iIndex);
  *this = static_cast<CStringT&&>(result);
  return n + m;
}

template <typename X>
int CStringT<X>::Insert(int iIndex, XCHAR ch)
{
  XCHAR one[2] = {ch, 0};
  if (ch == 0)
    return GetLength();
  return Insert(iIndex, one);
}

template <typename X>
int CStringT<X>::Delete(int iIndex, int nCount)
{
  int n = GetLength();
  if (iIndex < 0)
    iIndex = 0;
  if (nCount > n - iIndex)
    nCount = n - iIndex;
  if (nCount <= 0)
    return n;
  PXSTR p = PrepareWrite(n, n);
  std::memmove(p + iIndex, p + iIndex + nCount, static_cast<size_t>(n - iIndex - nCount) * sizeof(X));
  SetLength(n - nCount);
  return n - nCount;
}

// ---- trimming -------------------------------------------------------------

namespace {

// Removes the leading and/or trailing characters that match, in place.
template <typename X, typename Match>
CStringT<X>& TrimWhere(CStringT<X>& s, bool left, bool right, Match match)
{
  const X* p = s.GetString();
  int n = s.GetLength();
  int from = 0;
  int to = n;
  if (left)
    while (from < to && match(p[from]))
      ++from;
  if (right)
    while (to > from && match(p[to - 1]))
      --to;
  if (to < n)
    s.Delete(to, n - to);
  if (from > 0)
    s.Delete(0, from);
  return s;
}

template <typename X>
bool IsSpaceChar(X ch)
{
  return AfxChars::IsSpace(ch);
}

}  // namespace

template <typename X>
CStringT<X>& CStringT<X>::Trim()
{
  return TrimWhere(*this, true, true, IsSpaceChar<X>);
}

template <typename X>
CStringT<X>& CStringT<X>::Trim(XCHAR chTarget)
{
  return TrimWhere(*this, true, true, [chTarget](XCHAR c) { return c == chTarget; });
}

template <typename X>
CStringT<X>& CStringT<X>::Trim(PCXSTR pszTargets)
{
  return TrimWhere(*this, true, true, [pszTargets](XCHAR c) { return AfxChars::Contains(pszTargets, c); });
}

template <typename X>
CStringT<X>& CStringT<X>::TrimLeft()
{
  return TrimWhere(*this, true, false, IsSpaceChar<X>);
}

template <typename X>
CStringT<X>& CStringT<X>::TrimLeft(XCHAR chTarget)
{
  return TrimWhere(*this, true, false, [chTarget](XCHAR c) { return c == chTarget; });
}

template <typename X>
CStringT<X>& CStringT<X>::TrimLeft(PCXSTR pszTargets)
{
  return TrimWhere(*this, true, false, [pszTargets](XCHAR c) { return AfxChars::Contains(pszTargets, c); });
}

template <typename X>
CStringT<X>& CStringT<X>::TrimRight()
{
  return TrimWhere(*this, false, true, IsSpaceChar<X>);
}

template <typename X>
CStringT<X>& CStringT<X>::TrimRight(XCHAR chTarget)
{
  return TrimWhere(*this, false, true, [chTarget](XCHAR c) { return c == chTarget; });
}

template <typename X>
CStringT<X>& CStringT<X>::TrimRight(PCXSTR pszTargets)
{
  return TrimWhere(*this, false, true, [pszTargets](XCHAR c) { return AfxChars::Contains(pszTargets, c); });
}

// ---- case and order -------------------------------------------------------

template <typename X>
CStringT<X>& CStringT<X>::MakeLower()
{
  int n = GetLength();
  if (n > 0)
    AfxChars::ToLower(PrepareWrite(n, n), n);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::MakeUpper()
{
  int n = GetLength();
  if (n > 0)
    AfxChars::ToUpper(PrepareWrite(n, n), n);
  return *this;
}

template <typename X>
CStringT<X>& CStringT<X>::MakeReverse()
{
  int n = GetLength();
  if (n < 2)
    return *this;
  PXSTR p = PrepareWrite(n, n);
  Reverse(p, n);
  // A reversed surrogate pair reads low then high: put each back in order.
  for (int i = 0; i + 1 < n; ++i)
    if (IsLowSurrogate(p[i]) && IsHighSurrogate(p[i + 1])) {
      Reverse(p + i, 2);
      ++i;
    }
  return *this;
}

template <typename X>
int CStringT<X>::Compare(PCXSTR psz) const
{
  return AfxChars::CompareOrdinal(GetString(), GetLength(), psz != nullptr ? psz : s_empty, Length(psz));
}

template <typename X>
int CStringT<X>::CompareNoCase(PCXSTR psz) const
{
  return AfxChars::CompareNoCase(GetString(), GetLength(), psz != nullptr ? psz : s_empty, Length(psz));
}

template <typename X>
int CStringT<X>::Collate(PCXSTR psz) const
{
  return AfxChars::Collate(GetString(), GetLength(), psz != nullptr ? psz : s_empty, Length(psz), 0);
}

template <typename X>
int CStringT<X>::CollateNoCase(PCXSTR psz) const
{
  return AfxChars::Collate(GetString(), GetLength(), psz != nullptr ? psz : s_empty, Length(psz),
                           NORM_IGNORECASE);
}

// ---- buffers --------------------------------------------------------------

template <typename X>
typename CStringT<X>::PXSTR CStringT<X>::GetBuffer()
{
  int n = GetLength();
  return PrepareWrite(n, n);
}

template <typename X>
typename CStringT<X>::PXSTR CStringT<X>::GetBuffer(int nMinBufferLength)
{
  int n = GetLength();
  return PrepareWrite(nMinBufferLength > n ? nMinBufferLength : n, n);
}

template <typename X>
typename CStringT<X>::PXSTR CStringT<X>::GetBufferSetLength(int nLength)
{
  PXSTR p = PrepareWrite(nLength, nLength);
  SetLength(nLength);
  return p;
}

template <typename X>
void CStringT<X>::ReleaseBuffer(int nNewLength)
{
  if (m_pszData == nullptr)
    return;
  int nAlloc = GetAllocLength();
  if (nNewLength < 0) {
    nNewLength = 0;
    while (nNewLength < nAlloc && m_pszData[nNewLength] != 0)
      ++nNewLength;
  }
  ReleaseBufferSetLength(nNewLength);
}

template <typename X>
void CStringT<X>::ReleaseBufferSetLength(int nNewLength)
{
  if (m_pszData == nullptr)
    return;
  if (nNewLength < 0 || nNewLength > GetAllocLength())
    AfxThrowInvalidArgException();
  SetLength(nNewLength);
}

template <typename X>
void CStringT<X>::Preallocate(int nLength)
{
  int n = GetLength();
  if (nLength > n)
    PrepareWrite(nLength, n);
}

template <typename X>
void CStringT<X>::FreeExtra()
{
  if (GetAllocLength() > GetLength()) {
    CStringT copy(GetString(), GetLength());
    *this = static_cast<CStringT&&>(copy);
  }
}

// ---- BSTRs and resources --------------------------------------------------

namespace {

CStringT<WCHAR> AsWide(const CStringT<WCHAR>& s) { return s; }
CStringT<WCHAR> AsWide(const CStringT<char>& s) { return CStringT<WCHAR>(s.GetString(), s.GetLength()); }

}  // namespace

template <typename X>
BSTR CStringT<X>::AllocSysString() const
{
  CStringT<WCHAR> wide = AsWide(*this);
  BSTR b = SysAllocStringLen(wide.GetString(), static_cast<UINT>(wide.GetLength()));
  if (b == nullptr)
    throw std::bad_alloc();
  return b;
}

template <typename X>
BSTR CStringT<X>::SetSysString(BSTR* pbstr) const
{
  CStringT<WCHAR> wide = AsWide(*this);
  if (!SysReAllocStringLen(pbstr, wide.GetString(), static_cast<UINT>(wide.GetLength())))
    throw std::bad_alloc();
  return *pbstr;
}

namespace {

void AssignResourceText(CStringT<WCHAR>& s, const WCHAR* p, int n) { s = CStringT<WCHAR>(p, n); }
void AssignResourceText(CStringT<char>& s, const WCHAR* p, int n) { s = CStringT<char>(p, n); }

}  // namespace

template <typename X>
BOOL CStringT<X>::LoadString(HINSTANCE hInstance, UINT nID)
{
  // With a zero buffer size the platform hands out the resource's own text.
  const WCHAR* text = nullptr;
  int n = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0 || text == nullptr)
    return FALSE;
  AssignResourceText(*this, text, n);
  return TRUE;
}

template <typename X>
BOOL CStringT<X>::LoadString(UINT nID)
{
  HINSTANCE hInstance = AfxFindStringResourceHandle(nID);
  return hInstance != nullptr && LoadString(hInstance, nID);
}

// ---- formatting -----------------------------------------------------------

template <typename X>
void CStringT<X>::FormatV(PCXSTR pszFormat, va_list args)
{
  // Into a new string: the arguments may point into this one.
  CStringT result;
  AfxFormatAppend(result, pszFormat, args);
  *this = static_cast<CStringT&&>(result);
}

template <typename X>
void CStringT<X>::AppendFormatV(PCXSTR pszFormat, va_list args)
{
  CStringT piece;
  AfxFormatAppend(piece, pszFormat, args);
  Append(piece);
}

template <typename X>
void CStringT<X>::FormatRaw(PCXSTR pszFormat, ...)
{
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

template <typename X>
void CStringT<X>::AppendFormatRaw(PCXSTR pszFormat, ...)
{
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
}

template class CStringT<WCHAR>;
template class CStringT<char>;

// ---- conversions to and from the narrow encodings --------------------------

CStringA ToUtf8(LPCWSTR text, int length)
{
  CStringA out;
  ConvertInto(out, text, length < 0 ? AfxChars::Length(text) : length, CP_UTF8);
  return out;
}

CStringA ToUtf8(const CString& text)
{
  return ToUtf8(text.GetString(), text.GetLength());
}

std::string ToUtf8String(const CString& text)
{
  CStringA utf8 = ToUtf8(text);
  return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

CString FromUtf8(const char* text, int length)
{
  return CString::FromUtf8(text, length);
}

CString FromUtf8(const std::string& text)
{
  return CString::FromUtf8(text.data(), static_cast<int>(text.size()));
}

CStringA ToAnsi(const CString& text, UINT codePage)
{
  CStringA out;
  ConvertInto(out, text.GetString(), text.GetLength(), codePage);
  return out;
}

CString FromAnsi(const char* text, int length, UINT codePage)
{
  CString out;
  ConvertInto(out, text, length < 0 ? AfxChars::Length(text) : length, codePage);
  return out;
}

int AfxParseInt(LPCWSTR text)
{
  if (text == nullptr)
    return 0;
  const WCHAR* p = text;
  while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
    ++p;
  return LeadingInteger(p, static_cast<size_t>(AfxChars::Length(p)));
}
