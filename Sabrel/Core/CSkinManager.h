// The skin engine's process-wide singleton: the skins folder and the skins
// found in it (one CSkinData per skin, keyed by the skin's name), the
// current skin, the live skinned objects it hands every new skin to, and
// the two skin sounds.
//
// UI thread only; no locks. Registered objects are not owned: each
// unregisters before it is destroyed. An object may unregister itself or
// any other object inside UpdateData; objects registered during a
// notification got the skin at registration and are not notified again.
#pragma once
#include <windows.h>
#include <list>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

enum SKINSOUND {
  SKINSOUND_RECV = 1,  // a message was received
  SKINSOUND_SEND = 2,  // a message was sent
};

class CSkinManager {
public:
  // Keeps initMenuHook and, the first time, creates the singleton for the
  // folder (which may end in a backslash). The third argument has no
  // effect.
  static void Initialize(CString skinsFolder, BOOL initMenuHook, UINT reserved);
  static CSkinManager* GetInstance() { return m_pInstance; }
  static void Uninitialize();
  // The module with which the popup-menu skinning registers its class: the
  // one whose handle the menus' owner windows carry.
  static void SetInstanceHandle(HINSTANCE hInstance) { m_hInstance = hInstance; }
  static HINSTANCE GetInstanceHandle() { return m_hInstance; }
  // Plays the current skin's sound; 1 when the commands were sent.
  static int PlaySkinSound(SKINSOUND sound);

  void SetSkinPath(CString skinsFolder) { m_strSkinsFolder = skinsFolder; }
  // Reads the header of every sub-folder's skin.xml and selects the first
  // skin found; the number of skins found.
  int LoadSkinData();
  // Appends the skins' names in the table's order; how many it appended.
  int GetSkinNames(CStringArray* pNames);
  CMapStringToPtr* GetSkins() { return &m_mapSkins; }
  CSkinData* GetSkinData() { return m_pCurrentSkin; }
  // The skin of that name while it holds no values yet, else null.
  CSkinData* GetSkinData(CString name);
  // Makes the named skin current (reading it whole the first time) and, when
  // that changes the skin, notifies every registered object.
  void SelectSkin(CString name);
  // Finds the skin of that name (any case) by reading the folders anew,
  // reads it whole and makes it current; 1 on success.
  int LoadSkin(CString name);
  // Hands the current skin to the skinned menus, then to every registered
  // object, the most recently registered first.
  void NotifyControls();
  // Puts the object at the front of the list; with a current skin it gets
  // it at once and the result is 1, else 0.
  int RegisterSkinObject(ISkinnableObject* pObject);
  // Removes the first entry holding the object; always 0.
  int UnRegisterSkinObject(ISkinnableObject* pObject);

  static BOOL m_bInitMenuHook;

private:
  explicit CSkinManager(const CString& skinsFolder);
  ~CSkinManager();
  CSkinManager(const CSkinManager&) = delete;
  CSkinManager& operator=(const CSkinManager&) = delete;

  // The sub-folders of the skins folder that hold a readable skin.xml.
  std::vector<CString> SkinFolders() const;
  // Enters the skin under its name; a skin it replaces is freed, or kept
  // until the objects have moved on when it is the current one.
  void EnterSkin(CSkinData* pSkin);
  void RetireSkin(CSkinData* pSkin);
  void FreeRetiredSkins();

  static CSkinManager* m_pInstance;
  static HINSTANCE m_hInstance;

  CString m_strSkinsFolder;
  CString m_strCurrentName;
  CSkinData* m_pCurrentSkin;
  CMapStringToPtr m_mapSkins;
  // Entries emptied while a notification runs are removed after it.
  std::list<ISkinnableObject*> m_objects;
  int m_nNotifyDepth;
  BOOL m_bMenuHook;  // this manager installed the popup-menu skinning
  // Skins out of the table that objects may still hold values of.
  std::vector<CSkinData*> m_retiredSkins;
};
