// The own profile dialog.
#include "UI/Dialogs/CDlgMyProfile.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgMyProfile, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgMyProfile, CORVDlg)
  ON_BN_CLICKED(CDlgMyProfile::IDC_SAVE, &CDlgMyProfile::OnSave)
  ON_BN_CLICKED(CDlgMyProfile::IDC_CANCEL_PROFILE, &CDlgMyProfile::OnHide)
  ON_STN_CLICKED(CDlgMyProfile::IDC_VERIFY_LINK, &CDlgMyProfile::OnVerify)
  ON_MESSAGE(CDlgMyProfile::IDC_VERIFY_LINK, &CDlgMyProfile::OnVerifyMessage)
  ON_CBN_SELCHANGE(CDlgMyProfile::IDC_MONTH, &CDlgMyProfile::OnMonthOrYearChange)
  ON_CBN_SELCHANGE(CDlgMyProfile::IDC_YEAR, &CDlgMyProfile::OnMonthOrYearChange)
  ON_CBN_DROPDOWN(CDlgMyProfile::IDC_MONTH, &CDlgMyProfile::OnDropMonth)
  ON_CBN_DROPDOWN(CDlgMyProfile::IDC_DAY, &CDlgMyProfile::OnDropDay)
  ON_CBN_DROPDOWN(CDlgMyProfile::IDC_YEAR, &CDlgMyProfile::OnDropYear)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

const wchar_t kMonthPlaceholder[] = L"Month";
const wchar_t kDayPlaceholder[] = L"Day";
const wchar_t kYearPlaceholder[] = L"Year";
const int kSaveButton = 25;
const int kCancelButton = 1;

// The placeholder items carry 0; every other item its month, day or year.
const DWORD_PTR kPlaceholderData = 0;

CString Number(int value)
{
  CString text;
  text.Format(L"%d", value);
  return text;
}

} // namespace

CDlgMyProfile::CDlgMyProfile(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MY_PROFILE, owner, context) {}

void CDlgMyProfile::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ID, m_id);
  DDX_Control(pDX, IDC_EMAIL, m_email);
  DDX_Control(pDX, IDC_FIRST_NAME, m_firstName);
  DDX_Control(pDX, IDC_LAST_NAME, m_lastName);
  for (int i = 0; i < 5; ++i)
    DDX_Control(pDX, IDC_LABEL_FIRST + i, m_labels[i]);
  DDX_Control(pDX, IDC_VERIFY_STATE, m_verifyState);
  DDX_Control(pDX, IDC_VERIFY_LINK, m_verifyLink);
  DDX_Control(pDX, IDC_UNLISTED, m_unlisted);
  DDX_Control(pDX, IDC_EMAIL_UPDATES, m_emailUpdates);
  DDX_Control(pDX, IDC_SAVE, m_save);
  DDX_Control(pDX, IDC_CANCEL_PROFILE, m_cancel);
  DDX_Control(pDX, IDC_MONTH, m_month);
  DDX_Control(pDX, IDC_DAY, m_day);
  DDX_Control(pDX, IDC_YEAR, m_year);
}

BOOL CDlgMyProfile::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_verifyState.SetWindowTextW(L"");
  m_verifyLink.SetCustomTextColor(kLinkColor);
  struct EDIT_RULES {
    CSkinnableEdit* edit;
    LPCWSTR limitKey;
    LPCWSTR maskKey;
    LPCWSTR validKey;
  };
  const EDIT_RULES rules[] = {
    {&m_firstName, L"FIRSTNAME_MAX_CHARS", L"FIRSTNAME_CHAR_MASK", L"FIRSTNAME_VALID_CHARS"},
    {&m_lastName, L"LASTNAME_MAX_CHARS", L"LASTNAME_CHAR_MASK", L"LASTNAME_VALID_CHARS"},
    {&m_email, L"EMAIL_MAX_CHARS", L"EMAIL_CHAR_MASK", L"EMAIL_VALID_CHARS"},
  };
  for (const EDIT_RULES& rule : rules) {
    int limit = 0;
    int mask = 0;
    CString valid;
    ReadUiIniInt(L"char_limits", rule.limitKey, limit);
    ReadUiIniInt(L"char_masks", rule.maskKey, mask);
    ReadUiIniString(L"char_masks", rule.validKey, valid);
    rule.edit->SetLimitText(static_cast<UINT>(limit > 0 ? limit : 0));
    rule.edit->SetValidationType(mask);
    rule.edit->SetValidCharacters(valid);
  }
  FillCombos();
  return TRUE;
}

void CDlgMyProfile::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  m_save.SetWindowTextW(language->GetButtonText(kSaveButton));
  m_cancel.SetWindowTextW(language->GetButtonText(kCancelButton));
  m_verifiedText.Empty();
  m_notVerifiedText.Empty();
  if (const CControlTextMap* texts = language->GetDialogControlTexts(DLG_MY_PROFILE)) {
    texts->Lookup(0, m_verifiedText);
    texts->Lookup(1, m_notVerifiedText);
  }
  FillCombos();
  Refresh();
}

void CDlgMyProfile::OnSkinChanged()
{
  m_verifyLink.SetCustomTextColor(kLinkColor);
  m_verifyLink.Invalidate();
}

void CDlgMyProfile::FillCombos()
{
  if (m_month.GetSafeHwnd() == nullptr)
    return;
  // Month names of the user's locale, in calendar order.
  m_month.ResetContent();
  for (int month = 1; month <= 12; ++month) {
    wchar_t name[80] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + month - 1, name, 80) <= 0)
      ::lstrcpynW(name, CTime(2001, month, 1, 12, 0, 0).Format(L"%B"), 80);
    const int index = m_month.AddString(name);
    m_month.SetItemData(index, static_cast<DWORD_PTR>(month));
  }
  FillDays(31);
  m_year.ResetContent();
  const int lastYear = CTime::GetCurrentTime().GetYear() - 1;
  for (int year = kFirstYear; year <= lastYear; ++year) {
    const int index = m_year.AddString(Number(year));
    m_year.SetItemData(index, static_cast<DWORD_PTR>(year));
  }
}

void CDlgMyProfile::FillDays(int count)
{
  m_day.ResetContent();
  for (int day = 1; day <= count; ++day) {
    const int index = m_day.AddString(Number(day));
    m_day.SetItemData(index, static_cast<DWORD_PTR>(day));
  }
}

int CDlgMyProfile::Chosen(const CSkinnableComboBox& combo)
{
  if (combo.GetSafeHwnd() == nullptr)
    return 0;
  const int selected = combo.GetCurSel();
  return selected == CB_ERR ? 0 : static_cast<int>(combo.GetItemData(selected));
}

void CDlgMyProfile::SelectValue(CSkinnableComboBox& combo, int value, LPCWSTR placeholder)
{
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetItemData(i) == static_cast<DWORD_PTR>(value)) {
      combo.SetCurSel(i);
      return;
    }
  if (value != 0)
    return;
  const int index = combo.InsertString(0, placeholder);
  combo.SetItemData(index, kPlaceholderData);
  combo.SetCurSel(index);
}

void CDlgMyProfile::RemovePlaceholder(CSkinnableComboBox& combo)
{
  for (int i = combo.GetCount() - 1; i >= 0; --i)
    if (combo.GetItemData(i) == kPlaceholderData)
      combo.DeleteString(i);
}

int CDlgMyProfile::DaysInMonth(int month, int year)
{
  switch (month) {
  case 4:
  case 6:
  case 9:
  case 11:
    return 30;
  case 2:
    if (year == 0)
      return 29;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
  default:
    return 31;
  }
}

void CDlgMyProfile::OnMonthOrYearChange()
{
  const int day = ChosenDay();
  FillDays(DaysInMonth(ChosenMonth(), ChosenYear()));
  SelectValue(m_day, day, kDayPlaceholder);
  if (ChosenDay() != day)
    SelectValue(m_day, 0, kDayPlaceholder);
}

void CDlgMyProfile::OnDropMonth()
{
  RemovePlaceholder(m_month);
}

void CDlgMyProfile::OnDropDay()
{
  RemovePlaceholder(m_day);
}

void CDlgMyProfile::OnDropYear()
{
  RemovePlaceholder(m_year);
}

void CDlgMyProfile::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow)
    Refresh();
}

void CDlgMyProfile::SetDialogParam(void*)
{
  Refresh();
}

void CDlgMyProfile::Refresh()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (own == nullptr || m_hWnd == nullptr || m_month.GetSafeHwnd() == nullptr)
    return;
  TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
  CString id = own->getTavuroID();
  const int at = id.Find(L'@');
  if (at >= 0)
    id = id.Left(at);
  m_id.SetWindowTextW(id);
  m_email.SetWindowTextW(own->getEmail());
  m_firstName.SetWindowTextW(own->getFirstName());
  m_lastName.SetWindowTextW(own->getLastName());
  m_unlisted.SetCheck(part && part->isSearchable() == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_emailUpdates.SetCheck(part && part->isEmailUpdates() ? BST_CHECKED : BST_UNCHECKED);
  const BOOL verified = part && part->isEmailVerified() != 0;
  m_verifyState.SetWindowTextW(verified ? m_verifiedText : m_notVerifiedText);
  m_verifyLink.ShowWindow(verified ? SW_HIDE : SW_SHOW);
  // A known birthday is a calendar date: the fields of the local midnight
  // the profile holds, before 1970 as well.
  int year = 0;
  int month = 0;
  int day = 0;
  if (part && part->getBirthdate().GetTime() != 0) {
    const CTime birthday = part->getBirthdate();
    year = birthday.GetYear();
    month = birthday.GetMonth();
    day = birthday.GetDay();
    if (year < kFirstYear)
      year = month = day = 0;
  }
  SelectValue(m_month, month, kMonthPlaceholder);
  SelectValue(m_year, year, kYearPlaceholder);
  FillDays(DaysInMonth(month, year));
  SelectValue(m_day, day, kDayPlaceholder);
}

void CDlgMyProfile::OnSave()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (own == nullptr)
    return;
  TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
  CString email;
  CString firstName;
  CString lastName;
  m_email.GetWindowTextW(email);
  m_firstName.GetWindowTextW(firstName);
  m_lastName.GetWindowTextW(lastName);
  if (firstName.IsEmpty()) {
    ShowSysMsgByKey(L"PC-PROFILE-NAME-ERR1", CString());
    return;
  }
  if (lastName.IsEmpty()) {
    ShowSysMsgByKey(L"PC-PROFILE-NAME-ERR2", CString());
    return;
  }
  if (email.IsEmpty() && !own->isUnifiedAccount()) {
    ShowSysMsgByKey(L"PC-PROFILE-EMAIL-BLANK", CString());
    return;
  }
  CMapStringToString changes;
  if (email.CompareNoCase(own->getEmail()) != 0) {
    if (email.Find(L'@') < 1) {
      ShowSysMsgByKey(L"PC-PROFILE-EMAIL-INV", CString());
      return;
    }
    changes.SetAt(L"email", email);
  }
  if (firstName != own->getFirstName())
    changes.SetAt(L"first_name", firstName);
  if (lastName != own->getLastName())
    changes.SetAt(L"last_name", lastName);
  const bool updatesOn = part && part->isEmailUpdates();
  const bool updatesChecked = m_emailUpdates.GetCheck() == BST_CHECKED;
  if (updatesOn && !updatesChecked)
    changes.SetAt(L"email_updates", L"false");
  else if (!updatesOn && updatesChecked)
    changes.SetAt(L"email_updates", L"true");
  changes.SetAt(L"is_listed", m_unlisted.GetCheck() == BST_CHECKED ? L"false" : L"true");
  const int year = ChosenYear();
  const int month = ChosenMonth();
  const int day = ChosenDay();
  if (year != 0 && month != 0 && day != 0) {
    int knownYear = 0;
    int knownMonth = 0;
    int knownDay = 0;
    if (part && part->getBirthdate().GetTime() != 0) {
      const CTime known = part->getBirthdate();
      knownYear = known.GetYear();
      knownMonth = known.GetMonth();
      knownDay = known.GetDay();
    }
    if (year != knownYear || month != knownMonth || day != knownDay) {
      CString date;
      date.Format(L"%04d-%02d-%02d", year, month, day);
      changes.SetAt(L"birthday", date);
    }
  }
  CViewDlgEvent* events = GetEventDialog();
  CString updates;
  const BOOL sendUpdates = changes.Lookup(L"email_updates", updates);
  changes.RemoveKey(L"email_updates");
  if (!changes.IsEmpty() && events != nullptr) {
    changes.SetAt(L"{msisdn}", own->getTavuroID());
    events->SendWebRequest(L"profile_set_userprofile", &changes, 0);
  }
  if (sendUpdates && events != nullptr) {
    CMapStringToString setting;
    setting.SetAt(L"email_updates", updates);
    events->SendWebRequest(L"settings_set", &setting, 0);
  }
  ShowWindow(SW_HIDE);
}

void CDlgMyProfile::OnVerify()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  CString email;
  m_email.GetWindowTextW(email);
  if (config == nullptr || !config->IsValidEmail(email)) {
    ShowSysMsgByKey(L"PC-PROFILE-EMAIL-INV", CString());
    return;
  }
  if (own == nullptr)
    return;
  CMapStringToString params;
  params.SetAt(L"email", email);
  params.SetAt(L"{msisdn}", own->getTavuroID());
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(L"profile_set_userprofile", &params, 0);
}

LRESULT CDlgMyProfile::OnVerifyMessage(WPARAM, LPARAM)
{
  OnVerify();
  return 0;
}

void CDlgMyProfile::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgMyProfile::OnOK()
{
}

void CDlgMyProfile::OnCancel()
{
  OnHide();
}

void CDlgMyProfile::OnClose()
{
  OnHide();
}
