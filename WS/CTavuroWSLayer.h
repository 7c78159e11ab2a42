// CTavuroWSLayer: the web-service layer of the event ring. It owns the
// web-service configuration and two request engines (the token engine and
// the direct engine, whose calls carry the API key), queues the requests it
// takes from the ring, hands the XMPP layer's tokens to the token engine,
// opens its log on request and empties its queues when the session ends or
// the application stops. Its engines fire their events through FireEvent.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ComBase.h"
#include "Shared/ReleaseRef.h"

class CWSConfig;
class CWSRequestEngine;
struct IWebRequest;

class CTavuroWSLayer : public TApplicationCom<CTavuroWSLayer, IWSLayer> {
public:
  CTavuroWSLayer();

  bool AnswersInterface(REFIID iid) const;

  // IApplicationCom.
  HRESULT GetVersion(DWORD* out) override { return 0; }
  // IApplicationLayer.
  HRESULT Initialize(IGlobalConfig2* config) override;
  HRESULT Uninitialize() override;
  HRESULT Run() override { return 0; }
  HRESULT Stop() override { return 0; }
  HRESULT FireEvent(IApplicationEvent* evt) override;
  // 1 when the event is consumed, else 3.
  HRESULT HandleEvent(IApplicationEvent* evt) override;
  HRESULT SetEventListener(IEventListener* listener) override;
  IEventListener* GetEventListener() override { return m_pListener; }
  HRESULT SetGlobalConfig(IGlobalConfig2* config) override;
  IGlobalConfig2* GetGlobalConfig() override { return m_pConfig; }

private:
  ~CTavuroWSLayer() override;
  friend class TApplicationCom<CTavuroWSLayer, IWSLayer>;

  static bool IsRequestEvent(DWORD id, tagAPPCOM_ID source);
  void StartLog();
  void FlushEngines();
  void QueueRequest(IWebRequest* request);
  // Both engines and the configuration, with a reference each, so that an
  // Uninitialize on another thread cannot delete them while an event uses
  // them; false (and nothing taken) once the layer has stopped.
  bool TakeParts(TReleaseRef<CWSRequestEngine>& token, TReleaseRef<CWSRequestEngine>& direct,
                 TReleaseRef<CWSConfig>& config);

  IEventListener* m_pListener;
  IGlobalConfig2* m_pConfig;
  CWSRequestEngine* m_pTokenEngine;
  CWSRequestEngine* m_pDirectEngine;
  CWSConfig* m_pWSConfig;
  int m_logStarted;
  CCriticalSection m_partsLock;  // guards the three pointers above it
};
