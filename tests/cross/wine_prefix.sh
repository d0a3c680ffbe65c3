#!/bin/sh
# Starts and stops the Wine that the Windows build's tests run under:
#
#   wine_prefix.sh start WINE
#   wine_prefix.sh stop WINE
#
# with WINEPREFIX and the rest of Wine's environment already set. The first
# start makes the prefix, ten to twenty seconds. Then a persistent server
# and one program run ahead of the tests: otherwise every run waits seconds
# for Wine's start-up, and the helper processes Wine starts with its first
# program, which inherit that program's standard output and error, would
# hold a test's pipes open for good. So nothing started here keeps our
# output or input.
#
# A prefix that is there but does not start a program is made anew: one
# made before wine32 was installed fails every program with "could not load
# kernel32.dll", and one of the other word size is refused by the loader.
set -eu
action=$1
wine=$2
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=wineserver

quiet() { "$@" </dev/null >/dev/null 2>&1; }

# Whether the prefix runs a program; the first run after a change of Wine
# updates the prefix, which takes a while but not minutes.
starts() { quiet timeout 120 "$wine" cmd /c exit; }

make_prefix() {
  quiet "$wine" wineboot -i || true
  quiet "$server" -w || true
}

case $action in
  start)
    # A launcher script such as Debian's /usr/bin/wine (kept in the cache of
    # a build tree made before the toolchain files chose a loader) may start
    # the loader of the other word size, through which no break reaches the
    # program: the break tests would fail without saying why.
    if [ "$(head -c 2 "$wine")" = '#!' ]; then
      echo "$wine is a script that may start the Wine loader of the other" \
        "word size: configure with --fresh, or name the loader, e.g." \
        "-DDO_ZOZE_WINE=/usr/lib/wine/wine64 for the 64-bit build" >&2
      exit 1
    fi
    # A server left by an interrupted run may not be a persistent one.
    quiet "$server" -k || true
    if [ -e "$WINEPREFIX" ]; then
      quiet "$server" -p
      if starts; then
        exit 0
      fi
      quiet "$server" -k || true
      # Only ever a Wine prefix: never empty a directory that is not one.
      if [ ! -f "$WINEPREFIX/system.reg" ] && [ ! -d "$WINEPREFIX/drive_c" ]; then
        echo "$WINEPREFIX does not start a program and is no Wine prefix:" \
          "move it away" >&2
        exit 1
      fi
      echo "$WINEPREFIX does not start a program: making it anew"
      rm -rf "$WINEPREFIX"
    fi
    make_prefix
    quiet "$server" -p
    if ! starts; then
      echo "$wine cannot start a program in a new $WINEPREFIX" \
        "(WINEARCH=${WINEARCH:-}; the 32-bit build needs wine32)" >&2
      quiet "$server" -k || true
      exit 1
    fi
    ;;
  stop)
    quiet "$server" -k || true
    ;;
  *)
    echo "usage: $0 start|stop WINE" >&2
    exit 2
    ;;
esac
