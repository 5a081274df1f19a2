#!/bin/sh
# Runs the game binary and checks its exit code and what it printed.
# usage: cli_expect.sh RC PATTERN BINARY ARGS...  (PATTERN: grep -E; a leading ! means "absent";
# @TMP@ in ARGS becomes a fresh folder holding a plain file "file" and a folder "dir")
rc_wanted=$1
pattern=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/file"
mkdir "$tmp/dir"
bin=$1
shift
for a in "$@"; do
  set -- "$@" "$(printf '%s' "$a" | sed "s|@TMP@|$tmp|g")"
  shift
done
HOME="$tmp/dir" XDG_DATA_HOME="$tmp/dir" "$bin" "$@" >"$tmp/out" 2>&1
rc=$?
cat "$tmp/out"
if [ "$rc" != "$rc_wanted" ]; then
  echo "exit code $rc, wanted $rc_wanted"
  exit 1
fi
case "$pattern" in
  !*) if grep -Eq -- "${pattern#!}" "$tmp/out"; then echo "printed: ${pattern#!}"; exit 1; fi ;;
  *) if ! grep -Eq -- "$pattern" "$tmp/out"; then echo "not printed: $pattern"; exit 1; fi ;;
esac
exit 0
