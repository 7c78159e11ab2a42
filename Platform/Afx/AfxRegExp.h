// A small regular-expression matcher in place of the template library's
// CAtlRegExp and CAtlREMatchContext, with their syntax and interface:
//   .  any character        [a-z] [^a-z]  classes     \x  the character x
//   *  +  ?  repetition (greedy; *? +? ?? lazy)        a|b  alternation
//   ( )  grouping           { }  a match group that the context reports
//   ^  $  start and end of the text
// and the abbreviations \a letter or digit, \b blank or tab, \c letter,
// \d digit, \h hex digit, \n line break, \q quoted string, \s white space,
// \w run of letters, \z run of digits. Match finds the first match anywhere
// in the text unless the pattern is anchored; Parse with bCaseSensitive
// FALSE makes letters match in either case.
#pragma once
#include <windows.h>
#include <type_traits>
#include <vector>

enum REParseError {
  REPARSE_ERROR_OK = 0,
  REPARSE_ERROR_OUTOFMEMORY,
  REPARSE_ERROR_BRACE_EXPECTED,
  REPARSE_ERROR_PAREN_EXPECTED,
  REPARSE_ERROR_BRACKET_EXPECTED,
  REPARSE_ERROR_UNEXPECTED,
  REPARSE_ERROR_EMPTY_RANGE,
  REPARSE_ERROR_INVALID_GROUP,
  REPARSE_ERROR_INVALID_RANGE,
  REPARSE_ERROR_EMPTY_REPEATOP,
  REPARSE_ERROR_INVALID_INPUT,
};

// Character traits: the matcher works on wide text (TCHAR is WCHAR).
class CAtlRECharTraitsW {
public:
  typedef WCHAR RECHARTYPE;
};
typedef CAtlRECharTraitsW CAtlRECharTraits;

// The compiled pattern and the matching machine behind CAtlRegExp.
class CAfxRegExpProgram {
public:
  struct CInstruction {
    int op;
    int x;
    int y;
    WCHAR ch;
  };
  struct CCharClass {
    std::vector<WCHAR> ranges;  // pairs of first and last character
    bool bNegated;
  };

  REParseError Parse(const WCHAR* pszPattern, bool bCaseSensitive);
  // Slots 0 and 1 receive the whole match, 2k and 2k+1 match group k.
  bool Match(const WCHAR* pszText, std::vector<const WCHAR*>& slots) const;
  UINT GetGroupCount() const { return m_nGroups; }
  bool IsParsed() const { return !m_program.empty(); }

private:
  class CParser;
  friend class CParser;
  bool MatchFrom(const WCHAR* text, int n, int start, std::vector<bool>& visited,
                 std::vector<const WCHAR*>& slots) const;
  bool CharEquals(WCHAR a, WCHAR b) const;
  bool InClass(const CCharClass& c, WCHAR ch) const;

  std::vector<CInstruction> m_program;
  std::vector<CCharClass> m_classes;
  UINT m_nGroups = 0;
  bool m_bCaseSensitive = true;
};

template <class CharTraits = CAtlRECharTraits>
class CAtlREMatchContext {
public:
  typedef typename CharTraits::RECHARTYPE RECHAR;
  struct MatchGroup {
    const RECHAR* szStart;
    const RECHAR* szEnd;
  };

  CAtlREMatchContext() : m_uNumGroups(0) { m_Match.szStart = m_Match.szEnd = nullptr; }

  // Match group nIndex (from 0, in the order of the opening braces); null
  // pointers for a group that took no part in the match.
  void GetMatch(UINT nIndex, MatchGroup* pGroup) const
  {
    if (pGroup != nullptr)
      GetMatch(nIndex, &pGroup->szStart, &pGroup->szEnd);
  }
  void GetMatch(UINT nIndex, const RECHAR** szStart, const RECHAR** szEnd) const
  {
    size_t slot = 2 + 2 * static_cast<size_t>(nIndex);
    bool known = nIndex < m_uNumGroups && slot + 1 < m_slots.size();
    if (szStart != nullptr)
      *szStart = known ? m_slots[slot] : nullptr;
    if (szEnd != nullptr)
      *szEnd = known ? m_slots[slot + 1] : nullptr;
  }

  UINT m_uNumGroups;
  MatchGroup m_Match;
  std::vector<const RECHAR*> m_slots;
};

template <class CharTraits = CAtlRECharTraits>
class CAtlRegExp {
  static_assert(std::is_same<typename CharTraits::RECHARTYPE, WCHAR>::value, "the matcher works on wide text");

public:
  typedef typename CharTraits::RECHARTYPE RECHAR;

  REParseError Parse(const RECHAR* szRE, BOOL bCaseSensitive = TRUE)
  {
    return m_program.Parse(szRE, bCaseSensitive != FALSE);
  }

  // TRUE when the pattern matches somewhere in szIn; the context receives
  // the match and its groups, *ppszEnd the end of the match.
  BOOL Match(const RECHAR* szIn, CAtlREMatchContext<CharTraits>* pContext, const RECHAR** ppszEnd = nullptr) const
  {
    if (szIn == nullptr || !m_program.IsParsed())
      return FALSE;
    std::vector<const RECHAR*> slots;
    if (!m_program.Match(szIn, slots))
      return FALSE;
    if (pContext != nullptr) {
      pContext->m_uNumGroups = m_program.GetGroupCount();
      pContext->m_Match.szStart = slots[0];
      pContext->m_Match.szEnd = slots[1];
      pContext->m_slots = slots;
    }
    if (ppszEnd != nullptr)
      *ppszEnd = slots[1];
    return TRUE;
  }

  // The number of match groups ({ }) of the pattern.
  int GetParenCount() const { return static_cast<int>(m_program.GetGroupCount()); }

private:
  CAfxRegExpProgram m_program;
};
