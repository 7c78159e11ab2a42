// Credit records (one per provider, code 4) and their list (code 5); ad
// records (one banner entry, code 16) and their list (code 17).
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

// The kind of an ad; records store it without interpreting it.
enum ADSTYPE : int {
  ADSTYPE_IMAGE = 0,  // an image banner with a link
};

struct ICredit : public IDataContainer {
  virtual CString getProvider() = 0;
  virtual int getTotalCredits() = 0;
  virtual int getUsedCredits() = 0;
  virtual void setProvider(CString provider) = 0;
  virtual void setTotalCredits(int total) = 0;
  virtual void setUsedCredits(int used) = 0;
  // A new credit (count 1, the caller's) with the same three values.
  virtual ICredit* Copy() = 0;
};

struct ICreditList : public IDataContainer {
  // Appends the list's own copy of credit; the caller keeps its reference.
  virtual void putCredit(ICredit* credit) = 0;
  virtual POSITION getHead() = 0;
  // The credit at pos, lent; pos moves on (null after the last).
  virtual ICredit* getNext(POSITION& pos) = 0;
  virtual int size() = 0;
  virtual void clear() = 0;
};

struct IAds : public IDataContainer {
  // Timings are in milliseconds.
  virtual void SetParameters(CString imagePath, CString url, ADSTYPE type, CString tooltip,
                             unsigned sleepInterval, unsigned transitionAnimation) = 0;
  virtual void SetImagePath(CString imagePath) = 0;
  virtual CString GetImagePath() = 0;
  virtual CString GetURL() = 0;
  virtual CString GetTooltip() = 0;
  virtual unsigned GetSleepInterval() = 0;
  virtual unsigned GetTransitionAnimation() = 0;
  virtual ADSTYPE GetAdsType() = 0;
  // A new ad (count 1, the caller's) with the same six values.
  virtual IAds* Copy() = 0;
};

struct IAdsList : public IDataContainer {
  // Appends ad itself: unlike every other record, the list takes over the
  // caller's reference instead of keeping a copy.
  virtual void AddTail(IAds* ad) = 0;
  virtual void clear() = 0;
  virtual int GetSize() = 0;
  virtual POSITION GetHeadPosition() = 0;
  // The ad at pos, lent; pos moves on (null after the last).
  virtual IAds* GetNext(POSITION& pos) = 0;
};
