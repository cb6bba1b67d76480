#!/usr/bin/env bash
# Installs the Debian packages the project builds with. Idempotent: packages
# already present are not fetched again. Run as root on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales
  zlib1g-dev libqpdf-dev python3-numpy
  libssl-dev
  qpdf poppler-utils mupdf-tools python3-fonttools
  fonts-dejavu-core fonts-liberation fonts-liberation2 fonts-wqy-microhei fonts-noto-cjk libfreetype-dev
  nlohmann-json3-dev libuchardet-dev libpng-dev libjpeg-dev colord-data
  fonts-urw-base35
  libfreeimage-dev
  clang libclang-rt-dev
  libzip-dev libexpat1-dev libeot-dev libtinyxml-dev
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libbrotli-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Locales the tests switch to, to show that names and numbers do not change
# meaning with the user's locale.
test_locales=(tr_TR de_DE fr_FR)

ensure_locales() {
  for l in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qi "^${l}\.utf-\?8$" && continue
    if [ "$(id -u)" -eq 0 ]; then
      localedef -i "$l" -f UTF-8 "$l.UTF-8" || echo "install-deps: could not build locale $l.UTF-8" >&2
    fi
  done
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  ensure_locales
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
ensure_locales
