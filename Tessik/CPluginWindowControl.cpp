#include "Tessik/CPluginWindowControl.h"
#include "Tessik/RecordMaps.h"

CPluginWindowControl::CPluginWindowControl(UINT id, CString label, CRect rect, DWORD style, DWORD bitmapId)
    : m_id(id), m_label(label), m_rect(rect), m_style(style), m_bitmapId(bitmapId)
{
}

CPluginWindowControl::CPluginWindowControl(const CPluginWindowControl& other)
    : TRecordBase(other), m_id(other.m_id), m_label(other.m_label), m_rect(other.m_rect), m_style(other.m_style),
      m_bitmapId(other.m_bitmapId), m_hwnd(other.m_hwnd), m_bitmap(other.m_bitmap),
      m_bitmapHolders(other.m_bitmapHolders)
{
  CopyMap(other.m_texts, m_texts);
  CopyMap(other.m_numbers, m_numbers);
}

int CPluginWindowControl::ShowWindow(int command)
{
  if (m_hwnd == nullptr)
    return 0;
  ::ShowWindow(m_hwnd, command);
  return 1;
}

int CPluginWindowControl::SetWindowTextW(CString text)
{
  return m_hwnd != nullptr && ::SetWindowTextW(m_hwnd, text) ? 1 : 0;
}

int CPluginWindowControl::MoveWindow(CRect rect, BOOL)
{
  return m_hwnd != nullptr && ::MoveWindow(m_hwnd, rect.left, rect.top, rect.Width(), rect.Height(), TRUE) ? 1 : 0;
}

int CPluginWindowControl::LoadControlResource(HMODULE module)
{
  if (m_bitmapId == 0)
    return 1;
  if (module == nullptr)
    return 0;
  HBITMAP bitmap = static_cast<HBITMAP>(
      ::LoadImageW(module, MAKEINTRESOURCEW(LOWORD(m_bitmapId)), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (bitmap == nullptr)
    return 0;
  m_bitmap = bitmap;
  m_bitmapHolders = std::make_shared<char>();
  return 1;
}

int CPluginWindowControl::UnloadControlResource(HMODULE)
{
  if (m_bitmap == nullptr)
    return 0;
  if (m_bitmapHolders.use_count() <= 1)
    ::DeleteObject(m_bitmap);
  m_bitmapHolders.reset();
  m_bitmap = nullptr;
  return 1;
}

int CPluginWindowControl::AddResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD value)
{
  m_numbers.SetAt(static_cast<UINT>(key), value);
  return 1;
}

int CPluginWindowControl::AddResourceText(tagPLUGINCONTROL_RES_KEY key, CString value)
{
  m_texts.SetAt(static_cast<UINT>(key), value);
  return 1;
}

int CPluginWindowControl::GetResourceNumber(tagPLUGINCONTROL_RES_KEY key, DWORD& value)
{
  return m_numbers.Lookup(static_cast<UINT>(key), value) ? 1 : 0;
}

int CPluginWindowControl::GetResourceText(tagPLUGINCONTROL_RES_KEY key, CString& value)
{
  return m_texts.Lookup(static_cast<UINT>(key), value) ? 1 : 0;
}
