# SPDX-License-Identifier: GPL-3.0-or-later
# The body of the damaged-data runs (sourced, not run: scripts/damaged-data.sh
# and scripts/damaged-data-bot.sh): every file below data/ in turn removed,
# cut to half and overwritten with noise of its own size, one program run on
# each damaged copy under the sanitizers, and a table of outcomes.
#
# The script that sources it sets, before calling damage_run:
#   build   the sanitizer build folder (configured here)
#   target  the program's build target, and runner its path
#   table   the table's path; failures the folder that keeps failed cases
#   heading the table's heading line (after "| file below data/ | damage |")
#   stuck   an extended regular expression of the outcomes that fail besides
#           a sanitizer report, a hang, a crash and an unexplained end
# and defines, for the parallel workers (export -f):
#   case_run DIR      runs the program in DIR (its data/ damaged), output
#                     into DIR/out and DIR/err; returns the program's code
#   case_outcome DIR RC  prints the outcome of a run that did not fail by
#                     the sanitizers, a hang or a crash; returns 1 when the
#                     outcome is a failure
#   case_skip FILE    (optional) prints a reason and returns 0 when FILE
#                     need not be run
#   damage_prepare    (optional) runs once before the cases, with $data,
#                     $work and the sound configuration in place
# damage_run prints the table, and returns 1 when a case failed, 0 otherwise.

# Makes DIR/data a copy of $data with FILE (below data/, or "-" for none)
# removed, cut to half or overwritten with noise of its size (MODE removed,
# half, noise).
damage_copy() {
  local dir=$1 file=$2 mode=$3
  cp -al "$data" "$dir/data"  # hard links: the damaged file is replaced, never written through
  [[ $file == - ]] && return
  local target=$dir/data/$file size
  size=$(stat -c %s "$target")
  rm -f "$target"
  case $mode in
    half) head -c $((size / 2)) "$data/$file" >"$target" ;;
    noise) head -c "$size" /dev/urandom >"$target" ;;
  esac
}

# Prints the failure a run in DIR that exited with RC shows (a sanitizer
# report in DIR/err, a hang, a crash) and returns 0; returns 1 when there is none.
run_failure() {
  local dir=$1 rc=$2
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/err"; then
    echo "SANITIZER: $(grep -m1 -oE "ERROR: [A-Za-z]+: [a-z-]+|runtime error: .{0,60}" "$dir/err")"
  elif ((rc == 124)); then
    echo "HANG"
  elif ((rc >= 128)); then
    echo "CRASH (signal $((rc - 128)))"
  else
    return 1
  fi
}

# Keeps a failed case's output and its damaged file below $failures.
keep_failure() {
  local dir=$1 file=$2 mode=$3
  local keep=$failures/${file//\//_}-$mode
  mkdir -p "$keep"
  cp "$dir/out" "$dir/err" "$keep/"
  [[ $file != - && -f $dir/data/$file ]] && cp "$dir/data/$file" "$keep/"
  return 0
}

# One case: FILE (below data/, or "-" for none) and MODE; prints one table row.
run_case() {
  local file=$1 mode=$2 reason
  if [[ $file != - ]] && declare -F case_skip >/dev/null && reason=$(case_skip "$file"); then
    printf '| %s | %s | %s |\n' "$file" "$mode" "$reason"
    return
  fi
  local dir
  dir=$(mktemp -d "$work/case.XXXXXX")
  damage_copy "$dir" "$file" "$mode"
  local rc=0 outcome bad=0
  case_run "$dir" || rc=$?
  if outcome=$(run_failure "$dir" "$rc"); then
    bad=1
  elif ! outcome=$(case_outcome "$dir" "$rc"); then
    bad=1
  fi
  ((bad)) && keep_failure "$dir" "$file" "$mode"
  printf '| %s | %s | %s |\n' "${file/#-/(none)}" "$mode" "$outcome"
  rm -rf "$dir"
}

# Configures and builds, then runs the intact case and every damaged one
# (PATTERN: only the files whose path below data/ matches this extended
# regular expression; JOBS cases at once).
damage_run() {
  local pattern=$1 jobs=$2
  scripts/configure-sanitized.sh "$build"
  ninja -C "$build" -j"$jobs" "$target" vx_content >/dev/null
  data=$PWD/$build/data
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  printf '[general]\ndrivers = null\n' >"$work/alsoft.conf"
  export ALSOFT_CONF=$work/alsoft.conf LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
  export runner data failures work
  rm -rf "$failures"
  declare -F damage_prepare >/dev/null && damage_prepare
  export -f damage_copy run_failure keep_failure run_case
  {
    echo "| file below data/ | damage | $heading |"
    echo "|---|---|---|"
    run_case - intact
    (cd "$data" && find . -type f ! -name .generated | sed 's|^\./||' | grep -E "$pattern" | sort) |
      while read -r f; do for m in removed half noise; do echo "$f $m"; done; done |
      xargs -P "$jobs" -n 2 bash -c 'run_case "$0" "$1"' | sort
  } | tee "$table"
  ! grep -qE "SANITIZER|HANG|CRASH|without playing${stuck:+|$stuck}" "$table"
}
