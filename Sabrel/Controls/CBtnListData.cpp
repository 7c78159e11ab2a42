// An entry of a button list.
#include "Sabrel/Controls/CBtnListData.h"
#include "Sabrel/Controls/CSkinnableButton.h"

CBtnListData::CBtnListData()
    : m_pButton(nullptr),
      m_bGroup(FALSE),
      m_bOnline(TRUE),
      m_bFilter(TRUE),
      m_nRow(-1),
      m_nSequence(0),
      m_nGroup(0),
      m_nID(0),
      m_nImage(-1),
      m_bPlainHeader(false),
      m_rcPlaced(0, 0, 0, 0)
{
}

CBtnListData::~CBtnListData()
{
  if (m_pButton != nullptr) {
    if (m_pButton->m_hWnd != nullptr)
      m_pButton->DestroyWindow();
    delete m_pButton;
    m_pButton = nullptr;
  }
}

void CBtnListData::CopyItemFields(const CBtnListData& other)
{
  m_strLabel = other.m_strLabel;
  m_strKey = other.m_strKey;
  m_bGroup = other.m_bGroup;
  m_nRow = other.m_nRow;
}
