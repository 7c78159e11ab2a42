// The skinnable controls of a skinned dialog, made in one place.
#include "Sabrel/Core/SkinControlFactory.h"
#include <cstring>

namespace {

// The class library's classes whose objects may stand for a plain control:
// a run-time class name that occurs in this text qualifies.
const char kPlainControlClasses[] = "CButton,CListBox,CList,CComboBox,CStatic,CEdit,CWnd,";

// The skinnable control classes are not part of the library yet, so the
// built-in factory makes none: children stay plain and there is no grip.
CWnd* NewNoWrapper(tagSKINWRAPPER_KIND)
{
  return nullptr;
}

CWnd* CreateNoButton(CWnd*, DWORD, const RECT&, UINT)
{
  return nullptr;
}

void SetNoButtonImage(CWnd*, HBITMAP*, const RECT&)
{
}

BOOL GetNoButtonTooltip(CWnd*, CString&)
{
  return FALSE;
}

const SKINCONTROL_FACTORY kBuiltInFactory = {NewNoWrapper, CreateNoButton, SetNoButtonImage, GetNoButtonTooltip};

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
