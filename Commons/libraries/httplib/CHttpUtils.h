// CHttpUtils: the utilities library's own HTTP client. One blocking
// connection to one server, direct, through a plain HTTP proxy or through
// the proxy socket's tunnels; GET requests with absolute request URIs, form
// and multipart uploads, the SMIL page of a multimedia message, downloads to
// memory, to files and of whole folders listed by the server. Every wait is
// a sleep followed by a non-blocking socket call, so it works on threads
// without a message loop. When the configured way to the server fails it
// looks for a proxy in the user's browser settings and tries again.
#pragma once
#include <string>
#include <vector>
#include "Commons/libraries/httplib/CAsyncProxySocket.h"
#include "Commons/libraries/httplib/CHttpResponseParser.h"

enum DOWNLOAD_RESULT {
  DOWNLOAD_OK = 0,
  DOWNLOAD_TRANSFER_FAILED = 1,
  DOWNLOAD_NOT_OK = 2,
};

class CHttpUtils : public CAsyncProxySocket {
public:
  // Proxy settings of the whole process, shared by every client.
  static int m_proxyType;
  static CString m_proxyHost;
  static int m_proxyPort;
  static CString m_proxyUsername;
  static CString m_proxyPassword;
  static bool useProxy;
  static bool bFoundConnectSetting;
  static const CString csUnsafeString;

  // Clears the process's proxy host, port, user and password (not the type).
  explicit CHttpUtils(int retries = 5);
  CHttpUtils(const CString& server, int port, int retries = 5);
  virtual ~CHttpUtils();

  void SetServer(const CString& host, int port);
  static bool SetProxyInfo(int type, const CString& host, int port, const CString& user, const CString& password);

  bool Connect();
  // GET of path (not escaped here) and the first line of the reply body.
  CString DownloadToString(const CString& path, bool http11);
  // Reads the reply to a request or upload just sent; the first line of its
  // body, kept as the response content when keep is set.
  CString GetServerResponseContent(bool keep);
  // The status code of the last reply's head, 0xFFFFFFFF without one.
  DWORD GetResultCode();
  CString GetResponseContent() const { return m_responseContent; }
  CString GetResponseHeader() const { return m_responseHeader; }
  char* GetReceiveBuffer() { return m_receiveBuffer.data(); }
  int GetReceiveBufferLen() const { return m_receiveLength; }
  // UTF-8 with every unsafe byte written as %XX.
  static CString URLEncode(const CString& text);
  static CString URLEncode(const char* text);
  bool AddPostParam(const CString& name, const CString& value);
  // Ends the running operation from any thread.
  void Stop() { m_finished = true; }
  // 0 nothing failed, 1 a transfer, connection or proxy failure, 2 a reply
  // other than 200.
  int GetTransferResult() const { return m_resultCode; }
  bool GetErrorFlag() const { return m_error; }

  // Uploads.
  CString GenerateMultipartBoundary();
  // The whole file and a zero byte after it, released with delete[]; null
  // when it cannot be read (length untouched).
  char* GetFileContents(const CString& path, int& length);
  bool AddUploadFile(const CString& name, const CString& file);
  bool AddParam(const CString& name, const CString& value, const CString& fileName);
  CString AddSMIL(const CString& name, const CString& fileName, const CString& unused, const CString& textSource,
                  const CString& imageSource);
  bool Upload(const CString& path);

  // Downloads.
  bool Download(const CString& path, const CString& file, bool http11);
  DOWNLOAD_RESULT DownloadEMSFolder(const CString& folderPath, const CString& localFolder, bool http11);

  void OnReceive(int nErrorCode) override;
  void OnClose(int nErrorCode) override;
  void OnProxyOperationFailed(int nOpID) override;
  void OnListenFinished(ULONG& retProxyIp, int& retProxyPort) override;

private:
  bool SendHttpGetRequest(const CString& path, bool http11);
  // One try at the download's reply; leaves its outcome in the flags.
  void OnReceiveBlocking(int unused);
  void SetErrorFlag(bool error) { m_error = error; }

  bool ConnectOnce();
  void ApplyProxySettings();
  bool DiscoverProxy(int& position);
  // The server as a request names it: host, and ":port" unless it is 80.
  CString ServerAuthority() const;
  CString ServerUrl() const;
  void ReadFailed();
  void StoreHead(const std::string& head);
  // Receives once: bytes, 0 when nothing is there yet, -1 when the peer
  // closed or the receive failed.
  int ReceiveSome(char* buffer, int size, int& received);
  enum tagFEED { FEED_WAIT, FEED_DATA, FEED_CLOSED, FEED_LOST };
  // Feeds the reply parser once, with pending bytes or what one receive
  // brings; state receives the parser's state. FEED_LOST: the connection
  // ended before the reply's first byte.
  int FeedReply(std::string& pending, bool& started, int& state);
  bool SendWhole(const std::string& message, int tries);
  void StartBody();
  void AppendBody(const std::string& bytes);

  bool m_finished;
  bool m_error;
  int m_retries;
  CString m_downloadFile;
  CString m_serverHost;
  int m_serverPort;
  int m_resultCode;
  CString m_requestURL;
  CString m_responseContent;
  CString m_responseHeader;
  std::vector<char> m_receiveBuffer;
  int m_receiveLength;
  CString m_multipartBoundary;
  CStringA m_formText;
  std::vector<BYTE> m_body;
  CString m_smilText;
  CHttpResponseParser m_reply;
  bool m_finalFailure;
};
