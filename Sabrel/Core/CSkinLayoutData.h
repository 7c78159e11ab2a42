// One dialog's layout from the skin: minimum and maximum size, background
// layers by z-order, control rectangles and the controls' resize rules.
// Made by the skin store while it reads a DIALOG; owns its controls and
// layers.
#pragma once
#include <map>
#include <vector>
#include "Platform/Afx/CRect.h"
#include "Sabrel/Core/CResizer.h"
#include "Sabrel/Core/CSkinBackgroundLayerData.h"
#include "Sabrel/Core/CSkinLayoutControl.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinLayoutData {
public:
  CSkinLayoutData(UINT nID, CSize maximum, CSize minimum, BOOL bCustomized);
  ~CSkinLayoutData();
  CSkinLayoutData(const CSkinLayoutData&) = delete;
  CSkinLayoutData& operator=(const CSkinLayoutData&) = delete;

  UINT GetID() const { return m_nID; }
  CSize GetMaximumSize() const { return m_maximum; }
  CSize GetMinimumSize() const { return m_minimum; }
  BOOL IsCustomized() const { return m_bCustomized; }

  // Appends a control (a later one with the same id takes the id's entry;
  // both stay in the array) and, when info.nID is above 0, its rule.
  void AddControl(UINT nID, const CRect& rect, const CResizer::CBorderInfo& info);
  // Takes the layer over; a later layer with the same z-order replaces an
  // earlier one.
  void AddLayer(CSkinBackgroundLayerData* pLayer);

  UINT GetControlCount() const { return static_cast<UINT>(m_controls.size()); }
  CSkinLayoutControl* GetControl(int index) const;
  CSkinLayoutControl* GetControlLayout(UINT nID) const;
  // Layers are painted by asking for z-orders 1, 2, 3, ... until one is
  // missing.
  CSkinBackgroundLayerData* GetLayer(UINT nZOrder) const;

  // What the dialog hands to CResizer::Init; the rules live as long as the
  // layout.
  UINT GetBorderInfoCount() const { return static_cast<UINT>(m_rules.size()); }
  const CResizer::CBorderInfo* GetControlBorderInfo() const { return m_rules.empty() ? nullptr : m_rules.data(); }

private:
  std::vector<CSkinLayoutControl*> m_controls;
  std::map<UINT, CSkinLayoutControl*> m_controlsById;
  std::vector<CResizer::CBorderInfo> m_rules;
  std::map<UINT, CSkinBackgroundLayerData*> m_layers;
  UINT m_nID;
  CSize m_minimum;
  CSize m_maximum;
  BOOL m_bCustomized;
};
