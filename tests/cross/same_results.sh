#!/bin/sh
# Runs a native build's programs and a Linux cross build's on copies of the
# same homes, the bench's generated ones and the demo home, and fails on
# any byte of difference in what they leave: both area files, the console
# text, standard output and the exit status of do_zoze and of the preview.
# The formats are little-endian whatever the machine, so a big-endian
# build must match byte for byte too.
#
#   same_results.sh SOURCE_DIR NATIVE_BUILD CROSS_BUILD LAUNCHER...
set -eu
source_dir=$1
native=$2
cross=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

"$native/bench/do_zoze_bench" --homes "$work/homes" >/dev/null
cp -R "$source_dir/demo/home" "$work/homes/demo"

# run BUILD-NAME HOME PROGRAM-PATH [LAUNCHER...]: the run's results in
# $work/BUILD-NAME/HOME. Both builds run on the same path, which the
# console shows.
run() {
  out=$work/$1/$2
  program=$3
  shift 3
  mkdir -p "$out"
  cp -R "$work/homes/$home" "$work/home"
  for name in do_zoze do_zoze_preview; do
    status=0
    KAVOLIN=$work/home "$@" "$program/$name" </dev/null >"$out/$name.out" \
      2>"$out/$name.err" || status=$?
    echo "$status" >"$out/$name.status"
  done
  mv "$work/home" "$out/home"
}

failed=0
for dir in "$work"/homes/*/; do
  home=$(basename "$dir")
  run native "$home" "$native"
  run cross "$home" "$cross" "$@"
  if ! diff -r "$work/native/$home" "$work/cross/$home" >/dev/null; then
    echo "$home: the cross build's results differ from the native build's:"
    diff -r "$work/native/$home" "$work/cross/$home" | head -n 20 || true
    failed=1
  else
    echo "$home: the same, status $(cat "$work/native/$home/do_zoze.status")," \
      "$(wc -c <"$work/native/$home/home/AREAFILE.KV") bytes of AREAFILE.KV"
  fi
done
exit "$failed"
