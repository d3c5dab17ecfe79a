#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6opengl6-dev
  qt6-charts-dev libgl-dev
  libxlsxwriter-dev libzip-dev unzip libfreexl-dev
  libsqlite3-dev libpq-dev libsodium-dev libcurl4-openssl-dev libicu-dev libssl-dev libexpat1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  postgresql-15
  xvfb xauth fonts-dejavu-core
  qt6-translations-l10n breeze-icon-theme libqt6svg6
  poppler-utils
  libreoffice-calc-nogui libreoffice-writer-nogui
  libvmime-dev python3-aiosmtpd dovecot-pop3d
  libzint-dev zbar-tools
  qt6-serialport-dev socat
  libical-dev python3-icalendar
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
