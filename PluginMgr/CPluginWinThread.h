// CPluginWinThread: the plug-in manager's inbound thread, a user-interface
// thread of the class library. Each thread message WM_USER+1 carries one
// item of the queue it serves, handled in posting order; WM_QUIT ends it.
#pragma once
#include "Platform/Afx/Afx.h"
#include "PluginMgr/IProcessQueueData.h"

// The thread message that carries an item (wParam) to the inbound thread.
constexpr UINT WM_PLUGIN_QUEUE_ITEM = WM_USER + 1;

class CPluginWinThread : public CWinThread {
  DECLARE_DYNCREATE(CPluginWinThread)
public:
  CPluginWinThread();

  // The queue whose items this thread handles; set before it runs.
  void setProcessTop(IProcessQueueData* queue) { m_pQueue = queue; }

  BOOL InitInstance() override;
  int ExitInstance() override;

protected:
  afx_msg void HandleThreadMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  IProcessQueueData* m_pQueue;
};
