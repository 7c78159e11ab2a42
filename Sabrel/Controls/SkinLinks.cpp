// The link policy of the skinned controls.
#include "Sabrel/Controls/SkinLinks.h"
#include "Logging/Log.h"
#include "Platform/Afx/AfxShellOpen.h"

namespace {

bool IsAsciiLetter(WCHAR ch)
{
  return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool IsAsciiDigit(WCHAR ch)
{
  return ch >= L'0' && ch <= L'9';
}

// Characters no address of ours holds: white space, control characters,
// quotes and angle brackets (never part of a valid address), backslashes
// (which would make a path of it).
bool HasForbiddenCharacter(const CString& text)
{
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR ch = text[i];
    if (ch <= 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F) || ch == L'"' || ch == L'<' || ch == L'>' ||
        ch == L'\\' || ch == 0x2028 || ch == 0x2029 || ch == 0x00A0 || ch == 0xFEFF)
      return true;
  }
  return false;
}

// The scheme of "scheme:rest" (letters, digits, "+", "-", "." after a first
// letter), or -1 when the text does not start with one. A name followed by
// a colon and a digit is a host and port, not a scheme.
int SchemeLength(const CString& text)
{
  if (text.IsEmpty() || !IsAsciiLetter(text[0]))
    return -1;
  int i = 1;
  while (i < text.GetLength() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == L'+' ||
                                  text[i] == L'-' || text[i] == L'.'))
    ++i;
  if (i >= text.GetLength() || text[i] != L':')
    return -1;
  if (i + 1 < text.GetLength() && IsAsciiDigit(text[i + 1]))
    return -1;
  return i;
}

} // namespace

CString SafeLinkAddress(const CString& text)
{
  CString address(text);
  address.Trim();
  if (address.IsEmpty() || HasForbiddenCharacter(address))
    return CString();
  const int scheme = SchemeLength(address);
  if (scheme < 0) {
    // A bare host starts with a letter or digit ("www.example.com/x").
    if (!IsAsciiLetter(address[0]) && !IsAsciiDigit(address[0]))
      return CString();
    return L"http://" + address;
  }
  CString name = address.Left(scheme);
  name.MakeLower();
  const CString rest = address.Mid(scheme + 1);
  if (name == L"http" || name == L"https") {
    // A host must follow the two slashes.
    if (rest.GetLength() < 3 || rest[0] != L'/' || rest[1] != L'/' || rest[2] == L'/')
      return CString();
    return address;
  }
  if (name == L"mailto")
    return rest.IsEmpty() ? CString() : address;
  return CString();
}

BOOL OpenLinkAddress(HWND hWnd, const CString& text)
{
  const CString address = SafeLinkAddress(text);
  if (address.IsEmpty()) {
    LogWrite(LOGLEVEL_WARNING, L"Link refused: %s", static_cast<LPCWSTR>(text));
    return FALSE;
  }
  HINSTANCE result = TavuroShellExecute(hWnd, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(result) <= 32) {
    LogWrite(LOGLEVEL_WARNING, L"Link could not be opened: %s", static_cast<LPCWSTR>(address));
    return FALSE;
  }
  return TRUE;
}
