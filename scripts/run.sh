#!/bin/bash
# Runs the client against the embedded default: installs what is missing,
# builds, then starts a local Prosody with the demo account and its
# buddies, the buddies themselves, the gateway stand-in and the client
# (scripts/demo/demo.py; its options pass through). Everything it started
# ends with the client.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/utf8-locale.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec /usr/bin/python3 "$root/scripts/demo/demo.py" "$@"
