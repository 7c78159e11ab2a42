// The utilities library's XML parser service: reads one XML reply of a web
// service into result stores, the elements that matter chosen by a mode.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ApplicationCom.h"

// What Parse reads: a reply that hands out its text as a zero-terminated
// string in the thread's ANSI code page.
struct IXMLReplySource {
  virtual const char* GetReplyText() = 0;
};

// The parse modes and the elements each one reads.
enum tagXMLPARSE_MODE {
  XMLPARSE_SESSION_ID = 0,   // "sess_id" -> text result
  XMLPARSE_RESULT = 1,       // "result" -> result number
  XMLPARSE_BUDDIES = 2,      // "rsp", "buddy" -> pointer results of field maps
  XMLPARSE_SETTINGS = 5,     // "settings" -> text result
  XMLPARSE_BUDDY_DATA = 7,   // "data", "buddy_id" -> pointer results of arrays
  XMLPARSE_TAGS = 8,         // "tags", "tag" -> name to weight
  XMLPARSE_CARRIER = 9,      // "country", "carrier" -> string results
  XMLPARSE_SOAP = 10,        // a SOAP reply's fields; Parse returns its transaction status
  XMLPARSE_WSDL = 11,        // a port type's operations -> list
};

struct IXMLParserService : public IApplicationCom {
  // Initialises COM on the calling thread and creates the DOM document.
  virtual HRESULT Initialize() = 0;
  // Each getter hands its store over once and returns the status; without
  // the store it sets the status to 0 and returns 0.
  virtual int GetPtrResults(CMapStringToPtr& out) = 0;
  virtual int GetResults(CMapStringToString& out) = 0;
  virtual int GetList(CStringArray& out) = 0;
  virtual int GetTextResult(CString& out) = 0;
  virtual int GetCount(int* out) = 0;
  // Looks a key up in the string results without removing it.
  virtual BOOL Lookup(LPCWSTR key, CString& out) = 0;
  virtual void Uninitialize() = 0;
  virtual int GetStatus() = 0;
  virtual int Parse(IXMLReplySource* source, int mode) = 0;
};
