#!/bin/sh
# Starts and stops the Wine that the Windows build's tests run under:
#
#   wine_prefix.sh start WINE
#   wine_prefix.sh stop WINE
#
# with WINEPREFIX and the rest of Wine's environment already set. The first
# start makes the prefix, about ten seconds. Then a persistent server and
# one program run ahead of the tests: otherwise every run waits seconds for
# Wine's start-up, and the helper processes Wine starts with its first
# program, which inherit that program's standard output and error, would
# hold a test's pipes open for good. So nothing started here keeps our
# output or input.
set -eu
action=$1
wine=$2
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=wineserver

quiet() { "$@" </dev/null >/dev/null 2>&1; }

case $action in
  start)
    # A server left by an interrupted run may not be a persistent one.
    quiet "$server" -k || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      quiet "$wine" wineboot -i
      quiet "$server" -w
    fi
    quiet "$server" -p
    quiet "$wine" cmd /c exit
    ;;
  stop)
    quiet "$server" -k || true
    ;;
  *)
    echo "usage: $0 start|stop WINE" >&2
    exit 2
    ;;
esac
