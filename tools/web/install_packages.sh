#!/usr/bin/env bash
# Installs the web build's Debian packages, and a source entry for the archive apt already uses so
# that the libraries can be built from Debian's own sources.
set -euo pipefail
SUDO=$([ "$(id -u)" = 0 ] || echo sudo)
PACKAGES="emscripten chromium fonts-dejavu-core nlohmann-json3-dev libstb-dev pkgconf cmake ninja-build python3 dpkg-dev fonttools"
LIST=/etc/apt/sources.list.d/tidewell-deb-src.sources
APT="apt-get -o DPkg::Lock::Timeout=600"
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$LIST" ] && sed -n '/^Types:/s/\bdeb\b/deb-src/;p' "$f" >>"$tmp" && echo >>"$tmp"
  done
  # One-line lists (the older format) get their source lines beside them.
  if grep -qs '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "${LIST%.sources}.list" >/dev/null
  fi
  $SUDO install -m 644 "$tmp" "$LIST"
  rm -f "$tmp"
  NEED_UPDATE=1
fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing="$missing $p"
done
if [ -n "$missing" ] || [ -n "${NEED_UPDATE:-}" ]; then
  $SUDO $APT update -qq
fi
if [ -n "$missing" ]; then
  echo "Installing Debian packages:$missing"
  DEBIAN_FRONTEND=noninteractive $SUDO $APT install -y -qq --no-install-recommends $missing
fi
