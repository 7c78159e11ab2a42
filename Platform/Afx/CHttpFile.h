// CHttpFile: one HTTP request of a CHttpConnection and, once sent, its
// reply: request headers, sending (with an optional body, at once or in
// pieces), the reply's status and headers, and reading the reply body.
// Failures of the platform throw CInternetException*. It derives from CFile
// for the file-like Read and Write; the request handle is not a file handle,
// so CFile's own handle stays unset.
#pragma once
#include "Platform/Afx/CFile.h"
#include "Platform/Afx/CHttpConnection.h"

class CHttpFile : public CFile {
  DECLARE_DYNAMIC(CHttpFile)
public:
  // Takes over a request handle; made by CHttpConnection::OpenRequest.
  CHttpFile(HINTERNET hFile, LPCWSTR pstrVerb, LPCWSTR pstrObject, CHttpConnection* pConnection);
  virtual ~CHttpFile();

  // Header lines, each ended by "\r\n"; a length of -1 reads to the zero.
  BOOL AddRequestHeaders(LPCWSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int dwHeadersLen = -1);
  BOOL AddRequestHeaders(CString& str, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);

  // Sends the request with extra header lines and an optional body of
  // dwOptionalLen bytes. TRUE when the reply has arrived; a failure the
  // platform reports throws CInternetException*.
  BOOL SendRequest(LPCWSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0, LPVOID lpOptional = nullptr,
                   DWORD dwOptionalLen = 0);
  BOOL SendRequest(CString& strHeaders, LPVOID lpOptional = nullptr, DWORD dwOptionalLen = 0);
  // Starts a request whose body of dwTotalLen bytes follows through Write;
  // EndRequest finishes it and waits for the reply.
  BOOL SendRequestEx(DWORD dwTotalLen, DWORD dwFlags = HSR_INITIATE, DWORD_PTR dwContext = 1);
  BOOL EndRequest(DWORD dwFlags = 0, DWORD_PTR dwContext = 1);

  // The reply's information (HTTP_QUERY_*): raw into a buffer, as text, or
  // as a number.
  BOOL QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex = nullptr) const;
  BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = nullptr) const;
  BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = nullptr) const;
  // FALSE when the reply has no status.
  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;

  // Reply body bytes: fewer than nCount at its end, 0 once it is read.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Body bytes of a request started with SendRequestEx.
  virtual void Write(const void* lpBuf, UINT nCount);
  // The number of reply bytes that can be read without waiting.
  virtual ULONGLONG GetLength() const;
  // A request cannot seek: both throw the not-supported exception.
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual void Flush() {}
  virtual void Close();
  virtual void Abort();

  CString GetVerb() const { return m_strVerb; }
  CString GetObject() const { return m_strObject; }
  // "http://server:port/object" as the request was opened.
  CString GetFileURL() const;
  CHttpConnection* GetConnection() const { return m_pConnection; }
  DWORD_PTR GetContext() const;
  operator HINTERNET() const { return m_hRequest; }

protected:
  HINTERNET m_hRequest;
  CString m_strVerb;
  CString m_strObject;
  CHttpConnection* m_pConnection;
};
