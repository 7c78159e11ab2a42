// CUpdateReply: the update reply map, its checks and the updater's command
// line.
#include "Controller/CUpdateReply.h"
#include "Shared/TextNumbers.h"

const wchar_t* const CUpdateReply::s_coreVersionKey = L"core_version";
const wchar_t* const CUpdateReply::s_coreUrlKey = L"core_url";
const wchar_t* const CUpdateReply::s_brandVersionKey = L"brand_version";
const wchar_t* const CUpdateReply::s_brandUrlKey = L"brand_url";

void CUpdateReply::Parse(const CString& text)
{
  CString body = text;
  body.Trim(L"{}");
  int start = 0;
  while (start <= body.GetLength()) {
    int comma = body.Find(L',', start);
    int end = comma < 0 ? body.GetLength() : comma;
    CString piece = body.Mid(start, end - start);
    start = end + 1;
    if (piece.IsEmpty())
      continue;
    int colon = piece.Find(L':');
    CString key = colon < 0 ? CString() : piece.Left(colon);
    CString value = colon < 0 ? piece : piece.Mid(colon + 1);
    key.Trim(L'"');
    value.Trim(L'"');
    m_values.SetAt(key, value);
  }
}

CString CUpdateReply::Get(LPCWSTR key) const
{
  CString value;
  if (!m_values.Lookup(key, value))
    return CString();
  return value;
}

bool CUpdateReply::IsLaunchable(const CString& coreVersion, const CString& brandVersion) const
{
  if (!HasValidValues())
    return false;
  return NamesNewer(s_coreVersionKey, s_coreUrlKey, coreVersion) ||
         NamesNewer(s_brandVersionKey, s_brandUrlKey, brandVersion);
}

bool CUpdateReply::HasValidValues() const
{
  for (LPCWSTR key : {s_coreVersionKey, s_brandVersionKey}) {
    CString value = Get(key);
    if (!value.IsEmpty() && !IsVersion(value))
      return false;
  }
  for (LPCWSTR key : {s_coreUrlKey, s_brandUrlKey}) {
    CString value = Get(key);
    if (!value.IsEmpty() && !IsAddress(value))
      return false;
  }
  return true;
}

bool CUpdateReply::NamesNewer(LPCWSTR versionKey, LPCWSTR urlKey, const CString& ours) const
{
  CString theirs = Get(versionKey);
  if (theirs.IsEmpty() || Get(urlKey).IsEmpty())
    return false;
  // A version of ours that cannot be read counts as the oldest.
  CString current = IsVersion(ours) ? ours : CString(L"0");
  return CompareVersions(theirs, current) > 0;
}

CString CUpdateReply::BuildArguments(const CString& brandName) const
{
  CString arguments;
  arguments.Format(L"/core_version=%s /core_url=%s /brand=%s /brand_version=%s /brand_url=%s",
                   Quote(Get(s_coreVersionKey)).GetString(), Quote(Get(s_coreUrlKey)).GetString(),
                   Quote(brandName).GetString(), Quote(Get(s_brandVersionKey)).GetString(),
                   Quote(Get(s_brandUrlKey)).GetString());
  return arguments;
}

bool CUpdateReply::IsVersion(const CString& text)
{
  if (text.IsEmpty())
    return false;
  bool afterDigit = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      afterDigit = true;
    } else if (c == L'.' && afterDigit) {
      afterDigit = false;
    } else {
      return false;
    }
  }
  return afterDigit;
}

bool CUpdateReply::IsAddress(const CString& text)
{
  CString lower = text;
  lower.MakeLower();
  int scheme = lower.Find(L"https://") == 0 ? 8 : lower.Find(L"http://") == 0 ? 7 : 0;
  // The scheme alone names no host.
  if (scheme == 0 || text.GetLength() == scheme)
    return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    wchar_t c = text[i];
    if (c <= L' ' || c == 0x7F || c == L'"' || c == L'\'' || c == 0x00A0)
      return false;
  }
  return true;
}

namespace {

// The number of group index of a version (0 past its end), saturated so a
// long run of digits cannot overflow.
unsigned GroupValue(const CString& version, int& at)
{
  int end = version.Find(L'.', at);
  if (end < 0)
    end = version.GetLength();
  unsigned value = at < end ? LeadingDigits<unsigned>(version.Mid(at, end - at)) : 0;
  at = end < version.GetLength() ? end + 1 : end;  // past the dot
  return value;
}

} // namespace

int CUpdateReply::CompareVersions(const CString& left, const CString& right)
{
  int l = 0;
  int r = 0;
  while (l < left.GetLength() || r < right.GetLength()) {
    unsigned a = GroupValue(left, l);
    unsigned b = GroupValue(right, r);
    if (a != b)
      return a < b ? -1 : 1;
  }
  return 0;
}

CString CUpdateReply::Quote(const CString& value)
{
  // Backslashes count only before a double quote: those are doubled and
  // the quote escaped, and the ones before the closing quote are doubled.
  CString quoted(L"\"");
  int backslashes = 0;
  for (int i = 0; i < value.GetLength(); ++i) {
    wchar_t c = value[i];
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    int count = c == L'"' ? backslashes * 2 + 1 : backslashes;
    for (int n = 0; n < count; ++n)
      quoted += L'\\';
    backslashes = 0;
    quoted += c;
  }
  for (int n = 0; n < backslashes * 2; ++n)
    quoted += L'\\';
  quoted += L'"';
  return quoted;
}

CString CUpdateReply::StripVersion(const CString& version)
{
  CString stripped = version;
  stripped.Trim(L'v');
  return stripped;
}
