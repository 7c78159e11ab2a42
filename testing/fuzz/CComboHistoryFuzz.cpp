// The combo box's history file through CSkinnableComboBox::LoadData: lines
// of names and addresses in the ANSI code page, in UTF-8 and in Japanese
// (two-byte characters, a lead byte left at the end), carriage returns,
// empty lines, no line feed at the end, lines far longer than any edit,
// thousands of items, hundreds of thousands of empty lines and files past
// the size limit, with the shared damage; each is loaded, in the thread's
// code page or in Japanese, into a combo box of plain strings, one that
// completes what is typed or one that keeps a record per item, and every
// item is read back.
#include <algorithm>
#include <memory>
#include "CFuzzInputs.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "ThreadCodePage.h"

namespace tavuro_fuzz {

namespace {

const tagCOMBOBOX_FUNCTION s_functions[] = {CBFN_PLAIN, CBFN_AUTOCOMPLETE, CBFN_TEXTLIST};

class CComboHistoryFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_path = m_folder.Unix() + "/history.txt";
    LPCWSTR className = AfxRegisterWndClass(0);
    if (!m_owner.CreateEx(0, className, L"history", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr)) {
      why = "no window for the combo boxes";
      return false;
    }
    int id = 100;
    for (tagCOMBOBOX_FUNCTION function : s_functions) {
      std::unique_ptr<CSkinnableComboBox> combo(new CSkinnableComboBox(function));
      if (!combo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 200, 200), &m_owner,
                         id++)) {
        why = "a combo box cannot be made";
        return false;
      }
      m_combos.push_back(std::move(combo));
    }
    return true;
  }

  ~CComboHistoryFuzz() override
  {
    for (auto& combo : m_combos)
      combo->DestroyWindow();
    m_combos.clear();
    if (m_owner.m_hWnd != nullptr)
      m_owner.DestroyWindow();
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string text;
    if (random.OneIn(400)) {
      // Past the size limit by a byte: no history at all.
      text.assign(CSkinnableComboBox::kMaxHistoryBytes + 1, 'x');
      for (size_t i = 1; i < text.size(); i += 7)
        text[i] = '\n';
      return text;
    }
    static const char* const s_lines[] = {
        "alice", "bob@tavuro.com", "+49 30 1234567", "M\xFCller",                // ANSI
        "M\xC3\xBCller", "\xE2\x82\xAC 5",                                     // UTF-8
        "\x93\xFA\x96\x7B", "\x83\x5C\x83\x74\x83\x67",                         // Japanese
        "", " ", "\r", "a\rb", "\t", "%s%n%x", "<b>", "\x81", "\xFF\xFE",
    };
    for (int i = random.Below(30); i > 0; --i) {
      switch (random.Below(20)) {
      case 0: text += std::string(static_cast<size_t>(random.Between(300, 70000)), 'w'); break;
      case 1: text += random.Bytes(random.Between(1, 20)); break;
      default: text += random.Pick(s_lines); break;
      }
      text += random.OneIn(6) ? "\r\n" : "\n";
    }
    if (random.OneIn(4) && !text.empty())
      text.pop_back();  // no line feed after the last line
    if (random.OneIn(30))
      text.append(static_cast<size_t>(random.Between(100000, 400000)), '\n');
    // Every line is an item, and the platform's list takes some 0.2 ms for
    // each under Wine: thousands of lines, not the shared damage's
    // hundreds of thousands, or a run would reach few cases.
    if (random.OneIn(40))
      for (int i = random.Between(1000, 5000); i > 0; --i)
        text += "name\n";
    if (random.OneIn(2)) {
      for (int i = random.Between(1, 3); i > 0; --i) {
        tagFUZZ_DAMAGE kind = static_cast<tagFUZZ_DAMAGE>(random.Below(DAMAGE_KINDS));
        Damage(text, kind == DAMAGE_HUGE_COUNT ? DAMAGE_BYTES : kind, FORMAT_TEXT, random);
      }
    }
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    WriteFileBytes(m_path, input);
    CSkinnableComboBox& combo = *m_combos[static_cast<size_t>(random.Below(static_cast<int>(m_combos.size())))];
    combo.ResetContent();
    {
      std::unique_ptr<tavuro_test::CThreadCodePage> japanese;
      if (random.OneIn(3))
        japanese.reset(new tavuro_test::CThreadCodePage(tavuro_test::CThreadCodePage::Japanese()));
      combo.LoadData(DosPathOf(m_path));
    }
    const int count = combo.GetCount();
    const size_t lines = input.size() > CSkinnableComboBox::kMaxHistoryBytes
                             ? 0
                             : static_cast<size_t>(std::count(input.begin(), input.end(), '\n'));
    if (count < 0 || static_cast<size_t>(count) > lines)
      return std::to_string(count) + " items from " + std::to_string(lines) + " lines";
    for (int i = 0; i < count; ++i) {
      if (combo.GetItemText(i).Find(L'\n') >= 0)
        return "an item holds a line feed";
      if (combo.GetFunction() == CBFN_TEXTLIST && combo.GetItemRecord(i) == nullptr)
        return "an item of a record list has no record";
    }
    combo.ResetContent();
    return std::string();
  }

  int CaseTimeoutSeconds() const override { return 60; }

private:
  tavuro_test::CTempFolder m_folder;
  std::string m_path;
  CWnd m_owner;
  std::vector<std::unique_ptr<CSkinnableComboBox>> m_combos;
};

} // namespace

CFuzzInput* NewComboHistoryFuzz()
{
  return new CComboHistoryFuzz;
}

} // namespace tavuro_fuzz
