#include "Tessik/CPekTokens.h"
#include <new>

CPekTokens::CPekTokens() = default;

CPekTokens::CPekTokens(const CPekTokens& other)
  : TRecordBase(other), m_tokens(other.m_tokens), m_nTokenCount(other.m_nTokenCount)
{
}

CPekTokens& CPekTokens::operator=(const CPekTokens& other)
{
  if (this != &other) {
    m_tokens = other.m_tokens;
    m_nTokenCount = other.m_nTokenCount;
  }
  return *this;
}


// The count runs one ahead of the tokens held, so that once the last token
// is taken the record still reports one more wanted.
void CPekTokens::AddToken(CString token)
{
  m_tokens.AddTail(token);
  m_nTokenCount = static_cast<int>(m_tokens.GetCount()) + 1;
}

int CPekTokens::GetTokenCount()
{
  return m_tokens.IsEmpty() ? m_nTokenCount : static_cast<int>(m_tokens.GetCount());
}

CString CPekTokens::GetToken()
{
  --m_nTokenCount;
  return m_tokens.IsEmpty() ? CString() : m_tokens.RemoveHead();
}
