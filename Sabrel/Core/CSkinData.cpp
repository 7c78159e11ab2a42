// One skin read from its skin.xml through the platform's SAX2 reader.
#include "Sabrel/Core/CSkinData.h"
#include <shlwapi.h>
#include <cstring>
#include <unordered_set>
#include "Logging/Log.h"
#include "Sabrel/Core/SkinFiles.h"
#include "Shared/TextNumbers.h"

namespace {

// The platform's SAX2 reader and its interface (MSXML 3).
const CLSID kClsidSaxReader = {0x079AA557, 0x4A18, 0x424A, {0x8E, 0xEE, 0xE3, 0x9F, 0x0A, 0x8D, 0x41, 0xB9}};
const IID kIidSaxReader = {0xA4F96ED0, 0xF829, 0x476E, {0x81, 0xC0, 0xCD, 0xC7, 0xBD, 0x2A, 0x08, 0x02}};

// Element names are matched on at most this many characters.
constexpr int kMaxElementName = 999;
// The face of a LOGFONT.
constexpr int kMaxFaceName = 31;

// Skins are outside input. A picture is decoded only when its header
// declares no more than these sizes, and one skin decodes no more pixels
// than its budget (256 MB at 32 bits a pixel) between loads.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 4096LL * 4096LL;
constexpr long long kMaxSkinPixels = 64LL * 1024LL * 1024LL;
// Skin pictures are compressed files of kilobytes; a larger file is no
// picture of a skin.
constexpr DWORD kMaxImageFileBytes = 32 * 1024 * 1024;
// No window draws text near this size; larger ones only cost memory when
// their glyphs are rendered.
constexpr int kMaxFontPoints = 1000;

// The 22 tables a skin registers, in the order it registers them.
const wchar_t* const* const kRegisteredTables[] = {
    SKINKEYS_MSGARCHIVE, SKINKEYS_HEADERCTRL, SKINKEYS_TOOLTIP, SKINKEYS_SEARCHBAR, SKINKEYS_STATE,
    SKINKEYS_LISTBTNCTRL, SKINKEYS_WINDOW_MENUBAR, SKINKEYS_BUTTON, SKINKEYS_WINDOW, SKINKEYS_WINDOW_MINMAX,
    SKINKEYS_CHECKBOX, SKINKEYS_RADIOBUTTON, SKINKEYS_COMBOBOX, SKINKEYS_STATIC, SKINKEYS_MESSAGE_CSS,
    SKINKEYS_SOUNDS, SKINKEYS_DEFAULT, SKINKEYS_TOOLBAR, SKINKEYS_MENU, SKINKEYS_VOIPCONTROL,
    SKINKEYS_THEMES_CSS, SKINKEYS_RESIZER_GRIP,
};

const wchar_t* const kSections[] = {
    L"SKIN", L"WINDOW", L"WINDOW_MINMAX", L"WINDOW_MENUBAR", L"SMILEYS", L"AVATARSET", L"MESSAGE",
    L"BUTTON", L"STATIC", L"VOIPCONTROL", L"CHECKBOX", L"RADIOBUTTON", L"COMBOBOX", L"TOOLBAR",
    L"MENU", L"LAYOUT", L"SOUNDS", L"LISTBTNCTRL", L"STATE", L"SEARCHBAR", L"TOOLTIP",
    L"HEADERCTRL", L"MSGARCHIVE", L"DEFAULT", L"RESIZER_GRIP", L"THEMES",
};

// Sections whose elements store registered keys only.
const wchar_t* const kWindowSections[] = {
    L"WINDOW", L"WINDOW_MINMAX", L"WINDOW_MENUBAR", L"BUTTON", L"STATIC", L"CHECKBOX", L"VOIPCONTROL",
    L"RADIOBUTTON", L"TOOLBAR", L"MENU", L"COMBOBOX", L"SOUNDS", L"LISTBTNCTRL", L"STATE",
    L"SEARCHBAR", L"TOOLTIP", L"HEADERCTRL", L"MSGARCHIVE", L"RESIZER_GRIP", L"DEFAULT",
};

// End tags that clear the current section; the others leave it set.
const wchar_t* const kSectionClearingEnds[] = {
    L"SKIN", L"WINDOW", L"WINDOW_MINMAX", L"WINDOW_MENUBAR", L"MESSAGE", L"SMILEYS", L"SOUNDS",
    L"DEFAULT", L"WINDOW_BUTTON",
};

template <size_t N>
bool IsOneOf(const CString& name, const wchar_t* const (&names)[N])
{
  for (const wchar_t* candidate : names)
    if (name == candidate)
      return true;
  return false;
}

// Keys and file names are compared by code unit, not by language rules.
bool EndsWith(const CString& text, LPCWSTR suffix, BOOL ignoreCase = FALSE)
{
  int n = lstrlenW(suffix);
  return text.GetLength() >= n &&
         ::CompareStringOrdinal(text.GetString() + text.GetLength() - n, n, suffix, n, ignoreCase) == CSTR_EQUAL;
}

bool EndsWithNoCase(const CString& text, LPCWSTR suffix)
{
  return EndsWith(text, suffix, TRUE);
}

// An attribute's value by its (lower-case) name.
bool GetAttribute(ISAXAttributes* pAttributes, LPCWSTR name, CString& value)
{
  if (pAttributes == nullptr)
    return false;
  const WCHAR* pValue = nullptr;
  int nValue = 0;
  if (pAttributes->getValueFromName(L"", 0, name, lstrlenW(name), &pValue, &nValue) != S_OK)
    return false;
  value = pValue != nullptr && nValue > 0 ? CString(pValue, nValue) : CString();
  return true;
}

int HexDigit(WCHAR ch)
{
  if (ch >= L'0' && ch <= L'9')
    return ch - L'0';
  if (ch >= L'a' && ch <= L'f')
    return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F')
    return ch - L'A' + 10;
  return -1;
}

// A decimal integer at pos as a formatted read takes it: blanks, a sign,
// then at least one digit; pos moves past it.
bool ReadInteger(const CString& text, int& pos, int& value)
{
  const int length = text.GetLength();
  while (pos < length && (text[pos] == L' ' || text[pos] == L'\t'))
    ++pos;
  bool negative = false;
  if (pos < length && (text[pos] == L'-' || text[pos] == L'+'))
    negative = text[pos++] == L'-';
  if (pos >= length || text[pos] < L'0' || text[pos] > L'9')
    return false;
  value = 0;
  while (pos < length && text[pos] >= L'0' && text[pos] <= L'9')
    value = AppendDecimalDigit(value, text[pos++] - L'0');
  if (negative)
    value = -value;
  return true;
}

// Anchor words, each adding its bit.
UINT ParseAnchor(const CString& source, bool& valid)
{
  CString text = source;
  text.Trim();
  text.MakeUpper();
  valid = !text.IsEmpty();
  struct Word {
    const wchar_t* name;
    UINT bit;
  };
  static const Word kWords[] = {{L"TOP", 1},     {L"BOTTOM", 2},   {L"LEFT", 4},
                                {L"RIGHT", 8},   {L"VCENTER", 16}, {L"HCENTER", 32}};
  UINT bits = 0;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(L',', start);
    int end = comma < 0 ? text.GetLength() : comma;
    CString piece = text.Mid(start, end - start);
    for (const Word& word : kWords)
      if (piece == word.name)
        bits |= word.bit;
    if (comma < 0)
      break;
    start = comma + 1;
  }
  return bits;
}

int FontWeight(const CString& styles)
{
  struct Weight {
    const wchar_t* word;
    int weight;
  };
  // A longer word before the shorter word it contains.
  static const Weight kWeights[] = {
      {L"THIN", 100},     {L"EXTRALIGHT", 200}, {L"ULTRALIGHT", 200}, {L"LIGHT", 300},
      {L"REGULAR", 400},  {L"MEDIUM", 500},     {L"SEMIBOLD", 600},   {L"DEMIBOLD", 600},
      {L"EXTRABOLD", 800}, {L"ULTRABOLD", 800}, {L"BOLD", 700},       {L"HEAVY", 900},
  };
  for (const Weight& w : kWeights)
    if (styles.Find(w.word) >= 0)
      return w.weight;
  return FW_NORMAL;
}

std::unordered_set<HBITMAP>& AlphaBitmaps()
{
  static std::unordered_set<HBITMAP> registry;
  return registry;
}

const CRect kNoRect(-1, -1, -1, -1);

} // namespace

CString SkinControlKey(int nControlID, LPCWSTR pszKey)
{
  CString key;
  key.Format(L"%d_%s", nControlID, pszKey != nullptr ? pszKey : L"");
  return key;
}

// ---- Construction and tables ---------------------------------------------------

CSkinData::CSkinData(const CString& folder)
    : m_strFolder(folder), m_nLoaded(0), m_nDebug(0), m_nFullLoad(0), m_nImagePixels(0), m_bInDialog(FALSE),
      m_pCurrentLayout(nullptr), m_pCurrentLayer(nullptr), m_nCurrentID(-1), m_rcCurrentControl(kNoRect),
      m_borderInfo(), m_nSideMask(0), m_bCustom(FALSE), m_nElements(0), m_nRefCount(0)
{
  m_borderInfo.nID = -1;
  // Sized for the registered keys, so that lookups while painting stay short.
  m_mapColor.InitHashTable(211);
  m_mapRect.InitHashTable(211);
  m_mapImage.InitHashTable(157);
  m_mapFont.InitHashTable(157);
  m_mapText.InitHashTable(67);
  m_mapNumber.InitHashTable(67);
  m_mapSize.InitHashTable(17);
  m_mapIcon.InitHashTable(17);
  for (const wchar_t* const* ppKeys : kRegisteredTables)
    RegisterKeys(ppKeys);
}

CSkinData::~CSkinData()
{
  // The skin manager unloads a skin before it deletes it; a skin deleted
  // without that still frees what it holds.
  ClearParseState();
  FreeValues();
}

CSkinData::tagVALUE_TABLE CSkinData::TableOfKey(const CString& key)
{
  if (EndsWith(key, L"COLOR"))
    return TABLE_COLOR;
  if (EndsWith(key, L"IMAGE"))
    return TABLE_IMAGE;
  if (EndsWith(key, L"ICON"))
    return TABLE_ICON;
  if (EndsWith(key, L"SIZE"))
    return TABLE_SIZE;
  if (EndsWith(key, L"FONT"))
    return TABLE_FONT;
  if (EndsWith(key, L"RECT"))
    return TABLE_RECT;
  if (EndsWith(key, L"NUM") || EndsWith(key, L"ANCHOR"))
    return TABLE_NUMBER;
  if (EndsWith(key, L"SOUND") || EndsWith(key, L"TEXT"))
    return TABLE_TEXT;
  return TABLE_NONE;
}

CMapStringToPtr* CSkinData::Table(tagVALUE_TABLE table)
{
  switch (table) {
  case TABLE_COLOR:
    return &m_mapColor;
  case TABLE_IMAGE:
    return &m_mapImage;
  case TABLE_ICON:
    return &m_mapIcon;
  case TABLE_SIZE:
    return &m_mapSize;
  case TABLE_FONT:
    return &m_mapFont;
  case TABLE_RECT:
    return &m_mapRect;
  case TABLE_NUMBER:
    return &m_mapNumber;
  case TABLE_TEXT:
    return &m_mapText;
  default:
    return nullptr;
  }
}

void CSkinData::DeleteValue(tagVALUE_TABLE table, void* pValue)
{
  if (pValue == nullptr)
    return;
  switch (table) {
  case TABLE_COLOR:
    delete static_cast<COLORREF*>(pValue);
    break;
  case TABLE_IMAGE: {
    HBITMAP* pBitmap = static_cast<HBITMAP*>(pValue);
    DeleteSkinBitmap(*pBitmap);
    delete pBitmap;
    break;
  }
  case TABLE_ICON: {
    HICON* pIcon = static_cast<HICON*>(pValue);
    if (*pIcon != nullptr)
      ::DestroyIcon(*pIcon);
    delete pIcon;
    break;
  }
  case TABLE_SIZE:
    delete static_cast<CSize*>(pValue);
    break;
  case TABLE_FONT:
    delete static_cast<CFont*>(pValue);
    break;
  case TABLE_RECT:
    delete static_cast<CRect*>(pValue);
    break;
  case TABLE_NUMBER:
    delete static_cast<UINT*>(pValue);
    break;
  case TABLE_TEXT:
    delete static_cast<CString*>(pValue);
    break;
  default:
    break;
  }
}

void CSkinData::RegisterKeys(const wchar_t* const* ppKeys)
{
  for (; *ppKeys != nullptr; ++ppKeys) {
    CString key(*ppKeys);
    tagVALUE_TABLE table = TableOfKey(key);
    // Registration does not know ANCHOR: such keys stay unregistered.
    if (table == TABLE_NONE || EndsWith(key, L"ANCHOR"))
      continue;
    Table(table)->SetAt(key, nullptr);
  }
}

void CSkinData::FreeValues()
{
  static const tagVALUE_TABLE kTables[] = {TABLE_NUMBER, TABLE_COLOR, TABLE_SIZE, TABLE_RECT,
                                           TABLE_FONT,   TABLE_ICON,  TABLE_IMAGE, TABLE_TEXT};
  for (tagVALUE_TABLE table : kTables) {
    CMapStringToPtr* pMap = Table(table);
    POSITION pos = pMap->GetStartPosition();
    while (pos != nullptr) {
      CString key;
      void* pValue = nullptr;
      pMap->GetNextAssoc(pos, key, pValue);
      DeleteValue(table, pValue);
    }
    pMap->RemoveAll();
  }
  POSITION pos = m_mapLayouts.GetStartPosition();
  while (pos != nullptr) {
    WORD id = 0;
    void* pLayout = nullptr;
    m_mapLayouts.GetNextAssoc(pos, id, pLayout);
    delete static_cast<CSkinLayoutData*>(pLayout);
  }
  m_mapLayouts.RemoveAll();
  m_nImagePixels = 0;
}

void CSkinData::Unload()
{
  ClearParseState();
  FreeValues();
}

void CSkinData::ClearParseState()
{
  delete m_pCurrentLayer;
  m_pCurrentLayer = nullptr;
  m_pCurrentLayout = nullptr;
  m_strSection.Empty();
  m_bInDialog = FALSE;
  m_nCurrentID = -1;
  m_rcCurrentControl = kNoRect;
  m_borderInfo = CResizer::CBorderInfo();
  m_borderInfo.nID = -1;
  m_nSideMask = 0;
  m_bCustom = FALSE;
  m_strLayoutElement.Empty();
}

// ---- Loading ---------------------------------------------------------------------

int CSkinData::Load(int full)
{
  m_nFullLoad = full;
  HRESULT hrCom = ::CoInitialize(nullptr);
  ISAXXMLReader* pReader = nullptr;
  HRESULT hr = ::CoCreateInstance(kClsidSaxReader, nullptr, CLSCTX_ALL, kIidSaxReader,
                                  reinterpret_cast<void**>(&pReader));
  if (FAILED(hr) || pReader == nullptr) {
    LogWrite(LOGLEVEL_SEVERE, L"Error %08X", static_cast<unsigned>(hr));
    if (SUCCEEDED(hrCom))
      ::CoUninitialize();
    return 1;
  }
  pReader->putContentHandler(this);
  CString path = m_strFolder + L"\\skin.xml";
  LogWrite(LOGLEVEL_SEVERE, L"Parsing document: %s", static_cast<LPCWSTR>(m_strFolder));
  // The file is handed to the reader as a stream: the reader's own loading
  // by address takes minutes for a file of a megabyte, and fails for a
  // folder whose name holds '#'.
  IStream* pStream = nullptr;
  hr = ::SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_NONE, FILE_ATTRIBUTE_NORMAL, FALSE, nullptr,
                                &pStream);
  if (SUCCEEDED(hr) && pStream != nullptr) {
    ClearParseState();
    m_nElements = 0;
    VARIANT input;
    ::VariantInit(&input);
    V_VT(&input) = VT_UNKNOWN;
    V_UNKNOWN(&input) = pStream;
    hr = pReader->parse(input);
    pStream->Release();
    // A header read stops the reader by failing at the first element, which
    // the reader reports as E_FAIL: that is the header read's success.
    if (full == 0 && hr == E_FAIL && m_nElements > 0)
      hr = S_OK;
  }
  LogWrite(LOGLEVEL_SEVERE, L"Parse result code: %08x", static_cast<unsigned>(hr));
  pReader->putContentHandler(nullptr);
  pReader->Release();
  // A file that ends inside a layer or dialog leaves nothing half made.
  ClearParseState();
  FreeDecodedImages();
  if (SUCCEEDED(hrCom))
    ::CoUninitialize();
  return 1;
}

// ---- Header and getters ----------------------------------------------------------

CString CSkinData::GetDisplayImage() const
{
  CString text;
  text.Format(L"file:\\%s\\%s", static_cast<LPCWSTR>(m_strFolder), static_cast<LPCWSTR>(m_strDisplayImage));
  return text;
}

namespace {

template <class T>
T* LookupValue(CMapStringToPtr& map, LPCWSTR key, T* pDefault)
{
  auto* pPair = map.PLookup(key != nullptr ? key : L"");
  return pPair != nullptr ? static_cast<T*>(pPair->value) : pDefault;
}

} // namespace

COLORREF* CSkinData::GetColor(LPCWSTR key, COLORREF* pDefault)
{
  return LookupValue(m_mapColor, key, pDefault);
}

UINT* CSkinData::GetNumber(LPCWSTR key, UINT* pDefault)
{
  return LookupValue(m_mapNumber, key, pDefault);
}

HBITMAP* CSkinData::GetImage(LPCWSTR key, HBITMAP* pDefault)
{
  return LookupValue(m_mapImage, key, pDefault);
}

HICON* CSkinData::GetIcon(LPCWSTR key, HICON* pDefault)
{
  auto* pPair = m_mapImage.PLookup(key != nullptr ? key : L"");
  return pPair != nullptr ? static_cast<HICON*>(pPair->value) : pDefault;
}

CRect* CSkinData::GetRect(LPCWSTR key, CRect* pDefault)
{
  return LookupValue(m_mapRect, key, pDefault);
}

CSize* CSkinData::GetSize(LPCWSTR key, CSize* pDefault)
{
  return LookupValue(m_mapSize, key, pDefault);
}

CFont* CSkinData::GetFont(LPCWSTR key, CFont* pDefault)
{
  return LookupValue(m_mapFont, key, pDefault);
}

CString* CSkinData::GetString(LPCWSTR key, CString* pDefault)
{
  return LookupValue(m_mapText, key, pDefault);
}

void CSkinData::GetSound(LPCWSTR key, CString& path)
{
  CString* pPath = GetString(key, nullptr);
  if (pPath != nullptr)
    path = *pPath;
}

CSkinLayoutData* CSkinData::GetLayoutData(int dialogId)
{
  void* pLayout = nullptr;
  if (!m_mapLayouts.Lookup(static_cast<WORD>(dialogId & 0xFFFF), pLayout))
    return nullptr;
  return static_cast<CSkinLayoutData*>(pLayout);
}

CMapStringToPtr* CSkinData::GetAttributeMap(const CString& key)
{
  return Table(TableOfKey(key));
}

// ---- Values ----------------------------------------------------------------------

int CSkinData::ParseColor(const CString& text, COLORREF* pOut)
{
  if (text.GetLength() != 6)
    return 0;
  int digits[6];
  for (int i = 0; i < 6; ++i)
    if ((digits[i] = HexDigit(text[i])) < 0)
      return 0;
  if (pOut != nullptr)
    *pOut = RGB(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
  return 1;
}

int CSkinData::ParseRect(const CString& text, CRect* pOut)
{
  int values[4] = {0, 0, 0, 0};
  int pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.GetLength() || text[pos] != L',')
        return 0;
      ++pos;
    }
    if (!ReadInteger(text, pos, values[i]) || values[i] < 0)
      return 0;
  }
  if (pOut != nullptr)
    pOut->SetRect(values[0], values[1], values[2], values[3]);
  return 1;
}

int CSkinData::ParseSize(const CString& text, CSize* pOut)
{
  CSize size(0, 0);
  int x = text.FindOneOf(L"xX");
  if (text.GetLength() >= 3 && x >= 1) {
    size.cx = LeadingInteger(text.Left(x));
    size.cy = LeadingInteger(text.Mid(x + 1));
    if (size.cx < 0 || size.cy < 0)
      return 0;
  }
  if (pOut != nullptr)
    *pOut = size;
  return 1;
}

int CSkinData::ParseFont(const CString& text, CFont* pOut)
{
  int faceEnd = text.Find(L',');
  int sizeEnd = faceEnd >= 0 ? text.Find(L',', faceEnd + 1) : -1;
  if (faceEnd < 0 || sizeEnd < 0) {
    LogWrite(LOGLEVEL_SEVERE,
             L"Unable to load font invalid comma index,nFontFaceDelimIndex =%d, nFontSizeDelimIndex=%d", faceEnd,
             sizeEnd);
    return 0;
  }
  CString face = text.Left(faceEnd);
  CString sizeText = text.Mid(faceEnd + 1, sizeEnd - faceEnd - 1);
  CString styles = text.Mid(sizeEnd + 1);
  styles.MakeUpper();
  int points = LeadingInteger(sizeText);
  if (points < 0 || points > kMaxFontPoints || pOut == nullptr)
    return 0;
  LOGFONTW logFont = {};
  logFont.lfHeight = points * 10;
  logFont.lfWeight = FontWeight(styles);
  logFont.lfItalic = styles.Find(L"ITALIC") >= 0 ? TRUE : FALSE;
  logFont.lfUnderline = styles.Find(L"UNDERLINE") >= 0 ? TRUE : FALSE;
  lstrcpynW(logFont.lfFaceName, face.Left(kMaxFaceName), kMaxFaceName + 1);
  if (!pOut->CreatePointFontIndirect(&logFont)) {
    LogWrite(LOGLEVEL_WARNING, L"ParseFont Failed ==> %s =>CFont(%s,%s,%s)", static_cast<LPCWSTR>(text),
             static_cast<LPCWSTR>(face), static_cast<LPCWSTR>(sizeText), static_cast<LPCWSTR>(styles));
    return 0;
  }
  return 1;
}

CString CSkinData::SkinFilePath(const CString& name) const
{
  // File names stay as the skin gives them (existing skins use relative
  // paths that may leave the folder).
  return m_strFolder + L"\\" + name;
}

const CImage* CSkinData::DecodedImage(const CString& name)
{
  CString path = SkinFilePath(name);
  const std::u16string key(reinterpret_cast<const char16_t*>(path.GetString()), path.GetLength());
  auto found = m_decodedImages.find(key);
  if (found != m_decodedImages.end())
    return found->second.get();
  // A file that cannot be decoded is remembered as such too.
  std::unique_ptr<CImage>& entry = m_decodedImages[key];
  // The file is read once and decoded from memory; its header says first
  // whether the picture fits.
  std::vector<BYTE> bytes;
  int width = 0;
  int height = 0;
  if (!ReadWholeFile(path, kMaxImageFileBytes, bytes) || !ReadImageSize(bytes.data(), bytes.size(), &width, &height)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to read image %s", static_cast<LPCWSTR>(path));
    return nullptr;
  }
  const long long pixels = static_cast<long long>(width) * height;
  if (width > kMaxImageSide || height > kMaxImageSide || pixels > kMaxImagePixels ||
      m_nImagePixels + pixels > kMaxSkinPixels) {
    LogWrite(LOGLEVEL_SEVERE, L"Image too large %s (%d x %d)", static_cast<LPCWSTR>(path), width, height);
    return nullptr;
  }
  IStream* pStream = ::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (pStream == nullptr)
    return nullptr;
  auto image = std::make_unique<CImage>();
  HRESULT hr = image->Load(pStream);
  pStream->Release();
  if (FAILED(hr) || image->IsNull() || !image->IsDIBSection())
    return nullptr;
  if (EndsWithNoCase(name, L"png"))
    PremultiplyAlphaBitmap(*image);
  entry = std::move(image);
  return entry.get();
}

void CSkinData::FreeDecodedImages()
{
  for (auto& entry : m_decodedImages)
    if (entry.second != nullptr)
      AlphaBitmaps().erase(static_cast<HBITMAP>(*entry.second));
  m_decodedImages.clear();
}

HBITMAP CSkinData::LoadSkinImage(const CString& name)
{
  // Each file is decoded once per read; every key that names it gets a
  // bitmap of its own, copied from the decoded one.
  const CImage* pImage = DecodedImage(name);
  if (pImage == nullptr)
    return nullptr;
  const long long pixels = static_cast<long long>(pImage->GetWidth()) * pImage->GetHeight();
  if (m_nImagePixels + pixels > kMaxSkinPixels)
    return nullptr;
  HBITMAP hCopy = CopySkinBitmap(*pImage);
  if (hCopy != nullptr)
    m_nImagePixels += pixels;
  return hCopy;
}

HBITMAP CSkinData::CopySkinBitmap(HBITMAP hSource)
{
  DIBSECTION dib = {};
  if (hSource == nullptr || ::GetObjectW(hSource, sizeof(dib), &dib) != static_cast<int>(sizeof(dib)) ||
      dib.dsBm.bmBits == nullptr)
    return nullptr;
  BITMAPINFOHEADER header = dib.dsBmih;
  void* pBits = nullptr;
  HBITMAP hCopy = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits,
                                     nullptr, 0);
  if (hCopy == nullptr)
    return nullptr;
  const size_t bytes = static_cast<size_t>(dib.dsBm.bmWidthBytes) * static_cast<size_t>(dib.dsBm.bmHeight);
  memcpy(pBits, dib.dsBm.bmBits, bytes);
  if (IsAlphaBitmap(hSource))
    AlphaBitmaps().insert(hCopy);
  return hCopy;
}

int CSkinData::ParseImage(const CString& text, HBITMAP* pOut)
{
  HBITMAP hBitmap = LoadSkinImage(text);
  if (hBitmap == nullptr)
    return 0;
  if (pOut != nullptr)
    *pOut = hBitmap;
  else
    DeleteSkinBitmap(hBitmap);
  return 1;
}

int CSkinData::ParseIcon(const CString& text, HICON* pOut)
{
  CString path = SkinFilePath(text);
  int width = 0;
  int height = 0;
  if (!ReadImageFileSize(path, &width, &height) || width > 256 || height > 256)
    return 0;
  HICON hIcon = static_cast<HICON>(::LoadImageW(nullptr, path, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  if (hIcon == nullptr)
    return 0;
  if (pOut != nullptr)
    *pOut = hIcon;
  else
    ::DestroyIcon(hIcon);
  return 1;
}

void* CSkinData::ConvertElemStringToValue(const CString& key, const CString& text)
{
  if (EndsWith(key, L"COLOR")) {
    COLORREF color = 0;
    return ParseColor(text, &color) ? new COLORREF(color) : nullptr;
  }
  if (EndsWith(key, L"IMAGE")) {
    HBITMAP hBitmap = nullptr;
    return ParseImage(text, &hBitmap) ? new HBITMAP(hBitmap) : nullptr;
  }
  if (EndsWith(key, L"ICON")) {
    HICON hIcon = nullptr;
    return ParseIcon(text, &hIcon) ? new HICON(hIcon) : nullptr;
  }
  if (EndsWith(key, L"SIZE")) {
    CSize size;
    return ParseSize(text, &size) ? new CSize(size) : nullptr;
  }
  if (EndsWith(key, L"FONT")) {
    CFont* pFont = new CFont;
    if (ParseFont(text, pFont))
      return pFont;
    delete pFont;
    return nullptr;
  }
  if (EndsWith(key, L"RECT")) {
    CRect rect;
    return ParseRect(text, &rect) ? new CRect(rect) : nullptr;
  }
  if (EndsWith(key, L"NUM"))
    return new UINT(static_cast<UINT>(LeadingInteger(text)));
  if (EndsWith(key, L"TEXT"))
    return new CString(text);
  if (EndsWith(key, L"SOUND")) {
    CString path = SkinFilePath(text);
    return IsReadableFile(path) ? new CString(path) : nullptr;
  }
  if (EndsWith(key, L"ANCHOR")) {
    bool valid = false;
    UINT bits = ParseAnchor(text, valid);
    return valid ? new UINT(bits) : nullptr;
  }
  return nullptr;
}

int CSkinData::StoreAttribute(const CString& section, const CString& name, const CString& text,
                              BOOL bAllowUnregistered)
{
  CString key = section + L"_" + name;
  tagVALUE_TABLE table = TableOfKey(key);
  CMapStringToPtr* pMap = Table(table);
  if (pMap == nullptr)
    return -1;
  auto* pPair = pMap->PLookup(key);
  if (pPair == nullptr && !bAllowUnregistered)
    return -1;
  void* pValue = ConvertElemStringToValue(key, text);
  if (pValue == nullptr)
    return -1;
  // A value stored earlier under the key gives way to the new one.
  if (pPair != nullptr) {
    DeleteValue(table, pPair->value);
    pPair->value = pValue;
  } else {
    pMap->SetAt(key, pValue);
  }
  m_nLoaded = 1;
  return 0;
}

int CSkinData::ProcessWindowElemAttributes(const CString& name, ISAXAttributes* pAttributes)
{
  CString value;
  if (!GetAttribute(pAttributes, L"value", value))
    return -1;
  return StoreAttribute(m_strSection, name, value, FALSE);
}

// ---- Alpha bitmaps ---------------------------------------------------------------

BOOL CSkinData::IsAlphaBitmap(HBITMAP hBitmap)
{
  return hBitmap != nullptr && AlphaBitmaps().count(hBitmap) != 0;
}

void CSkinData::PremultiplyAlphaBitmap(CImage& image)
{
  HBITMAP hBitmap = image;
  if (hBitmap == nullptr || IsAlphaBitmap(hBitmap) || image.GetBPP() < 32 || image.GetBits() == nullptr)
    return;
  for (int y = 0; y < image.GetHeight(); ++y) {
    BYTE* pPixel = static_cast<BYTE*>(image.GetPixelAddress(0, y));
    for (int x = 0; x < image.GetWidth(); ++x, pPixel += 4) {
      const unsigned alpha = pPixel[3];
      pPixel[0] = static_cast<BYTE>(pPixel[0] * alpha / 255);
      pPixel[1] = static_cast<BYTE>(pPixel[1] * alpha / 255);
      pPixel[2] = static_cast<BYTE>(pPixel[2] * alpha / 255);
    }
  }
  AlphaBitmaps().insert(hBitmap);
}

void CSkinData::DeleteSkinBitmap(HBITMAP hBitmap)
{
  if (hBitmap == nullptr)
    return;
  AlphaBitmaps().erase(hBitmap);
  ::DeleteObject(hBitmap);
}

// ---- Content handler ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CSkinData::QueryInterface(REFIID, void** ppv)
{
  if (ppv != nullptr)
    *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CSkinData::AddRef()
{
  return static_cast<ULONG>(++m_nRefCount);
}

ULONG STDMETHODCALLTYPE CSkinData::Release()
{
  return static_cast<ULONG>(m_nRefCount);
}

HRESULT STDMETHODCALLTYPE CSkinData::putDocumentLocator(ISAXLocator*)
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::startDocument()
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::endDocument()
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::startPrefixMapping(const WCHAR*, int, const WCHAR*, int)
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::endPrefixMapping(const WCHAR*, int)
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::characters(const WCHAR*, int)
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::ignorableWhitespace(const WCHAR*, int)
{
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::processingInstruction(const WCHAR*, int, const WCHAR*, int)
{
  LogWrite(LOGLEVEL_SEVERE, L"processingInstruction");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::skippedEntity(const WCHAR*, int)
{
  LogWrite(LOGLEVEL_SEVERE, L"skippedEntity");
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CSkinData::startElement(const WCHAR*, int, const WCHAR* pLocalName, int nLocalName,
                                                  const WCHAR*, int, ISAXAttributes* pAttributes)
{
  // Called from the platform's reader: nothing may unwind through it.
  try {
    ++m_nElements;
    int length = nLocalName < 0 ? 0 : (nLocalName > kMaxElementName ? kMaxElementName : nLocalName);
    CString name = pLocalName != nullptr && length > 0 ? CString(pLocalName, length) : CString();
    name.MakeUpper();
    LogWrite(LOGLEVEL_SEVERE, L"ElementKey='%s'!", static_cast<LPCWSTR>(name));
    if (m_nFullLoad == 0) {
      // A header read takes the root's attributes and stops the reader at
      // once, whatever the root is, so that it never stores values.
      if (name == L"SKIN")
        ReadHeader(pAttributes);
      return E_FAIL;
    }
    OnElementStart(name, pAttributes);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT STDMETHODCALLTYPE CSkinData::endElement(const WCHAR*, int, const WCHAR* pLocalName, int nLocalName,
                                                const WCHAR*, int)
{
  try {
    int length = nLocalName < 0 ? 0 : (nLocalName > kMaxElementName ? kMaxElementName : nLocalName);
    CString name = pLocalName != nullptr && length > 0 ? CString(pLocalName, length) : CString();
    name.MakeUpper();
    OnElementEnd(name);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// ---- Elements ------------------------------------------------------------------------

void CSkinData::ReadHeader(ISAXAttributes* pAttributes)
{
  struct Field {
    const wchar_t* attribute;
    CString CSkinData::*field;
  };
  static const Field kFields[] = {
      {L"name", &CSkinData::m_strName},
      {L"author", &CSkinData::m_strAuthor},
      {L"copyright", &CSkinData::m_strCopyright},
      {L"version", &CSkinData::m_strVersion},
      {L"display_name", &CSkinData::m_strDisplayName},
      {L"display_image", &CSkinData::m_strDisplayImage},
      {L"category", &CSkinData::m_strCategory},
  };
  for (const Field& f : kFields) {
    CString value;
    if (GetAttribute(pAttributes, f.attribute, value))
      this->*f.field = value;
  }
}

void CSkinData::OnElementStart(const CString& name, ISAXAttributes* pAttributes)
{
  if (IsOneOf(name, kSections)) {
    m_strSection = name;
    LogWrite(LOGLEVEL_SEVERE, L"Root XML Section = %s", static_cast<LPCWSTR>(name));
  }
  if (m_strSection == L"SKIN") {
    ReadHeader(pAttributes);
  } else if (IsOneOf(m_strSection, kWindowSections)) {
    if (name != m_strSection)
      ProcessWindowElemAttributes(name, pAttributes);
  } else if (m_strSection == L"MESSAGE" || m_strSection == L"THEMES") {
    CString value;
    if (GetAttribute(pAttributes, L"value", value)) {
      int stored = StoreAttribute(m_strSection, name, value, TRUE);
      LogWrite(LOGLEVEL_INFO, L"Store Message Format[%s=%s,stored=%d]", static_cast<LPCWSTR>(name),
               static_cast<LPCWSTR>(value), stored);
    } else {
      LogWrite(LOGLEVEL_INFO, L"Store Message Format Failed, Key VALUE not found! [%s]", static_cast<LPCWSTR>(name));
    }
  } else if (m_strSection == L"SMILEYS") {
    if (name == L"ICON")
      StoreTag(m_mapSmileys, pAttributes, L"image");
    else
      LogWrite(LOGLEVEL_WARNING, L"Unknown Smileys internal tag = %s!", static_cast<LPCWSTR>(name));
  } else if (m_strSection == L"AVATARSET") {
    if (name == L"AVATAR")
      StoreTag(m_mapAvatars, pAttributes, L"src");
    else
      LogWrite(LOGLEVEL_WARNING, L"Unknown Avatar internal tag = %s!", static_cast<LPCWSTR>(name));
  } else if (m_strSection == L"LAYOUT") {
    OnLayoutElement(name, pAttributes);
  } else {
    LogWrite(LOGLEVEL_SEVERE, L"Undefined XML Elem Section = %s", static_cast<LPCWSTR>(name));
  }
}

void CSkinData::OnElementEnd(const CString& name)
{
  if (IsOneOf(name, kSectionClearingEnds))
    m_strSection.Empty();
  if (name == L"DIALOG") {
    m_bInDialog = FALSE;
    m_pCurrentLayout = nullptr;
  } else if (name == L"LAYER") {
    EndLayer();
  } else if (name == L"CONTROL") {
    EndControl();
  }
}

void CSkinData::StoreTag(CMapStringToString& map, ISAXAttributes* pAttributes, LPCWSTR pszPathAttribute)
{
  CString tag;
  CString file;
  if (GetAttribute(pAttributes, L"tag", tag) && GetAttribute(pAttributes, pszPathAttribute, file))
    map.SetAt(tag, SkinFilePath(file));
}

void CSkinData::OnLayoutElement(const CString& name, ISAXAttributes* pAttributes)
{
  if (name == L"LAYOUT")
    return;
  if (name == L"DIALOG") {
    OnDialog(pAttributes);
    return;
  }
  // Everything else belongs to a dialog; a refused DIALOG leaves none.
  if (!m_bInDialog || m_pCurrentLayout == nullptr) {
    LogWrite(LOGLEVEL_SEVERE, L"Unknown window layout element with key KEY='%s'", static_cast<LPCWSTR>(name));
    return;
  }
  if (name == L"LAYER")
    OnLayer(pAttributes);
  else if (name == L"CONTROL")
    OnControl(pAttributes);
  else if (name == L"RESIZER")
    OnResizer(pAttributes);
  else if (m_bCustom)
    OnCustomProperty(name, pAttributes);
  else
    LogWrite(LOGLEVEL_SEVERE, L"Unknown LAYOUT subelement = %s", static_cast<LPCWSTR>(name));
}

void CSkinData::OnDialog(ISAXAttributes* pAttributes)
{
  delete m_pCurrentLayer;
  m_pCurrentLayer = nullptr;
  m_pCurrentLayout = nullptr;
  m_bInDialog = FALSE;
  CString idText;
  CString maxText;
  CString minText;
  CString customText;
  if (!GetAttribute(pAttributes, L"id", idText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout attribute ID");
    return;
  }
  if (!GetAttribute(pAttributes, L"max_size", maxText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout attribute MAX SIZE");
    return;
  }
  if (!GetAttribute(pAttributes, L"min_size", minText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout attribute MIN SIZE");
    return;
  }
  GetAttribute(pAttributes, L"custom", customText);
  int id = LeadingInteger(idText);
  CSize maximum;
  CSize minimum;
  if (id == 0 || !ParseSize(maxText, &maximum) || !ParseSize(minText, &minimum)) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid window layout values id=%s,maxsize=%s,minsize=%s",
             static_cast<LPCWSTR>(idText), static_cast<LPCWSTR>(maxText), static_cast<LPCWSTR>(minText));
    return;
  }
  BOOL custom = customText == L"true";
  CSkinLayoutData* pLayout = new CSkinLayoutData(static_cast<UINT>(id), maximum, minimum, custom);
  WORD key = static_cast<WORD>(id & 0xFFFF);
  void* pOld = nullptr;
  if (m_mapLayouts.Lookup(key, pOld))
    delete static_cast<CSkinLayoutData*>(pOld);
  m_mapLayouts.SetAt(key, pLayout);
  m_pCurrentLayout = pLayout;
  m_bInDialog = TRUE;
  m_nCurrentID = id;
  m_bCustom = custom;
  m_strLayoutElement = L"DIALOG";
}

void CSkinData::OnLayer(ISAXAttributes* pAttributes)
{
  delete m_pCurrentLayer;
  m_pCurrentLayer = nullptr;
  m_strLayoutElement = L"LAYER";
  CString zorderText;
  CString rectText;
  CString imageText;
  CString colorText;
  CString optionsText;
  CString borderText;
  if (!GetAttribute(pAttributes, L"zorder_num", zorderText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract layer zorder value");
    return;
  }
  if (!GetAttribute(pAttributes, L"rect", rectText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract layer rect value");
    return;
  }
  const bool hasImage = GetAttribute(pAttributes, L"bg_image", imageText);
  const bool hasColor = GetAttribute(pAttributes, L"bg_color", colorText);
  if (!hasImage && !hasColor) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract layer background image or background color");
    return;
  }
  GetAttribute(pAttributes, L"options", optionsText);
  GetAttribute(pAttributes, L"border_color", borderText);

  CRect rect;
  COLORREF background = 0;
  COLORREF border = 0;
  const bool rectValid = ParseRect(rectText, &rect) != 0;
  const bool colorValid = hasColor && ParseColor(colorText, &background);
  const bool borderValid = ParseColor(borderText, &border) != 0;
  // The picture is decoded only for a layer that has a rectangle.
  HBITMAP hImage = rectValid && hasImage ? LoadSkinImage(imageText) : nullptr;
  UINT option = 0;
  static const wchar_t* const kOptions[] = {L"WSTRETCH", L"HSTRETCH", L"ANCLEFT", L"ANCRIGHT", L"ANCTOP",
                                            L"ANCBOTTOM"};
  for (UINT i = 0; i < 6; ++i)
    if (optionsText.Find(kOptions[i]) >= 0)
      option = i + 1;
  if (!rectValid || (!(colorValid && borderValid) && hImage == nullptr)) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid Layer entry bRect=%d,bBgColor=%d,bBgBorderColor=%d,bImage=%d\n",
             rectValid ? 1 : 0, colorValid ? 1 : 0, borderValid ? 1 : 0, hImage != nullptr ? 1 : 0);
    DeleteSkinBitmap(hImage);
    return;
  }
  m_pCurrentLayer = new CSkinBackgroundLayerData(static_cast<UINT>(LeadingInteger(zorderText)), rect, option,
                                                 background, border, hImage);
}

void CSkinData::EndLayer()
{
  if (m_strLayoutElement == L"LAYER" && m_pCurrentLayer != nullptr && m_pCurrentLayout != nullptr) {
    m_pCurrentLayout->AddLayer(m_pCurrentLayer);
    m_pCurrentLayer = nullptr;
  }
  delete m_pCurrentLayer;
  m_pCurrentLayer = nullptr;
}

void CSkinData::OnControl(ISAXAttributes* pAttributes)
{
  m_strLayoutElement = L"CONTROL";
  m_nSideMask = 0;
  m_borderInfo = CResizer::CBorderInfo();
  m_borderInfo.nID = -1;
  m_rcCurrentControl = kNoRect;
  CString idText;
  CString rectText;
  CString customText;
  if (!GetAttribute(pAttributes, L"id", idText) || !GetAttribute(pAttributes, L"rect", rectText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout attribute RECT");
    return;
  }
  GetAttribute(pAttributes, L"custom", customText);
  int id = LeadingInteger(idText);
  CRect rect;
  if (id == 0 || !ParseRect(rectText, &rect)) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid window control values values id=%s,rect=%s", static_cast<LPCWSTR>(idText),
             static_cast<LPCWSTR>(rectText));
    return;
  }
  m_nCurrentID = id;
  m_rcCurrentControl = rect;
  m_bCustom = customText == L"true";
}

void CSkinData::EndControl()
{
  if (m_strLayoutElement != L"CONTROL")
    return;
  if (m_nCurrentID != 0 && m_rcCurrentControl != kNoRect && m_pCurrentLayout != nullptr) {
    // Only a control whose four sides were all given gets a resize rule.
    m_borderInfo.nID = m_nSideMask == 15 ? m_nCurrentID : -1;
    m_pCurrentLayout->AddControl(static_cast<UINT>(m_nCurrentID), m_rcCurrentControl, m_borderInfo);
  }
  m_rcCurrentControl = kNoRect;
  m_nCurrentID = -1;
  m_borderInfo.nID = -1;
  m_nSideMask = 0;
}

void CSkinData::OnResizer(ISAXAttributes* pAttributes)
{
  CString side;
  CString anchorText;
  CString controlText;
  CString sizingText;
  if (!GetAttribute(pAttributes, L"side", side)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout resizer attribute Side");
    return;
  }
  if (!GetAttribute(pAttributes, L"anchor", anchorText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout resizer attribute anchor");
    return;
  }
  if (!GetAttribute(pAttributes, L"control_id", controlText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout resizer attribute controlid");
    return;
  }
  if (!GetAttribute(pAttributes, L"sizing", sizingText)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract window layout resizer attribute sizing");
    return;
  }
  side.MakeUpper();
  int anchor = LeadingInteger(anchorText);
  int controlId = LeadingInteger(controlText);
  int sizing = LeadingInteger(sizingText);
  CResizer::CBorder* pBorder = nullptr;
  int bit = 0;
  if (side == L"TOP") {
    pBorder = &m_borderInfo.top;
    bit = 1;
  } else if (side == L"LEFT") {
    pBorder = &m_borderInfo.left;
    bit = 2;
  } else if (side == L"RIGHT") {
    pBorder = &m_borderInfo.right;
    bit = 4;
  } else if (side == L"BOTTOM") {
    pBorder = &m_borderInfo.bottom;
    bit = 8;
  }
  if (controlId < 0) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid side resizer control id, value =%s", static_cast<LPCWSTR>(controlText));
    return;
  }
  if (pBorder == nullptr) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid side resizer value, value =%s", static_cast<LPCWSTR>(side));
    return;
  }
  if (anchor < CResizer::RSZ_FIXED || anchor > CResizer::RSZ_KEEP_HEIGHT) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid resizer anchor value=%s", static_cast<LPCWSTR>(anchorText));
    return;
  }
  if (sizing < CResizer::RSZ_LEFT || sizing > CResizer::RSZ_VCENTER) {
    LogWrite(LOGLEVEL_SEVERE, L"Invalid resizer sizing value=%s", static_cast<LPCWSTR>(sizingText));
    return;
  }
  pBorder->eType = anchor;
  pBorder->ID = controlId;
  pBorder->RelType = sizing;
  m_nSideMask |= bit;
}

void CSkinData::OnCustomProperty(const CString& name, ISAXAttributes* pAttributes)
{
  CString value;
  CString key = SkinControlKey(m_nCurrentID, name);
  if (!GetAttribute(pAttributes, L"value", value)) {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to extract attribute with key KEY='%s' and attribute ATTRIB='value'",
             static_cast<LPCWSTR>(key));
    return;
  }
  CString prefix;
  prefix.Format(L"%d", m_nCurrentID);
  int stored = StoreAttribute(prefix, name, value, TRUE);
  LogWrite(LOGLEVEL_INFO, L"StoreCustomControlProperty[%s=%s,stored=%d]", static_cast<LPCWSTR>(key),
           static_cast<LPCWSTR>(value), stored);
}
