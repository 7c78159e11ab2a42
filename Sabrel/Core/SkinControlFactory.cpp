// The skinnable controls of a skinned dialog, made in one place.
#include "Sabrel/Core/SkinControlFactory.h"
#include <cstring>
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableListBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"

namespace {

// The class library's classes whose objects may stand for a plain control:
// a run-time class name that occurs in this text qualifies.
const char kPlainControlClasses[] = "CButton,CListBox,CList,CComboBox,CStatic,CEdit,CWnd,";

// The wrapper of each kind; a combo box is a plain one (function 0).
CWnd* NewWrapper(tagSKINWRAPPER_KIND kind)
{
  switch (kind) {
  case SKINWRAPPER_BUTTON:
    return new CSkinnableButton();
  case SKINWRAPPER_GROUPBOX:
    return new CSkinnableGroupBox();
  case SKINWRAPPER_STATIC:
    return new CSkinnableStatic();
  case SKINWRAPPER_EDIT:
    return new CSkinnableEdit();
  case SKINWRAPPER_LISTBOX:
    return new CSkinnableListBox();
  case SKINWRAPPER_COMBOBOX:
    return new CSkinnableComboBox(CBFN_PLAIN);
  default:
    return nullptr;
  }
}

CWnd* CreateButton(CWnd* pParent, DWORD dwStyle, const RECT& rect, UINT nID)
{
  auto* pButton = new CSkinnableButton();
  if (!pButton->Create(L"", dwStyle, rect, pParent, nID)) {
    delete pButton;
    return nullptr;
  }
  return pButton;
}

void SetButtonImage(CWnd* pButton, HBITMAP* phImage, const RECT& rcSource)
{
  if (auto* pSkinned = dynamic_cast<CSkinnableButton*>(pButton))
    pSkinned->SetImages(phImage, rcSource, rcSource, rcSource, rcSource, TRUE);
}

BOOL GetButtonTooltip(CWnd* pWnd, CString& text)
{
  auto* pButton = dynamic_cast<CSkinnableButton*>(pWnd);
  if (pButton == nullptr)
    return FALSE;
  text = pButton->GetTooltip();
  return TRUE;
}

const SKINCONTROL_FACTORY kBuiltInFactory = {NewWrapper, CreateButton, SetButtonImage, GetButtonTooltip};

const SKINCONTROL_FACTORY* s_pFactory = &kBuiltInFactory;

} // namespace

tagSKINWRAPPER_KIND SkinWrapperKind(HWND hWnd, CWnd* pObject)
{
  if (hWnd == nullptr)
    return SKINWRAPPER_NONE;
  const char* pszRuntime = pObject != nullptr ? pObject->GetRuntimeClass()->m_lpszClassName : "CWnd";
  if (std::strncmp(pszRuntime, "CSkinnable", 10) == 0 || std::strstr(kPlainControlClasses, pszRuntime) == nullptr)
    return SKINWRAPPER_NONE;
  WCHAR szClass[32] = {};
  ::GetClassNameW(hWnd, szClass, 32);
  if (::lstrcmpiW(szClass, L"Button") == 0) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
    return LOWORD(style) == BS_GROUPBOX ? SKINWRAPPER_GROUPBOX : SKINWRAPPER_BUTTON;
  }
  if (::lstrcmpiW(szClass, L"Static") == 0)
    return SKINWRAPPER_STATIC;
  if (::lstrcmpiW(szClass, L"ListBox") == 0)
    return SKINWRAPPER_LISTBOX;
  if (::lstrcmpiW(szClass, L"ComboBox") == 0)
    return SKINWRAPPER_COMBOBOX;
  if (::lstrcmpiW(szClass, L"Edit") == 0)
    return SKINWRAPPER_EDIT;
  return SKINWRAPPER_NONE;
}

const SKINCONTROL_FACTORY& GetSkinControlFactory()
{
  return *s_pFactory;
}

const SKINCONTROL_FACTORY* SetSkinControlFactory(const SKINCONTROL_FACTORY* pFactory)
{
  const SKINCONTROL_FACTORY* pPrevious = s_pFactory;
  s_pFactory = pFactory != nullptr ? pFactory : &kBuiltInFactory;
  return pPrevious;
}
