// Script calls on a page of the embedded HTML view.
#include "UI/Dialogs/CWebPage.h"
#include <vector>

CWebPage::CWebPage() : m_pDocument(nullptr) {}

CWebPage::~CWebPage() = default;

void CWebPage::SetError(const CString& text)
{
  m_strError = L"JSCall Error:\n" + text;
}

bool CWebPage::SetDocument(IHtmlView* document)
{
  if (document == nullptr) {
    SetError(L"NULL pointer");
    return false;
  }
  m_pDocument = document;
  return true;
}

bool CWebPage::CallJScript(const CString& function, const CStringArray& arguments)
{
  if (m_pDocument == nullptr) {
    SetError(L"Cannot GetScript");
    return false;
  }
  std::vector<LPCWSTR> values;
  for (INT_PTR i = 0; i < arguments.GetSize(); ++i)
    values.push_back(arguments[i]);
  const HRESULT hr =
    m_pDocument->CallFunction(function, values.empty() ? nullptr : values.data(), static_cast<UINT>(values.size()));
  if (FAILED(hr)) {
    SetError(GetSystemErrorText(hr));
    return false;
  }
  return true;
}

bool CWebPage::CallJScript(const CString& function, const CString& argument)
{
  CStringArray arguments;
  arguments.Add(argument);
  return CallJScript(function, arguments);
}

bool CWebPage::CallJScript(const CString& function, const CString& first, const CString& second)
{
  CStringArray arguments;
  arguments.Add(first);
  arguments.Add(second);
  return CallJScript(function, arguments);
}

CString CWebPage::GetSystemErrorText(HRESULT hr)
{
  LPWSTR buffer = nullptr;
  const DWORD length =
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                     reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  CString text;
  if (length > 0 && buffer != nullptr)
    text = buffer;
  if (buffer != nullptr)
    ::LocalFree(buffer);
  if (text.IsEmpty())
    text = L"FormatMessage Netive Error";
  return text;
}
