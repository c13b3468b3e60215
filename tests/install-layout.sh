#!/bin/sh
# Installs the build into a scratch prefix under a scratch DESTDIR and checks
# that every file lands where the desktop looks for it.
# Usage: install-layout.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
root=$(mktemp -d /tmp/yikes-install.XXXXXX)
trap 'rm -rf "$root"' EXIT INT TERM

DESTDIR="$root" "$cmake" --install "$build" --prefix /opt/yikes >/dev/null

status=0
for f in \
  bin/yikes \
  share/applications/org.kettlefox.Yikes.desktop \
  share/metainfo/org.kettlefox.Yikes.metainfo.xml \
  share/icons/hicolor/16x16/apps/org.kettlefox.Yikes.png \
  share/icons/hicolor/32x32/apps/org.kettlefox.Yikes.png \
  share/man/man1/yikes.1; do
  if [ ! -s "$root/opt/yikes/$f" ]; then
    echo "missing: $f" >&2
    status=1
  fi
done
[ -x "$root/opt/yikes/bin/yikes" ] || { echo "not executable: bin/yikes" >&2; status=1; }
# The engine's module, alone in the folder the engine loads every module of.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
modules=$(cd "$root/opt/yikes" && find . -path '*/yikes/web-extensions/*')
if [ "$modules" != "./$libdir/yikes/web-extensions/frame-dialogs.so" ]; then
  echo "the engine's module folder holds: ${modules:-nothing}" >&2
  status=1
fi

# The icons are the pictures of their own size, not one stretched.
for size in 16 32; do
  if ! cmp -s "$root/opt/yikes/share/icons/hicolor/${size}x$size/apps/org.kettlefox.Yikes.png" \
    "$(dirname "$0")/../resources/images/icon-$size.png"; then
    echo "wrong icon at ${size}x$size" >&2
    status=1
  fi
done

# The installed entry is one the desktop takes, and offers the program for
# web pages and web addresses (what makes it a default browser).
entry="$root/opt/yikes/share/applications/org.kettlefox.Yikes.desktop"
if ! desktop-file-validate "$entry" >&2; then
  status=1
fi
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n')
for type in text/html application/xhtml+xml x-scheme-handler/http x-scheme-handler/https; do
  if ! printf '%s\n' "$types" | grep -qxF "$type"; then
    echo "the desktop entry does not declare $type" >&2
    status=1
  fi
done

# The installed metainfo finds its launcher in the same tree.
if ! appstreamcli validate-tree --no-net "$root/opt/yikes" >"$root/tree.log" 2>&1; then
  cat "$root/tree.log" >&2
  status=1
fi
rm -f "$root/tree.log"

# Nothing is written outside the prefix.
extra=$(cd "$root" && find . -type f ! -path './opt/yikes/*')
if [ -n "$extra" ]; then
  echo "installed outside the prefix: $extra" >&2
  status=1
fi
exit $status
