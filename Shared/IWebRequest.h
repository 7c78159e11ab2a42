// The web request record (type code 23): one web-service call and, once
// answered, its reply. Requesters match replies to requests by request id.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

struct IWebRequest : public IDataContainer {
  virtual void SetParameters(int requesterKey, CString text, int value) = 0;
  // The stored body, zero-terminated and owned by the request, or null.
  virtual BYTE* GetResponseBody() = 0;
  virtual int GetResponseLength() = 0;
  virtual int GetResponseType() = 0;
  virtual int GetStatusCode() = 0;
  // A process-wide sequence number from 1, drawn at construction.
  virtual int GetRequestId() = 0;
  virtual void SetParameterText(CString text) = 0;
  virtual CString GetParameterText() = 0;
  virtual int GetRequesterKey() = 0;
  virtual int GetParameterValue() = 0;
  virtual void SetParameterValue(int value) = 0;
  // A length of 0 keeps the stored body and length.
  virtual void SetResponse(int status, int type, const BYTE* body, int length) = 0;
  virtual void SetParam(CString key, CString value) = 0;
  virtual int RemoveParam(CString key) = 0;
  virtual int GetParam(CString key, CString& value) = 0;
  virtual void AddPart(CString name, CString text) = 0;
  virtual int RemovePart(CString name) = 0;
  virtual int GetPart(CString name, CString& text) = 0;
  virtual int SetPartData(CString name, int type, int number, const BYTE* data, int length) = 0;
  // Writes type, number and length, and a copy of the data that the caller
  // frees with free(); returns the length, or 0 when no part has that name.
  virtual int GetPartData(CString name, int* type, int* number, BYTE** data, int* length) = 0;
  virtual int GetPartNames(CStringArray& names) = 0;
  virtual int GetParamNames(CStringArray& keys) = 0;
  virtual int GetRequesterPluginId() = 0;
  virtual void SetRequesterPluginId(int id) = 0;
  virtual void AddHeader(CString name, CString value) = 0;
  // One "name:value" entry per header.
  virtual int GetHeaders(CStringArray& headers) = 0;
  virtual void GetExtraText(CString& text) = 0;
  virtual void SetExtraText(CString text) = 0;
  virtual void SetName(CString name) = 0;
  virtual CString GetName() = 0;
  // Keeps a Clone of a non-null record in place of the result held so far.
  virtual void SetData(IDataContainer* result) = 0;
  // The result, lent, or null.
  virtual IDataContainer* GetData() = 0;
  virtual LONGLONG GetTimestamp() = 0;
  virtual void SetTimestamp(LONGLONG timestamp) = 0;
  virtual int GetRetryCount() = 0;
  virtual void SetRetryCount(int count) = 0;
};
