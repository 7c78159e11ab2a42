-- Prosody module for the tests: answers the messaging service's own stanzas
-- (token request, add by e-mail, system messages, wallet sign-in and
-- balance, premium-SMS rate, phone numbers, frozen accounts) and writes a
-- journal of what the client sent, one line per event, for the tests to read.
--
-- Options (all optional):
--   tavuro_journal = "/path/journal.txt"
--   tavuro_email_accounts = { ["bob@mail.test"] = "bob@localhost",
--                             ["both@mail.test"] = { "bob@localhost", "carol@localhost" } }
--   tavuro_blocked_emails = { "blocker@mail.test" }     -- answered not-allowed
--   tavuro_known_numbers = { "4915100000" }             -- reachable phone numbers
--   tavuro_token_refused = { "carol" }                  -- token requests answered with an error
--   tavuro_token_late = { "erin" }                      -- answered with an error two seconds late
--   tavuro_token_unanswered = { "finn" }                -- never answered
--   tavuro_frozen_accounts = { "frozen" }               -- SASL failure account-disabled
--   tavuro_blocking_users = { "dave" }                  -- subscriptions answered "blocked"
--   tavuro_generated_vcards = true                      -- every vCard made from the user name

local st = require "util.stanza";
local jid_util = require "util.jid";
local base64 = require "util.encodings".base64;
local filters = require "util.filters";
local usermanager = require "core.usermanager";

local api_ns = "urn:tavuro:api";
local sysmsg_ns = "urn:tavuro:sysmsg";
local wallet_ns = "urn:tavuro:wallet";
local psms_ns = "urn:tavuro:psms";
local roster_ns = "tavuro:iq:roster";
local test_ns = "urn:tavuro:test";
local sasl_ns = "urn:ietf:params:xml:ns:xmpp-sasl";
local blocking_errors_ns = "urn:xmpp:blocking:errors";

local journal_path = module:get_option_string("tavuro_journal");
local email_accounts = module:get_option("tavuro_email_accounts", {});
local blocked_emails = module:get_option_set("tavuro_blocked_emails", {});
local known_numbers = module:get_option_set("tavuro_known_numbers", {});
local token_refused = module:get_option_set("tavuro_token_refused", {});
local token_late = module:get_option_set("tavuro_token_late", {});
local token_unanswered = module:get_option_set("tavuro_token_unanswered", {});
local frozen_accounts = module:get_option_set("tavuro_frozen_accounts", {});
local blocking_users = module:get_option_set("tavuro_blocking_users", {});
local generated_vcards = module:get_option_boolean("tavuro_generated_vcards", false);

local function journal(...)
	if not journal_path then return end
	local file = io.open(journal_path, "a");
	if file then
		file:write(table.concat({ ... }, " "), "\n");
		file:close();
	end
end

-- Tokens. The gateway takes each token for one call only, so every grant
-- holds tokens never granted before: a user's tokens are numbered on across
-- all the requests the server answers.
local tokens_granted = {};

module:hook("iq-get/host/" .. api_ns .. ":requestToken", function(event)
	local origin, stanza = event.origin, event.stanza;
	local count = tonumber(stanza.tags[1]:get_child_text("count")) or 0;
	journal("token-request", origin.username or "?", tostring(count), stanza.attr.id or "");
	if token_refused:contains(origin.username) then
		origin.send(st.error_reply(stanza, "cancel", "not-allowed"));
		return true;
	end
	if token_late:contains(origin.username) then
		module:add_timer(2, function() origin.send(st.error_reply(stanza, "cancel", "not-allowed")); end);
		return true;
	end
	if token_unanswered:contains(origin.username) then
		return true;
	end
	local reply = st.reply(stanza):tag("tokens", { xmlns = api_ns });
	local user = origin.username or "?";
	local granted = tokens_granted[user] or 0;
	for i = granted + 1, granted + count do
		reply:tag("token"):text("tok-" .. user .. "-" .. i):up();
	end
	tokens_granted[user] = granted + count;
	origin.send(reply);
	return true;
end);

-- Add by e-mail.
local function add_by_email(event)
	local origin, stanza = event.origin, event.stanza;
	local item = stanza.tags[1]:get_child("item");
	local email = item and item.attr.email or "";
	journal("add-by-email", origin.username or "?", email, stanza.attr.id or "");
	if blocked_emails:contains(email) then
		origin.send(st.error_reply(stanza, "cancel", "not-allowed"));
	elseif email_accounts[email] then
		local accounts = email_accounts[email];
		local reply = st.reply(stanza):tag("query", { xmlns = roster_ns });
		for _, account in ipairs(type(accounts) == "table" and accounts or { accounts }) do
			reply:tag("item", { jid = account }):up();
		end
		origin.send(reply);
	else
		origin.send(st.error_reply(stanza, "cancel", "item-not-found"));
	end
	return true;
end
module:hook("iq-set/self/" .. roster_ns .. ":query", add_by_email, 10);

-- A system message on request of a test peer: a message to the host with
--   <trigger-sysmsg xmlns='urn:tavuro:test' to='user@host' name='KEY' type='T'>body</trigger-sysmsg>
module:hook("message/host", function(event)
	local trigger = event.stanza:get_child("trigger-sysmsg", test_ns);
	if not trigger then return end
	local message = st.message({ from = module.host, to = trigger.attr.to, type = "normal" })
		:text_tag("body", trigger:get_text() or "")
		:tag("event", { xmlns = sysmsg_ns })
			:text_tag("name", trigger.attr.name or "")
			:text_tag("type", trigger.attr.type or "");
	module:send(message);
	journal("sysmsg-sent", trigger.attr.to or "", trigger.attr.name or "");
	return true;
end, 10);

-- The server turned hostile, on a test peer's order: stanzas passed on to
-- every session of a user, in order, with a sender of the order's choosing
-- (also one that is no address, or none), or text written raw into their
-- streams (given as Base64 with encoding='base64', for bytes that are no
-- XML text at all):
--   <message to='localhost'><relay xmlns='urn:tavuro:test' to='user@host' [from='TEXT']>STANZA...</relay></message>
--   <message to='localhost'><inject xmlns='urn:tavuro:test' to='user@host' [encoding='base64']>TEXT</inject></message>
module:hook("message/host", function(event)
	local relay = event.stanza:get_child("relay", test_ns);
	local inject = event.stanza:get_child("inject", test_ns);
	local order = relay or inject;
	if not order then return end
	local user = prosody.bare_sessions[jid_util.bare(order.attr.to or "")];
	local count = 0;
	local text = inject and inject:get_text() or "";
	if inject and inject.attr.encoding == "base64" then
		text = base64.decode(text) or "";
	end
	for _, session in pairs(user and user.sessions or {}) do
		if relay then
			for _, child in ipairs(relay.tags) do
				local stanza = st.clone(child);
				stanza.attr.from = relay.attr.from;
				stanza.attr.to = session.full_jid;
				session.send(stanza);
			end
		elseif inject then
			session.send(text);
		end
		count = count + 1;
	end
	journal(relay and "relayed" or "injected", order.attr.to or "", tostring(count));
	return true;
end, 10);

-- Wallet sign-in and balance, premium-SMS rate.
module:hook("message/host", function(event)
	local form = event.stanza:get_child("x", "jabber:x:data");
	if not form or event.stanza.attr.id ~= "wallet_login" then return end
	local walletid = "";
	for field in form:childtags("field") do
		if field.attr.var == "walletid" then walletid = field:get_child_text("value") or "" end
	end
	-- The password is checked to be there and never written.
	local has_password = false;
	for field in form:childtags("field") do
		if field.attr.var == "password" and (field:get_child_text("value") or "") ~= "" then has_password = true end
	end
	journal("wallet-login", walletid, has_password and "with-password" or "without-password");
	return true;
end, 5);

module:hook("iq-get/host/" .. wallet_ns .. ":wallet", function(event)
	local stanza = event.stanza;
	local currency = stanza.tags[1]:get_child_text("currency") or "";
	journal("wallet-balance", stanza.tags[1].attr.action or "", currency);
	event.origin.send(st.reply(stanza):tag("wallet", { xmlns = wallet_ns .. "/" })
		:text_tag("balance", "12.50"):text_tag("currency", currency));
	return true;
end);

module:hook("iq-get/host/" .. psms_ns .. ":psms", function(event)
	local stanza = event.stanza;
	local contact = stanza.tags[1]:get_child_text("jid") or "";
	journal("psms-rate", stanza.tags[1].attr.action or "", contact);
	event.origin.send(st.reply(stanza):tag("psms", { xmlns = psms_ns .. "/" })
		:text_tag("rate", "0.99"):text_tag("currency", "EUR"));
	return true;
end);

-- Phone numbers: an all-digit user that has no account.
local function phone_number(to)
	local user, host = jid_util.split(to);
	if user and host == module.host and user:match("^%d+$") and not usermanager.user_exists(user, host) then
		return user;
	end
end

local function phone_message(event)
	local origin, stanza = event.origin, event.stanza;
	local number = phone_number(stanza.attr.to);
	if not number or stanza.attr.type == "error" then return end
	journal("phone-message", number, jid_util.resource(stanza.attr.to) or "");
	if known_numbers:contains(number) then
		module:send(st.message({ from = number .. "@" .. module.host, to = stanza.attr.from, type = "chat" })
			:text_tag("body", "received: " .. (stanza:get_child_text("body") or "")));
	else
		origin.send(st.error_reply(stanza, "cancel", "service-unavailable")
			:tag("unknown-number", { xmlns = api_ns }):up());
	end
	return true;
end
module:hook("message/bare", phone_message, 10);
module:hook("message/full", phone_message, 10);

module:hook("presence/bare", function(event)
	local origin, stanza = event.origin, event.stanza;
	if stanza.attr.type ~= "subscribe" or origin.type ~= "c2s" then return end
	local user, host = jid_util.split(stanza.attr.to);
	if host ~= module.host or not user then return end
	local function bounce(condition, app_condition, ns)
		local reply = st.error_reply(stanza, "cancel", condition);
		if app_condition then reply:tag(app_condition, { xmlns = ns }):up() end
		origin.send(reply);
		journal("subscribe-refused", user, condition);
		return true;
	end
	if phone_number(stanza.attr.to) then
		return bounce("service-unavailable", "unknown-number", api_ns);
	elseif blocking_users:contains(user) then
		return bounce("not-allowed", "blocked", blocking_errors_ns);
	elseif not usermanager.user_exists(user, host) then
		return bounce("item-not-found");
	end
end, 10);

-- Frozen accounts fail authentication with account-disabled.
local function sasl_user(auth)
	local payload = base64.decode(auth:get_text() or "") or "";
	if auth.attr.mechanism == "PLAIN" then
		local _, user = payload:match("^([^%z]*)%z([^%z]*)%z");
		return user;
	end
	return payload:match("n=([^,]+)");
end

module:hook("stanza/" .. sasl_ns .. ":auth", function(event)
	local session, auth = event.origin, event.stanza;
	local user = sasl_user(auth);
	if user and frozen_accounts:contains(user) then
		journal("frozen-refused", user);
		session.send(st.stanza("failure", { xmlns = sasl_ns })
			:tag("account-disabled"):up():text_tag("text", "Account frozen"));
		return true;
	end
end, 10);

-- Journal of the client's roster and blocking requests with their ids.
local function journal_request(kind)
	return function(event)
		journal(kind, event.origin.username or "?", event.stanza.attr.id or "");
	end
end
module:hook("iq-set/self/urn:xmpp:blocking:block", journal_request("block"), 100);
module:hook("iq-set/self/urn:xmpp:blocking:unblock", journal_request("unblock"), 100);
module:hook("iq/self/jabber:iq:roster:query", function(event)
	if event.stanza.attr.type == "set" then
		journal("roster-set", event.origin.username or "?", event.stanza.attr.id or "");
	end
end, 100);
module:hook("iq-get/self/urn:xmpp:blocking:blocklist", journal_request("blocklist-get"), 100);

-- vCards made from the user name, for the benchmark's large rosters.
if generated_vcards then
	module:hook("iq-get/bare/vcard-temp:vCard", function(event)
		local user = jid_util.split(event.stanza.attr.to) or "";
		event.origin.send(st.reply(event.stanza):tag("vCard", { xmlns = "vcard-temp" })
			:tag("N"):text_tag("FAMILY", user):text_tag("GIVEN", "Bench"):up()
			:tag("EMAIL"):tag("PREF"):up():text_tag("USERID", user .. "@mail.test"):up());
		return true;
	end, 10);
end

-- Whitespace keep-alives of signed-in clients, and the answers (IQ results
-- and errors) that they send, whatever their address.
local function watch_whitespace(session)
	filters.add_filter(session, "bytes/in", function(data)
		if session.type == "c2s" and data:match("^%s+$") then
			journal("whitespace-ping", session.username or "?");
		end
		return data;
	end);
	filters.add_filter(session, "stanzas/in", function(stanza)
		if session.type == "c2s" and stanza.name == "iq"
			and (stanza.attr.type == "result" or stanza.attr.type == "error") then
			journal("iq-answer", session.username or "?", stanza.attr.type, stanza.attr.id or "");
		end
		return stanza;
	end);
end
filters.add_filter_hook(watch_whitespace);
function module.unload()
	filters.remove_filter_hook(watch_whitespace);
end

journal("loaded", module.host);
