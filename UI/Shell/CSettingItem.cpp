// One preference setting of a language pack.
#include "UI/Shell/CSettingItem.h"

BOOL CSettingItem::UpdateFromControl()
{
  if (m_pControl == nullptr || m_pControl->GetSafeHwnd() == nullptr)
    return FALSE;
  const LRESULT state = m_pControl->SendMessage(BM_GETCHECK, 0, 0);
  if (state != BST_UNCHECKED && state != BST_CHECKED)
    return FALSE;
  const BOOL checked = state == BST_CHECKED ? TRUE : FALSE;
  if (checked == m_checked)
    return FALSE;
  m_checked = checked;
  return TRUE;
}
