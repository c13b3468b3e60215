#!/bin/sh
# Runs one test program the way every test that starts the engine must run:
# in a network namespace with only loopback (nothing outside the machine can
# be reached or even looked up) and a mount namespace with X sockets of its
# own, with its own Xvfb, session bus, temporary folder and fresh XDG folders.
# Usage: isolated.sh [--wm | --wayland] PROGRAM [ARGS...]
#   --wm       runs a window manager (openbox) on the display first, as on a
#              desktop.
#   --wayland  runs a Wayland compositor (weston, headless) in place of Xvfb:
#              the program talks Wayland only, with no X display at all.
set -eu

if [ -z "${YIKES_ISOLATED:-}" ]; then
  export YIKES_ISOLATED=1
  if [ "$(id -u)" = 0 ]; then
    exec unshare --net --mount -- "$0" "$@"
  fi
  exec unshare --map-root-user --net --mount -- "$0" "$@"
fi

wm=""
wayland=""
case "${1:-}" in
  --wm) wm=1 && shift ;;
  --wayland) wayland=1 && shift ;;
esac

ip link set lo up
# X sockets of their own (the abstract ones are per network namespace): every
# run's Xvfb takes display 0 without meeting another's. /tmp itself stays
# shared, as the checkout may live under it.
mkdir -p -m 1777 /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
# Xvfb compiles its keymap to /var/lib/xkb/server-<display>.xkm: each run
# compiles into a folder of its own.
if [ -d /var/lib/xkb ]; then mount -t tmpfs tmpfs /var/lib/xkb; fi

tmp=$(mktemp -d /tmp/yikes-test.XXXXXX)
xpid=""
wmpid=""
wlpid=""
cleanup() {
  if [ -n "$wmpid" ]; then kill "$wmpid" 2>/dev/null || true; fi
  if [ -n "$wlpid" ]; then kill "$wlpid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi
  # A document portal started on the test's bus may still hold a mount here.
  umount -l "$tmp/run/doc" 2>/dev/null || true
  rm -rf "$tmp" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 1' INT TERM

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
  XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run" TMPDIR="$tmp/tmp"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" \
  "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP no_proxy NO_PROXY http_proxy https_proxy HTTP_PROXY HTTPS_PROXY \
  WAYLAND_DISPLAY GIO_USE_PROXY_RESOLVER
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 LANG=C.UTF-8

# Waits up to 10 s for a condition (a command).
wait_for() {
  i=0
  until "$@"; do
    i=$((i + 1))
    [ "$i" -le 100 ] || return 1
    sleep 0.1
  done
}

if [ -n "$wayland" ]; then
  # Headless: no screen; its windows are placed, sized and focused by the
  # desktop shell as on a desktop. The back-end has no input devices: the
  # tests' module (tests/WestonInput.c) adds a keyboard and a pointer that the
  # tests drive. It is looked for beside the program, or in tests/ there (the
  # build folder's program).
  modules=""
  dir="$(cd "$(dirname "$1")" && pwd)"
  for module in "$dir/weston-input.so" "$dir/tests/weston-input.so"; do
    if [ -f "$module" ]; then
      # Weston splits its module list at spaces: a copy in a path with none.
      cp "$module" "$tmp/weston-input.so"
      modules="--modules=$tmp/weston-input.so"
      export YIKES_WESTON_INPUT="$XDG_RUNTIME_DIR/yikes-input"
      break
    fi
  done
  [ -n "$modules" ] || echo "isolated.sh: no weston-input.so: a seat with no keyboard" >&2
  weston --backend=headless-backend.so --socket=wayland-yikes --idle-time=0 --no-config \
    --width=1280 --height=1024 $modules >"$tmp/weston.log" 2>&1 &
  wlpid=$!
  if ! wait_for test -S "$XDG_RUNTIME_DIR/wayland-yikes" ||
    { [ -n "$modules" ] && ! wait_for test -S "$YIKES_WESTON_INPUT"; }; then
    echo "weston did not start:" >&2
    cat "$tmp/weston.log" >&2
    exit 1
  fi
  export WAYLAND_DISPLAY=wayland-yikes GDK_BACKEND=wayland
  unset DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xpid=$!
  if ! wait_for test -s "$tmp/display"; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$tmp/display")"
fi

if [ -n "$wm" ]; then
  openbox --sm-disable >"$tmp/wm.log" 2>&1 &
  wmpid=$!
  # The window manager names its check window on the root once it manages
  # the screen.
  if ! wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
  then
    echo "openbox did not start on $DISPLAY:" >&2
    cat "$tmp/wm.log" "$tmp/xvfb.log" >&2
    exit 1
  fi
fi

if command -v dbus-run-session >/dev/null 2>&1; then
  dbus-run-session -- "$@"
else
  DBUS_SESSION_BUS_ADDRESS=disabled: "$@"
fi
