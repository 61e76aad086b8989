#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config ca-certificates
    clang
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev zlib1g-dev
    libfontconfig-dev fonts-wqy-microhei
    libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev
    xvfb xdotool x11-apps libx11-dev
    default-jdk-headless
)
# Extra packages a subsystem needs are listed one per line in scripts/packages.d/*.txt.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if compgen -G "$here/packages.d/*.txt" >/dev/null; then
    while read -r pkg; do
        [[ -n "$pkg" && "$pkg" != \#* ]] && PACKAGES+=("$pkg")
    done < <(cat "$here"/packages.d/*.txt)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
