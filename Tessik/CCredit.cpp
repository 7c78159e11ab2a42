#include "Tessik/CCredit.h"

CCredit::CCredit(CString provider, int total, int remaining)
    : m_provider(provider), m_totalCredits(total),
      // Unsigned, so extreme amounts wrap instead of overflowing.
      m_usedCredits(static_cast<int>(static_cast<unsigned>(total) - static_cast<unsigned>(remaining)))
{
}
