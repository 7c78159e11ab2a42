// CParser: the request-body builder and reply reader of one content type.
// The request engine picks one by ws.ini's content_type for the body of a
// call and by its accept type for the reply.
#pragma once
#include <string>
#include "Platform/Afx/Afx.h"

struct IGlobalConfig2;
struct IWebRequest;

// Reply type codes that the engine stores with the reply.
constexpr int WSREPLY_NONE = 0;
constexpr int WSREPLY_FORM = 8;
constexpr int WSREPLY_JSON = 9;

// What a reader made of a reply.
enum tagREPLY_READ {
  REPLY_READ = 0,         // read (or nothing to read: another status, a call without a reader)
  REPLY_WRONG_SHAPE = 1,  // valid, but not the value the call's reader reads
  REPLY_UNREADABLE = 2,   // not the JSON the call's reader reads: empty or damaged on the way
};

class CParser {
public:
  // The body text of a call with these parameters.
  virtual CString BuildRequest(const CMapStringToString& params) = 0;
  // Reads a reply (its UTF-8 bytes) into the request's result record; says
  // whether the reply was what the call's reader reads. The request's
  // status is already set for this exchange.
  virtual tagREPLY_READ ParseResponse(IWebRequest* request, const std::string& reply) = 0;
  // The reply type code of this parser.
  virtual int GetType() = 0;
  // The configuration through which the parser reaches the data factory;
  // lent for the parser's life.
  virtual void SetContext(IGlobalConfig2* config) { m_pConfig = config; }
  virtual ~CParser() {}

protected:
  IGlobalConfig2* m_pConfig = nullptr;
};
