// One skin: the values of its skin.xml by key, one table per value type,
// its descriptive header, its smileys and avatars, and one layout per
// dialog. The class reads skin.xml as its own SAX2 content handler, either
// the header only (the root element's attributes) or the whole file.
//
// A key that the vocabulary registers is present from construction with a
// null value until the skin sets it; an unregistered key is absent. Getters
// return pointers into the tables, valid until Unload; callers test them for
// null and never free them.
//
// A skin is outside input: values that do not parse, images that cannot be
// decoded or are too large, and files that are damaged leave the affected
// keys at null and the rest of the skin usable. UI thread only.
#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinLayoutData.h"
#include "Sabrel/Core/SkinSax.h"
#include "Sabrel/SabrelModuleLink.h"
#include "Shared/SkinKeys.h"

class CImage;

// The key of a per-control value: the control id in decimal, an underscore
// and the key ("1001_BACKGROUND_IMAGE").
CString SkinControlKey(int nControlID, LPCWSTR pszKey);

class CSkinData : public ISAXContentHandler {
public:
  // folder: the skin's folder, without a trailing backslash.
  explicit CSkinData(const CString& folder);
  virtual ~CSkinData();
  CSkinData(const CSkinData&) = delete;
  CSkinData& operator=(const CSkinData&) = delete;

  // Reads skin.xml of the folder: the header only (full = 0) or the whole
  // file. A missing or damaged file leaves what was read so far. Returns 1.
  int Load(int full);
  // Frees every value and layout and empties the value tables; the header,
  // smileys, avatars and the loaded flag stay.
  void Unload();
  int IsLoaded() const { return m_nLoaded; }
  void SetDebug(int debug) { m_nDebug = debug; }

  CString GetSkinName() const { return m_strName; }
  CString GetAuthor() const { return m_strAuthor; }
  CString GetCopyright() const { return m_strCopyright; }
  CString GetVersion() const { return m_strVersion; }
  CString GetDisplayName() const { return m_strDisplayName; }
  CString GetSkinCategory() const { return m_strCategory; }
  CString GetSkinPath() const { return m_strFolder; }
  // "file:\<folder>\<display_image>".
  CString GetDisplayImage() const;

  // Each: the stored pointer of a present key (null while the skin leaves
  // it unset), or pDefault for an absent key.
  COLORREF* GetColor(LPCWSTR key, COLORREF* pDefault);
  UINT* GetNumber(LPCWSTR key, UINT* pDefault);
  HBITMAP* GetImage(LPCWSTR key, HBITMAP* pDefault);
  // Reads the image table, as GetImage does.
  HICON* GetIcon(LPCWSTR key, HICON* pDefault);
  CRect* GetRect(LPCWSTR key, CRect* pDefault);
  CSize* GetSize(LPCWSTR key, CSize* pDefault);
  CFont* GetFont(LPCWSTR key, CFont* pDefault);
  CString* GetString(LPCWSTR key, CString* pDefault);
  // path becomes the full path of the key's sound when it has one; else it
  // is left as it was.
  void GetSound(LPCWSTR key, CString& path);

  CMapStringToString* GetSmileysMap() { return &m_mapSmileys; }
  CMapStringToString* GetAvatarMap() { return &m_mapAvatars; }
  CSkinLayoutData* GetLayoutData(int dialogId);

  // The table a key belongs to by its last word, or null.
  CMapStringToPtr* GetAttributeMap(const CString& key);
  // A new value for key made from text, typed by the key's last word; null
  // when the text is not valid for that type. The caller owns it.
  void* ConvertElemStringToValue(const CString& key, const CString& text);
  int ParseColor(const CString& text, COLORREF* pOut);
  int ParseRect(const CString& text, CRect* pOut);
  int ParseSize(const CString& text, CSize* pOut);
  int ParseFont(const CString& text, CFont* pOut);
  int ParseImage(const CString& text, HBITMAP* pOut);
  int ParseIcon(const CString& text, HICON* pOut);
  // Stores the element's value attribute under the current section's key as
  // a window section does; -1 when refused, else 0.
  int ProcessWindowElemAttributes(const CString& name, ISAXAttributes* pAttributes);

  // The process-wide registry of skin bitmaps that hold premultiplied alpha.
  static BOOL IsAlphaBitmap(HBITMAP hBitmap);
  // Premultiplies a freshly decoded 32-bit image and registers its bitmap.
  static void PremultiplyAlphaBitmap(CImage& image);
  // Deletes a skin bitmap and takes it out of the registry, so that a later
  // bitmap given the same handle is not taken for an alpha one.
  static void DeleteSkinBitmap(HBITMAP hBitmap);
  // A bitmap of the caller's own with the pixels of a skin bitmap (a DIB
  // section), registered for alpha when the source is; null when the
  // source is not a DIB section. Freed with DeleteSkinBitmap.
  static HBITMAP CopySkinBitmap(HBITMAP hSource);

  // ISAXContentHandler. The skin manager owns the object: Release never
  // deletes it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* pLocator) override;
  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE endDocument() override;
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const WCHAR* pPrefix, int nPrefix, const WCHAR* pUri,
                                               int nUri) override;
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const WCHAR* pPrefix, int nPrefix) override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* pNamespaceUri, int nNamespaceUri, const WCHAR* pLocalName,
                                         int nLocalName, const WCHAR* pQName, int nQName,
                                         ISAXAttributes* pAttributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* pNamespaceUri, int nNamespaceUri, const WCHAR* pLocalName,
                                       int nLocalName, const WCHAR* pQName, int nQName) override;
  HRESULT STDMETHODCALLTYPE characters(const WCHAR* pChars, int nChars) override;
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const WCHAR* pChars, int nChars) override;
  HRESULT STDMETHODCALLTYPE processingInstruction(const WCHAR* pTarget, int nTarget, const WCHAR* pData,
                                                  int nData) override;
  HRESULT STDMETHODCALLTYPE skippedEntity(const WCHAR* pName, int nName) override;

private:
  enum tagVALUE_TABLE {
    TABLE_NONE,
    TABLE_COLOR,
    TABLE_IMAGE,
    TABLE_ICON,
    TABLE_SIZE,
    TABLE_FONT,
    TABLE_RECT,
    TABLE_NUMBER,
    TABLE_TEXT,
  };
  static tagVALUE_TABLE TableOfKey(const CString& key);
  CMapStringToPtr* Table(tagVALUE_TABLE table);
  static void DeleteValue(tagVALUE_TABLE table, void* pValue);
  void RegisterKeys(const wchar_t* const* ppKeys);
  void FreeValues();
  void ClearParseState();

  void OnElementStart(const CString& name, ISAXAttributes* pAttributes);
  void OnElementEnd(const CString& name);
  void ReadHeader(ISAXAttributes* pAttributes);
  int StoreAttribute(const CString& section, const CString& name, const CString& text, BOOL bAllowUnregistered);
  void StoreTag(CMapStringToString& map, ISAXAttributes* pAttributes, LPCWSTR pszPathAttribute);
  void OnLayoutElement(const CString& name, ISAXAttributes* pAttributes);
  void OnDialog(ISAXAttributes* pAttributes);
  void OnLayer(ISAXAttributes* pAttributes);
  void OnControl(ISAXAttributes* pAttributes);
  void OnResizer(ISAXAttributes* pAttributes);
  void OnCustomProperty(const CString& name, ISAXAttributes* pAttributes);
  void EndLayer();
  void EndControl();
  // A bitmap of its own of an image file of the skin, or null; images that
  // declare more pixels than a skin may hold are not decoded.
  HBITMAP LoadSkinImage(const CString& name);
  // The file decoded once per read (null when it cannot be), premultiplied
  // when its name ends in png.
  const CImage* DecodedImage(const CString& name);
  void FreeDecodedImages();
  CString SkinFilePath(const CString& name) const;

  CMapStringToPtr m_mapNumber;
  CMapStringToPtr m_mapIcon;
  CMapStringToPtr m_mapImage;
  CMapStringToPtr m_mapColor;
  CMapStringToPtr m_mapFont;
  CMapStringToPtr m_mapRect;
  CMapStringToPtr m_mapSize;
  CMapStringToPtr m_mapText;
  CMapStringToString m_mapSmileys;
  CMapStringToString m_mapAvatars;
  CString m_strFolder;
  CString m_strName;
  CString m_strAuthor;
  CString m_strCopyright;
  CString m_strVersion;
  CString m_strDisplayName;
  CString m_strDisplayImage;
  CString m_strCategory;
  int m_nLoaded;
  int m_nDebug;
  int m_nFullLoad;
  CMapWordToPtr m_mapLayouts;
  long long m_nImagePixels;  // held since the last Unload, against the skin's budget
  std::map<std::u16string, std::unique_ptr<CImage>> m_decodedImages;  // during a read

  // Parse state.
  CString m_strSection;
  BOOL m_bInDialog;
  CSkinLayoutData* m_pCurrentLayout;
  CSkinBackgroundLayerData* m_pCurrentLayer;  // made at a LAYER's start, added or freed at its end
  int m_nCurrentID;
  CRect m_rcCurrentControl;
  CResizer::CBorderInfo m_borderInfo;
  int m_nSideMask;
  BOOL m_bCustom;
  CString m_strLayoutElement;
  int m_nElements;  // elements seen by the current Load

  LONG m_nRefCount;
};
