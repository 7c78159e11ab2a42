// Text helpers of the XMPP layer: UTF-8 conversion between the records and
// the XMPP library, the id of a roster address, the masking of secrets in
// logged traffic, and the debugger trace that runs only while logging is on.
#pragma once
#include <string>
#include "Platform/Afx/Afx.h"

namespace tavuro_xmpp {

std::string WideToUtf8(const CString& text);
CString Utf8ToWide(const std::string& text);

// The id of an address: the text before the first "@", trimmed, or the whole
// text when it has no "@".
CString JidUserPart(const CString& jid);
CString JidUserPart(const std::string& jid);

// Bare addresses compared as the server compares them: without regard to
// case (the library's prepared forms are lower case already).
bool SameBareJid(const std::string& a, const std::string& b);

// The traffic text with every secret replaced by "****": the content of the
// SASL exchange, legacy passwords, tokens and the value of a data form's
// password field.
std::string MaskSecrets(const std::string& xml);

// Debugger output, written only while the library's log is on.
void SetDebugTraceEnabled(bool enabled);
bool IsDebugTraceEnabled();
void DebugTrace(const CString& text);

} // namespace tavuro_xmpp
