// One loaded language pack (a Language.xml read through the platform's XML
// DOM): the dialog strings and control texts, button texts, message-box
// strings, system messages and their headers, preference settings, the menu
// definitions and the older menu texts. Every text the windows show comes
// from here.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/XmlDom.h"
#include "UI/Shell/CSettingItem.h"
#include "UI/TavuroUIModuleLink.h"

// One SYSMSG entry.
class CLangSysMsg {
public:
  CString m_key;
  int m_type = 0;  // the icon kind of the message box
  CString m_headerKey;
  CString m_text;
};

// Control id to text; the dialog's own id holds its caption.
typedef CMap<UINT, UINT, CString, const CString&> CControlTextMap;
// Setting id to item; the pack owns the items.
typedef CMap<WORD, WORD, CSettingItem*, CSettingItem*> CSettingItemTable;

class CXMLData {
public:
  // Menu slots of GetMenuNode.
  enum { MENU_MAIN = 0, MENU_BUDDYLIST = 1, MENU_SYSTRAY = 2, MENU_SLOTS = 4 };
  // The answer for a button or message-box string past the end of its list.
  static const wchar_t* const s_outOfBound;

  // Starts the component runtime on the calling thread and makes the DOM
  // document; a failure is shown in a message box and leaves the pack
  // without a document, so that Load fails.
  CXMLData();
  ~CXMLData();
  CXMLData(const CXMLData&) = delete;
  CXMLData& operator=(const CXMLData&) = delete;

  // Loads the file; TRUE when it is well-formed XML whose root carries the
  // language's name in its first attribute. The sections are read by
  // ParseNode afterwards.
  BOOL Load(const CString& path);
  // Reads every section below the element (the root when null).
  void ParseNode(IXMLDOMNode* node = nullptr);

  CString GetName() const { return m_name; }
  CString GetPath() const { return m_path; }

  // Borrowed; they live as long as the pack. Null when the pack has no
  // such DIALOG.
  CStringArray* GetDialogStrings(UINT dialogId) const;
  CControlTextMap* GetDialogControlTexts(UINT dialogId) const;
  // String 0 of the dialog, or empty.
  CString GetDialogCaption(UINT dialogId) const;

  // s_outOfBound for an index outside the list.
  CString GetButtonText(int index) const;
  // A string of the message box's DIALOG (15): empty when the pack has
  // none, s_outOfBound for an index outside its list.
  CString GetMessageBoxString(int index) const;

  CLangSysMsg* FindSysMsg(const CString& key) const;
  // The header text of the message's header key; empty when either is
  // unknown.
  CString GetSysMsgHeader(const CString& key) const;
  // 0 and empty for a key the pack does not hold.
  int GetSysMsgType(const CString& key) const;
  CString GetSysMsgText(const CString& key) const;

  // The menu definition of the slot with a reference for the caller, or
  // null.
  IXMLDOMElement* GetMenuNode(int slot) const;

  const CSettingItemTable& GetSettings() const { return m_settings; }

  // The older menu texts: row 0 holds the main-menu groups (keys 0 to 3 in
  // columns 0 to 3), rows 1 to 3 the buddy-list, notification-area and
  // group lists (keys 1 to 3 in column 0). Null when absent.
  CStringArray* GetLegacyMenuTexts(int row, int column, WORD key) const;

private:
  enum { LEGACY_ROWS = 4, LEGACY_COLUMNS = 4 };

  void CreateDocument();
  void ParseSection(IXMLDOMNode* node);
  void ParseButtons(IXMLDOMNode* section);
  void ParseSysMsgHeaders(IXMLDOMNode* section);
  void ParseSysMsgs(IXMLDOMNode* section);
  void ParseSettings(IXMLDOMNode* section);
  void ParseDialogs(IXMLDOMNode* dialog);
  void ParseMenus(IXMLDOMNode* section);
  void KeepMenuNode(int slot, IXMLDOMNode* node);
  void SetLegacyMenuTexts(int row, int column, WORD key, CStringArray* texts);

  void FreeDialogs();
  void FreeSysMsgs();
  void FreeSettings();
  void FreeLegacyMenus();

  IXMLDOMDocument* m_pDocument = nullptr;
  IXMLDOMElement* m_pRoot = nullptr;
  CString m_name;
  CString m_path;
  CMapWordToPtr m_dialogStrings;       // CStringArray*
  CMapWordToPtr m_dialogControlTexts;  // CControlTextMap*
  CStringArray m_buttons;
  CMapWordToPtr m_legacyMenus[LEGACY_ROWS][LEGACY_COLUMNS];  // CStringArray*
  IXMLDOMElement* m_menuNodes[MENU_SLOTS] = {};
  CSettingItemTable m_settings;
  CMapStringToString m_sysMsgHeaders;
  CMapStringToPtr m_sysMsgs;  // CLangSysMsg*
  bool m_comStarted = false;
};
