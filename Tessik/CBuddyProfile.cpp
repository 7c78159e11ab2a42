#include "Tessik/CBuddyProfile.h"
#include <new>
#include "Tessik/RecordParts.h"

namespace {

// The transport suffix of a gateway domain, or null.
const WCHAR* TransportSuffix(int domain)
{
  switch (domain) {
  case BUDDY_DOMAIN_YAHOO:
    return TRANSPORT_SUFFIX_YAHOO;
  case BUDDY_DOMAIN_MSN:
    return TRANSPORT_SUFFIX_MSN;
  case BUDDY_DOMAIN_GOOGLE:
    return TRANSPORT_SUFFIX_GOOGLE;
  case BUDDY_DOMAIN_AOL:
    return TRANSPORT_SUFFIX_AOL;
  case BUDDY_DOMAIN_ICQ:
    return TRANSPORT_SUFFIX_ICQ;
  default:
    return nullptr;
  }
}

CString BeforeFirstAt(const CString& id)
{
  int at = id.Find(L'@');
  return at >= 0 ? id.Left(at) : id;
}

constexpr int kLastScreenNameDomain = 7;

} // namespace

CBuddyProfile::CBuddyProfile() : CUserProfile(CDT_BUDDY_PROFILE) {}

CBuddyProfile::CBuddyProfile(const CBuddyProfile& other)
  : IBuddyProfile_01(), IBuddyProfile(), CUserProfile(CDT_BUDDY_PROFILE)
{
  CopyFrom(other);
}

CBuddyProfile& CBuddyProfile::operator=(const CBuddyProfile& other)
{
  if (this != &other)
    CopyFrom(other);
  return *this;
}

IBuddyProfile* CBuddyProfile::Copy()
{
  return new (std::nothrow) CBuddyProfile(*this);
}

int CBuddyProfile::GetDataInterface(tagCONTAINER_DATATYPE code, void** out)
{
  void* part = nullptr;
  if (code == CDT_BUDDY_PROFILE)
    part = static_cast<IBuddyProfile*>(this);
  else if (code == CDT_BUDDY_PROFILE_01)
    part = static_cast<IBuddyProfile_01*>(this);
  else
    part = UserProfilePart(code);
  return AnswerRecordPart(static_cast<IBuddyProfile*>(this), part, out);
}

CString CBuddyProfile::getScreenName()
{
  return m_nDomain >= 0 && m_nDomain <= kLastScreenNameDomain ? m_strScreenName : CString();
}

CString CBuddyProfile::getTavuroID()
{
  CString stored = CUserProfile::getTavuroID();
  const WCHAR* suffix = TransportSuffix(m_nDomain);
  return suffix != nullptr ? BeforeFirstAt(stored) + suffix : stored;
}

bool CBuddyProfile::isUnifiedAccount()
{
  return m_nDomain == BUDDY_DOMAIN_TAVURO && CUserProfile::isUnifiedAccount();
}

CString CBuddyProfile::GetRealTavuroId()
{
  CString stored = CUserProfile::getTavuroID();
  bool cutAtAt = m_nDomain == BUDDY_DOMAIN_YAHOO || m_nDomain == BUDDY_DOMAIN_GOOGLE || m_nDomain == BUDDY_DOMAIN_AOL;
  return cutAtAt ? BeforeFirstAt(stored) : stored;
}

unsigned char CBuddyProfile::GetToogleStatus(int n)
{
  if (n < 1 || n > 32)
    return 0;
  return (m_dwToggleFlags >> (n - 1)) & 1u;
}

void CBuddyProfile::setGroupList(CStringArray* groups)
{
  if (groups == nullptr || groups == &m_groupList)
    return;
  m_groupList.RemoveAll();
  m_groupList.Append(*groups);
}

INT_PTR CBuddyProfile::IndexOfResource(const CString& resource) const
{
  for (INT_PTR i = 0; i < m_resourceList.GetSize(); ++i)
    if (m_resourceList[i].CompareNoCase(resource) == 0)
      return i;
  return -1;
}

void CBuddyProfile::SetResourceList(CStringArray* resources)
{
  if (resources == nullptr || resources == &m_resourceList)
    return;
  for (INT_PTR i = 0; i < resources->GetSize(); ++i)
    AddResource(resources->GetAt(i));
}

void CBuddyProfile::AddResource(CString resource)
{
  if (IndexOfResource(resource) < 0)
    m_resourceList.Add(resource);
}

void CBuddyProfile::RemoveResource(CString resource)
{
  INT_PTR at = IndexOfResource(resource);
  if (at >= 0)
    m_resourceList.RemoveAt(at);
}

void CBuddyProfile::SetPresence(_PRESENCE presence)
{
  if (presence.priority < m_nPresencePriority)
    return;
  m_presenceStatus = presence.status;
  m_strPresenceResource = presence.resource;
  m_nPresencePriority = presence.priority;
  m_strPresenceMessage = presence.message;
  CUserProfile::setStatus(presence.status);
  CUserProfile::setStatusMessage(presence.message);
}

// A contact copy takes the contact fields of the profile and the roster data;
// everything else (account settings, wallet, presence) keeps the target's.
void CBuddyProfile::CopyFrom(const CBuddyProfile& source)
{
  CopyContactFields(source);
  m_strScreenName = source.m_strScreenName;
  m_bFavorite = source.m_bFavorite;
  m_nBlii = source.m_nBlii;
  m_strQuickCode = source.m_strQuickCode;
  m_logonStatus = source.m_logonStatus;
  m_bAccepted = source.m_bAccepted;
  m_strAddBuddyRequester = source.m_strAddBuddyRequester;
  m_nAcceptStatus = source.m_nAcceptStatus;
  m_nDomain = source.m_nDomain;
  m_strGroupName = source.m_strGroupName;
  m_dwToggleFlags = source.m_dwToggleFlags;
  m_psmsRate = source.m_psmsRate;
  m_strPSMSCurrency = source.m_strPSMSCurrency;
  m_groupList.Append(source.m_groupList);
  m_resourceList.Append(source.m_resourceList);
}
