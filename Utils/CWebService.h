// The web service object: describes one HTTP exchange (server, base path,
// proxy, method, parameters, headers) and performs it with the HTTP client.
// The factory makes a new one for every request, owned by the caller.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IWebService.h"

class CHttpUtils;

class CWebService final : public TApplicationCom<CWebService, IWebService> {
public:
  CWebService();
  ~CWebService() override;

  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  BOOL SetRequest(LPCWSTR path, int method) override;
  BOOL CloseConnection() override;
  int AddIntParam(LPCWSTR name, int value) override;
  int AddParam(LPCWSTR name, LPCWSTR value) override;
  int AddPostParam(LPCWSTR name, LPCWSTR value) override;
  int AddHeader(LPCWSTR name, LPCWSTR value) override;
  void ClearParams() override;
  void ClearHeaders() override;
  BOOL SetServer(LPCWSTR host, int port, LPCWSTR basePath, int reserved1, int reserved2) override;
  BOOL SetProxy(LPCWSTR host, int port, int type, LPCWSTR user, LPCWSTR password) override;
  BOOL SendRequest(CString& request) override;
  BOOL Download(LPCWSTR file) override;
  BOOL Upload() override;
  int GetResponseContent(CString& out) override;
  int GetResponseHeader(CString& out) override;
  int Reserved19() override { return 0; }
  int Reserved20() override { return 0; }
  int GetContentType() override;
  DWORD GetResultCode() override;
  char* GetReceiveBuffer() override;
  int GetReceiveBufferLen() override;

private:
  // Creates the connection when there is none, sets the proxy and
  // connects; FALSE (the connection deleted) when that fails.
  BOOL SetUpConnection(bool resetProxy);
  void DeleteConnection();
  void BuildQueryPath();
  CString RequestPath() const;
  CString HeaderText() const;
  // The header text with its line end, or nothing.
  CString HeaderLines() const;
  CString BuildRequestText();
  void AddFormParts();
  void ReadReply();

  CString m_serverHost;
  int m_serverPort;
  CString m_basePath;
  CString m_proxyHost;
  int m_proxyPort;
  int m_proxyType;
  CString m_proxyUser;
  CString m_proxyPassword;
  CString m_requestPath;
  int m_method;
  CMapStringToString m_params;
  CMapStringToString m_postParams;
  CMapStringToString m_headers;
  CHttpUtils* m_connection;
  CString m_queryPath;
  CString m_responseHeader;
  CString m_responseContent;
};
