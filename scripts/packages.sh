#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; does nothing when all
# are present.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev libqt6opengl6-dev qt6-translations-l10n qt6-l10n-tools
  libsqlcipher-dev sqlcipher libexpat1-dev zlib1g-dev liborcus-dev libixion-dev libboost-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxkbcommon-dev
  fonts-wqy-zenhei xvfb xauth poppler-utils python3-openpyxl python3-xlwt locales)
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A comma-decimal locale, so the tests can prove that number texts do not follow the system's.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
