#include "Tessik/CTransport.h"
#include <new>

CTransport::CTransport() = default;

CTransport::CTransport(const CTransport& other) : TRecordBase(other)
{
  CopyFrom(other);
}

CTransport& CTransport::operator=(const CTransport& other)
{
  CopyFrom(other);
  return *this;
}


void CTransport::CopyFrom(const CTransport& source)
{
  m_nValue1 = source.m_nValue1;
  m_strText1 = source.m_strText1;
  m_strText2 = source.m_strText2;
  m_strText3 = source.m_strText3;
  m_nValue2 = source.m_nValue2;
  m_nValue3 = source.m_nValue3;
  m_nValue4 = source.m_nValue4;
  m_nValue5 = source.m_nValue5;
  m_nValue6 = source.m_nValue6;
}
