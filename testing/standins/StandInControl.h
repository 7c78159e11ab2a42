// What a test can ask of a stand-in layer module through its
// export GetStandInControl: how its HandleEvent answers, events it fires
// from the calling thread or from threads of its own, and, for the UI
// stand-in, what its Run does on the UI thread.
#pragma once
#include "Shared/ApplicationCom.h"
#include "Shared/IDataContainer.h"

struct STANDIN_FIRE_RESULT {
  LONG accepted;  // OnEvent returned 0
  LONG refused;   // OnEvent returned anything else
  LONGLONG ticks;      // from the start signal until the last thread ended
  LONGLONG frequency;  // of the performance counter
};

typedef void (*STANDIN_RUN_SCRIPT)(void* context);

struct IStandInControl {
  virtual tagAPPCOM_ID GetKey() = 0;
  // What HandleEvent returns for eventId (1 consumes it); 0 unless set.
  virtual void SetHandleResult(DWORD eventId, HRESULT result) = 0;
  // HandleEvent of eventId sets entered, then waits (at most 30 s) for
  // release before it answers.
  virtual void SetHold(DWORD eventId, HANDLE entered, HANDLE release) = 0;
  // A new event record with a clone of data (may be null) under source,
  // fired through the layer's FireEvent; returns what OnEvent returned.
  virtual HRESULT Fire(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data) = 0;
  // threads threads of the stand-in's own fire count events each, every one
  // with a new record of dataType (0: no data), all released together.
  virtual BOOL StartFiring(int threads, int count, DWORD eventId, tagAPPCOM_ID source,
                           tagCONTAINER_DATATYPE dataType) = 0;
  virtual BOOL WaitFiring(DWORD timeout, STANDIN_FIRE_RESULT* out) = 0;
  // The UI stand-in's Run calls script on the UI thread and ends when it
  // returns, in place of waiting for EndRun or its window's closing.
  virtual void SetRunScript(STANDIN_RUN_SCRIPT script, void* context) = 0;
  virtual void EndRun() = 0;
  // From now on HandleEvent of eventId keeps a clone of the event's data
  // (at most a few hundred kept at once).
  virtual void KeepData(DWORD eventId) = 0;
  // The oldest kept data of eventId, waiting up to timeout for it; the
  // caller releases it. Null when none came (or the event had no data).
  virtual IDataContainer* TakeData(DWORD eventId, DWORD timeout) = 0;
};

// The stand-in's current component object as its control; null before
// CreateAppComInstance.
extern "C" typedef IStandInControl*(WINAPI* PFN_GetStandInControl)();
#define STANDIN_CONTROL_EXPORT "GetStandInControl"
// Set in the environment to make the UI stand-in's Run show a top-level
// window titled as the client's main window.
#define STANDIN_WINDOW_VARIABLE L"TAVURO_STANDIN_WINDOW"
// Set to 1 to make a variant's CreateAppComInstance leave its out-pointer null.
#define STANDIN_NULL_OBJECT_VARIABLE L"TAVURO_STANDIN_NULL_OBJECT"
