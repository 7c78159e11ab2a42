// The brand description read from Brand.xml through the platform's XML DOM:
// name, key, version and name-with-version from the elements of those names
// wherever they stand, the lists of the list elements, and the wallet flag.
#pragma once
#include <vector>
#include "Controller/ControllerModuleLink.h"
#include "Shared/ITavuroBrand2.h"

struct IXMLDOMDocument;
struct IXMLDOMNode;

class CTavuroBrand : public ITavuroBrand2 {
public:
  // Starts the component runtime on the calling thread and makes the DOM
  // document.
  CTavuroBrand();
  virtual ~CTavuroBrand();
  CTavuroBrand(const CTavuroBrand&) = delete;
  CTavuroBrand& operator=(const CTavuroBrand&) = delete;

  // Loads "<appFolder>\Brand.xml"; TRUE when name, version, key and
  // name-with-version are all present and the name is usable (IsUsableName).
  BOOL Load(const CString& appFolder);
  // Loads one file by its full path, with the same rule.
  BOOL LoadFile(const CString& path);

  CString GetName() override { return m_name; }
  CString GetKey() override { return m_key; }
  CString GetVersion() override { return m_version; }
  CString GetNameVersion() override { return m_nameVersion; }
  CString GetExtra() override { return CString(); }
  BOOL HasDataKey(int index) override;
  int IsLoginAllowed(CString login) override { return 1; }
  int IsOnlineAlertAllowed(CString alert) override { return 1; }
  int IsPluginAllowed(CString fileName) override;
  BOOL HasWallet() override { return m_wallet ? TRUE : FALSE; }

  // The list contents, for readers that need more than the slots give.
  const std::vector<CString>& GetDataList() const { return m_data; }
  const std::vector<CString>& GetLoginList() const { return m_login; }
  const std::vector<CString>& GetOnlineAlertList() const { return m_onlineAlerts; }
  const std::vector<CString>& GetPluginList() const { return m_plugins; }
  const std::vector<CString>& GetMmsList() const { return m_mmsFileSupport; }

  static const wchar_t* const s_fileName;
  // The longest name: with the user root and the deepest of its folders a
  // path stays within MAX_PATH, and a registry key name within its limit.
  static constexpr int s_maxNameChars = 64;
  // Whether a name can name the user's folder, registry key and mutex.
  static bool IsUsableName(const CString& name);

private:
  void Visit(IXMLDOMNode* node);
  void ReadList(IXMLDOMNode* element, std::vector<CString>& list);
  std::vector<CString>* ListFor(const CString& name);

  CString m_name;
  CString m_version;
  CString m_key;
  CString m_nameVersion;
  std::vector<CString> m_data;
  std::vector<CString> m_login;
  std::vector<CString> m_onlineAlerts;
  std::vector<CString> m_plugins;
  std::vector<CString> m_mmsFileSupport;
  bool m_wallet = false;
  IXMLDOMDocument* m_document = nullptr;
  bool m_comStarted = false;
};
