// A dialog's layout from the skin.
#include "Sabrel/Core/CSkinLayoutData.h"

CSkinLayoutData::CSkinLayoutData(UINT nID, CSize maximum, CSize minimum, BOOL bCustomized)
    : m_nID(nID), m_minimum(minimum), m_maximum(maximum), m_bCustomized(bCustomized)
{
}

CSkinLayoutData::~CSkinLayoutData()
{
  for (CSkinLayoutControl* pControl : m_controls)
    delete pControl;
  for (auto& layer : m_layers)
    delete layer.second;
}

void CSkinLayoutData::AddControl(UINT nID, const CRect& rect, const CResizer::CBorderInfo& info)
{
  CSkinLayoutControl* pControl = new CSkinLayoutControl(nID, rect, info);
  m_controls.push_back(pControl);
  m_controlsById[nID] = pControl;
  if (info.nID > 0)
    m_rules.push_back(info);
}

void CSkinLayoutData::AddLayer(CSkinBackgroundLayerData* pLayer)
{
  if (pLayer == nullptr)
    return;
  CSkinBackgroundLayerData*& entry = m_layers[pLayer->GetZOrder()];
  if (entry != pLayer)
    delete entry;
  entry = pLayer;
}

CSkinLayoutControl* CSkinLayoutData::GetControl(int index) const
{
  if (index < 0 || static_cast<size_t>(index) >= m_controls.size())
    return nullptr;
  return m_controls[static_cast<size_t>(index)];
}

CSkinLayoutControl* CSkinLayoutData::GetControlLayout(UINT nID) const
{
  auto it = m_controlsById.find(nID);
  return it != m_controlsById.end() ? it->second : nullptr;
}

CSkinBackgroundLayerData* CSkinLayoutData::GetLayer(UINT nZOrder) const
{
  auto it = m_layers.find(nZOrder);
  return it != m_layers.end() ? it->second : nullptr;
}
