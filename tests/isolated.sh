#!/bin/sh
# Runs one test program the way every test that starts the engine must run:
# in a network namespace with only loopback (nothing outside the machine can
# be reached or even looked up) and a mount namespace with a /tmp of its own, with its own Xvfb, session bus and fresh
# XDG folders.
set -eu

if [ -z "${YIKES_ISOLATED:-}" ]; then
  export YIKES_ISOLATED=1
  if [ "$(id -u)" = 0 ]; then
    exec unshare --net --mount -- "$0" "$@"
  fi
  exec unshare --map-root-user --net --mount -- "$0" "$@"
fi

ip link set lo up
# A /tmp of its own: X sockets and temporary files never meet another run's.
mount -t tmpfs -o mode=1777 tmpfs /tmp

tmp=$(mktemp -d /tmp/yikes-test.XXXXXX)
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi
  # A document portal started on the test's bus may still hold a mount here.
  umount -l "$tmp/run/doc" 2>/dev/null || true
  rm -rf "$tmp" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
  XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP no_proxy NO_PROXY http_proxy https_proxy HTTP_PROXY HTTPS_PROXY \
  WAYLAND_DISPLAY GIO_USE_PROXY_RESOLVER
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 LANG=C.UTF-8

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
i=0
while [ ! -s "$tmp/display" ]; do
  i=$((i + 1))
  if [ "$i" -gt 100 ]; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$tmp/display")"

if command -v dbus-run-session >/dev/null 2>&1; then
  dbus-run-session -- "$@"
else
  DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
fi
