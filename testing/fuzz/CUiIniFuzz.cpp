// ui.ini through the calls the dialogs read it with (CORVDlg's ui.ini
// readers: a text of at most 255 characters with "" when missing, a number
// with 10 when missing): the limits and character masks of the shipped
// file, values of every kind and lines longer than the buffer, and the
// shipped file, with the shared damage. Every key of the shipped file is
// read from each case's file.
#include "CFuzzInputs.h"
#include "FuzzIni.h"

namespace tavuro_fuzz {

namespace {

const char* const s_limits[] = {"PASSWORD_MIN_CHARS", "PASSWORD_MAX_CHARS", "FIRSTNAME_MAX_CHARS",
                                "LASTNAME_MAX_CHARS", "EMAIL_MAX_CHARS"};
const char* const s_masks[] = {"FIRSTNAME_CHAR_MASK", "FIRSTNAME_VALID_CHARS", "LASTNAME_CHAR_MASK",
                               "LASTNAME_VALID_CHARS", "EMAIL_CHAR_MASK", "EMAIL_VALID_CHARS"};

class CUiIniFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_shipped = ShippedFile("ui.ini");
    if (m_shipped.empty()) {
      why = "the shipped ui.ini is missing";
      return false;
    }
    return true;
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string text;
    if (random.OneIn(5)) {
      text = m_shipped;
    } else {
      CIniSection limits{random.OneIn(10) ? "CHAR_LIMITS" : "char_limits", {}};
      for (const char* key : s_limits)
        if (!random.OneIn(5))
          limits.lines.push_back({key, random.OneIn(3) ? IniValue(random, "15") : random.Number()});
      CIniSection masks{"char_masks", {}};
      for (const char* key : s_masks)
        if (!random.OneIn(5))
          masks.lines.push_back({key, IniValue(random, "-'.@_+")});
      std::vector<CIniSection> sections = {limits, masks};
      if (random.OneIn(3))
        std::swap(sections[0], sections[1]);
      if (random.OneIn(4))
        sections.push_back(sections[static_cast<size_t>(random.Below(2))]);
      text = IniText(sections, random);
    }
    if (!random.OneIn(3))
      DamageSome(text, FORMAT_INI, random);
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    // A file of its own per case, as for ws.ini: the profile functions keep
    // the files they read.
    std::string path = m_folder.Unix() + "/ui" + std::to_string(++m_files) + ".ini";
    WriteFileBytes(path, input);
    const CString dosPath = DosPathOf(path);
    std::string fault;
    for (int s = 0; s < 2 && fault.empty(); ++s) {
      const wchar_t* section = s == 0 ? L"char_limits" : L"char_masks";
      const auto& keys = s == 0 ? s_limits : s_masks;
      const int count = s == 0 ? static_cast<int>(sizeof s_limits / sizeof *s_limits)
                               : static_cast<int>(sizeof s_masks / sizeof *s_masks);
      for (int k = 0; k < count; ++k) {
        const CString key(keys[k]);
        WCHAR text[256];
        for (WCHAR& c : text)
          c = L'#';
        const DWORD length = ::GetPrivateProfileStringW(section, key, L"", text, 256, dosPath);
        if (length > 255 || text[length] != 0)
          fault = "a text of " + std::to_string(length) + " characters in a buffer of 256";
        (void)::GetPrivateProfileIntW(section, key, 10, dosPath);
      }
    }
    (void)random;
    ::remove(path.c_str());
    return fault;
  }

private:
  tavuro_test::CTempFolder m_folder;
  std::string m_shipped;
  int m_files = 0;
};

} // namespace

CFuzzInput* NewUiIniFuzz()
{
  return new CUiIniFuzz;
}

} // namespace tavuro_fuzz
