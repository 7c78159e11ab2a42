// One control of a plug-in dialog (type code 25): id, label, rectangle,
// style, a bitmap from the plug-in's module and keyed resources. A copy
// shares the window and bitmap handles with its source.
#pragma once
#include <memory>
#include "Shared/IPluginWindow.h"
#include "Tessik/TRecordBase.h"

class CPluginWindowControl final
    : public TRecordBase<CPluginWindowControl, IPluginWindowControl, CDT_PLUGIN_WINDOW_CONTROL> {
public:
  CPluginWindowControl() = default;
  CPluginWindowControl(UINT id, CString label, CRect rect, DWORD style, DWORD bitmapId);
  CPluginWindowControl(const CPluginWindowControl& other);
  CPluginWindowControl& operator=(const CPluginWindowControl&) = delete;

  void SetHwnd(HWND window) override { m_hwnd = window; }
  HWND GetHwnd() override { return m_hwnd; }
  UINT GetID() override { return m_id; }
  CString GetLabel() override { return m_label; }
  CRect GetRect() override { return m_rect; }
  DWORD GetStyle() override { return m_style; }
  HBITMAP GetBitmap() override { return m_bitmap; }
  int ShowWindow(int command) override;
  int SetWindowTextW(CString text) override;
  int MoveWindow(CRect rect, BOOL repaint) override;
  int LoadControlResource(HMODULE module) override;
  int UnloadControlResource(HMODULE module) override;
  int AddResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD value) override;
  int AddResourceText(tagPLUGINCONTROL_RES_KEY key, CString value) override;
  int GetResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD& value) override;
  int GetResourceText(tagPLUGINCONTROL_RES_KEY key, CString& value) override;

private:
  UINT m_id = 0;
  CString m_label;
  CRect m_rect{0, 0, 0, 0};
  DWORD m_style = 0;
  DWORD m_bitmapId = 0;
  HWND m_hwnd = nullptr;
  HBITMAP m_bitmap = nullptr;
  // Shared by every copy that holds m_bitmap: only the last of them to
  // unload deletes it, so a copy never deletes a bitmap another still shows.
  std::shared_ptr<void> m_bitmapHolders;
  CMap<UINT, UINT, CString, LPCWSTR> m_texts;
  CMap<UINT, UINT, DWORD, DWORD> m_numbers;
};
