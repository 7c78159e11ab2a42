// What the dialogs with a small page of their own share.
#include "UI/Dialogs/DialogPages.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CWebBrowserControl.h"

CString LocalFileAddress(const CString& path)
{
  CString address = path;
  address.Replace(L"\\", L"/");
  return L"file:///" + address;
}

CString SkinFileAddress(const CString& fileName)
{
  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* skin = skins != nullptr ? skins->GetSkinData() : nullptr;
  return skin != nullptr ? LocalFileAddress(skin->GetSkinPath() + L"\\" + fileName) : CString();
}

BOOL PutPageMarkup(CWebBrowserControl& browser, LPCWSTR elementId, const CString& html)
{
  if (!browser.IsBrowserReady())
    return FALSE;
  IHtmlElement* element = nullptr;
  if (browser.FindElement(elementId, &element) && element != nullptr) {
    element->put_innerHTML(html);
    element->Release();
  }
  return TRUE;
}
