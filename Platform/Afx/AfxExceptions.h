// The class library's exceptions and the guard for entries from Win32.
// Exceptions are thrown as pointers (throw new CFileException(...)) and
// caught as CException*; the catcher calls Delete(), which frees an object
// made with new and leaves a shared static one (out of memory) alone.
#pragma once
#include <windows.h>
#include <cxxabi.h>
#include <exception>
#include <utility>
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

  // Frees the exception unless it is one of the shared static objects.
  void Delete();

  // Copies the message (truncated, zero-terminated) into lpszError; FALSE
  // and an empty text when the exception has none. *pnHelpContext is 0.
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
  // Shows the message (or the string resource nMessageID, or a general text)
  // in a message box through AfxMessageBox; returns the box's result.
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
  // Copies text into the caller's buffer as GetErrorMessage promises.
  static BOOL CopyErrorMessage(LPCWSTR text, LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext);

  BOOL m_bAutoDelete;
};

// An exception whose message is fixed by its class.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
public:
  explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

protected:
  virtual LPCWSTR GetMessageText() const { return nullptr; }
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
public:
  explicit CMemoryException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
  virtual LPCWSTR GetMessageText() const;
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
public:
  explicit CInvalidArgException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
  virtual LPCWSTR GetMessageText() const;
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
public:
  explicit CNotSupportedException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
  virtual LPCWSTR GetMessageText() const;
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
public:
  explicit CResourceException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
  virtual LPCWSTR GetMessageText() const;
};

// Thrown after the user has been told already; it carries no message.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
public:
  explicit CUserException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = CFileException::none, LONG lOsError = -1,
                          LPCWSTR lpszArchiveName = nullptr);

  // The cause that a Win32 error code stands for.
  static int PASCAL OsErrorToException(LONG lOsError);
  static void PASCAL ThrowOsError(LONG lOsError, LPCWSTR lpszFileName = nullptr);

  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCWSTR lpszFileName = nullptr);

// Writes a line about an exception that reached a Win32 entry to the debug
// output: the exception's message when it has one, else what kind it was.
void AfxReportEntryException(LPCSTR lpszEntry, LPCWSTR lpszMessage);

// The rule for every entry from Win32 (window procedure, hook, thread, timer
// and other callbacks): no C++ exception may unwind through Wine's frames.
// Such an entry runs its body through AfxCallGuarded, which catches the class
// library's exceptions (and deletes them), standard exceptions and anything
// else, reports them with AfxReportEntryException and returns the fallback.
// A thread that ends through AfxEndThread unwinds by a forced unwind, which
// is let through (which is also why the guard is not noexcept).
// The guard is never inlined: GCC compiles thread-local accesses wrongly in
// functions of the Windows calling convention (WINAPI, CALLBACK), clobbering
// registers such a function must keep, so an entry should do no more than
// call its guarded body.
//   LRESULT CALLBACK Proc(...) {
//     return AfxCallGuarded("Proc", [&] { return Handle(...); }, LRESULT(0));
//   }
template <class Fn, class R>
__attribute__((noinline)) R AfxCallGuarded(LPCSTR lpszEntry, Fn&& fn, R fallback)
{
  try {
    return std::forward<Fn>(fn)();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (CException* e) {
    WCHAR text[512];
    AfxReportEntryException(lpszEntry, e->GetErrorMessage(text, 512) ? text : L"class-library exception");
    e->Delete();
  } catch (const std::exception& e) {
    CString text(e.what());
    AfxReportEntryException(lpszEntry, text);
  } catch (...) {
    AfxReportEntryException(lpszEntry, L"unknown exception");
  }
  return fallback;
}

// The same for entries that return nothing.
template <class Fn>
__attribute__((noinline)) void AfxCallGuarded(LPCSTR lpszEntry, Fn&& fn)
{
  AfxCallGuarded(lpszEntry, [&] { std::forward<Fn>(fn)(); return 0; }, 0);
}
