// Recorders for the class layer's test seams: while one lives, its seam's
// calls (message boxes, file dialogs, the shell's verbs, multimedia
// command strings, PlaySound, the notification-area icon) reach it instead
// of the platform; it keeps what each call asked for (texts as UTF-8) and
// answers with the result it was given. Calls may come from any thread.
// The hook set before is restored when the recorder goes, so recorders
// nest. Header-only; the program links Afx.
#pragma once
#include <windows.h>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Afx/AfxMessageBox.h"
#include "Platform/Afx/AfxNotifyIcon.h"
#include "Platform/Afx/AfxShellOpen.h"
#include "Platform/Afx/AfxSound.h"
#include "Platform/Afx/CFileDialog.h"
#include "TestPaths.h"

namespace tavuro_test {

// A text a seam was given; null becomes "(null)", a resource number "#n".
inline std::string SeamText(LPCWSTR text)
{
  if (text == nullptr)
    return "(null)";
  if (IS_INTRESOURCE(text))
    return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(text)));
  return Narrow(text);
}

// What every recorder shares: the calls under a lock, and the previous hook.
template <class CALL, class HOOK>
class CSeamRecorder {
public:
  typedef HOOK (*SETTER)(HOOK);
  CSeamRecorder(const CSeamRecorder&) = delete;
  CSeamRecorder& operator=(const CSeamRecorder&) = delete;
  ~CSeamRecorder() { m_set(std::move(m_previous)); }

  std::vector<CALL> Calls() const
  {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
  }
  void Clear()
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
  }

protected:
  explicit CSeamRecorder(SETTER set) : m_set(set) {}
  void Install(HOOK hook) { m_previous = m_set(std::move(hook)); }
  void Add(CALL call)
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(call));
  }

private:
  SETTER m_set;
  HOOK m_previous;
  mutable std::mutex m_lock;
  std::vector<CALL> m_calls;
};

// ---- Message boxes ------------------------------------------------------

struct MESSAGE_BOX_CALL {
  HWND hWnd;
  std::string text;
  std::string caption;
  UINT type;
};

class CMessageBoxRecorder : public CSeamRecorder<MESSAGE_BOX_CALL, AFX_MESSAGEBOX_HOOK> {
public:
  // answer: the button every box returns (IDOK, IDYES, IDCANCEL, ...).
  explicit CMessageBoxRecorder(int answer = IDOK) : CSeamRecorder(AfxSetMessageBoxHook)
  {
    Install([this, answer](HWND hWnd, LPCWSTR text, LPCWSTR caption, UINT type) {
      Add({hWnd, SeamText(text), SeamText(caption), type});
      return answer;
    });
  }
};

// ---- File dialogs -------------------------------------------------------

struct FILE_DIALOG_CALL {
  BOOL open;                        // an open dialog (else a save dialog)
  HWND owner;
  std::vector<std::string> filter;  // name, pattern, name, pattern, ...
  std::string defaultExtension;
  std::string initialName;
  DWORD flags;
};

class CFileDialogRecorder : public CSeamRecorder<FILE_DIALOG_CALL, AFX_FILEDIALOG_HOOK> {
public:
  // chosen: the path every dialog answers with (Windows form, UTF-8); empty
  // cancels the dialog.
  explicit CFileDialogRecorder(const std::string& chosen = std::string()) : CSeamRecorder(AfxSetFileDialogHook)
  {
    Install([this, chosen](OPENFILENAMEW* ofn, BOOL open) -> BOOL {
      FILE_DIALOG_CALL call = {open, ofn->hwndOwner, {}, SeamText(ofn->lpstrDefExt), SeamText(ofn->lpstrFile),
                               ofn->Flags};
      for (LPCWSTR entry = ofn->lpstrFilter; entry != nullptr && *entry != 0; entry += ::lstrlenW(entry) + 1)
        call.filter.push_back(Narrow(entry));
      if (ofn->lpstrDefExt == nullptr)
        call.defaultExtension.clear();
      Add(std::move(call));
      if (chosen.empty())
        return FALSE;
      WString path = Widen(chosen);
      if (path.size() + 2 > ofn->nMaxFile)
        return FALSE;
      for (size_t i = 0; i < path.size(); ++i)
        ofn->lpstrFile[i] = static_cast<WCHAR>(path[i]);
      ofn->lpstrFile[path.size()] = 0;
      ofn->lpstrFile[path.size() + 1] = 0;
      return TRUE;
    });
  }
};

// ---- The shell's verbs --------------------------------------------------

struct SHELL_EXECUTE_CALL {
  HWND hWnd;
  std::string operation;  // "open", ... ("(null)": the default verb)
  std::string file;
  std::string parameters;
  std::string directory;
  INT show;
};

class CShellExecuteRecorder : public CSeamRecorder<SHELL_EXECUTE_CALL, AFX_SHELLEXECUTE_HOOK> {
public:
  // result: what every call returns; above 32 is success, 32 or less one of
  // the shell's errors (SE_ERR_NOASSOC, ...).
  explicit CShellExecuteRecorder(INT_PTR result = 42) : CSeamRecorder(AfxSetShellExecuteHook)
  {
    Install([this, result](HWND hWnd, LPCWSTR op, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show) {
      Add({hWnd, SeamText(op), SeamText(file), SeamText(params), SeamText(dir), show});
      return reinterpret_cast<HINSTANCE>(result);
    });
  }
};

// ---- Sounds -------------------------------------------------------------

class CMciRecorder : public CSeamRecorder<std::string, AFX_MCISENDSTRING_HOOK> {
public:
  // result: what every command returns (0, or an MCIERR_ code); reply: the
  // text written into a reply buffer the caller gives.
  explicit CMciRecorder(MCIERROR result = 0, const std::string& reply = std::string())
      : CSeamRecorder(AfxSetMciSendStringHook)
  {
    Install([this, result, reply](LPCWSTR command, LPWSTR ret, UINT cchReturn, HWND) {
      Add(SeamText(command));
      if (ret != nullptr && cchReturn > 0) {
        WString text = Widen(reply);
        UINT n = static_cast<UINT>(text.size()) < cchReturn ? static_cast<UINT>(text.size()) : cchReturn - 1;
        for (UINT i = 0; i < n; ++i)
          ret[i] = static_cast<WCHAR>(text[i]);
        ret[n] = 0;
      }
      return result;
    });
  }
};

struct PLAY_SOUND_CALL {
  std::string sound;
  HMODULE module;
  DWORD flags;
};

class CPlaySoundRecorder : public CSeamRecorder<PLAY_SOUND_CALL, AFX_PLAYSOUND_HOOK> {
public:
  explicit CPlaySoundRecorder(BOOL result = TRUE) : CSeamRecorder(AfxSetPlaySoundHook)
  {
    Install([this, result](LPCWSTR sound, HMODULE module, DWORD flags) {
      Add({SeamText(sound), module, flags});
      return result;
    });
  }
};

// ---- The notification-area icon ----------------------------------------

struct NOTIFY_ICON_CALL {
  DWORD message;  // NIM_ADD, NIM_MODIFY, NIM_DELETE, ...
  DWORD size;     // cbSize as given
  HWND hWnd;
  UINT id;
  UINT flags;     // NIF_ flags
  UINT callbackMessage;
  HICON icon;
  std::string tip;        // with NIF_TIP
  std::string infoTitle;  // with NIF_INFO
  std::string info;
  DWORD infoFlags;
  UINT version;           // with NIM_SETVERSION
};

class CNotifyIconRecorder : public CSeamRecorder<NOTIFY_ICON_CALL, AFX_NOTIFYICON_HOOK> {
public:
  explicit CNotifyIconRecorder(BOOL result = TRUE) : CSeamRecorder(AfxSetNotifyIconHook)
  {
    Install([this, result](DWORD message, PNOTIFYICONDATAW data) {
      NOTIFY_ICON_CALL call = {message, 0, nullptr, 0, 0, 0, nullptr, {}, {}, {}, 0, 0};
      if (data != nullptr) {
        // Only what the caller's record size covers is read.
        auto has = [data](size_t end) { return data->cbSize >= end; };
        call.size = data->cbSize;
        call.hWnd = data->hWnd;
        call.id = data->uID;
        call.flags = data->uFlags;
        call.callbackMessage = data->uCallbackMessage;
        call.icon = data->hIcon;
        if ((data->uFlags & NIF_TIP) && has(NOTIFYICONDATAW_V1_SIZE)) {
          // An early record holds 64 characters of tip, a later one 128.
          size_t room = (data->cbSize - offsetof(NOTIFYICONDATAW, szTip)) / sizeof(WCHAR);
          room = room < 128 ? room : 128;
          WString tip;
          for (size_t i = 0; i < room && data->szTip[i] != 0; ++i)
            tip += static_cast<char16_t>(data->szTip[i]);
          call.tip = Narrow(W(tip));
        }
        if ((data->uFlags & NIF_INFO) && has(offsetof(NOTIFYICONDATAW, dwInfoFlags) + sizeof data->dwInfoFlags)) {
          call.info = Narrow(data->szInfo);
          call.infoTitle = Narrow(data->szInfoTitle);
          call.infoFlags = data->dwInfoFlags;
        }
        if (message == NIM_SETVERSION && has(offsetof(NOTIFYICONDATAW, uVersion) + sizeof data->uVersion))
          call.version = data->uVersion;
      }
      Add(std::move(call));
      return result;
    });
  }
};

} // namespace tavuro_test
