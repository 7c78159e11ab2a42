// The HTTP client's transfers: form and multipart uploads, the SMIL page of
// a multimedia message, downloads to files and of server-side folders.
#include <winsock2.h>
#include <cstdlib>
#include "Commons/libraries/httplib/CHttpUtils.h"
#include "Utils/CDirectory.h"

namespace {

constexpr DWORD kInitialBodyBuffer = 0x7F800;
constexpr int kUploadTries = 300;
constexpr int kDownloadPasses = 100;
constexpr DWORD kReconnectPauseMs = 100;

std::string Bytes(const CString& text)
{
  CStringA ansi = ToAnsi(text);
  return std::string(ansi.GetString(), ansi.GetLength());
}

// A name or file name as a quoted value of a part's Content-Disposition: a
// double quote, CR or LF in it would end the value or the header line and
// let the text add headers of its own, so they are written as %22, %0D and
// %0A, as form submissions write them.
std::string DispositionValue(const CString& text)
{
  std::string value;
  for (char c : Bytes(text)) {
    if (c == '"')
      value += "%22";
    else if (c == '\r')
      value += "%0D";
    else if (c == '\n')
      value += "%0A";
    else
      value += c;
  }
  return value;
}

// The part's content type, by the first of these texts found in the path.
const char* ContentTypeLine(const CString& path)
{
  struct Rule {
    const WCHAR* extension;
    const char* line;
  };
  static const Rule kRules[] = {
    {L".jpg", "Content-Type: image/jpeg"},  {L".jpeg", "Content-Type: image/jpeg"},
    {L".JPG", "Content-Type: image/jpeg"},  {L".JPEG", "Content-Type: image/jpeg"},
    {L".gif", "Content-Type: image/gif"},   {L".GIF", "Content-Type: image/gif"},
    {L".txt", "Content-Type: text/plain"},  {L".TEXT", "Content-Type: text/plain"},
    {L".png", "Content-Type: image/png"},   {L".PNG", "Content-Type: image/png"},
    {L".bmp", "Content-Type: image/bmp"},   {L".BMP", "Content-Type: image/bmp"},
    {L".tiff", "Content-Type: image/tif"},  {L".TIFF", "Content-Type: image/tif"},
  };
  for (const Rule& rule : kRules)
    if (path.Find(rule.extension) > 0)
      return rule.line;
  return "Content-Type: application/octet-stream";
}

// Text for an XML attribute value.
CString XmlEscape(const CString& text)
{
  CString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (text[i]) {
    case L'&':
      escaped += L"&amp;";
      break;
    case L'<':
      escaped += L"&lt;";
      break;
    case L'>':
      escaped += L"&gt;";
      break;
    case L'"':
      escaped += L"&quot;";
      break;
    case L'\'':
      escaped += L"&apos;";
      break;
    default:
      escaped += text[i];
    }
  }
  return escaped;
}

// Whether a name, whatever its extension, is one of the devices that every
// folder of the platform holds (CON, NUL, COM1 and the others).
bool IsDeviceName(const CString& name)
{
  static const WCHAR* const kDevices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
                                          L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                          L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
  CString base = name.SpanExcluding(L".");
  base.TrimRight();
  for (const WCHAR* device : kDevices)
    if (base.CompareNoCase(device) == 0)
      return true;
  return false;
}

// A name from a folder's list that names a file inside the local folder.
// The platform drops the dots and spaces that end a name, so "..." or ".. "
// would name the folder or its parent; a device name writes to the device.
bool IsPlainFileName(const CString& name)
{
  if (name.IsEmpty() || name.FindOneOf(L"\\/:") >= 0 || name == L"." || name == L"..")
    return false;
  const WCHAR last = name[name.GetLength() - 1];
  return last != L'.' && last != L' ' && !IsDeviceName(name);
}

} // namespace

CString CHttpUtils::GenerateMultipartBoundary()
{
  CString boundary(L'-', 27);
  boundary.AppendFormat(L"%04X%04X%04X", std::rand() & 0xFFFF, std::rand() & 0xFFFF, std::rand() & 0xFFFF);
  return boundary;
}

char* CHttpUtils::GetFileContents(const CString& path, int& length)
{
  const CString file = FromAnsi(ToAnsi(path));
  if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES)
    return nullptr;
  HANDLE handle = CreateFileW(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return nullptr;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size) || size.QuadPart > 0x7FFFFFF0) {
    CloseHandle(handle);
    return nullptr;
  }
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  char* contents = new (std::nothrow) char[bytes + 1]();
  if (contents == nullptr) {
    CloseHandle(handle);
    return nullptr;
  }
  DWORD read = 0;
  if (!ReadFile(handle, contents, bytes, &read, nullptr)) {
    CloseHandle(handle);
    delete[] contents;
    return nullptr;
  }
  CloseHandle(handle);
  length = static_cast<int>(read);
  return contents;
}

bool CHttpUtils::AddUploadFile(const CString& name, const CString& file)
{
  if (m_multipartBoundary.IsEmpty()) {
    m_body.clear();
    m_body.reserve(kInitialBodyBuffer);
    m_multipartBoundary = GenerateMultipartBoundary();
  }
  std::string head = "\r\n--" + Bytes(m_multipartBoundary) + "\r\n";
  head += "Content-Disposition: form-data; name=\"" + DispositionValue(name) + "\"; filename=\"" +
          DispositionValue(file) + "\"";
  head += "\r\n";
  head += ContentTypeLine(file);
  head += "\r\n\r\n";
  m_body.insert(m_body.end(), head.begin(), head.end());

  int length = 0;
  char* contents = GetFileContents(file, length);
  if (contents == nullptr || length == 0) {
    delete[] contents;
    return false;
  }
  m_body.insert(m_body.end(), contents, contents + length);
  delete[] contents;
  return true;
}

bool CHttpUtils::AddParam(const CString& name, const CString& value, const CString&)
{
  try {
    if (m_multipartBoundary.IsEmpty()) {
      m_body.clear();
      m_body.reserve(kInitialBodyBuffer);
      m_multipartBoundary = GenerateMultipartBoundary();
    }
    // One blank line ends the part's head; the value follows it unchanged.
    std::string part = "\r\n--" + Bytes(m_multipartBoundary) + "\r\n";
    part += "Content-Disposition: form-data; name=\"" + DispositionValue(name) + "\"";
    part += "\r\n\r\n";
    part += Bytes(value);
    m_body.insert(m_body.end(), part.begin(), part.end());
    return true;
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

CString CHttpUtils::AddSMIL(const CString& name, const CString& fileName, const CString&, const CString& textSource,
                            const CString& imageSource)
{
  m_body.clear();
  m_body.reserve(kInitialBodyBuffer);
  m_multipartBoundary = GenerateMultipartBoundary();

  m_smilText = L"<smil>\r\n";
  m_smilText += L"<head>\r\n";
  m_smilText += L"<layout>\r\n";
  m_smilText += L"<root-layout width=\"122\" height=\"96\"/>\r\n";
  m_smilText += L"<region id=\"Image\" width=\"100%\" height=\"67%\" left=\"0%\" top=\"0%\" fit=\"meet\"/>\r\n";
  m_smilText += L"<region id=\"Text\" width=\"100%\" height=\"33%\" left=\"0%\" top=\"67%\" fit=\"scroll\"/>\r\n";
  m_smilText += L"</layout>\r\n";
  m_smilText += L"</head>\r\n";
  m_smilText += L"<body>\r\n";
  m_smilText += L"<par dur=\"800ms\">\r\n";
  // The sources are attribute values: escaped, so any name keeps the page
  // well-formed.
  m_smilText += L"<img src=\"" + XmlEscape(imageSource) + L"\" region=\"Image\"/>\r\n";
  m_smilText += L"<text src=\"" + XmlEscape(textSource) + L"\" region=\"Text\"/>\r\n";
  m_smilText += L"</par>\r\n";
  m_smilText += L"</body>\r\n";
  m_smilText += L"</smil>\r\n";
  AddParam(name, m_smilText, fileName);
  return m_smilText;
}

bool CHttpUtils::Upload(const CString& path)
{
  const CString authority = ServerAuthority();
  const std::string host = Bytes(authority);
  const std::string target = Bytes(path);
  std::string message;
  if (!m_body.empty()) {
    // The closing delimiter ends the body as the multipart format requires;
    // it is sent, not stored, so a failed upload can be sent again.
    const std::string closing = "\r\n--" + Bytes(m_multipartBoundary) + "--\r\n";
    CStringA head;
    head.Format("POST http://%s/%s HTTP/1.1\r\nHost: %s\r\nFrom: DEDO4\r\nKeep-Alive: 300\r\nConnection: "
                "Keep-Alive\r\nContent-Type: multipart/form-data; boundary=%s\r\nContent-Length: %d\r\n\r\n",
                host.c_str(), target.c_str(), host.c_str(), Bytes(m_multipartBoundary).c_str(),
                static_cast<int>(m_body.size() + closing.size()));
    message.assign(head.GetString(), head.GetLength());
    message.append(reinterpret_cast<const char*>(m_body.data()), m_body.size());
    message += closing;
  } else if (!m_formText.IsEmpty()) {
    CStringA head;
    head.Format("POST http://%s/%s HTTP/1.0\r\nHost: %s\r\nFrom: DEDO4\r\nContent-Type: "
                "application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n",
                host.c_str(), target.c_str(), host.c_str(), m_formText.GetLength());
    message.assign(head.GetString(), head.GetLength());
    message.append(m_formText.GetString(), m_formText.GetLength());
    message += "\r\n\r\n";
  } else {
    CStringA head;
    head.Format("POST http://%s/%s HTTP/1.1\r\nHost: %s\r\nFrom: DEDO4\r\nKeep-Alive: 300\r\nConnection: "
                "Keep-Alive\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n\r\n",
                host.c_str(), target.c_str(), host.c_str());
    message.assign(head.GetString(), head.GetLength());
  }
  if (!SendWhole(message, kUploadTries)) {
    m_error = true;
    return false;
  }
  m_error = false;
  m_body.clear();
  m_multipartBoundary.Empty();
  return true;
}

bool CHttpUtils::Download(const CString& path, const CString& file, bool http11)
{
  m_finished = false;
  m_finalFailure = false;
  CString escaped = path;
  escaped.Replace(L" ", L"%20");
  // The request an NTLM exchange repeats: the escaped path, so its request
  // line stays one line of three fields.
  m_requestURL = L"http://" + ServerAuthority() + L"/" + escaped;
  if (!SendHttpGetRequest(escaped, http11))
    return false;
  for (int pass = 0; pass < kDownloadPasses; ++pass) {
    if (m_finished && !m_error)
      return true;
    if (m_finished && m_error) {
      // A reply other than 200 is the server's answer; a file that cannot
      // be written and a refused NTLM logon stay so: none is asked again.
      if (m_resultCode == 2 || m_finalFailure)
        return false;
      Close();
      if (!Connect() || !SendHttpGetRequest(escaped, http11)) {
        m_resultCode = 1;
        return false;
      }
      m_error = true;
      Sleep(kReconnectPauseMs);
      continue;
    }
    m_downloadFile = file;
    OnReceiveBlocking(0);
  }
  return false;
}

DOWNLOAD_RESULT CHttpUtils::DownloadEMSFolder(const CString& folderPath, const CString& localFolder, bool http11)
{
  CString listPath;
  listPath.Format(L"%s/contents", folderPath.Left(999 - 9).GetString());
  const CString list = DownloadToString(listPath, http11);
  if (list.IsEmpty())
    return static_cast<DOWNLOAD_RESULT>(m_resultCode);

  int start = 0;
  for (int end = list.Find(L'\n', start); end >= 0; start = end + 1, end = list.Find(L'\n', start)) {
    const CString name = list.Mid(start, end - start);
    if (name == L"***" || !IsPlainFileName(name))
      continue;
    CString remote;
    remote.Format(L"%s/%s", folderPath.GetString(), URLEncode(name).GetString());
    CDirectory directory;
    directory.CreateDir(ToAnsi(localFolder).GetString(), nullptr);
    const CString local = localFolder + L"\\" + name;
    if (!http11) {
      Close();
      if (!Connect())
        return DOWNLOAD_TRANSFER_FAILED;
    }
    if (!Download(remote, local, http11))
      return static_cast<DOWNLOAD_RESULT>(m_resultCode);
  }
  return DOWNLOAD_OK;
}
