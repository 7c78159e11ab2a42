// CBase64Coding: the Base64 coder (RFC 4648 alphabet, "=" padding) of the
// proxy socket's Basic and NTLM headers.
#pragma once
#include "Platform/Afx/Afx.h"

class CBase64Coding {
public:
  CBase64Coding();
  virtual void BuildDecodeTable();
  virtual ~CBase64Coding();

  // Characters are read one UTF-16 unit at a time; a unit above 255 is not
  // of the alphabet. 1, or 0 with an empty output.
  virtual int Decode(const CString& in, CByteArray& out);
  // Groups of four significant characters; TAB, LF, CR and space before a
  // group's characters are skipped. A "=" ends the decoding. A character
  // outside the alphabet, an input that ends inside a group, or one that
  // ends in blanks after its last group gives 0 and an empty output.
  virtual int Decode(const CByteArray& in, CByteArray& out);
  // The text form writes one CR LF after the first 72 characters, if the
  // input reaches that far in complete groups, and no further line break.
  virtual int Encode(const CByteArray& in, CString& out);
  // No line breaks.
  virtual int Encode(const CByteArray& in, CByteArray& out);

private:
  int DecodeUnits(const WCHAR* units, int count, CByteArray& out);
  CStringA EncodeText(const CByteArray& in, bool lineBreak);

  BYTE m_decodeTable[256];
};
