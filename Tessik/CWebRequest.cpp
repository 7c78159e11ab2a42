#include "Tessik/CWebRequest.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include "Tessik/CIdSequence.h"
#include "Tessik/RecordMaps.h"

namespace {

CIdSequence s_requestIds;

} // namespace

CWebRequest::CWebRequest() : m_nRequestId(s_requestIds.Next()) {}

CWebRequest::~CWebRequest()
{
  ClearParts();
  if (m_pResult != nullptr)
    m_pResult->Release();
}

CWebRequest::CWebRequest(const CWebRequest& other) : TRecordBase(other), m_nRequestId(s_requestIds.Next())
{
  CopyFrom(other);
}


void CWebRequest::SetParameters(int requesterKey, CString text, int value)
{
  m_nRequesterKey = requesterKey;
  m_strParameterText = text;
  m_nParameterValue = value;
}

BYTE* CWebRequest::GetResponseBody()
{
  return m_response.m_data.empty() ? nullptr : m_response.m_data.data();
}

void CWebRequest::SetResponse(int status, int type, const BYTE* body, int length)
{
  m_response.m_nNumber = status;
  m_response.m_nContentType = type;
  if (length <= 0 || body == nullptr)
    return;
  m_response.m_data.assign(body, body + length);
  m_response.m_data.push_back(0);
  m_response.m_nLength = length;
}

CWebRequest::CPart* CWebRequest::FindPart(const CString& name) const
{
  void* part = nullptr;
  return m_parts.Lookup(name, part) ? static_cast<CPart*>(part) : nullptr;
}

void CWebRequest::AddPart(CString name, CString text)
{
  CPart* part = new CPart();
  part->m_strText = text;
  RemovePart(name);
  m_parts.SetAt(name, part);
}

int CWebRequest::RemovePart(CString name)
{
  CPart* part = FindPart(name);
  if (part == nullptr)
    return 0;
  m_parts.RemoveKey(name);
  delete part;
  return 1;
}

int CWebRequest::GetPart(CString name, CString& text)
{
  CPart* part = FindPart(name);
  if (part == nullptr)
    return 0;
  text = part->m_strText;
  return 1;
}

int CWebRequest::SetPartData(CString name, int type, int number, const BYTE* data, int length)
{
  CPart* part = FindPart(name);
  if (part == nullptr)
    return 0;
  part->m_nContentType = type;
  part->m_nNumber = number;
  if (data != nullptr && length > 0) {
    part->m_data.assign(data, data + length);
    part->m_nLength = length;
  }
  return 1;
}

int CWebRequest::GetPartData(CString name, int* type, int* number, BYTE** data, int* length)
{
  CPart* part = FindPart(name);
  if (part == nullptr)
    return 0;
  if (type != nullptr)
    *type = part->m_nContentType;
  if (number != nullptr)
    *number = part->m_nNumber;
  if (length != nullptr)
    *length = part->m_nLength;
  if (data != nullptr) {
    // The caller frees the copy with free().
    *data = nullptr;
    if (!part->m_data.empty()) {
      *data = static_cast<BYTE*>(malloc(part->m_data.size()));
      if (*data != nullptr)
        memcpy(*data, part->m_data.data(), part->m_data.size());
    }
  }
  return part->m_nLength;
}

int CWebRequest::GetPartNames(CStringArray& names)
{
  return MapKeysInto(m_parts, names);
}

int CWebRequest::GetParamNames(CStringArray& keys)
{
  return MapKeysInto(m_params, keys);
}

int CWebRequest::GetHeaders(CStringArray& headers)
{
  headers.RemoveAll();
  CString name;
  CString value;
  for (POSITION pos = m_headers.GetStartPosition(); pos != nullptr;) {
    m_headers.GetNextAssoc(pos, name, value);
    CString entry;
    entry.Format(L"%s:%s", name.GetString(), value.GetString());
    headers.Add(entry);
  }
  return static_cast<int>(headers.GetSize());
}

void CWebRequest::SetData(IDataContainer* result)
{
  if (result == nullptr)
    return;
  IDataContainer* copy = result->Clone();
  if (m_pResult != nullptr)
    m_pResult->Release();
  m_pResult = copy;
}

void CWebRequest::ClearParts()
{
  CString name;
  void* part = nullptr;
  for (POSITION pos = m_parts.GetStartPosition(); pos != nullptr;) {
    m_parts.GetNextAssoc(pos, name, part);
    delete static_cast<CPart*>(part);
  }
  m_parts.RemoveAll();
}

void CWebRequest::CopyFrom(const CWebRequest& source)
{
  m_nRequestId = source.m_nRequestId;
  m_nRequesterPluginId = source.m_nRequesterPluginId;
  m_strParameterText = source.m_strParameterText;
  m_nParameterValue = source.m_nParameterValue;
  m_nRequesterKey = source.m_nRequesterKey;
  m_response = source.m_response;
  m_timestamp = source.m_timestamp;
  m_nRetryCount = source.m_nRetryCount;
  m_strExtraText = source.m_strExtraText;
  m_strName = source.m_strName;
  CString name;
  void* part = nullptr;
  for (POSITION pos = source.m_parts.GetStartPosition(); pos != nullptr;) {
    source.m_parts.GetNextAssoc(pos, name, part);
    const CPart* from = static_cast<const CPart*>(part);
    CPart* copy = new CPart();
    copy->m_strText = from->m_strText;
    copy->m_nContentType = from->m_nContentType;
    copy->m_nNumber = from->m_nNumber;
    copy->m_data = from->m_data;
    copy->m_nLength = from->m_nLength;
    m_parts.SetAt(name, copy);
  }
  CopyMap(source.m_params, m_params);
  CopyMap(source.m_headers, m_headers);
  if (source.m_pResult != nullptr)
    m_pResult = source.m_pResult->Clone();
}
