// CJSONParser: the parser of "application/json": it builds no bodies and
// reads the reply of each known call into the record that the UI and the
// controller expect as the answered request's result.
#pragma once
#include "WS/CParser.h"

class CJSONParser : public CParser {
public:
  CString BuildRequest(const CMapStringToString& params) override { return CString(); }
  // An empty or invalid reply, a call without a reader, or a reader that
  // finds nothing to keep leaves the request without a result record. A
  // reply of another shape than the reader reads gives no record either,
  // except the archive's list, which every read reply gives.
  tagREPLY_READ ParseResponse(IWebRequest* request, const std::string& reply) override;
  int GetType() override { return WSREPLY_JSON; }
};
