// The buddy-list record (type code 3): the list's own copies of buddy
// profiles, keyed by each contact's full id (case-sensitive).
#pragma once
#include "Shared/IBuddyList.h"
#include "Tessik/TRecordBase.h"

class CBuddyList final : public TRecordBase<CBuddyList, IBuddyList, CDT_BUDDY_LIST> {
public:
  CBuddyList();
  CBuddyList(const CBuddyList& other);
  CBuddyList& operator=(const CBuddyList& other);
  ~CBuddyList();

  void clearList() override;
  void clearCopyOfList(CBuddyPtrList& list) override;
  int size() override { return static_cast<int>(m_contacts.GetCount()); }
  int sort(int, bool) override { return 0; }
  int search(CString, CString, int, tagGENDER, CBuddyPtrList&) override { return 0; }
  int getList(CBuddyPtrList& out) override;
  int GetList(CString group, CBuddyPtrList& out) override;
  int addBuddyRecord(IBuddyProfile* contact) override;
  int removeBuddyRecordByBlii(int blii) override;
  int removeBuddyRecord(CString key) override;
  int updateBuddyRecord(CString key, IBuddyProfile* contact) override;
  int updateBuddyRecordByProfile(IBuddyProfile*, IBuddyProfile*) override { return 0; }
  IBuddyProfile* getBuddyProfileRecordByBlii(int blii) override;
  IBuddyProfile* getBuddyProfileRecord(CString key) override;

private:
  // The stored contact under key, or null; no reference.
  IBuddyProfile* Stored(const CString& key) const;
  // The key of the first stored contact (in the map's order) that matches,
  // or false.
  template <class Match>
  bool FindFirst(Match match, CString& key, IBuddyProfile*& contact) const;
  // Appends a Copy of every stored contact that matches; returns how many.
  template <class Match>
  int AppendCopies(CBuddyPtrList& out, Match match) const;
  void CopyContactsOf(const CBuddyList& source);
  // Grows the map's bucket table to hold count contacts.
  void FitTableTo(INT_PTR count);

  CMapStringToPtr m_contacts;  // key -> IBuddyProfile*, one reference each
};
