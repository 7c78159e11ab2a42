// The ads banner.
#include "Sabrel/Core/CSkinnableAdsViewer.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"

BEGIN_MESSAGE_MAP(CSkinnableAdsViewer, CWebBrowserControl)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const UINT_PTR kRotationTimer = 1;
const UINT kFirstAdDelay = 100;

bool StartsWithNoCase(const CString& text, LPCWSTR prefix)
{
  int length = lstrlenW(prefix);
  return text.GetLength() > length && text.Left(length).CompareNoCase(prefix) == 0;
}

bool IsWebAddress(const CString& text)
{
  return StartsWithNoCase(text, L"http://") || StartsWithNoCase(text, L"https://");
}

bool IsDriveLetter(WCHAR c)
{
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The local file an image names: an absolute path on a drive, given plainly
// or as a file address; empty for anything else (network shares included).
CString LocalImagePath(const CString& image)
{
  CString path = image;
  if (StartsWithNoCase(path, L"file:")) {
    int i = 5;
    while (i < path.GetLength() && (path[i] == L'/' || path[i] == L'\\'))
      ++i;
    path = path.Mid(i);
    path.Replace(L'/', L'\\');
  }
  if (path.GetLength() < 4 || !IsDriveLetter(path[0]) || path[1] != L':' || path[2] != L'\\')
    return CString();
  return path;
}

} // namespace

CSkinnableAdsViewer::CSkinnableAdsViewer()
    : m_lock(FALSE), m_nState(ADSVIEWER_STOPPED), m_pCurrentAds(nullptr), m_posNext(nullptr)
{
}

CSkinnableAdsViewer::~CSkinnableAdsViewer()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  POSITION pos = m_listAds.GetHeadPosition();
  while (pos != nullptr)
    delete m_listAds.GetNext(pos);
  m_listAds.RemoveAll();
}

int CSkinnableAdsViewer::AddAds(CString strImage, CString strLink, UINT nFirst, CString strAltText, UINT nInterval,
                                UINT nSecond)
{
  if (strImage.IsEmpty() || strLink.IsEmpty())
    return 0;
  // Server data: a link opens only as a web address, and an image is read
  // only from the web or from a local file.
  if (!IsWebAddress(strLink) || (!IsWebAddress(strImage) && LocalImagePath(strImage).IsEmpty()))
    return 0;
  m_listAds.AddTail(new CAdsData(strImage, strLink, nFirst, strAltText, nInterval, nSecond));
  return 1;
}

int CSkinnableAdsViewer::SetAds(CAdsData* pAds)
{
  if (IsBrowserReady())
    m_pCurrentAds = pAds;
  return 0;
}

void CSkinnableAdsViewer::SetState(UINT nState)
{
  CSingleLock lock(&m_lock, TRUE);
  m_nState = nState;
}

UINT CSkinnableAdsViewer::GetState()
{
  CSingleLock lock(&m_lock, TRUE);
  return m_nState;
}

int CSkinnableAdsViewer::Start()
{
  Stop();
  SetState(ADSVIEWER_RUNNING);
  if (m_hWnd != nullptr)
    SetTimer(kRotationTimer, kFirstAdDelay, nullptr);
  return 1;
}

int CSkinnableAdsViewer::Stop()
{
  if (GetState() != ADSVIEWER_STOPPED) {
    SetState(ADSVIEWER_STOPPING);
    if (m_hWnd != nullptr)
      KillTimer(kRotationTimer);
    SetState(ADSVIEWER_STOPPED);
  }
  return 1;
}

CAdsData* CSkinnableAdsViewer::GetNextAds()
{
  if (m_listAds.IsEmpty())
    return nullptr;
  POSITION pos = m_posNext != nullptr ? m_posNext : m_listAds.GetHeadPosition();
  CAdsData* pAds = m_listAds.GetNext(pos);
  m_posNext = pos;
  CString path = LocalImagePath(pAds->GetImage());
  if (!path.IsEmpty()) {
    HANDLE hFile = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
      return nullptr;
    ::CloseHandle(hFile);
  }
  return pAds;
}

void CSkinnableAdsViewer::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != kRotationTimer) {
    CWebBrowserControl::OnTimer(nIDEvent);
    return;
  }
  if (!IsBrowserReady())
    return;
  m_pCurrentAds = GetNextAds();
  if (m_pCurrentAds == nullptr)
    return;
  IHtmlElement* pArea = nullptr;
  if (FindElement(L"eventarea", &pArea)) {
    CString markup = L"<a href=\"" + SkinHtmlAttribute(m_pCurrentAds->GetLink()) + L"\" target=\"_blank\"><img src=\"" +
                     SkinHtmlAttribute(m_pCurrentAds->GetImage()) + L"\" alt=\"" +
                     SkinHtmlAttribute(m_pCurrentAds->GetAltText()) + L"\" border=\"0\"></a>";
    pArea->put_innerHTML(markup);
    pArea->Release();
  }
  KillTimer(kRotationTimer);
  SetTimer(kRotationTimer, m_pCurrentAds->GetInterval(), nullptr);
}

void CSkinnableAdsViewer::RegisterEventHandler(IBrowserEventSink* pSink)
{
  CWebBrowserControl::RegisterEventHandler(pSink);
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    pManager->UnRegisterSkinObject(this);
    pManager->RegisterSkinObject(this);
  }
  SetHTML(IDR_HTML_ADS);
}

void CSkinnableAdsViewer::BrowserReady()
{
  if (!m_strStyle.IsEmpty())
    SetStyleCSS(m_strStyle);
}

void CSkinnableAdsViewer::UpdateData(CSkinData* pSkin)
{
  if (pSkin == nullptr)
    return;
  int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
  CString* pStyle = pSkin->GetString(SkinControlKey(id, ADS_CSS_TEXT), nullptr);
  if (pStyle == nullptr)
    return;
  m_strStyle = *pStyle;
  SetStyleCSS(m_strStyle);
}

void CSkinnableAdsViewer::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  Stop();
  CWebBrowserControl::OnDestroy();
}
