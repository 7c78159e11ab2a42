// What the skin engine's tests share: skins written into temporary folders,
// fake skinnable objects, and pixels of memory DCs.
#pragma once
#include <windows.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "FixtureSkins.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace sabrel_test {

using tavuro_test::CTempFolder;

inline CString ToCString(const tavuro_test::WString& text)
{
  return CString(tavuro_test::W(text));
}

inline std::string Narrow(const CString& text)
{
  return tavuro_test::Narrow(text);
}

// A skin folder "<temp>/<name>" with a skin.xml and fixture files.
class CTempSkin {
public:
  explicit CTempSkin(const std::string& xml = std::string(), const std::string& name = "skin")
      : m_name(name)
  {
    ::mkdir(Unix().c_str(), 0755);
    if (!xml.empty())
      WriteXml(xml);
  }
  std::string Unix() const { return m_temp.Unix() + "/" + m_name; }
  CString Folder() const { return ToCString(tavuro_test::DosPath(Unix())); }
  void WriteXml(const std::string& xml) const { tavuro_test::WriteTextFile(Unix() + "/skin.xml", xml); }
  void WriteFile(const std::string& name, const std::string& bytes) const
  {
    tavuro_test::WriteTextFile(Unix() + "/" + name, bytes);
  }
  // Files of the fixture skin "Solid".
  void Copy(std::initializer_list<const char*> files) const
  {
    for (const char* file : files)
      tavuro_test::CopyFixtureFile("Solid", file, Unix());
  }
  // A fully read skin of this folder.
  std::unique_ptr<CSkinData> Load(int full = 1) const
  {
    auto skin = std::make_unique<CSkinData>(Folder());
    skin->Load(full);
    return skin;
  }

private:
  CTempFolder m_temp;
  std::string m_name;
};

// skin.xml text: a SKIN root holding body.
inline std::string SkinXml(const std::string& body, const std::string& rootAttributes = "name=\"Test\"")
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN " + rootAttributes + ">\n" + body + "\n</SKIN>\n";
}

// The events of several fake objects, in the order they happened.
struct CEventLog {
  std::vector<std::string> events;
  std::string Joined() const
  {
    std::string out;
    for (const std::string& e : events)
      out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

// A skinned object of the tests: records every skin it is handed and can
// run an action inside UpdateData.
class CFakeSkinnable : public ISkinnableObject {
public:
  CFakeSkinnable(std::string name, CEventLog* pLog) : m_name(std::move(name)), m_pLog(pLog) {}
  CString GetKey() override { return L"FAKE"; }
  void UpdateData(CSkinData* pSkin) override
  {
    ++m_updates;
    m_pLastSkin = pSkin;
    if (m_pLog != nullptr)
      m_pLog->events.push_back(m_name + ":" + (pSkin != nullptr ? Narrow(pSkin->GetSkinName()) : "null"));
    if (m_onUpdate)
      m_onUpdate();
  }
  void SetBackground(HBITMAP hBitmap) override { m_hBackground = hBitmap; }
  HBITMAP GetBackground() override { return m_hBackground; }

  int m_updates = 0;
  CSkinData* m_pLastSkin = nullptr;
  std::function<void()> m_onUpdate;

private:
  std::string m_name;
  CEventLog* m_pLog;
  HBITMAP m_hBackground = nullptr;
};

// The shared memory canvas with a class-layer DC on it, for the drawing
// functions that take one.
class CMemoryCanvas : public tavuro_test::CMemoryCanvas {
public:
  CMemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
      : tavuro_test::CMemoryCanvas(width, height, fill)
  {
    m_dc.Attach(Dc());
  }
  ~CMemoryCanvas() { m_dc.Detach(); }
  CDC* DC() { return &m_dc; }

private:
  CDC m_dc;
};

using tavuro_test::Hex;

} // namespace sabrel_test

namespace sabrel_test {

// A stored value as text: "absent" for a key the skin does not hold, "null"
// for one without a value, else the value (colour RRGGBB, rectangle
// l,t,r,b, size WxH, number, text, font face/weight/italic/underline,
// image WxH/bpp).
inline std::string StoredValue(CSkinData& skin, const CString& key)
{
  CMapStringToPtr* pMap = skin.GetAttributeMap(key);
  void* pValue = nullptr;
  if (pMap == nullptr || !pMap->Lookup(key, pValue))
    return "absent";
  if (pValue == nullptr)
    return "null";
  char buf[128];
  auto ends = [&](const wchar_t* suffix) {
    int n = lstrlenW(suffix);
    return key.GetLength() >= n && key.Right(n) == suffix;
  };
  if (ends(L"COLOR")) {
    const COLORREF c = *static_cast<COLORREF*>(pValue);
    snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
  }
  if (ends(L"RECT")) {
    const CRect& r = *static_cast<CRect*>(pValue);
    snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
  }
  if (ends(L"SIZE")) {
    const CSize& s = *static_cast<CSize*>(pValue);
    snprintf(buf, sizeof buf, "%dx%d", s.cx, s.cy);
    return buf;
  }
  if (ends(L"NUM") || ends(L"ANCHOR"))
    return std::to_string(*static_cast<UINT*>(pValue));
  if (ends(L"TEXT") || ends(L"SOUND"))
    return Narrow(*static_cast<CString*>(pValue));
  if (ends(L"FONT")) {
    LOGFONTW lf = {};
    static_cast<CFont*>(pValue)->GetLogFont(&lf);
    snprintf(buf, sizeof buf, "%s/%d%s%s", Narrow(lf.lfFaceName).c_str(), static_cast<int>(lf.lfWeight),
             lf.lfItalic ? "/italic" : "", lf.lfUnderline ? "/underline" : "");
    return buf;
  }
  if (ends(L"IMAGE")) {
    BITMAP bm = {};
    ::GetObjectW(*static_cast<HBITMAP*>(pValue), sizeof(bm), &bm);
    snprintf(buf, sizeof buf, "%dx%d/%d", static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight),
             static_cast<int>(bm.bmBitsPixel));
    return buf;
  }
  if (ends(L"ICON"))
    return *static_cast<HICON*>(pValue) != nullptr ? "icon" : "no icon";
  return "?";
}

} // namespace sabrel_test
