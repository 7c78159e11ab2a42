// ModQueueManager: a queue of items served by a thread of its own, in one of
// two modes. In thread-message mode every item goes to a CPluginWinThread as
// a thread message, so the thread's message queue orders them; items put
// while no thread runs are dropped. In worker mode items wait in a queue of
// their own for a worker thread; items put before the start wait for it.
//
// Threads: PUT from any thread; Start and stop from the plug-in manager under
// its session lock. Items of one queue are handled strictly in PUT order, by
// one thread at a time: Start leaves a running thread alone, and stop waits
// until the thread has handled what was put before it and ended (handling
// messages sent to the waiting thread meanwhile, so a queue thread that is
// inside a cross-thread send to the waiter is served). The worker hands an
// item to its work outside the queue's lock, so PUT never waits for an
// item's work. A throwing item's work is caught and logged by the derived
// class's guard; the thread goes on.
#pragma once
#include <atomic>
#include <deque>
#include "Logging/Log.h"
#include "Platform/Afx/Afx.h"
#include "PluginMgr/CPluginWinThread.h"
#include "Shared/SentMessageWait.h"

template <class T>
class ModQueueManager : public IProcessQueueData {
public:
  enum tagQUEUE_MODE { QM_WORKER = 0, QM_THREAD_MESSAGE = 1 };

  explicit ModQueueManager(tagQUEUE_MODE mode) : m_mode(mode)
  {
    m_hStop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_hData = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
  // Derived classes stop the queue in their own destructor, while their
  // work can still run; what is left is freed here.
  virtual ~ModQueueManager()
  {
    for (T* item : m_items)
      delete item;
    CloseHandle(m_hStop);
    CloseHandle(m_hData);
  }
  ModQueueManager(const ModQueueManager&) = delete;
  ModQueueManager& operator=(const ModQueueManager&) = delete;

  // Starts the thread unless one runs.
  void Start()
  {
    CSingleLock lock(&m_threadLock, TRUE);
    if (IsAlive(m_pThread))
      return;
    ForgetThread();
    if (m_mode == QM_THREAD_MESSAGE)
      StartUiThread();
    else
      StartWorker();
  }

  // Takes item over: queued, or freed when it cannot be.
  void PUT(T* item)
  {
    if (item == nullptr)
      return;
    if (m_mode == QM_THREAD_MESSAGE) {
      CSingleLock lock(&m_threadLock, TRUE);
      if (m_pThread == nullptr ||
          !PostThreadMessageW(m_pThread->m_nThreadID, WM_PLUGIN_QUEUE_ITEM, reinterpret_cast<WPARAM>(item), 0))
        delete item;
      return;
    }
    {
      CSingleLock lock(&m_queueLock, TRUE);
      m_items.push_back(item);
    }
    SetEvent(m_hData);
    LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::PUT<worker thread>");
  }

  // Ends the thread after what was put before; returns once it has ended,
  // unless called on the queue's own thread, which ends after its item.
  void stop()
  {
    CWinThread* thread = nullptr;
    {
      CSingleLock lock(&m_threadLock, TRUE);
      thread = m_pThread;
      m_pThread = nullptr;
      if (thread == nullptr)
        return;
      if (m_mode == QM_THREAD_MESSAGE) {
        PostThreadMessageW(thread->m_nThreadID, WM_QUIT, 0, 0);
        LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::stop<UI thread>");
      } else {
        m_stopRequested = true;
        SetEvent(m_hStop);
        LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::stop<worker thread>");
      }
      if (thread->m_nThreadID == GetCurrentThreadId()) {
        // The thread cannot wait for itself: it frees itself as it ends.
        thread->m_bAutoDelete = TRUE;
        return;
      }
    }
    WaitPumpingSentMessages(thread->m_hThread);
    delete thread;
  }

  bool IsRunning()
  {
    CSingleLock lock(&m_threadLock, TRUE);
    return IsAlive(m_pThread);
  }

  void OnStart() override {}

  // Does one item's work on the queue's thread and frees the item.
  void processData(void* item) override
  {
    T* typed = static_cast<T*>(item);
    ProcessItem(*typed);
    delete typed;
  }

protected:
  // The work for one item, on the queue's thread.
  virtual void ProcessItem(T& item) = 0;

private:
  static bool IsAlive(CWinThread* thread)
  {
    return thread != nullptr && WaitForSingleObject(thread->m_hThread, 0) == WAIT_TIMEOUT;
  }

  // A thread that ended on its own (it never should) is freed before a new
  // one starts.
  void ForgetThread()
  {
    if (m_pThread == nullptr)
      return;
    WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    delete m_pThread;
    m_pThread = nullptr;
  }

  void StartUiThread()
  {
    CPluginWinThread* thread = static_cast<CPluginWinThread*>(
        AfxBeginThread(RUNTIME_CLASS(CPluginWinThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (thread == nullptr)
      return;
    OnStart();
    thread->m_bAutoDelete = FALSE;
    thread->setProcessTop(this);
    m_pThread = thread;
    thread->ResumeThread();
    LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::Start<UI thread>");
  }

  void StartWorker()
  {
    m_stopRequested = false;
    ResetEvent(m_hStop);
    CWinThread* thread = AfxBeginThread(&ModQueueManager::processQThread, this, THREAD_PRIORITY_NORMAL, 0,
                                        CREATE_SUSPENDED);
    if (thread == nullptr)
      return;
    OnStart();
    thread->m_bAutoDelete = FALSE;
    m_pThread = thread;
    // Items put before the start are handled now.
    SetEvent(m_hData);
    thread->ResumeThread();
    LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::Start<Worker thread>");
  }

  static UINT processQThread(LPVOID queue)
  {
    static_cast<ModQueueManager*>(queue)->WorkerLoop();
    return 0;
  }

  void WorkerLoop()
  {
    LogWrite(LOGLEVEL_FINEST, L"ModQueueManager::processQThread");
    OnStart();
    HANDLE events[2] = {m_hStop, m_hData};
    for (;;) {
      WaitForMultipleObjects(2, events, FALSE, INFINITE);
      while (T* item = TakeOldest())
        processData(item);
      if (m_stopRequested) {
        LogWrite(LOGLEVEL_FINEST, L"Invoked PROCESSQTHREAD 2 <stop>");
        return;
      }
    }
  }

  T* TakeOldest()
  {
    CSingleLock lock(&m_queueLock, TRUE);
    if (m_items.empty())
      return nullptr;
    T* item = m_items.front();
    m_items.pop_front();
    return item;
  }

  tagQUEUE_MODE m_mode;
  std::deque<T*> m_items;       // worker mode: oldest first
  CCriticalSection m_queueLock;  // guards m_items
  CCriticalSection m_threadLock; // guards m_pThread and posting to it
  CWinThread* m_pThread = nullptr;
  HANDLE m_hStop;
  HANDLE m_hData;
  std::atomic<bool> m_stopRequested{false};
};
