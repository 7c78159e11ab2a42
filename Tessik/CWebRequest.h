// The web request record (type code 23): one web-service call (name,
// parameters, parts, headers) and, once answered, its reply and parsed
// result.
#pragma once
#include <vector>
#include "Shared/IWebRequest.h"
#include "Tessik/TRecordBase.h"

class CWebRequest final : public TRecordBase<CWebRequest, IWebRequest, CDT_WEB_REQUEST> {
public:
  CWebRequest();
  // A copy draws an id like every new request, then takes the source's, so
  // that a reply still matches its request.
  CWebRequest(const CWebRequest& other);
  CWebRequest& operator=(const CWebRequest&) = delete;
  ~CWebRequest();

  void SetParameters(int requesterKey, CString text, int value) override;
  BYTE* GetResponseBody() override;
  int GetResponseLength() override { return m_response.m_nLength; }
  int GetResponseType() override { return m_response.m_nContentType; }
  int GetStatusCode() override { return m_response.m_nNumber; }
  int GetRequestId() override { return m_nRequestId; }
  void SetParameterText(CString text) override { m_strParameterText = text; }
  CString GetParameterText() override { return m_strParameterText; }
  int GetRequesterKey() override { return m_nRequesterKey; }
  int GetParameterValue() override { return m_nParameterValue; }
  void SetParameterValue(int value) override { m_nParameterValue = value; }
  void SetResponse(int status, int type, const BYTE* body, int length) override;
  void SetParam(CString key, CString value) override { m_params.SetAt(key, value); }
  int RemoveParam(CString key) override { return m_params.RemoveKey(key) ? 1 : 0; }
  int GetParam(CString key, CString& value) override { return m_params.Lookup(key, value) ? 1 : 0; }
  void AddPart(CString name, CString text) override;
  int RemovePart(CString name) override;
  int GetPart(CString name, CString& text) override;
  int SetPartData(CString name, int type, int number, const BYTE* data, int length) override;
  int GetPartData(CString name, int* type, int* number, BYTE** data, int* length) override;
  int GetPartNames(CStringArray& names) override;
  int GetParamNames(CStringArray& keys) override;
  int GetRequesterPluginId() override { return m_nRequesterPluginId; }
  void SetRequesterPluginId(int id) override { m_nRequesterPluginId = id; }
  void AddHeader(CString name, CString value) override { m_headers.SetAt(name, value); }
  int GetHeaders(CStringArray& headers) override;
  void GetExtraText(CString& text) override { text = m_strExtraText; }
  void SetExtraText(CString text) override { m_strExtraText = text; }
  void SetName(CString name) override { m_strName = name; }
  CString GetName() override { return m_strName; }
  void SetData(IDataContainer* result) override;
  IDataContainer* GetData() override { return m_pResult; }
  LONGLONG GetTimestamp() override { return m_timestamp; }
  void SetTimestamp(LONGLONG timestamp) override { m_timestamp = timestamp; }
  int GetRetryCount() override { return m_nRetryCount; }
  void SetRetryCount(int count) override { m_nRetryCount = count; }

private:
  // One named part of the request; the response has the same shape, with
  // the status code as its number.
  struct CPart {
    CString m_strText;
    CString m_strUnused;
    int m_nContentType = 0;
    std::vector<BYTE> m_data;
    int m_nNumber = 0;
    int m_nLength = 0;
  };

  CPart* FindPart(const CString& name) const;
  void CopyFrom(const CWebRequest& source);
  void ClearParts();

  int m_nRequestId;
  int m_nRequesterPluginId = 0;
  CString m_strParameterText;
  int m_nParameterValue = 0;
  int m_nRequesterKey = 0;
  CPart m_response;  // the body is kept with a terminating zero byte
  CMapStringToPtr m_parts;  // name -> owned CPart*
  CMapStringToString m_params;
  CMapStringToString m_headers;
  CString m_strExtraText;
  CString m_strName;
  IDataContainer* m_pResult = nullptr;  // our own clone, or null
  LONGLONG m_timestamp = 0;
  int m_nRetryCount = 0;
};
