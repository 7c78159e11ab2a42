// The dialogs' and pages' shared part: context link and message boxes.
#include "UI/Shell/CORVWnd.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "UI/Shell/CDlgSysMsg.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/ViewIds.h"

namespace {

// The platform box that stands for a message box of this type.
UINT BoxType(BOOL okOnly, int iconType)
{
  UINT type = okOnly ? MB_OK : MB_OKCANCEL;
  if (iconType == 1)
    type |= MB_ICONINFORMATION;
  else if (iconType == 2)
    type |= MB_ICONERROR;
  else
    type |= MB_ICONQUESTION;
  return type;
}

} // namespace

CORVWnd::CORVWnd(CViewContext* context) : m_pViewContext(context)
{
}

CORVWnd::~CORVWnd()
{
  // Every box still open goes with its owner.
  while (m_childWindows.GetCount() > 0) {
    const auto* pair = m_childWindows.PGetFirstAssoc();
    CDlgSysMsg* box = pair->value;
    m_childWindows.RemoveKey(pair->key);
    if (box == nullptr)
      continue;
    box->m_pOwner = nullptr;
    if (box->GetSafeHwnd() != nullptr)
      box->DestroyWindow();
    delete box;
  }
}

void CORVWnd::SetDialogParam(void* param)
{
}

int CORVWnd::ShowSysMsg(CWnd* modalParent, CString text, CString caption, BOOL okOnly, int iconType)
{
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  int answer = IDOK;
  if (AfxCallMessageBoxHook(modalParent != nullptr ? modalParent->GetSafeHwnd() : nullptr, text, caption,
                            BoxType(okOnly, iconType), &answer))
    return modalParent != nullptr ? answer : 1;

  if (modalParent != nullptr) {
    CDlgSysMsg box(modalParent, language, text, caption, okOnly, iconType);
    return static_cast<int>(box.DoModal());
  }
  // At most one visible box per window: the previous one goes.
  CloseChildWindows();
  CDlgSysMsg* box = new CDlgSysMsg(CWnd::GetDesktopWindow(), language, text, caption, okOnly, iconType);
  // A link "APP:WM_POS_SHOWCREDITS" in the text asks the main window for
  // the user's credits.
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  CWnd* main = dialogs != nullptr ? dialogs->GetDialog(DLG_MAIN) : nullptr;
  const XHTMLSTATIC_APP_COMMAND showCredits = {main != nullptr ? main->GetSafeHwnd() : nullptr, WM_POS_SHOWCREDITS, 1,
                                               L"WM_POS_SHOWCREDITS"};
  box->SetAppCommand(&showCredits);
  WORD key = m_nextChildKey;
  CDlgSysMsg* used = nullptr;
  while (key == 0 || m_childWindows.Lookup(key, used))
    ++key;
  m_nextChildKey = static_cast<WORD>(key + 1);
  m_childWindows.SetAt(key, box);
  if (!box->CreateModeless(this)) {
    ForgetChildWindow(box);
    delete box;
    return 1;
  }
  box->ShowWindow(SW_SHOW);
  return 1;
}

void CORVWnd::CloseChildWindows()
{
  CArray<CDlgSysMsg*, CDlgSysMsg*> open;
  for (const auto* pair = m_childWindows.PGetFirstAssoc(); pair != nullptr; pair = m_childWindows.PGetNextAssoc(pair))
    if (pair->value != nullptr && pair->value->GetSafeHwnd() != nullptr && pair->value->IsWindowVisible())
      open.Add(pair->value);
  // Destroying a box removes it from the registry and deletes it.
  for (INT_PTR i = 0; i < open.GetSize(); ++i)
    open[i]->DestroyWindow();
}

void CORVWnd::ForgetChildWindow(CDlgSysMsg* box)
{
  for (const auto* pair = m_childWindows.PGetFirstAssoc(); pair != nullptr; pair = m_childWindows.PGetNextAssoc(pair)) {
    if (pair->value == box) {
      m_childWindows.RemoveKey(pair->key);
      return;
    }
  }
}
