// The messaging service's own XML namespaces, the reply forms that the
// extension filters expect, the addresses of its wallet and premium-SMS
// components, the fixed ids of its requests, and the extension type numbers.
// The type numbers only route payloads inside the XMPP library; nothing on
// the wire depends on them. The texts are constants, initialised before any
// code of the module runs, whichever way the module is loaded.
#pragma once
#include <string>
#include "XMPP/GlooxHeaders.h"

namespace tavuro_xmpp {

inline constexpr char kApiNamespace[] = "urn:tavuro:api";
inline constexpr char kSysMsgNamespace[] = "urn:tavuro:sysmsg";
inline constexpr char kWalletNamespace[] = "urn:tavuro:wallet";
inline constexpr char kWalletReplyNamespace[] = "urn:tavuro:wallet/";
inline constexpr char kPsmsNamespace[] = "urn:tavuro:psms";
inline constexpr char kPsmsReplyNamespace[] = "urn:tavuro:psms/";
inline constexpr char kRosterNamespace[] = "tavuro:iq:roster";
inline constexpr char kBlockingNamespace[] = "urn:xmpp:blocking";
// The application condition of a stanza error for a number that the
// service cannot reach.
inline constexpr char kUnknownNumberCondition[] = "unknown-number";

// The components are sub-domains of the XMPP domain.
inline std::string WalletServiceAddress(const std::string& domain) { return "wallet." + domain; }
inline bool HasIdPrefix(const std::string& id, const char* prefix)
{
  return id.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

inline std::string PsmsServiceAddress(const std::string& domain) { return "psms." + domain; }

// The token request and the add-by-e-mail request carry these ids followed
// by "-" and a unique part: the library tracks answers by id, and a fixed id
// let a new request's tracking be dropped with the answer to the previous.
inline constexpr char kTokenRequestId[] = "tavuro_requesttoken";
inline constexpr char kAddByEmailId[] = "addbuddy_email";
inline constexpr char kBlockListRequestId[] = "blocklist1";
inline constexpr char kWalletLoginId[] = "wallet_login";
inline constexpr char kWalletBalanceId[] = "wallet_bal";
inline constexpr char kPsmsRateId[] = "psms_rate";

// The resource of the own client and the resource of a contact's phone.
inline constexpr char kOwnResource[] = "tavuro_desktop";
inline constexpr char kPhoneResource[] = "Phone";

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
