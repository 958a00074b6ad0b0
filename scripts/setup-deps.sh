#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools is missing,
# and the further packages named as arguments.
set -euo pipefail
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev
          libpcre2-dev pkg-config libbenchmark-dev fonts-dejavu-core adwaita-icon-theme xvfb xauth "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
