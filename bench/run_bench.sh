#!/usr/bin/env bash
# Whole-process benchmark: twofold against `cat` of the same input files.
#
# Usage: bench/run_bench.sh [sizes...]        (default: 1000 4000 16000 64000)
#
# Builds the release preset (skipped when TWOFOLD_BIN names a binary), writes
# a synthetic corpus per size under bench/corpus/<size>/ (reused when present;
# delete it after changing the generator), then runs twofold RUNS times
# (default 5) on the corpus's sources, as many times with --quiet, and `cat` of
# all its .h and .cpp files into one file as the floor. Every run must exit 0
# and every twofold run must write the same bytes. Prints one table row per
# size: median wall times, input MB/s, peak resident memory of twofold, the
# ratio to `cat`, the same for the quiet runs (which write no progress line:
# the difference is what two flushed lines per file cost), and the growth
# exponent log(t2/t1)/log(n2/n1) of the default runs against the previous size.
# MB are 10^6 bytes. Progress goes to stderr, the table to stdout.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$bench")
runs=${RUNS:-5}
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1000 4000 16000 64000)

die() {
  echo "run_bench.sh: error: $*" >&2
  exit 1
}
note() { echo "== $*" >&2; }

[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number, not '$runs'"
for n in "${sizes[@]}"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || die "sizes must be positive numbers, not '$n'"
done

if [[ -n ${TWOFOLD_BIN:-} ]]; then
  bin=$(realpath "$TWOFOLD_BIN")
else
  note "building the release preset"
  (cd "$root" && cmake --preset release && cmake --build --preset release) >&2
  bin=$root/build/release/src/twofold
fi
[[ -x $bin ]] || die "no twofold binary at $bin"

measure() { python3 "$bench/measure.py" "$@"; }

ensure_corpus() {
  local n=$1 dir=$bench/corpus/$1
  if [[ -f $dir/inputs.txt ]]; then
    return
  fi
  note "$n files: generating $dir"
  rm -rf "$dir" "$dir.tmp"
  python3 "$bench/gen_corpus.py" --files "$n" --seed 1 --out "$dir.tmp"
  mv "$dir.tmp" "$dir"
}

# All inputs go to one twofold process: splitting them up would merge only a
# part, so refuse when they do not fit in one argument vector.
check_arg_space() {
  local list=$1 count bytes env_bytes limit
  count=$(wc -l <"$list")
  bytes=$(($(wc -c <"$list") + 8 * count))
  env_bytes=$(env | wc -c)
  limit=$(getconf ARG_MAX)
  ((bytes + env_bytes + 8192 < limit)) ||
    die "$count inputs ($bytes bytes) exceed the argument limit of $limit bytes"
}

# Untimed run that keeps the console output: every corpus file must be read,
# nothing may be reported on stderr. Its outputs, moved to ref.h and ref.cpp,
# are the reference for the timed runs. All runs use the same --out value,
# since the merged source names the merged header.
verify_run() {
  local dir=$1 scratch=$2 files=$3
  shift 3
  if ! (cd "$dir" && "$bin" -i "$@" -o "$scratch/out" >"$scratch/stdout" 2>"$scratch/stderr"); then
    cat "$scratch/stderr" >&2
    die "twofold failed on $dir"
  fi
  [[ ! -s $scratch/stderr ]] || { head "$scratch/stderr" >&2; die "twofold wrote to stderr on $dir"; }
  local read_count
  read_count=$(grep -c '^Reading file: ' "$scratch/stdout" || true)
  ((read_count == files)) || die "twofold read $read_count files of $files in $dir"
  [[ -f $scratch/out.h && -f $scratch/out.cpp ]] || die "twofold wrote no output for $dir"
  mv "$scratch/out.h" "$scratch/ref.h"
  mv "$scratch/out.cpp" "$scratch/ref.cpp"
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT

for n in "${sizes[@]}"; do
  ensure_corpus "$n"
  dir=$bench/corpus/$n
  scratch=$bench/corpus/$n.run
  rm -rf "$scratch"
  mkdir -p "$scratch"

  (cd "$dir" && find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | LC_ALL=C sort) >"$scratch/files.txt"
  files=$(wc -l <"$scratch/files.txt")
  bytes=$(cd "$dir" && xargs -d '\n' -a "$scratch/files.txt" stat -c %s | awk '{ s += $1 } END { print s }')
  mapfile -t inputs <"$dir/inputs.txt"
  check_arg_space "$dir/inputs.txt"
  echo "$n corpus $files ${#inputs[@]} $bytes" >>"$results"

  note "$n files: checking twofold's output"
  verify_run "$dir" "$scratch" "$files" "${inputs[@]}"

  for kind in twofold quiet; do
    quiet=()
    [[ $kind == quiet ]] && quiet=(--quiet)
    for ((i = 1; i <= runs; i++)); do
      rm -f "$scratch/out.h" "$scratch/out.cpp"
      result=$(measure run --cwd "$dir" --stdout /dev/null -- "$bin" ${quiet[@]+"${quiet[@]}"} -i "${inputs[@]}" -o "$scratch/out")
      for ext in h cpp; do
        cmp -s "$scratch/ref.$ext" "$scratch/out.$ext" ||
          die "$kind run $i on $dir wrote a .$ext output that differs from the first run (kept in $scratch)"
      done
      note "$n files: $kind run $i/$runs: $result (s, KiB)"
      echo "$n $kind $result" >>"$results"
    done
  done

  for ((i = 1; i <= runs; i++)); do
    rm -f "$scratch/cat.out"
    result=$(measure run --cwd "$dir" --stdout "$scratch/cat.out" -- xargs -d '\n' -a "$scratch/files.txt" cat)
    [[ $(stat -c %s "$scratch/cat.out") == "$bytes" ]] || die "cat wrote a wrong number of bytes for $dir"
    note "$n files: cat run $i/$runs: $result (s, KiB)"
    echo "$n cat $result" >>"$results"
  done
  rm -rf "$scratch"
done

echo "twofold: $bin; runs per size: $runs; cores: $(nproc)"
measure report "$results"
