// CPluginWinThread: hands each thread message's item to its queue.
#include "PluginMgr/CPluginWinThread.h"
#include "Logging/Log.h"

IMPLEMENT_DYNCREATE(CPluginWinThread, CWinThread)

BEGIN_MESSAGE_MAP(CPluginWinThread, CWinThread)
  ON_THREAD_MESSAGE(WM_PLUGIN_QUEUE_ITEM, &CPluginWinThread::HandleThreadMessage)
END_MESSAGE_MAP()

CPluginWinThread::CPluginWinThread() : m_pQueue(nullptr) {}

BOOL CPluginWinThread::InitInstance()
{
  LogWrite(LOGLEVEL_FINEST, L"CPluginWinThread::InitInstance");
  return TRUE;
}

int CPluginWinThread::ExitInstance()
{
  LogWrite(LOGLEVEL_FINEST, L"CPluginWinThread::ExitInstance");
  return 0;
}

void CPluginWinThread::HandleThreadMessage(WPARAM wParam, LPARAM)
{
  LogWrite(LOGLEVEL_FINEST, L"CPluginWinThread::HandleThreadMessage");
  if (m_pQueue != nullptr)
    m_pQueue->processData(reinterpret_cast<void*>(wParam));
}
