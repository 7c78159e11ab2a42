// The update check's reply map and the updater's command line: the reply
// text read into keys and values, the checks a reply must pass before the
// updater is started with its values, and the quoted command line.
#pragma once
#include "Platform/Afx/Afx.h"

class CUpdateReply {
public:
  static const wchar_t* const s_coreVersionKey;
  static const wchar_t* const s_coreUrlKey;
  static const wchar_t* const s_brandVersionKey;
  static const wchar_t* const s_brandUrlKey;

  CUpdateReply() = default;
  CUpdateReply(const CUpdateReply&) = delete;
  CUpdateReply& operator=(const CUpdateReply&) = delete;

  // Reads a flat object of text members into the map: the braces at either
  // end go, the rest is cut at commas, each piece at its first colon, and
  // the double quotes at either end of key and value go. A key seen again
  // is replaced; keys of earlier replies stay.
  void Parse(const CString& text);
  // The value of key, or an empty text.
  CString Get(LPCWSTR key) const;
  INT_PTR GetCount() const { return m_values.GetCount(); }

  // Whether the map's values may be handed to the updater, and name a
  // version newer than ours with an address to fetch it from.
  bool IsLaunchable(const CString& coreVersion, const CString& brandVersion) const;
  // The updater's arguments for the map's values and the brand's name.
  CString BuildArguments(const CString& brandName) const;

  // A version is one or more digits, with single dots between groups.
  static bool IsVersion(const CString& text);
  // An address is an http or https URL without blanks, quotes or control
  // characters.
  static bool IsAddress(const CString& text);
  // Orders two versions group by group as numbers (a missing group is 0):
  // below 0 when left is older, 0 when equal, above 0 when newer.
  static int CompareVersions(const CString& left, const CString& right);
  // The value as one quoted argument that the platform's argument rules
  // read back unchanged.
  static CString Quote(const CString& value);
  // The version with every "v" at either end removed.
  static CString StripVersion(const CString& version);

private:
  // A present version must be a version and a present address an address.
  bool HasValidValues() const;
  bool NamesNewer(LPCWSTR versionKey, LPCWSTR urlKey, const CString& ours) const;

  CMapStringToString m_values;
};
