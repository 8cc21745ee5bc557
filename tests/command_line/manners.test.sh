#!/usr/bin/env bash
# A table of command lines for mashmeter-report and mashmeter-launch: the
# exit code each must end with, and what must come on standard output and
# on standard error (a pattern for grep -E, or "-" for nothing at all).
#   $1: mashmeter-report   $2: mashmeter-launch as installed   $3: the version
set -u
report=$(readlink -f "$1")
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The launcher in an install of its own: the real report beside it, and a
# stub game that says where it ran and ends with 7.
prefix=$scratch/prefix
mkdir -p "$prefix/games" "$prefix/share/mashmeter" "$scratch/fake bin"
cp "$2" "$prefix/games/mashmeter-launch" && chmod 755 "$prefix/games/mashmeter-launch" || exit 1
ln -s "$report" "$prefix/games/mashmeter-report"
printf '#!/bin/sh\necho "game in $(pwd)"\nexit 7\n' > "$prefix/games/mashmeter"
chmod 755 "$prefix/games/mashmeter"
printf 'AntiAlias=1\n' > "$prefix/share/mashmeter/mashmeter.ini"
# The desktop's browser: takes the page and is content.
printf '#!/bin/sh\nexit 0\n' > "$scratch/fake bin/xdg-open"
chmod 755 "$scratch/fake bin/xdg-open"

# What a case finds before it runs, in its own folder (the current one).
prepare() {
  case $1 in
    none) ;;
    history_folder) mkdir History.csv ;;
    data_folder_history) mkdir -p data/mashmeter/History.csv ;;
    data_dir_is_file) mkdir data && : > data/mashmeter ;;
    no_example) mv "$prefix/share/mashmeter/mashmeter.ini" "$prefix/share/mashmeter/away.ini" ;;
    *) echo "no such preparation: $1" >&2; return 1 ;;
  esac
}
undo() {
  [ "$1" != no_example ] || mv "$prefix/share/mashmeter/away.ini" "$prefix/share/mashmeter/mashmeter.ini"
}

passed=0
failed=0
# check CASE STREAM WANT FILE: the stream's text against its pattern.
check() {
  if [ "$3" = - ]; then
    [ ! -s "$4" ] && return 0
    echo "FAIL: $1: expected nothing on $2, got: $(head -c 300 "$4")" >&2
  else
    grep -Eq -- "$3" "$4" && return 0
    echo "FAIL: $1: expected /$3/ on $2, got: $(head -c 300 "$4")" >&2
  fi
  return 1
}

# name | program | arguments (words, quoted as in the shell) | preparation
#      | exit code | standard output | standard error
# Arguments ending in ">/dev/full" send standard output to a full disk.
while IFS='|' read -r name program arguments preparation code want_out want_err; do
  [ -n "$name" ] || continue
  case_dir=$scratch/case-$((passed + failed))
  mkdir "$case_dir"
  full=no
  case $arguments in *'>/dev/full') full=yes; arguments=${arguments%>/dev/full} ;; esac
  eval "args=($arguments)"
  case $program in
    report) command=("$report") ;;
    launch) command=("$prefix/games/mashmeter-launch") ;;
  esac
  (cd "$case_dir" && prepare "$preparation") || exit 1
  out=$case_dir.out
  err=$case_dir.err
  got=0
  if [ $full = yes ]; then
    (cd "$case_dir" && exec env -i PATH="$scratch/fake bin:/usr/bin:/bin" HOME="$case_dir" \
       XDG_DATA_HOME="$case_dir/data" "${command[@]}" "${args[@]}" >/dev/full 2>"$err") || got=$?
    : > "$out"
  else
    (cd "$case_dir" && exec env -i PATH="$scratch/fake bin:/usr/bin:/bin" HOME="$case_dir" \
       XDG_DATA_HOME="$case_dir/data" "${command[@]}" "${args[@]}" >"$out" 2>"$err") || got=$?
  fi
  undo "$preparation"
  ok=yes
  if [ "$got" != "$code" ]; then
    echo "FAIL: $name: expected exit code $code, got $got" >&2
    ok=no
  fi
  check "$name" "standard output" "${want_out//@VERSION@/$version}" "$out" || ok=no
  check "$name" "standard error" "$want_err" "$err" || ok=no
  if [ $ok = yes ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done <<'CASES'
report help|report|--help|none|0|^usage: mashmeter-report .*--open|-
report help lists the exit codes|report|--help|none|0|^Exit status: 0 |-
report version|report|--version|none|0|^mashmeter-report \(mashmeter\) @VERSION@$|-
report help to a full disk|report|--help >/dev/full|none|1|-|cannot write to standard output
report version to a full disk|report|--version >/dev/full|none|1|-|cannot write to standard output
report unknown long option|report|--bogus|none|2|-|unknown option '--bogus'
report unknown short option|report|-h|none|2|-|unknown option '-h'
report two history files|report|a.csv b.csv|none|2|-|one history file only
report empty file name|report|''|none|2|-|cannot be empty
report missing history: a page that says so|report|nothere.csv|none|0|^History.html$|no nothere.csv yet
report missing folder|report|gone/History.csv|none|1|-|^mashmeter-report: gone/History.html: No such file or directory
report history is a folder|report||history_folder|1|-|^mashmeter-report: History.csv: not a regular file$
report history is a device|report|/dev/null|none|1|-|^mashmeter-report: /dev/null: not a regular file$
report a name after -- that looks like an option|report|-- --odd.csv|none|0|^History.html$|no --odd.csv yet
report --open shows the page|report|--open|none|0|^History.html$|no History.csv yet
launch help|launch|--help|none|0|^usage: mashmeter-launch \[--runs\]$|-
launch help lists the exit codes|launch|--help|none|0|^Exit status: |-
launch version|launch|--version|none|0|^mashmeter-launch \(mashmeter\) @VERSION@$|-
launch help to a full disk|launch|--help >/dev/full|none|1|-|cannot write to standard output
launch unknown option|launch|--bogus|none|2|-|unknown option '--bogus'
launch an argument|launch|History.csv|none|2|-|no arguments but options
launch an empty argument|launch|''|none|2|-|an empty argument
launch two options|launch|--runs --runs|none|2|-|one option at most
launch the game, its own exit code|launch||none|7|^game in .*/data/mashmeter$|-
launch runs page without a history|launch|--runs|none|0|^History.html$|no History.csv yet
launch runs page, history is a folder|launch|--runs|data_folder_history|1|-|History.csv: not a regular file$
launch data directory is a file|launch||data_dir_is_file|1|-|^mashmeter-launch: cannot make .*/data/mashmeter$
launch example settings file missing|launch||no_example|1|-|example settings file .* is missing$
CASES
echo "command line: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
