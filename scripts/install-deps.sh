#!/bin/bash
# Installs every Debian package the project needs to build and test, only
# when something is missing. Safe to run again; needs root (or sudo).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ wine64 wine64-tools libwine-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgloox-dev nlohmann-json3-dev liblitehtml-dev libgumbo-dev
  # zlib: the picture tests write their PNG fixtures with it
  zlib1g-dev
  # tests: display, screenshots, real peers
  xvfb x11-apps x11-utils imagemagick procps psmisc openssl
  # the guided tour types and clicks through the running client with it
  xdotool
  # the faces the skins and dialogs name (Arial, MS Sans Serif, Marlett, ...);
  # without them every face falls back to DejaVu Sans, the face the font
  # test and the skin generator's pictures take as the fallback (a fresh
  # system has it only when another package brings it)
  fonts-wine fonts-liberation fonts-liberation2 fonts-dejavu-core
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

# The servers among the packages (Prosody, squid, dante, winbind) would start
# on install and at every boot; the tests start instances of their own on
# free ports. A policy that forbids starting services holds while the
# packages install (unless the system has one already), and the services are
# left disabled.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\n# No service starts while the install script installs packages.\nexit 101\n' |
    $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod 755 /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi

$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

for svc in prosody squid danted winbind; do
  if [ -e "/etc/init.d/$svc" ] || [ -e "/lib/systemd/system/$svc.service" ]; then
    $SUDO service "$svc" stop >/dev/null 2>&1 || true
    if command -v systemctl >/dev/null 2>&1; then
      $SUDO systemctl disable "$svc" >/dev/null 2>&1 || true
    fi
    if command -v update-rc.d >/dev/null 2>&1 && [ -e "/etc/init.d/$svc" ]; then
      $SUDO update-rc.d "$svc" disable >/dev/null 2>&1 || true
    fi
  fi
done
