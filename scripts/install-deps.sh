#!/bin/bash
# Installs every Debian package the project needs to build and test, only
# when something is missing. Safe to run again; needs root (or sudo).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ wine64 wine64-tools libwine-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgloox-dev nlohmann-json3-dev liblitehtml-dev
  # tests: display, screenshots, real peers
  xvfb x11-apps imagemagick procps psmisc openssl
  # the faces the skins and dialogs name (Arial, MS Sans Serif, Marlett, ...);
  # without them every face falls back to DejaVu Sans
  fonts-wine fonts-liberation fonts-liberation2
  prosody python3 python3-slixmpp dante-server squid
  # ntlm_auth, through which the platform speaks NTLM
  winbind
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The packaged servers start themselves on install; tests start their own
# instances on free ports, so the system ones are stopped.
for svc in prosody danted squid; do
  $SUDO service "$svc" stop >/dev/null 2>&1 || true
done
