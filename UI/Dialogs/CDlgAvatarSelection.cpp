// The avatar selection popup.
#include "UI/Dialogs/CDlgAvatarSelection.h"
#include "Platform/Afx/CFileDialog.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CSkinManager.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgAvatarSelection, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgAvatarSelection, CORVDlg)
  ON_WM_ACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const wchar_t kAllowedTypes[] = L".jpeg,.jpg,.gif,.png,.bmp,.tiff,.JPG,.GIF,.JPEG,.BMP,.PNG,.TIFF";
// The chooser's grid: four avatars a row, 40 by 40 pixel cells.
const UINT kColumns = 4;
const CSize kCell(40, 40);
// The chooser page's own style.
const wchar_t kChooserStyle[] =
  L"body { border: 1px solid #fd8b0a; background-color: #fbfcf6; color: #777777; margin: 0px; }"
  L" .browse { position: absolute; bottom: 2px; right: 2px; font-family: Verdana; font-size: 9px;"
  L" font-weight: bold; color: #333333; cursor: pointer; }"
  L" .itemHover { background-color: #FFFFFF; } .itemNormal { background-color: #fbfcf6; }"
  L" .icons_area { background-color: #fbfcf6; }";
// DIALOG 60 strings of the refused file's message box.
const int kNotAllowedString = 1;
const int kNotAllowedCaption = 2;

CSkinData* CurrentSkin()
{
  CSkinManager* skins = CSkinManager::GetInstance();
  return skins != nullptr ? skins->GetSkinData() : nullptr;
}

} // namespace

CDlgAvatarSelection::CDlgAvatarSelection(CWnd* owner, CViewContext* context)
  : CORVDlg(DLG_AVATAR_SELECTION, owner, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
  // A popup without a caption: the skin draws no frame round it.
  m_bKeepDefaultFrame = TRUE;
}

void CDlgAvatarSelection::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHOOSER, m_chooser);
}

BOOL CDlgAvatarSelection::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  TakeSkinAvatars();
  m_chooser.RegisterEventHandler(this);
  SetTimer(STYLE_TIMER, STYLE_POLL_MS, nullptr);
  return TRUE;
}

void CDlgAvatarSelection::TakeSkinAvatars()
{
  if (CSkinData* skin = CurrentSkin()) {
    CMapStringToString* avatars = skin->GetAvatarMap();
    UINT count = static_cast<UINT>(avatars->GetCount());
    m_chooser.Create((count + kColumns - 1) / kColumns, kColumns, avatars, 0, kCell,
                     skin->GetSkinPath() + L"\\icons\\default-browse.png");
  }
}

void CDlgAvatarSelection::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // The new skin's avatars, shown once the page is ready.
  TakeSkinAvatars();
  if (m_chooser.GetSafeHwnd() != nullptr)
    SetTimer(STYLE_TIMER, STYLE_POLL_MS, nullptr);
}

void CDlgAvatarSelection::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == STYLE_TIMER && m_chooser.IsBrowserReady()) {
    KillTimer(STYLE_TIMER);
    // The skin's pictures are larger than a cell: the page shows them at the
    // cell's size, and the grid is measured again.
    CString css;
    css.Format(L"%s #icons_table img { width: %dpx; height: %dpx; }", kChooserStyle, static_cast<int>(kCell.cx),
               static_cast<int>(kCell.cy));
    m_chooser.SetStyleCSS(css);
    m_chooser.BrowserReady();
  }
  CSkinnableDialog::OnTimer(nIDEvent);
}

void CDlgAvatarSelection::ProcessEvent(CSkinHTMLEvent* pEvent)
{
  if (pEvent == nullptr)
    return;
  CString tag;
  pEvent->GetData(L"TAG", tag);
  if (tag.CompareNoCase(L"browseLink") == 0) {
    BrowseForImage();
    return;
  }
  CString image;
  if (CSkinData* skin = CurrentSkin())
    skin->GetAvatarMap()->Lookup(tag, image);
  ApplyAvatar(image);
  ShowWindow(SW_HIDE);
}

BOOL CDlgAvatarSelection::IsAllowedImage(const CString& path)
{
  return CString(kAllowedTypes).Find(path.Right(3)) >= 0;
}

void CDlgAvatarSelection::BrowseForImage()
{
  CFileDialog dialog(TRUE, L" .jpg; .gif; .tif; .png; .bmp", L"*.jpg; *.gif; *.tif; *.png; *.bmp",
                     OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr, this);
  CString path;
  if (dialog.DoModal() == IDOK)
    path = dialog.GetPathName();
  if (!IsAllowedImage(path)) {
    ShowSysMsg(this, GetDialogString(kNotAllowedString), GetDialogString(kNotAllowedCaption), TRUE, 3);
    return;
  }
  if (!path.IsEmpty())
    ApplyAvatar(path);
}

void CDlgAvatarSelection::ApplyAvatar(CString) {}

void CDlgAvatarSelection::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  CSkinnableDialog::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE)
    ShowWindow(SW_HIDE);
}

void CDlgAvatarSelection::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (m_firstRect.IsRectEmpty())
    GetWindowRect(&m_firstRect);
}

void CDlgAvatarSelection::OnDestroy()
{
  m_chooser.UnregisterEventHandler();
  CSkinnableDialog::OnDestroy();
}
