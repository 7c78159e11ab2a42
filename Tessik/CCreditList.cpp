#include "Tessik/CCreditList.h"
#include "Tessik/CCredit.h"

void CCreditList::putCredit(ICredit* credit)
{
  if (credit == nullptr)
    return;
  CCredit* copy = new (std::nothrow) CCredit(CString(), 0, 0);
  if (copy == nullptr)
    return;
  copy->setProvider(credit->getProvider());
  copy->setTotalCredits(credit->getTotalCredits());
  copy->setUsedCredits(credit->getUsedCredits());
  Append(copy);
}
