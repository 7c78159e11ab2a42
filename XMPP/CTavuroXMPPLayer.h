// The XMPP member of the event ring: turns UI commands into actions of the
// account session and its roster manager, answers the web-service layer's
// token requests, and is the one way out of the library for everything the
// session learns from the server. It never consumes an event.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IMessage.h"

class CAccount;
class CXMPPLayerContext;

class CTavuroXMPPLayer : public TApplicationCom<CTavuroXMPPLayer, IXMPPLayer> {
public:
  CTavuroXMPPLayer() = default;

  bool AnswersInterface(REFIID iid) const;

  HRESULT GetVersion(DWORD* out) override { return 0; }
  HRESULT Initialize(IGlobalConfig2* config) override;
  HRESULT Uninitialize() override;
  HRESULT Run() override { return 0; }
  HRESULT Stop() override { return 0; }
  HRESULT FireEvent(IApplicationEvent* evt) override;
  HRESULT HandleEvent(IApplicationEvent* evt) override;
  HRESULT SetEventListener(IEventListener* listener) override;
  IEventListener* GetEventListener() override { return m_pListener; }
  HRESULT SetGlobalConfig(IGlobalConfig2* config) override;
  IGlobalConfig2* GetGlobalConfig() override { return m_pConfig; }

  // Sends one event of the library with source APPCOM_XMPP; the caller keeps
  // its reference to data.
  void FireXMPPEvent(DWORD eventId, IDataContainer* data);

  // Replaces every "@" of a recipient id by "+" when the id has an "@" after
  // its first character: a gateway id user@network travels as
  // user+network@domain.
  static void EscapeRecipient(IMessage* message);

  // Deleted by the last Release.
  ~CTavuroXMPPLayer() override;

private:
  void HandleViewEvent(IApplicationEvent* evt);
  void HandleWSEvent(IApplicationEvent* evt);
  void SignIn(IDataContainer* data);
  void Disconnect();
  // A new buddy list holding a copy of one contact, or null.
  IBuddyList* NewListOf(IBuddyProfile* contact);
  void BlockOrUnblockOne(IDataContainer* data, bool block);
  void DeleteContact(IDataContainer* data);
  void ActOnSession(DWORD eventId, IDataContainer* data);
  void EndSession();

  IEventListener* m_pListener = nullptr;
  IGlobalConfig2* m_pConfig = nullptr;
  CAccount* m_pAccount = nullptr;
  CXMPPLayerContext* m_pContext = nullptr;
  // Set once a session object was given up (its receive loop gone or hung):
  // what that loop may still reach, the context, is never deleted.
  bool m_bSessionGivenUp = false;
};
