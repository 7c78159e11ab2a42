// The access-token record (type code 34): a token request (how many tokens)
// or the tokens the server granted, taken oldest first.
#pragma once
#include "Shared/IPekTokens.h"
#include "Tessik/TRecordBase.h"

class CPekTokens final : public TRecordBase<CPekTokens, IPekTokens, CDT_PEK_TOKENS> {
public:
  CPekTokens();
  CPekTokens(const CPekTokens& other);
  CPekTokens& operator=(const CPekTokens& other);
  ~CPekTokens() = default;

  void SetTokens(CStringList) override {}
  void AddToken(CString token) override;
  int GetTokenCount() override;
  CString GetToken() override;
  void SetTokenCount(int count) override { m_nTokenCount = count; }

private:

  CStringList m_tokens;  // oldest first
  int m_nTokenCount = 0;
};
