#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Mostrel need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PKGS=(
  build-essential cmake pkg-config git ninja-build ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
  libcurl4-openssl-dev
  libmariadb-dev mariadb-server mariadb-client
  libxml2-dev libxslt1-dev libxmlsec1-dev libxmlsec1-openssl libssl-dev
  xmlsec1 libxml2-utils openssl
  libgs-dev ghostscript
  libcups2-dev cups cups-daemon cups-client
  libboost-dev libpng-dev libjpeg-dev zlib1g-dev python3
  fonts-dejavu-core
  xdg-utils
  xvfb xauth zbar-tools poppler-utils desktop-file-utils faketime
  openbox fluxbox x11-utils
)
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
