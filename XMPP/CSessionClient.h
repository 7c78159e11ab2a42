// The session's XMPP client: the library's client with checks in front of
// its parsing and its stanza handling, for what the library itself takes
// unchecked:
// - incoming XML nested deeper than any real stanza ends the stream before
//   the library parses it, as XML that does not parse would;
// - a stanza whose sender is no address at all is refused, since the
//   library would take it for one without a sender, that is from the own
//   server;
// - a request (IQ get or set) is judged by its payload, which is exactly one
//   child: one with more or fewer is refused;
// - a roster push counts only when it comes from the own account (no
//   sender, the own bare address) or the own server;
// - answers to requests that the session tracks itself go to the session
//   before the library sees them;
// - work can wait until the library is done with the stanza being handled
//   and the element that held it is gone.
// Everything here runs on the receive thread.
#pragma once
#include <functional>
#include <string>
#include "XMPP/CXmlDepthGuard.h"
#include "XMPP/GlooxHeaders.h"

class CSessionClient : public gloox::Client {
public:
  // Takes answers (IQ results and errors) for requests that the session
  // tracks itself; true when it took the answer, which then goes no further.
  class IAnswerTaker {
  public:
    virtual bool TakeAnswer(const gloox::Tag& iq) = 0;

  protected:
    ~IAnswerTaker() = default;
  };

  CSessionClient(const gloox::JID& jid, const std::string& password, IAnswerTaker* answers);

  // Ends the stream as the library ends it for XML that does not parse: a
  // stream error, then the disconnect with ConnParseError. Once.
  void RefuseStream();
  // Runs the work (one at a time) once the stanza being handled and its
  // element are gone, before the next stanza.
  void AfterThisStanza(std::function<void()> work) { m_afterStanza = std::move(work); }

  // Whether a sender attribute speaks for the own side: none, the own bare
  // address or the own server. A sender that is no address is a stranger.
  static bool IsOwnSide(const std::string& from, const gloox::JID& own);
  // The error answer to a request (owned by the caller).
  static gloox::Tag* ErrorReply(const gloox::Tag& request, gloox::StanzaErrorType type, gloox::StanzaError condition);

  // gloox::ClientBase: every complete element, and the received text on its
  // way to the parser (plain, decrypted or decompressed).
  void handleTag(gloox::Tag* tag) override;
  void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
  void handleDecryptedData(const gloox::TLSBase* base, const std::string& data) override;
  void handleDecompressedData(const std::string& data) override;
  void handleConnect(const gloox::ConnectionBase* connection) override;

private:
  // False when the text takes the stream past the depth limit; the stream
  // has then been refused.
  bool PassesDepthCheck(const std::string& data);
  void RunAfterStanza();
  // Whether the stanza is refused here; the refusal has then been sent.
  bool Refused(const gloox::Tag& stanza);
  bool IsForeignRosterPush(const gloox::Tag& iq);
  void Refuse(const gloox::Tag& stanza, gloox::StanzaErrorType type, gloox::StanzaError condition);

  IAnswerTaker* m_pAnswers;
  CXmlDepthGuard m_depthGuard{CXmlDepthGuard::FRAMING_XMPP_STREAM};
  bool m_bStreamRefused = false;
  std::function<void()> m_afterStanza;
};
