#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev zlib1g-dev liblz4-dev
  libboost-dev libboost-system-dev
  nlohmann-json3-dev libfmt-dev libqrencode-dev libtsl-ordered-map-dev
  libmsgpack-cxx-dev
  libfreetype-dev libpng-dev fonts-ipafont-gothic fontconfig
  clang libclang-rt-14-dev
  python3 python3-msgpack python3-lz4 openssl gzip
  time
)
# The real-time tests' JavaScript peer needs node and npm: Debian's where none is present.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The JavaScript peer's packages, exactly as its lockfile pins them; again only when the
# lockfile changed since the last install.
PEER="$(cd "$(dirname "$0")/.." && pwd)/tests/peers/phoenix-js"
if ! cmp -s "$PEER/package-lock.json" "$PEER/node_modules/.ovani-installed-lock" 2>/dev/null; then
  (cd "$PEER" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$PEER/package-lock.json" "$PEER/node_modules/.ovani-installed-lock"
fi
