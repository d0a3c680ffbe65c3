#!/bin/sh
# Lets the kernel start the programs of a build for another machine, for
# the end-to-end tests that run them:
#
#   binfmt_interpreter.sh start ENTRY INTERPRETER PROGRAM
#   binfmt_interpreter.sh stop ENTRY
#
# start registers INTERPRETER with binfmt_misc as ENTRY, for the ELF
# programs of PROGRAM's machine, and checks that PROGRAM then runs; stop
# removes ENTRY again. The flags: F opens INTERPRETER now, P hands it the
# program's own argv[0], C gives the program the credentials of its own
# file (and the program open on a descriptor), as a native program has.
# The newest entry for a format is the one the kernel uses.
#
# Registering takes root. Without it, start only checks that the system
# already runs such programs (qemu-user-binfmt and the target's libraries),
# and ends with status 77, which ctest takes for a skip, when it does not:
# the end-to-end tests then skip too, saying why.
set -eu
dir=/proc/sys/fs/binfmt_misc
action=$1
entry=$2

case $action in
  start)
    interpreter=$3
    program=$4
    if [ "$(id -u)" -ne 0 ]; then
      if "$program" --version </dev/null >/dev/null 2>&1; then
        echo "not root: $program runs through the system's own binfmt_misc entry"
        exit 0
      fi
      echo "$program does not run here: the end-to-end tests start it" \
        "directly, and registering qemu-user for it with binfmt_misc takes" \
        "root (run ctest as root, or install qemu-user-binfmt and the" \
        "target's C and C++ libraries)"
      exit 77
    fi
    if [ ! -e "$dir/register" ]; then
      mount -t binfmt_misc binfmt_misc "$dir"
    fi
    # An entry left by an interrupted run is made again.
    if [ -e "$dir/$entry" ]; then
      echo -1 >"$dir/$entry"
    fi
    # The ELF header's first 20 bytes name the machine: the identification
    # (its OS/ABI byte ignored), then the type (an executable or a
    # position-independent one) and the machine.
    mask='ff ff ff ff ff ff ff 00 ff ff ff ff ff ff ff ff fe ff ff ff'
    header=$(od -A n -v -t x1 -N 20 "$program")
    magic=
    maskx=
    set -- $mask
    for byte in $header; do
      magic="$magic$(printf '\\x%02x' $((0x$byte & 0x$1)))"
      maskx="$maskx\\x$1"
      shift
    done
    printf ':%s:M::%s:%s:%s:FPC' "$entry" "$magic" "$maskx" "$interpreter" \
      >"$dir/register"
    if ! "$program" --version </dev/null >/dev/null; then
      echo -1 >"$dir/$entry"
      echo "$program does not run through $interpreter" >&2
      exit 1
    fi
    echo "registered $entry: $(head -n 3 "$dir/$entry" | tr '\n' ' ')"
    ;;
  stop)
    if [ -e "$dir/$entry" ] && [ "$(id -u)" -eq 0 ]; then
      echo -1 >"$dir/$entry"
    fi
    ;;
  *)
    echo "usage: $0 start ENTRY INTERPRETER PROGRAM | stop ENTRY" >&2
    exit 2
    ;;
esac
