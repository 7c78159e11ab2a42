// The messaging service's own XML namespaces, the reply forms that the
// extension filters expect, the addresses of its wallet and premium-SMS
// components, the fixed ids of its requests, and the extension type numbers.
// The type numbers only route payloads inside the XMPP library; nothing on
// the wire depends on them.
#pragma once
#include <string>
#include "XMPP/GlooxHeaders.h"

namespace tavuro_xmpp {

inline const std::string kApiNamespace = "urn:tavuro:api";
inline const std::string kSysMsgNamespace = "urn:tavuro:sysmsg";
inline const std::string kWalletNamespace = "urn:tavuro:wallet";
inline const std::string kWalletReplyNamespace = kWalletNamespace + "/";
inline const std::string kPsmsNamespace = "urn:tavuro:psms";
inline const std::string kPsmsReplyNamespace = kPsmsNamespace + "/";
inline const std::string kRosterNamespace = "tavuro:iq:roster";
inline const std::string kBlockingNamespace = "urn:xmpp:blocking";
// The application condition of a stanza error for a number that the
// service cannot reach.
inline const std::string kUnknownNumberCondition = "unknown-number";

// The components are sub-domains of the XMPP domain.
inline std::string WalletServiceAddress(const std::string& domain) { return "wallet." + domain; }
inline std::string PsmsServiceAddress(const std::string& domain) { return "psms." + domain; }

inline const std::string kTokenRequestId = "tavuro_requesttoken";
inline const std::string kAddByEmailId = "addbuddy_email";
inline const std::string kBlockListRequestId = "blocklist1";
inline const std::string kWalletLoginId = "wallet_login";
inline const std::string kWalletBalanceId = "wallet_bal";
inline const std::string kPsmsRateId = "psms_rate";

// The resource of the own client and the resource of a contact's phone.
inline const std::string kOwnResource = "tavuro_desktop";
inline const std::string kPhoneResource = "Phone";

// Stanza-extension types of the service's payloads; gloox keeps the values
// up to ExtUser for its own.
enum tagSERVICE_EXTENSION : int {
  EXT_TAVURO_TOKEN = gloox::ExtUser + 1,
  EXT_TAVURO_BLOCKLIST = gloox::ExtUser + 2,
  EXT_TAVURO_BLOCK = gloox::ExtUser + 3,
  EXT_TAVURO_UNBLOCK = gloox::ExtUser + 4,
  EXT_TAVURO_ADDBYEMAIL = gloox::ExtUser + 6,
  EXT_TAVURO_SYSMSG = gloox::ExtUser + 7,
  EXT_TAVURO_WALLET = gloox::ExtUser + 8,
  EXT_TAVURO_PSMS = gloox::ExtUser + 9,
  // Outgoing requests only; never parsed.
  EXT_TAVURO_RAW = gloox::ExtUser + 10,
};

} // namespace tavuro_xmpp
