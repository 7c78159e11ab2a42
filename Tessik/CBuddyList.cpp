#include "Tessik/CBuddyList.h"

namespace {

// Buckets for a map of count entries: a prime near twice the count, as the
// class library advises for its hash tables.
UINT TableSizeFor(INT_PTR count)
{
  UINT size = static_cast<UINT>(count) * 2 + 1;
  for (;; size += 2) {
    UINT divisor = 3;
    while (divisor * divisor <= size && size % divisor != 0)
      divisor += 2;
    if (divisor * divisor > size)
      return size;
  }
}

} // namespace

CBuddyList::CBuddyList() = default;

CBuddyList::CBuddyList(const CBuddyList& other) : TRecordBase(other)
{
  CopyContactsOf(other);
}

CBuddyList& CBuddyList::operator=(const CBuddyList& other)
{
  if (this != &other) {
    clearList();
    CopyContactsOf(other);
  }
  return *this;
}

CBuddyList::~CBuddyList()
{
  clearList();
}


// The map keeps no more entries than buckets: with the class library's
// fixed 17 a list of thousands would cost a walk of hundreds per lookup.
void CBuddyList::FitTableTo(INT_PTR count)
{
  if (count > static_cast<INT_PTR>(m_contacts.GetHashTableSize()))
    m_contacts.InitHashTable(TableSizeFor(count));
}

void CBuddyList::CopyContactsOf(const CBuddyList& source)
{
  FitTableTo(source.m_contacts.GetCount());
  CString key;
  void* contact = nullptr;
  for (POSITION pos = source.m_contacts.GetStartPosition(); pos != nullptr;) {
    source.m_contacts.GetNextAssoc(pos, key, contact);
    IBuddyProfile* copy = static_cast<IBuddyProfile*>(contact)->Copy();
    if (copy != nullptr)
      m_contacts.SetAt(key, copy);
  }
}

IBuddyProfile* CBuddyList::Stored(const CString& key) const
{
  void* contact = nullptr;
  return m_contacts.Lookup(key, contact) ? static_cast<IBuddyProfile*>(contact) : nullptr;
}

template <class Match>
bool CBuddyList::FindFirst(Match match, CString& key, IBuddyProfile*& contact) const
{
  void* value = nullptr;
  for (POSITION pos = m_contacts.GetStartPosition(); pos != nullptr;) {
    m_contacts.GetNextAssoc(pos, key, value);
    contact = static_cast<IBuddyProfile*>(value);
    if (match(contact))
      return true;
  }
  return false;
}

template <class Match>
int CBuddyList::AppendCopies(CBuddyPtrList& out, Match match) const
{
  int appended = 0;
  CString key;
  void* contact = nullptr;
  for (POSITION pos = m_contacts.GetStartPosition(); pos != nullptr;) {
    m_contacts.GetNextAssoc(pos, key, contact);
    IBuddyProfile* stored = static_cast<IBuddyProfile*>(contact);
    if (!match(stored))
      continue;
    IBuddyProfile* copy = stored->Copy();
    if (copy == nullptr)
      continue;
    out.AddTail(copy);
    ++appended;
  }
  return appended;
}

void CBuddyList::clearList()
{
  CString key;
  void* contact = nullptr;
  for (POSITION pos = m_contacts.GetStartPosition(); pos != nullptr;) {
    m_contacts.GetNextAssoc(pos, key, contact);
    static_cast<IBuddyProfile*>(contact)->Release();
  }
  m_contacts.RemoveAll();
}

void CBuddyList::clearCopyOfList(CBuddyPtrList& list)
{
  // The caller's list may hold nulls of its own.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = list.GetNext(pos);
    if (contact != nullptr)
      contact->Release();
  }
  list.RemoveAll();
}

int CBuddyList::getList(CBuddyPtrList& out)
{
  return AppendCopies(out, [](IBuddyProfile*) { return true; });
}

int CBuddyList::GetList(CString group, CBuddyPtrList& out)
{
  return AppendCopies(out, [&group](IBuddyProfile* contact) { return contact->GetGroupName() == group; });
}

int CBuddyList::addBuddyRecord(IBuddyProfile* contact)
{
  if (contact == nullptr)
    return 0;
  IUserProfile* profile = nullptr;
  if (!contact->GetDataInterface(CDT_USER_PROFILE, reinterpret_cast<void**>(&profile)))
    return 0;
  CString key = profile->getTavuroID();
  profile->Release();
  IBuddyProfile* copy = contact->Copy();
  if (copy == nullptr)
    return 0;
  removeBuddyRecord(key);
  FitTableTo(m_contacts.GetCount() + 1);
  m_contacts.SetAt(key, copy);
  return 1;
}

int CBuddyList::removeBuddyRecordByBlii(int blii)
{
  CString key;
  IBuddyProfile* contact = nullptr;
  if (!FindFirst([blii](IBuddyProfile* c) { return c->getBlii() == blii; }, key, contact))
    return 0;
  m_contacts.RemoveKey(key);
  contact->Release();
  return 1;
}

int CBuddyList::removeBuddyRecord(CString key)
{
  IBuddyProfile* contact = Stored(key);
  if (contact == nullptr)
    return 0;
  m_contacts.RemoveKey(key);
  contact->Release();
  return 1;
}

int CBuddyList::updateBuddyRecord(CString key, IBuddyProfile* contact)
{
  IBuddyProfile* stored = Stored(key);
  if (stored == nullptr || contact == nullptr)
    return 0;
  IBuddyProfile* copy = contact->Copy();
  if (copy == nullptr)
    return 0;
  stored->Release();
  m_contacts.SetAt(key, copy);
  return 1;
}

IBuddyProfile* CBuddyList::getBuddyProfileRecordByBlii(int blii)
{
  CString key;
  IBuddyProfile* contact = nullptr;
  return FindFirst([blii](IBuddyProfile* c) { return c->getBlii() == blii; }, key, contact) ? contact : nullptr;
}

IBuddyProfile* CBuddyList::getBuddyProfileRecord(CString key)
{
  IBuddyProfile* contact = Stored(key);
  if (contact != nullptr)
    return contact;
  // An e-mail address is looked for among the contacts' e-mails; a text that
  // begins with "@" is no address.
  if (key.Find(L'@') <= 0)
    return nullptr;
  CString found;
  return FindFirst([&key](IBuddyProfile* c) { return c->getEmail() == key; }, found, contact) ? contact : nullptr;
}
