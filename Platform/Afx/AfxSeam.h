// The one mechanism behind the layer's test seams (message boxes, the
// shell's open verb, sounds, the notification-area icon, file dialogs): a
// hook that, while set, is called in place of the platform. Hooks may be
// set and called from any thread; a call runs on a copy of the hook, so a
// hook replaced meanwhile finishes the call it began.
#pragma once
#include <mutex>
#include <utility>

template <class HOOK>
class CAfxSeam {
public:
  // Sets the hook (an empty one restores the platform); returns the one
  // set before.
  HOOK Set(HOOK hook)
  {
    std::lock_guard<std::mutex> guard(m_lock);
    HOOK previous = std::move(m_hook);
    m_hook = std::move(hook);
    return previous;
  }
  // The hook now set (empty when none).
  HOOK Get() const
  {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_hook;
  }

private:
  mutable std::mutex m_lock;
  HOOK m_hook;
};
