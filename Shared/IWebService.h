// The utilities' web service object: one HTTP exchange with one server (a
// request, a download to a file or a form upload) through the library's
// own HTTP client, and the reply's header, content, status and type.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ApplicationCom.h"

// Methods of SetRequest.
constexpr int WEBSERVICE_GET = 3;
constexpr int WEBSERVICE_POST = 4;
constexpr int WEBSERVICE_PUT = 5;
constexpr int WEBSERVICE_DELETE = 6;

struct IWebService : public IApplicationCom {
  // Keeps the path and method and lets go of the connection; TRUE.
  virtual BOOL SetRequest(LPCWSTR path, int method) = 0;
  virtual BOOL CloseConnection() = 0;
  virtual int AddIntParam(LPCWSTR name, int value) = 0;
  virtual int AddParam(LPCWSTR name, LPCWSTR value) = 0;
  virtual int AddPostParam(LPCWSTR name, LPCWSTR value) = 0;
  virtual int AddHeader(LPCWSTR name, LPCWSTR value) = 0;
  virtual void ClearParams() = 0;
  virtual void ClearHeaders() = 0;
  // FALSE when host is null or port 0.
  virtual BOOL SetServer(LPCWSTR host, int port, LPCWSTR basePath, int reserved1, int reserved2) = 0;
  // FALSE when host is null, port 0 or type 0 (no proxy).
  virtual BOOL SetProxy(LPCWSTR host, int port, int type, LPCWSTR user, LPCWSTR password) = 0;
  // Builds the request, hands its text back in request and sends it.
  virtual BOOL SendRequest(CString& request) = 0;
  virtual BOOL Download(LPCWSTR file) = 0;
  virtual BOOL Upload() = 0;
  virtual int GetResponseContent(CString& out) = 0;
  virtual int GetResponseHeader(CString& out) = 0;
  virtual int Reserved19() = 0;
  virtual int Reserved20() = 0;
  // 1 HTML, 2 XML, 3 JPEG, 4 GIF, 5 PNG, 6 BMP, 7 binary, 0 other.
  virtual int GetContentType() = 0;
  virtual DWORD GetResultCode() = 0;
  virtual char* GetReceiveBuffer() = 0;
  virtual int GetReceiveBufferLen() = 0;
};
