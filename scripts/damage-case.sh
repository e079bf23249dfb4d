# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the damaged-data runs (sourced, not run): making one damaged copy
# of data/, reading how a run ended, and keeping a failed case's inputs.
# Expects $data (the intact data/ folder) and $failures (where failed cases
# go); the functions are exported for the parallel workers.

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
export -f damage_copy run_failure keep_failure
