// The account's credit with one provider (type code 4): the provider's name,
// the total credits and the amount used.
#pragma once
#include "Shared/IAdsAndCredits.h"
#include "Tessik/TRecordBase.h"

class CCredit final : public TRecordBase<CCredit, ICredit, CDT_CREDIT> {
public:
  CCredit() = default;
  // Used credits are what the total leaves after the remaining ones.
  CCredit(CString provider, int total, int remaining);
  CCredit(const CCredit&) = default;
  CCredit& operator=(const CCredit&) = default;
  ~CCredit() = default;

  CString getProvider() override { return m_provider; }
  int getTotalCredits() override { return m_totalCredits; }
  int getUsedCredits() override { return m_usedCredits; }
  void setProvider(CString provider) override { m_provider = provider; }
  void setTotalCredits(int total) override { m_totalCredits = total; }
  void setUsedCredits(int used) override { m_usedCredits = used; }
  ICredit* Copy() override { return static_cast<ICredit*>(Clone()); }

private:
  CString m_provider;
  int m_totalCredits = 0;
  int m_usedCredits = 0;
};
