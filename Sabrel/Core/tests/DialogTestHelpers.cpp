// The test wrappers of the skinned-dialog window tests.
#include "Sabrel/Core/tests/DialogTestHelpers.h"

namespace dialog_test {

IMPLEMENT_DYNAMIC(CSkinnableTestControl, CWnd)
IMPLEMENT_DYNAMIC(CSkinnableTestGrip, CWnd)

BEGIN_MESSAGE_MAP(CSkinnableTestGrip, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

CWnd* NewTestWrapper(tagSKINWRAPPER_KIND kind)
{
  return new CSkinnableTestControl(kind);
}

CWnd* CreateTestGrip(CWnd* pParent, DWORD dwStyle, const RECT& rect, UINT nID)
{
  auto* pGrip = new CSkinnableTestGrip;
  if (!pGrip->Create(nullptr, L"", dwStyle, rect, pParent, nID)) {
    delete pGrip;
    return nullptr;
  }
  return pGrip;
}

void SetTestGripImage(CWnd* pButton, HBITMAP* phImage, const RECT& rcSource)
{
  auto* pGrip = dynamic_cast<CSkinnableTestGrip*>(pButton);
  if (pGrip == nullptr || phImage == nullptr)
    return;
  pGrip->m_hImage = *phImage;
  pGrip->m_rcSource = rcSource;
  pGrip->Invalidate();
}

// The test wrappers of buttons have the tool tip of their window text.
BOOL GetTestTooltip(CWnd* pWnd, CString& text)
{
  auto* pControl = dynamic_cast<CSkinnableTestControl*>(pWnd);
  if (pControl == nullptr || pControl->m_kind != SKINWRAPPER_BUTTON)
    return FALSE;
  pWnd->GetWindowText(text);
  text = L"tip: " + text;
  return TRUE;
}

const SKINCONTROL_FACTORY kTestFactory = {NewTestWrapper, CreateTestGrip, SetTestGripImage, GetTestTooltip};

} // namespace

CTestControlFactory::CTestControlFactory() : m_pPrevious(SetSkinControlFactory(&kTestFactory))
{
}

CTestControlFactory::~CTestControlFactory()
{
  SetSkinControlFactory(m_pPrevious);
}

} // namespace dialog_test

