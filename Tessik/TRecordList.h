// The record contract of a record that holds an ordered list of other
// records (block size 10), one reference on each. A copy holds clones of the
// source's records in order; assignment appends them behind the records the
// target already holds; destruction releases every record.
#pragma once
#include "Tessik/RecordLists.h"
#include "Tessik/TRecordBase.h"

template <class Derived, class Iface, tagCONTAINER_DATATYPE Code, class Item>
class TRecordList : public TRecordBase<Derived, Iface, Code> {
  typedef TRecordBase<Derived, Iface, Code> Base;

protected:
  TRecordList() = default;
  TRecordList(const TRecordList& other) : Base(other) { AppendClonesOf(other); }
  TRecordList& operator=(const TRecordList& other)
  {
    if (this != &other)
      AppendClonesOf(other);
    return *this;
  }
  ~TRecordList() { ReleaseItems(); }

  // Takes over the caller's reference on item.
  void Append(Item* item)
  {
    if (item != nullptr)
      m_items.AddTail(item);
  }
  POSITION Head() const { return m_items.GetHeadPosition(); }
  // The item at pos, lent; pos moves on. Null for a null position.
  Item* Next(POSITION& pos) { return pos != nullptr ? m_items.GetNext(pos) : nullptr; }
  int Count() const { return static_cast<int>(m_items.GetCount()); }
  void ReleaseItems() { ReleaseEach(m_items); }
  // Releases the item at pos and removes it; pos must not be used again.
  void ReleaseAt(POSITION pos)
  {
    if (pos == nullptr)
      return;
    m_items.GetAt(pos)->Release();
    m_items.RemoveAt(pos);
  }

private:
  void AppendClonesOf(const TRecordList& other)
  {
    AppendEach(other.m_items, m_items, [](Item* item) { return static_cast<Item*>(item->Clone()); });
  }

  CList<Item*, Item*> m_items{10};
};
