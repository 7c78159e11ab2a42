// CFormParser: the parser of "application/x-www-form-urlencoded": it builds
// form bodies and reads no replies. Its encoding is also the one of every
// text the web-service layer puts into a URL (query pairs, placeholders),
// and its decoding the one the JSON readers apply to some names and values.
#pragma once
#include "WS/CParser.h"

class CFormParser : public CParser {
public:
  // "key=value" pairs joined by "&", in the map's order; pairs whose value
  // is "null" (any letter case) are left out.
  CString BuildRequest(const CMapStringToString& params) override;
  tagREPLY_READ ParseResponse(IWebRequest* request, const std::string& reply) override { return REPLY_READ; }
  int GetType() override { return WSREPLY_FORM; }

  // The text as UTF-8 with every byte of the reserved set written as "%XX"
  // (upper-case hexadecimal). The set: % = " < > \ ^ [ ] ` + $ , @ : ; / ! # ?
  // & ' and the bytes 1 to 32 and 124 to 255, so every byte that is not
  // ASCII is encoded.
  static CString EncodeText(const CString& text);
  // Undoes the encoding of the reserved set: "%XX" (upper-case hexadecimal)
  // of a reserved byte becomes that byte; a run of such bytes above 127 is
  // read as UTF-8 when it is valid UTF-8, else byte by byte as Latin-1.
  // Other text passes unchanged.
  static CString DecodeText(const CString& text);
  // The encoded key=value pairs of the map joined by "&", in the map's
  // order, leaving out values that are "null" (any letter case).
  static CString EncodePairs(const CMapStringToString& params);
  static bool IsReserved(unsigned char byte);
};
