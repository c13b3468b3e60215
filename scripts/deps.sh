#!/bin/sh
# Installs the Debian 12 packages that building, running and testing need,
# when any is missing. Sourced by scripts/run and scripts/test.
set -eu

YIKES_PACKAGES="build-essential cmake pkg-config libgtkmm-3.0-dev libwebkit2gtk-4.1-dev \
libsoup-3.0-dev libglib2.0-dev-bin googletest libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth iproute2 util-linux bubblewrap xdg-dbus-proxy dbus desktop-file-utils \
appstream clang libclang-rt-14-dev libxtst-dev fonts-urw-base35 openssl glib-networking \
python3 openbox x11-utils weston libweston-10-dev lintian xdg-utils xdotool ffmpeg"

missing=""
for p in $YIKES_PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi
