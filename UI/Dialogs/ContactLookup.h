// What the contact dialogs share: the main window's records of the listed
// and of the blocked contacts, and the shape of a contact id as the user
// types it (a number, or an e-mail address). UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"

struct IBuddyList;
struct IBuddyProfile;
struct IGlobalConfig2;
class CViewContext;

// The main window's records (lent), or null while it has no buddy list.
IBuddyList* MainWindowContacts(CViewContext* context);
IBuddyList* MainWindowBlocked(CViewContext* context);

enum tagCONTACT_ID_SHAPE {
  CONTACT_ID_EMPTY,
  CONTACT_ID_NUMBER,      // decimal digits only (also a leading "@" is no e-mail)
  CONTACT_ID_EMAIL,       // "@" after the first character, and the e-mail pattern found
  CONTACT_ID_BAD_EMAIL,   // "@" after the first character, without the pattern
  CONTACT_ID_BAD_NUMBER,  // anything else
};

// The shape of an id already trimmed; e-mail addresses are judged by the
// configuration's validator.
tagCONTACT_ID_SHAPE ContactIdShape(const CString& id, IGlobalConfig2* config);
// Whether every character is a decimal digit 0-9 (false for an empty text).
bool IsDecimalDigits(const CString& text);
// The trimmed screen name of a contact, or its id when that is empty.
CString ContactLabel(IBuddyProfile* contact);
