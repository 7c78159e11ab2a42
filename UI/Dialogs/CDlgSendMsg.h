// The chat window (template 14): the conversation with one contact. It
// shows the transcript (an HTML view of the skin engine), the input, the
// send button, the two medium buttons ("P" the contact's computer, "M" the
// contact's phone), the character counter, the ads banner and the place of
// the plug-ins' chat toolbar. The dialog registry keeps one window per
// contact (by the contact's tavuro id), creates it hidden and drives it
// from outside (AttachPluginToolbar, SetContactState, SetBuddyInfo,
// ShowIncomingMessage); closing only hides it.
//
// Sending: Enter (without Shift) or the send button turns the input into an
// EVT_SEND_MESSAGE event with a CDT_MESSAGE record, while signed in.
// Receiving: messages the registry hands over become transcript entries;
// while the transcript's page is still loading they wait in a queue and
// are shown oldest first once it is ready.
//
// Every entry shows exactly the text that was sent: the sender's name and
// the text are escaped for the page first, and only then are web and mail
// addresses made into links. A link opens its own address, and only as an
// http, https or mailto address (a bare host as http).
//
// UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "Sabrel/Core/CSkinnableAdsViewer.h"
#include "Sabrel/Core/CSkinnableHTMLTextArea.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/IViewWindows.h"

struct IBuddyProfile;
struct IDataSource;
struct IGlobalConfig2;
struct IMessage;

// Controls of template 14.
const UINT IDC_CHAT_HIDDEN1 = 1402;     // emptied and hidden
const UINT IDC_CHAT_HIDDEN2 = 1410;     // emptied and hidden
const UINT IDC_CHAT_HIDDEN3 = 1411;     // emptied and hidden, no command
const UINT IDC_CHAT_HIDDEN4 = 1412;     // emptied and hidden, no command
const UINT IDC_CHAT_TRANSCRIPT = 1413;  // the conversation
const UINT IDC_CHAT_INPUT = 1414;       // the multi-line input
const UINT IDC_CHAT_COUNTER = 1416;     // characters left (phone medium)
const UINT IDC_CHAT_SEND = 1422;
const UINT IDC_CHAT_ADS = 1430;         // the ads banner
const UINT IDC_CHAT_TYPING = 1431;      // typing notice; only ever emptied
const UINT IDC_CHAT_RATE = 1432;        // rate line; emptied and never filled
const UINT IDC_CHAT_TOOLBAR = 1440;     // the plug-ins' chat toolbar, made at run time
const UINT IDC_CHAT_MEDIUM_PC = 1452;   // "P"
const UINT IDC_CHAT_MEDIUM_MOBILE = 1453;  // "M"

// The chat window's queue timer (0xFF0002 is the registry's flash timer,
// 0xFF0003 the dialog base's ad fill).
const UINT_PTR TIMER_CHAT_QUEUE = 1;

// The event id of a message entry and its page-event record.
const UINT CHAT_ENTRY_EVENT = 32;

template <class T>
class CUIElementContainer;
template <class T>
struct IUIElementContainer;

class CDlgSendMsg : public CORVDlg, public IBrowserEventSink, public ISkinnableToolbarHandler, public IDlgSendMsg {
  DECLARE_DYNAMIC(CDlgSendMsg)
public:
  CDlgSendMsg(CWnd* parent, CViewContext* context);
  ~CDlgSendMsg() override;

  // ---- What the registry calls (IDlgSendMsg) ---------------------------------
  // Keeps the contact's data source for the plug-ins' chat toolbar and
  // registers the toolbar with the chat-toolbar creator under the key.
  void AttachPluginToolbar(CString key) override;
  // 2 (any id: no state note) or 4 (a listed contact); sets the limit 160.
  void SetContactState(int state) override;
  void SetBuddyInfo(IBuddyProfile* contact) override;
  void SetFlagPair(int value) override { m_nFlagPair = value; }
  void ShowIncomingMessage(IDataContainer* message) override;
  void RefreshTexts() override;
  void ClearConversation() override;
  void SetFocusOnShow(BOOL focus) override { m_bFocusOnShow = focus; }

  // ---- The conversation --------------------------------------------------------
  // Sends the input (the argument is not used; the window's medium decides).
  void SendChatMessage(int unused = 0);
  // 1 when the message was shown at once, 0 when it was queued or not shown;
  // null only puts the focus into the input.
  int ShowIncoming(IMessage* message);
  // One transcript entry; label and text are plain text.
  void AppendMessage(CString label, CString text, BOOL outgoing);
  void SetSendMedium(int medium);
  int SetCharLimit(UINT limit);
  int GetCharsLeft();

  // The markup of a message text: words (split at blanks) escaped, and each
  // word that is a mail or web address made a link to its own address.
  static CString BuildMessageMarkup(const CString& text, IGlobalConfig2* config);
  // The address a word links to ("mailto:..." or an http/https address), or
  // empty when it is no address.
  static CString LinkAddressOfWord(const CString& word, IGlobalConfig2* config);

  // ---- State, for the registry and the tests -----------------------------------
  int GetSendMedium() const { return m_nMedium; }
  int GetCharLimit() const { return m_nCharLimit; }
  int GetContactState() const { return m_nContactState; }
  BOOL IsSendReady() const { return m_bSendReady; }
  INT_PTR GetQueuedCount() const { return m_incomingQueue.GetCount(); }
  // The entries the transcript took since the window was made.
  int GetEntryCount() const { return m_nEntries; }
  CString GetDisplayName() const { return m_strDisplayName; }
  CString GetNoteId() const { return m_strNoteId; }
  IBuddyProfile* GetContact() const { return m_pContact; }
  IDataSource* GetToolbarDataSource() const { return m_pDataSource; }
  CSkinnableHTMLTextArea& GetTranscript() { return m_transcript; }
  CSkinnableEdit& GetInput() { return m_edtInput; }
  CSkinnableToolbar& GetToolbar() { return m_toolbar; }
  // The toolbar's container while it is registered, else null.
  IUIElementContainer<CSkinnableToolbar>* GetPluginContainer() const;

  // ---- Dialog base -----------------------------------------------------------
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void LoadLanguageTexts() override;
  void OnRequestResult(void*) override {}
  void OnSkinChanged() override {}

  // ---- IBrowserEventSink: a click in the transcript ----------------------------
  void ProcessEvent(CSkinHTMLEvent* pEvent) override;

  // ---- ISkinnableToolbarHandler -------------------------------------------------
  void OnToolbarButtonClick(UINT) override {}
  void OnCommand(UINT, UINT, UINT, void*) override {}
  using CORVDlg::OnCommand;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // The window takes its slot's place itself, also the work area's corner.
  BOOL CheckAutoCenter() override { return FALSE; }

  afx_msg void OnSendClicked();
  afx_msg void OnMediumPc();
  afx_msg void OnMediumMobile();
  afx_msg void OnNoCommand() {}
  afx_msg void OnInputChange();
  afx_msg void OnInputSetFocus();
  afx_msg void OnInputKillFocus();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  // F1 (WM_HELP) is swallowed.
  afx_msg LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // Takes the toolbar out of the chat-toolbar creator.
  void DetachPluginToolbar();
  void PlaceWindow();
  void DrainQueue();
  void ClearQueue();
  // The contact's name as the transcript labels its messages.
  CString IncomingName(IMessage* message) const;
  BOOL SoundsOn() const;
  CString DialogString(int index) const;
  void ShowCounter(int left);
  void ScrollTranscript();

  CSkinnableHTMLTextArea m_transcript;
  CSkinnableAdsViewer m_adsBanner;
  CSkinnableEdit m_edtInput;
  CSkinnableButton m_btnSend;
  CSkinnableButton m_btnMediumPc;
  CSkinnableButton m_btnMediumMobile;
  CSkinnableButton m_btnHidden[4];
  CSkinnableStatic m_stcCounter;
  CSkinnableStatic m_stcTyping;
  CSkinnableStatic m_stcRate;
  CSkinnableToolbar m_toolbar;

  IBuddyProfile* m_pContact = nullptr;
  IDataSource* m_pDataSource = nullptr;
  // The toolbar's container with the process-wide chat-toolbar creator,
  // from AttachPluginToolbar to OnDestroy.
  CUIElementContainer<CSkinnableToolbar>* m_pPluginContainer = nullptr;
  int m_nMedium = 0;
  int m_nCharLimit = 0;
  int m_nContactState = 0;
  int m_nFlagPair = 0;
  BOOL m_bSendReady = FALSE;
  BOOL m_bFocusOnShow = FALSE;
  CString m_strDisplayName;
  int m_nNoteCounter = 0;
  int m_nEntries = 0;
  CString m_strNoteId;
  CString m_strCounterLabel;
  // Copies of the messages that arrived before the page was ready, oldest
  // first.
  CList<IMessage*, IMessage*> m_incomingQueue;
};
