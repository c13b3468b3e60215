#!/bin/sh
# The desktop makes the browser its default one through the installed desktop
# entry, and a web address opened by the desktop then reaches the program
# already running: a new main window of that program, not a second program.
# Runs inside tests/isolated.sh (fresh XDG folders, its own display and
# session bus, only loopback).
# Usage: default-browser.sh YIKES DESKTOP_ENTRY
set -eu
yikes=$(readlink -f "$1")
entry=$2
id=org.kettlefox.Yikes.desktop

# The desktop's own choices would bypass the generic ones tested here.
unset BROWSER DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export LANG=C.UTF-8

# The programs started from this build for this test's session.
programs() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$yikes" ] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" &&
      echo "${p#/proc/}"
  done
}

work=$(mktemp -d)
server=""
cleanup() {
  # The first program, and a second one that did not hand over and end.
  for p in $(programs); do kill "$p" 2>/dev/null || true; done
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.log; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }
  done
  exit 1
}

# Waits up to 60 s for a condition (a command): a bound on a hang, not a
# measure.
wait_for() {
  i=0
  until "$@"; do
    i=$((i + 1))
    [ "$i" -le 600 ] || return 1
    sleep 0.1
  done
}

# The entry as installed for this user, as it ships; its `yikes` is the
# build's, found on the PATH (the build's own path may hold a blank, which an
# Exec line would have to quote).
mkdir -p "$XDG_DATA_HOME/applications" "$work/bin"
ln -s "$yikes" "$work/bin/yikes"
export PATH="$work/bin:$PATH"
cp "$entry" "$XDG_DATA_HOME/applications/$id"
grep -q '^Exec=yikes %U$' "$XDG_DATA_HOME/applications/$id" ||
  fail "the entry does not start yikes with the addresses: $(grep '^Exec=' "$entry")"

xdg-settings set default-web-browser "$id" || fail "xdg-settings set default-web-browser"
got=$(xdg-settings get default-web-browser)
[ "$got" = "$id" ] || fail "default web browser is '$got'"
got=$(xdg-settings check default-web-browser "$id")
[ "$got" = yes ] || fail "xdg-settings check default-web-browser says '$got'"
for type in x-scheme-handler/https x-scheme-handler/http text/html; do
  got=$(xdg-mime query default "$type")
  [ "$got" = "$id" ] || fail "default for $type is '$got'"
done

# A page on loopback, and a program running before the desktop opens it.
mkdir -p "$work/site/page"
printf '<!doctype html><title>Страница для xdg-open</title><p>xdg-open\n' \
  >"$work/site/page/index.html"
port=18080
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" \
  >"$work/server.log" 2>&1 &
server=$!
wait_for grep -q "Serving HTTP" "$work/server.log" || fail "the page server did not start"

"$yikes" >"$work/first.log" 2>&1 &
first=$!

# The main windows of the first program, mapped, by their title.
main_windows() {
  xdotool search --onlyvisible --pid "$first" --name '^Yikes!\.\.$' 2>/dev/null | wc -l
}
has_windows() { [ "$(main_windows)" -ge "$1" ]; }

wait_for has_windows 1 || fail "yikes showed no main window"
[ "$(main_windows)" -eq 1 ] || fail "yikes started with $(main_windows) main windows"

# The launch it makes hands the address over and ends (60 s: a bound on a
# hang).
timeout 60 xdg-open "http://127.0.0.1:$port/page/" >"$work/xdg-open.log" 2>&1 ||
  fail "xdg-open exited with $? (124: it did not end)"
wait_for grep -q '"GET /page/ HTTP' "$work/server.log" || fail "the page was not asked for"
wait_for has_windows 2 || fail "no second main window came"
kill -0 "$first" 2>/dev/null || fail "the running program ended"
[ "$(programs)" = "$first" ] || fail "yikes processes: $(programs | tr '\n' ' '), not $first alone"

# The entry's action for a new window: a launch with no address.
action=$(sed -n '/^\[Desktop Action new-window\]/,/^\[/s/^Exec=//p' \
  "$XDG_DATA_HOME/applications/$id")
[ -n "$action" ] || fail "the entry has no action new-window"
# shellcheck disable=SC2086
timeout 60 $action >"$work/action.log" 2>&1 ||
  fail "the new-window action exited with $? (124: it did not end)"
wait_for has_windows 3 || fail "the new-window action opened no main window"
[ "$(programs)" = "$first" ] || fail "yikes processes: $(programs | tr '\n' ' '), not $first alone"

echo "default browser: $id; xdg-open and the new-window action reached process $first"
