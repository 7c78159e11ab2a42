// The buddy-list record (type code 3): buddy profiles keyed by each contact's
// full id. Not the buddy-list control of the UI, which has the same class
// name.
#pragma once
#include "Shared/IBuddyProfile.h"

// A caller's list of contact copies, as getList and GetList fill it.
typedef CList<IBuddyProfile*, IBuddyProfile*> CBuddyPtrList;

// Where two operations share a name, the virtual slot of the one taking a
// blii or a second contact carries a suffix; a non-virtual overload of the
// shared name forwards to it.
struct IBuddyList : public IDataContainer {
  virtual void clearList() = 0;
  // Releases every element of the caller's list and empties it.
  virtual void clearCopyOfList(CBuddyPtrList& list) = 0;
  virtual int size() = 0;
  virtual int sort(int how, bool ascending) = 0;  // does nothing, returns 0
  virtual int search(CString text, CString field, int age, tagGENDER gender, CBuddyPtrList& out) = 0;  // ditto
  // Append a Copy of every (or every group's) stored contact to out; the
  // copies belong to the caller. Both return the number appended.
  virtual int getList(CBuddyPtrList& out) = 0;
  virtual int GetList(CString group, CBuddyPtrList& out) = 0;
  // Stores a Copy under the contact's full id; 0 when it has no user profile.
  virtual int addBuddyRecord(IBuddyProfile* contact) = 0;
  virtual int removeBuddyRecordByBlii(int blii) = 0;
  virtual int removeBuddyRecord(CString key) = 0;
  // Replaces the contact stored under key by a Copy; 0 when none is stored.
  virtual int updateBuddyRecord(CString key, IBuddyProfile* contact) = 0;
  virtual int updateBuddyRecordByProfile(IBuddyProfile* oldContact, IBuddyProfile* newContact) = 0;  // does nothing, returns 0
  // The stored contacts, lent without a reference.
  virtual IBuddyProfile* getBuddyProfileRecordByBlii(int blii) = 0;
  // By key, else (when "@" follows the first character) by e-mail.
  virtual IBuddyProfile* getBuddyProfileRecord(CString key) = 0;

  int removeBuddyRecord(int blii) { return removeBuddyRecordByBlii(blii); }
  int updateBuddyRecord(IBuddyProfile* oldContact, IBuddyProfile* newContact)
  {
    return updateBuddyRecordByProfile(oldContact, newContact);
  }
  IBuddyProfile* getBuddyProfileRecord(int blii) { return getBuddyProfileRecordByBlii(blii); }
};
