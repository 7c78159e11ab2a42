// The XML parser service: loads one web-service reply into the platform's
// DOM document and collects, by mode, the elements that matter into result
// stores that the getters hand over once.
#pragma once
#include <ole2.h>
// The DOM interfaces come from msxml.h: the platform's msxml2.h declares a
// SAX interface before its base and does not compile as C++.
#include <msxml.h>
#include "Platform/Afx/Afx.h"
#include "Shared/ComBase.h"
#include "Shared/IXMLParserService.h"

class CXMLParserService final : public TApplicationCom<CXMLParserService, IXMLParserService> {
public:
  CXMLParserService() = default;
  ~CXMLParserService() override;

  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  HRESULT Initialize() override;
  int GetPtrResults(CMapStringToPtr& out) override;
  int GetResults(CMapStringToString& out) override;
  int GetList(CStringArray& out) override;
  int GetTextResult(CString& out) override;
  int GetCount(int* out) override;
  BOOL Lookup(LPCWSTR key, CString& out) override;
  void Uninitialize() override;
  int GetStatus() override;
  int Parse(IXMLReplySource* source, int mode) override;

private:
  void ReleaseDocument();
  void DiscardResults();
  void DiscardTextResult();
  void DiscardPtrResults();
  void DiscardStringResults();
  void DiscardListResults();
  void StartPtrResults();
  void StartStringResults();
  void StartListResults();

  bool IsFailureReply() const;
  void Walk(IXMLDOMNode* node);
  void Visit(IXMLDOMNode* node);
  void VisitTextResult(IXMLDOMNode* node);
  void VisitBuddy(IXMLDOMNode* node);
  void VisitBuddyId(IXMLDOMNode* node);
  void VisitTag(IXMLDOMNode* node);
  void VisitCountry(IXMLDOMNode* node);
  void VisitCarrier(IXMLDOMNode* node);
  void VisitSoapNode(IXMLDOMNode* node, const CString& name);
  void VisitOperation(IXMLDOMNode* node);

  IXMLDOMDocument* m_document = nullptr;
  IXMLDOMElement* m_root = nullptr;
  int m_mode = 0;
  CString* m_textResult = nullptr;
  // Values are CMapStringToString* (buddies) or CStringArray* (buddy data),
  // as m_ptrResultsMode says.
  CMapStringToPtr* m_ptrResults = nullptr;
  int m_ptrResultsMode = 0;
  CMapStringToString* m_stringResults = nullptr;
  CStringArray* m_listResults = nullptr;
  int m_resultNumber = 0;
  int m_count = 0;
  int m_status = 0;
  int m_comInitializations = 0;
};
