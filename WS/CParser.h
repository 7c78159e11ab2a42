// CParser: the request-body builder and reply reader of one content type.
// The request engine picks one by ws.ini's content_type for the body of a
// call and by its accept type for the reply.
#pragma once
#include "Platform/Afx/Afx.h"

struct IGlobalConfig2;
struct IWebRequest;

// Reply type codes that the engine stores with the reply.
constexpr int WSREPLY_NONE = 0;
constexpr int WSREPLY_FORM = 8;
constexpr int WSREPLY_JSON = 9;

class CParser {
public:
  // The body text of a call with these parameters.
  virtual CString BuildRequest(const CMapStringToString& params) = 0;
  // Reads a reply text into the request's result record.
  virtual void ParseResponse(IWebRequest* request, const CString& reply) = 0;
  // The reply type code of this parser.
  virtual int GetType() = 0;
  // The configuration through which the parser reaches the data factory;
  // lent for the parser's life.
  virtual void SetContext(IGlobalConfig2* config) { m_pConfig = config; }
  virtual ~CParser() {}

protected:
  IGlobalConfig2* m_pConfig = nullptr;
};
