// The web service object's exchanges: requests, downloads and form uploads.
#include <winsock2.h>
#include "Utils/CWebService.h"
#include "Commons/libraries/httplib/CHttpUtils.h"

namespace {

constexpr int kConnectionPolls = 5;
constexpr DWORD kSendPollMs = 100;
constexpr int kSendTries = 300;
// A post parameter whose value ends in one of these is a file to upload.
const WCHAR kUploadExtensions[] = L".jpg,.gif,.png,.bmp,.tga,.txt,.smil";

struct ContentTypeRule {
  const WCHAR* text;
  int code;
};

const ContentTypeRule kContentTypes[] = {
  {L"CONTENT-TYPE: IMAGE/GIF", 4},
  {L"CONTENT-TYPE: IMAGE/JPEG", 3},
  {L"CONTENT-TYPE: IMAGE/BMP", 6},
  {L"CONTENT-TYPE: IMAGE/PNG", 5},
  {L"CONTENT-TYPE: TEXT/HTML", 1},
  {L"CONTENT-TYPE: TEXT/XML", 2},
  {L"CONTENT-TYPE: APPLICATION/BINARY", 7},
  {L"CONTENT-TYPE: APPLICATION/OCTET-STREAM", 7},
};

// Joins a map's entries as name=value with "&", in the map's order.
CString JoinParams(const CMapStringToString& params, bool encode)
{
  CString text;
  POSITION pos = params.GetStartPosition();
  while (pos != nullptr) {
    CString name, value;
    params.GetNextAssoc(pos, name, value);
    if (encode) {
      name = CHttpUtils::URLEncode(name);
      value = CHttpUtils::URLEncode(value);
    }
    if (!text.IsEmpty())
      text += L"&";
    text += name + L"=" + value;
  }
  return text;
}

} // namespace

CWebService::CWebService()
  : m_serverPort(0), m_proxyPort(0), m_proxyType(PROXY_NONE), m_method(0), m_params(10), m_postParams(10),
    m_headers(10), m_connection(nullptr)
{
}

CWebService::~CWebService()
{
  DeleteConnection();
}

bool CWebService::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IWebService);
}

HRESULT CWebService::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return 0;
}

void CWebService::DeleteConnection()
{
  delete m_connection;
  m_connection = nullptr;
}

BOOL CWebService::SetRequest(LPCWSTR path, int method)
{
  m_requestPath = path;
  m_method = method;
  DeleteConnection();
  return TRUE;
}

BOOL CWebService::CloseConnection()
{
  DeleteConnection();
  return TRUE;
}

int CWebService::AddIntParam(LPCWSTR name, int value)
{
  CString text;
  text.Format(L"%d", value);
  m_params.SetAt(name, text);
  return 0;
}

int CWebService::AddParam(LPCWSTR name, LPCWSTR value)
{
  m_params.SetAt(name, value);
  return 0;
}

int CWebService::AddPostParam(LPCWSTR name, LPCWSTR value)
{
  m_postParams.SetAt(name, value);
  return 0;
}

int CWebService::AddHeader(LPCWSTR name, LPCWSTR value)
{
  m_headers.SetAt(name, value);
  return 0;
}

void CWebService::ClearParams()
{
  m_params.RemoveAll();
  m_postParams.RemoveAll();
}

void CWebService::ClearHeaders()
{
  m_headers.RemoveAll();
}

BOOL CWebService::SetServer(LPCWSTR host, int port, LPCWSTR basePath, int, int)
{
  if (host == nullptr || port == 0)
    return FALSE;
  m_serverHost = host;
  m_serverPort = port;
  m_basePath = basePath;
  return TRUE;
}

BOOL CWebService::SetProxy(LPCWSTR host, int port, int type, LPCWSTR user, LPCWSTR password)
{
  if (host == nullptr || port == 0 || type == 0)
    return FALSE;
  m_proxyHost = host;
  m_proxyPort = port;
  m_proxyType = type;
  m_proxyUser = user;
  m_proxyPassword = password;
  return TRUE;
}

BOOL CWebService::SetUpConnection(bool resetProxy)
{
  if (m_connection == nullptr) {
    m_connection = new CHttpUtils(m_serverHost, m_serverPort, kConnectionPolls);
    if (resetProxy)
      CHttpUtils::SetProxyInfo(PROXY_NONE, CString(), 0, CString(), CString());
  }
  if (!m_proxyUser.IsEmpty())
    CHttpUtils::SetProxyInfo(m_proxyType, m_proxyHost, m_proxyPort, m_proxyUser, m_proxyPassword);
  else
    CHttpUtils::SetProxyInfo(m_proxyType, m_proxyHost, m_proxyPort, CString(), CString());
  if (!m_connection->Connect()) {
    DeleteConnection();
    return FALSE;
  }
  return TRUE;
}

void CWebService::BuildQueryPath()
{
  const CString query = JoinParams(m_params, true);
  if (query.IsEmpty())
    m_queryPath = m_basePath;
  else
    m_queryPath.Format(L"%s?%s", m_basePath.GetString(), query.GetString());
}

CString CWebService::RequestPath() const
{
  if ((m_method == WEBSERVICE_GET || m_method == WEBSERVICE_DELETE) && !m_queryPath.IsEmpty())
    return m_queryPath;
  return m_basePath;
}

CString CWebService::HeaderText() const
{
  CString text;
  POSITION pos = m_headers.GetStartPosition();
  while (pos != nullptr) {
    CString name, value;
    m_headers.GetNextAssoc(pos, name, value);
    if (!text.IsEmpty())
      text += L"\r\n";
    text += name + L": " + value;
  }
  return text;
}

CString CWebService::HeaderLines() const
{
  // Without headers there is no header line at all: an empty one would end
  // the request's head early.
  const CString text = HeaderText();
  return text.IsEmpty() ? text : text + L"\r\n";
}

CString CWebService::BuildRequestText()
{
  CString text;
  if (m_method == WEBSERVICE_GET || m_method == WEBSERVICE_DELETE) {
    BuildQueryPath();
    text.Format(L"%s http://%s:%d/%s HTTP/1.1\r\n%s\r\n", m_method == WEBSERVICE_GET ? L"GET" : L"DELETE",
                m_serverHost.GetString(), m_serverPort, RequestPath().GetString(), HeaderLines().GetString());
  } else if (m_method == WEBSERVICE_POST || m_method == WEBSERVICE_PUT) {
    // The values are encoded, so one holding "&" or "=" stays one value.
    const CString body = JoinParams(m_params, true);
    text.Format(L"%s /%s HTTP/1.1\r\n%s%s\r\nContent-Length:%d\r\n\r\n%s\r\n\r\n",
                m_method == WEBSERVICE_PUT ? L"PUT" : L"POST", m_basePath.GetString(), HeaderLines().GetString(),
                L"Content-Type: application/x-www-form-urlencoded", body.GetLength(), body.GetString());
  }
  return text;
}

void CWebService::ReadReply()
{
  m_responseContent = m_connection->GetServerResponseContent(false);
  m_responseHeader = m_connection->GetResponseHeader();
}

BOOL CWebService::SendRequest(CString& request)
{
  if (!SetUpConnection(true))
    return FALSE;
  request = BuildRequestText();
  CStringA bytes = ToAnsi(request);
  int sent = 0;
  int idle = 0;
  while (sent < bytes.GetLength()) {
    if (idle >= kSendTries)
      return FALSE;
    Sleep(kSendPollMs);
    m_connection->OnReceive(0);
    int n = m_connection->Send(bytes.GetString() + sent, bytes.GetLength() - sent);
    if (n > 0) {
      sent += n;
      idle = 0;
    } else if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK) {
      ++idle;
    } else {
      return FALSE;
    }
  }
  ReadReply();
  return TRUE;
}

void CWebService::AddFormParts()
{
  POSITION pos = m_params.GetStartPosition();
  while (pos != nullptr) {
    CString name, value;
    m_params.GetNextAssoc(pos, name, value);
    m_connection->AddParam(name, value, CString());
  }
  pos = m_postParams.GetStartPosition();
  while (pos != nullptr) {
    CString name, value;
    m_postParams.GetNextAssoc(pos, name, value);
    if (CString(kUploadExtensions).Find(value.Right(3)) >= 0) {
      m_connection->AddUploadFile(name, value);
      continue;
    }
    int length = 0;
    char* contents = m_connection->GetFileContents(value, length);
    CString text = contents != nullptr ? FromAnsi(contents, length) : CString();
    delete[] contents;
    m_connection->AddParam(name, text, value);
  }
}

BOOL CWebService::Download(LPCWSTR file)
{
  if (!SetUpConnection(false))
    return FALSE;
  if (m_method == WEBSERVICE_GET)
    BuildQueryPath();
  else
    AddFormParts();
  return m_connection->Download(RequestPath(), file, false) ? TRUE : FALSE;
}

BOOL CWebService::Upload()
{
  if (!SetUpConnection(true))
    return FALSE;
  AddFormParts();
  const bool uploaded = m_connection->Upload(RequestPath());
  ReadReply();
  return uploaded ? TRUE : FALSE;
}

int CWebService::GetResponseContent(CString& out)
{
  if (m_responseContent.IsEmpty()) {
    out.Empty();
    return 0;
  }
  out = m_responseContent;
  return m_connection != nullptr ? m_connection->GetReceiveBufferLen() : 0;
}

int CWebService::GetResponseHeader(CString& out)
{
  if (m_responseHeader.IsEmpty()) {
    out.Empty();
    return 0;
  }
  out = m_responseHeader;
  return m_responseHeader.GetLength();
}

int CWebService::GetContentType()
{
  if (m_connection == nullptr)
    return 0;
  CString header = m_connection->GetResponseHeader();
  header.MakeUpper();
  for (const ContentTypeRule& rule : kContentTypes)
    if (header.Find(rule.text) >= 0)
      return rule.code;
  return 0;
}

DWORD CWebService::GetResultCode()
{
  return m_connection != nullptr ? m_connection->GetResultCode() : 0;
}

char* CWebService::GetReceiveBuffer()
{
  return m_connection != nullptr ? m_connection->GetReceiveBuffer() : nullptr;
}

int CWebService::GetReceiveBufferLen()
{
  return m_connection != nullptr ? m_connection->GetReceiveBufferLen() : 0;
}
