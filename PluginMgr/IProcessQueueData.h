// What a queue thread calls on the queue it serves: the work for one item,
// and a hook when the queue starts.
#pragma once

struct IProcessQueueData {
  // Does the item's work and frees the item.
  virtual void processData(void* item) = 0;
  virtual void OnStart() = 0;
};
