// The regular-expression matcher: a recursive-descent parser compiles the
// pattern into a small program, run by a backtracking machine that marks
// every (instruction, position) it has tried. A state that failed once fails
// again, so each is tried at most once over the whole search: matching takes
// time proportional to pattern size times text length, and loops over empty
// matches end.
#include "Platform/Afx/AfxRegExp.h"
#include "Platform/Afx/CStringChars.h"

namespace {

enum tagRE_OP { RE_CHAR, RE_ANY, RE_CLASS, RE_SPLIT, RE_JMP, RE_SAVE, RE_BOL, RE_EOL, RE_MATCH };

// The abbreviations, written in the syntax itself.
const WCHAR* Abbreviation(WCHAR ch)
{
  switch (ch) {
  case 'a': return L"([a-zA-Z0-9])";
  case 'b': return L"([ \t])";
  case 'c': return L"([a-zA-Z])";
  case 'd': return L"([0-9])";
  case 'h': return L"([0-9a-fA-F])";
  case 'n': return L"(\r|(\r?\n))";
  case 'q': return L"(\"[^\"]*\")|(\'[^\']*\')";
  case 's': return L"([ \t\r\n\f\v])";
  case 'w': return L"([a-zA-Z]+)";
  case 'z': return L"([0-9]+)";
  default: return nullptr;
  }
}

WCHAR Lower(WCHAR ch)
{
  if (ch < 0x80)
    return ch >= 'A' && ch <= 'Z' ? static_cast<WCHAR>(ch - 'A' + 'a') : ch;
  AfxChars::ToLower(&ch, 1);
  return ch;
}

WCHAR Upper(WCHAR ch)
{
  if (ch < 0x80)
    return ch >= 'a' && ch <= 'z' ? static_cast<WCHAR>(ch - 'a' + 'A') : ch;
  AfxChars::ToUpper(&ch, 1);
  return ch;
}

}  // namespace

// Pattern text to program. Each parse function emits the instructions of
// its piece at the end of the program.
class CAfxRegExpProgram::CParser {
public:
  CParser(CAfxRegExpProgram& program, const WCHAR* pattern) : m_re(program), m_p(pattern) {}

  REParseError ParseWhole()
  {
    REParseError e = ParseAlternation();
    if (e != REPARSE_ERROR_OK)
      return e;
    return *m_p == 0 ? REPARSE_ERROR_OK : REPARSE_ERROR_UNEXPECTED;
  }

private:
  int Emit(int op, int x = 0, int y = 0, WCHAR ch = 0)
  {
    m_re.m_program.push_back({op, x, y, ch});
    return static_cast<int>(m_re.m_program.size()) - 1;
  }
  int Here() const { return static_cast<int>(m_re.m_program.size()); }

  // Moves the instructions from 'from' on one place up and puts a new one at
  // 'from'; jumps inside the moved piece are relative to its own start.
  void InsertAt(int from, int op, int x, int y)
  {
    for (int i = from; i < Here(); ++i) {
      CInstruction& in = m_re.m_program[static_cast<size_t>(i)];
      if (in.op == RE_SPLIT || in.op == RE_JMP) {
        if (in.x >= from)
          ++in.x;
        if (in.op == RE_SPLIT && in.y >= from)
          ++in.y;
      }
    }
    m_re.m_program.insert(m_re.m_program.begin() + from, CInstruction{op, x, y, 0});
  }

  REParseError ParseAlternation()
  {
    int start = Here();
    REParseError e = ParseSequence();
    if (e != REPARSE_ERROR_OK)
      return e;
    std::vector<int> jumpsToEnd;
    while (*m_p == '|') {
      ++m_p;
      // start: SPLIT start+1, next; ...first...; JMP end; next: ...rest...
      InsertAt(start, RE_SPLIT, start + 1, 0);
      for (int& j : jumpsToEnd)
        ++j;
      jumpsToEnd.push_back(Emit(RE_JMP));
      m_re.m_program[static_cast<size_t>(start)].y = Here();
      start = Here();
      e = ParseSequence();
      if (e != REPARSE_ERROR_OK)
        return e;
    }
    for (int j : jumpsToEnd)
      m_re.m_program[static_cast<size_t>(j)].x = Here();
    return REPARSE_ERROR_OK;
  }

  REParseError ParseSequence()
  {
    while (*m_p != 0 && *m_p != '|' && *m_p != ')' && *m_p != '}') {
      REParseError e = ParseRepetition();
      if (e != REPARSE_ERROR_OK)
        return e;
    }
    return REPARSE_ERROR_OK;
  }

  REParseError ParseRepetition()
  {
    if (*m_p == '*' || *m_p == '+' || *m_p == '?')
      return REPARSE_ERROR_EMPTY_REPEATOP;
    int start = Here();
    REParseError e = ParseAtom();
    if (e != REPARSE_ERROR_OK)
      return e;
    while (*m_p == '*' || *m_p == '+' || *m_p == '?') {
      WCHAR op = *m_p++;
      bool lazy = *m_p == '?';
      if (lazy)
        ++m_p;
      EmitRepeat(op, lazy, start);
    }
    return REPARSE_ERROR_OK;
  }

  // Wraps the piece from 'start' to the end of the program in a repetition.
  void EmitRepeat(WCHAR op, bool lazy, int start)
  {
    if (op == '+') {
      // start: piece; SPLIT start, end
      int split = Emit(RE_SPLIT, start, 0);
      SetSplit(split, start, Here(), lazy);
      return;
    }
    // start: SPLIT start+1, end; piece; [JMP start for *]; end:
    InsertAt(start, RE_SPLIT, 0, 0);
    if (op == '*')
      Emit(RE_JMP, start);
    SetSplit(start, start + 1, Here(), lazy);
  }

  void SetSplit(int split, int body, int exit, bool lazy)
  {
    CInstruction& in = m_re.m_program[static_cast<size_t>(split)];
    in.x = lazy ? exit : body;
    in.y = lazy ? body : exit;
  }

  REParseError ParseAtom()
  {
    WCHAR ch = *m_p++;
    switch (ch) {
    case '(': {
      REParseError e = ParseAlternation();
      if (e != REPARSE_ERROR_OK)
        return e;
      if (*m_p != ')')
        return REPARSE_ERROR_PAREN_EXPECTED;
      ++m_p;
      return REPARSE_ERROR_OK;
    }
    case '{': {
      int group = static_cast<int>(m_re.m_nGroups++);
      Emit(RE_SAVE, 2 + 2 * group);
      REParseError e = ParseAlternation();
      if (e != REPARSE_ERROR_OK)
        return e;
      if (*m_p != '}')
        return REPARSE_ERROR_BRACE_EXPECTED;
      ++m_p;
      Emit(RE_SAVE, 3 + 2 * group);
      return REPARSE_ERROR_OK;
    }
    case ')':
    case '}':
      return REPARSE_ERROR_UNEXPECTED;
    case '[':
      return ParseClass();
    case '.':
      Emit(RE_ANY);
      return REPARSE_ERROR_OK;
    case '^':
      Emit(RE_BOL);
      return REPARSE_ERROR_OK;
    case '$':
      Emit(RE_EOL);
      return REPARSE_ERROR_OK;
    case '\\':
      return ParseEscape();
    default:
      Emit(RE_CHAR, 0, 0, ch);
      return REPARSE_ERROR_OK;
    }
  }

  REParseError ParseEscape()
  {
    WCHAR ch = *m_p;
    if (ch == 0)
      return REPARSE_ERROR_UNEXPECTED;
    ++m_p;
    const WCHAR* expansion = Abbreviation(ch);
    if (expansion == nullptr) {
      Emit(RE_CHAR, 0, 0, ch);
      return REPARSE_ERROR_OK;
    }
    const WCHAR* saved = m_p;
    m_p = expansion;
    REParseError e = ParseAlternationAsAtom();
    m_p = saved;
    return e;
  }

  // An abbreviation's expansion may hold an alternation at its top; it
  // stands as one atom, as if in parentheses.
  REParseError ParseAlternationAsAtom()
  {
    REParseError e = ParseAlternation();
    return e == REPARSE_ERROR_OK && *m_p != 0 ? REPARSE_ERROR_UNEXPECTED : e;
  }

  REParseError ParseClass()
  {
    CCharClass c;
    c.bNegated = *m_p == '^';
    if (c.bNegated)
      ++m_p;
    bool any = false;
    while (*m_p != ']') {
      if (*m_p == 0)
        return REPARSE_ERROR_BRACKET_EXPECTED;
      WCHAR first = ClassChar();
      if (first == 0)
        return REPARSE_ERROR_BRACKET_EXPECTED;
      WCHAR last = first;
      if (m_p[0] == '-' && m_p[1] != ']' && m_p[1] != 0) {
        ++m_p;
        last = ClassChar();
        if (last == 0)
          return REPARSE_ERROR_BRACKET_EXPECTED;
        if (last < first)
          return REPARSE_ERROR_INVALID_RANGE;
      }
      c.ranges.push_back(first);
      c.ranges.push_back(last);
      any = true;
    }
    ++m_p;
    if (!any)
      return REPARSE_ERROR_EMPTY_RANGE;
    m_re.m_classes.push_back(c);
    Emit(RE_CLASS, static_cast<int>(m_re.m_classes.size()) - 1);
    return REPARSE_ERROR_OK;
  }

  // One character of a class; an escaped one stands for itself.
  WCHAR ClassChar()
  {
    if (*m_p == '\\' && m_p[1] != 0)
      ++m_p;
    return *m_p != 0 ? *m_p++ : 0;
  }

  CAfxRegExpProgram& m_re;
  const WCHAR* m_p;
};

REParseError CAfxRegExpProgram::Parse(const WCHAR* pszPattern, bool bCaseSensitive)
{
  m_program.clear();
  m_classes.clear();
  m_nGroups = 0;
  m_bCaseSensitive = bCaseSensitive;
  if (pszPattern == nullptr)
    return REPARSE_ERROR_INVALID_INPUT;
  REParseError e = CParser(*this, pszPattern).ParseWhole();
  if (e != REPARSE_ERROR_OK) {
    m_program.clear();
    m_classes.clear();
    m_nGroups = 0;
    return e;
  }
  m_program.push_back({RE_MATCH, 0, 0, 0});
  return REPARSE_ERROR_OK;
}

bool CAfxRegExpProgram::CharEquals(WCHAR a, WCHAR b) const
{
  return a == b || (!m_bCaseSensitive && Lower(a) == Lower(b));
}

bool CAfxRegExpProgram::InClass(const CCharClass& c, WCHAR ch) const
{
  auto contains = [&c](WCHAR x) {
    for (size_t i = 0; i + 1 < c.ranges.size(); i += 2)
      if (x >= c.ranges[i] && x <= c.ranges[i + 1])
        return true;
    return false;
  };
  bool in = contains(ch) || (!m_bCaseSensitive && (contains(Lower(ch)) || contains(Upper(ch))));
  return in != c.bNegated;
}

bool CAfxRegExpProgram::Match(const WCHAR* pszText, std::vector<const WCHAR*>& slots) const
{
  int n = AfxChars::Length(pszText);
  std::vector<bool> visited(m_program.size() * (static_cast<size_t>(n) + 1), false);
  for (int start = 0; start <= n; ++start) {
    slots.assign(2 + 2 * static_cast<size_t>(m_nGroups), nullptr);
    if (MatchFrom(pszText, n, start, visited, slots))
      return true;
  }
  slots.clear();
  return false;
}

bool CAfxRegExpProgram::MatchFrom(const WCHAR* text, int n, int start, std::vector<bool>& visited,
                                  std::vector<const WCHAR*>& slots) const
{
  // A job resumes at (pc, position), or, with slot >= 0, puts a slot back as
  // it was before the path that is being abandoned.
  struct CJob {
    int pc;
    int pos;
    int slot;
    const WCHAR* old;
  };
  std::vector<CJob> stack;
  stack.push_back({0, start, -1, nullptr});
  size_t stride = static_cast<size_t>(n) + 1;
  while (!stack.empty()) {
    CJob job = stack.back();
    stack.pop_back();
    if (job.slot >= 0) {
      slots[static_cast<size_t>(job.slot)] = job.old;
      continue;
    }
    int pc = job.pc;
    int pos = job.pos;
    for (;;) {
      size_t state = static_cast<size_t>(pc) * stride + static_cast<size_t>(pos);
      if (visited[state])
        break;
      visited[state] = true;
      const CInstruction& in = m_program[static_cast<size_t>(pc)];
      bool advance = false;
      switch (in.op) {
      case RE_CHAR:
        advance = pos < n && CharEquals(text[pos], in.ch);
        break;
      case RE_ANY:
        advance = pos < n;
        break;
      case RE_CLASS:
        advance = pos < n && InClass(m_classes[static_cast<size_t>(in.x)], text[pos]);
        break;
      case RE_SPLIT:
        stack.push_back({in.y, pos, -1, nullptr});
        pc = in.x;
        continue;
      case RE_JMP:
        pc = in.x;
        continue;
      case RE_SAVE:
        stack.push_back({0, 0, in.x, slots[static_cast<size_t>(in.x)]});
        slots[static_cast<size_t>(in.x)] = text + pos;
        ++pc;
        continue;
      case RE_BOL:
        if (pos != 0)
          break;
        ++pc;
        continue;
      case RE_EOL:
        if (pos != n)
          break;
        ++pc;
        continue;
      case RE_MATCH:
        slots[0] = text + start;
        slots[1] = text + pos;
        return true;
      }
      if (!advance)
        break;
      ++pc;
      ++pos;
    }
  }
  return false;
}
