// The check-list preference pages' common part.
#include "UI/Dialogs/CPrefsCheckListPage.h"
#include "Shared/IUserProfile.h"
#include "UI/Dialogs/DialogListPlace.h"
#include "UI/Shell/CSettingItem.h"
#include "UI/Shell/CSettingItemMap.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"

IMPLEMENT_DYNAMIC(CPrefsCheckListPage, CORVPrefPage)

BEGIN_MESSAGE_MAP(CPrefsCheckListPage, CORVPrefPage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefsCheckListPage::CPrefsCheckListPage(UINT pageId, UINT listId, LPCWSTR group, CViewContext* context)
  : CORVPrefPage(pageId, context), m_nListId(listId), m_strGroup(group)
{
}

CPrefsCheckListPage::~CPrefsCheckListPage()
{
  UnbindItems();
}

BOOL CPrefsCheckListPage::OnInitDialog()
{
  CORVPrefPage::OnInitDialog();
  CreateListInPlace(this, m_nListId, m_list, BLCT_CHECKLIST);
  if (CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr)
    SetWindowTextW(language->GetDialogCaption(GetPageId()));
  RefreshPage();
  return TRUE;
}

void CPrefsCheckListPage::UnbindItems()
{
  if (m_pViewContext == nullptr)
    return;
  CMapWordToPtr items;
  m_pViewContext->GetSettingItems()->GetItemsForPage(GetPageId(), items);
  for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair))
    if (CSettingItem* item = static_cast<CSettingItem*>(pair->value))
      if (item->m_pControl != nullptr && m_list.GetSafeHwnd() != nullptr &&
          ::IsChild(m_list.GetSafeHwnd(), item->m_pControl->GetSafeHwnd()))
        item->m_pControl = nullptr;
}

void CPrefsCheckListPage::RefreshPage()
{
  if (m_list.GetSafeHwnd() == nullptr || m_pViewContext == nullptr)
    return;
  m_list.RemoveAll();
  CMapWordToPtr items;
  m_pViewContext->GetSettingItems()->GetItemsForPage(GetPageId(), items);
  for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair)) {
    CSettingItem* item = static_cast<CSettingItem*>(pair->value);
    if (item == nullptr)
      continue;
    item->m_pControl = nullptr;
    if (!ShowsItem(item))
      continue;
    CString key;
    key.Format(L"%d", item->m_id);
    m_list.AddItem(item->m_label, key, m_strGroup, 0, 0);
    CBtnListData record;
    if (CSkinnableButton* button = m_list.GetButton(0, key, record)) {
      button->SetCheck(item->m_checked ? BST_CHECKED : BST_UNCHECKED);
      item->m_pControl = button;
    }
  }
}

void CPrefsCheckListPage::OnDestroy()
{
  // The rows' buttons go with the window: no item may keep one.
  UnbindItems();
  CORVPrefPage::OnDestroy();
}

IUserProfile* CPrefsCheckListPage::OwnProfile() const
{
  return m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
}

void CPrefsCheckListPage::SendSettingsSet(const CMapStringToString& changed, LPCWSTR idParameter)
{
  if (changed.GetCount() == 0 || m_pEventDlg == nullptr)
    return;
  CMapStringToString parameters;
  for (const auto* pair = changed.PGetFirstAssoc(); pair != nullptr; pair = changed.PGetNextAssoc(pair))
    parameters.SetAt(pair->key, pair->value);
  if (idParameter != nullptr) {
    IUserProfile* own = OwnProfile();
    if (own == nullptr)
      return;
    parameters.SetAt(idParameter, own->getTavuroID());
  }
  m_pEventDlg->SendWebRequest(L"settings_set", &parameters);
}
