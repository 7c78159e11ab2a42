// Whole-file reads and writes of the configuration: bytes, texts in the
// thread's ANSI code page, and the settings file's UTF-16LE form. The byte
// and text helpers report a file that cannot be opened or written to the
// user with the class library's standard file-error text.
#pragma once
#include <string>
#include "Platform/Afx/Afx.h"

class CConfigFiles {
public:
  // A new array of length + 1 bytes whose last byte is 0 (the caller
  // deletes it as an array) and the length; -1 for an empty file (silently)
  // or one that cannot be read (reported).
  static int ReadBytes(LPCWSTR path, BYTE** data);
  // The file converted from the ANSI code page into a new zero-terminated
  // array the caller deletes; FALSE for an empty or unreadable file.
  static BOOL ReadText(LPCWSTR path, wchar_t** text);
  static BOOL WriteBytes(LPCWSTR path, const BYTE* data, DWORD length);
  // The text in the ANSI code page, without terminator.
  static BOOL WriteText(LPCWSTR path, LPCWSTR text);

  // The whole file as UTF-16LE text (an odd last byte is dropped); false
  // when the file does not exist or cannot be read. Nothing is shown.
  static bool ReadUtf16File(const CString& path, CString& text);
  // The byte-order mark FF FE and the text as UTF-16LE, without terminator;
  // the file is replaced whole or, when the write fails, left as it was.
  static bool WriteUtf16File(const CString& path, const CString& text);

private:
  static bool ReadAll(LPCWSTR path, std::string& bytes, DWORD& error);
  static bool WriteAll(LPCWSTR path, const void* data, DWORD length, DWORD& error);
  static void Report(LPCWSTR path, DWORD error);
};
