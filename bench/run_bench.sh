#!/usr/bin/env bash
# Whole-process benchmark: twofold against `cat` of the same input files.
#
# Usage: bench/run_bench.sh [sizes...]        (default: 1000 4000 16000 64000)
#
# Builds the release preset (skipped when TWOFOLD_BIN names a binary), writes
# a synthetic corpus per size under bench/corpus/<size>/ (reused when present;
# delete it after changing the generator), then RUNS times (default 5) runs in
# turn twofold on the corpus's sources, twofold with --quiet, and `cat` of all
# its .h and .cpp files into one file as the floor, so that a change in the
# machine's load falls on all of them alike. BASE_BIN may name a second twofold
# binary (an older build, to compare with): it then runs in the same turns, and
# must write the same bytes. HEADER_SHARE (default 0.8) is the share of headers
# among the generated files; a corpus with another share lives under
# bench/corpus/<size>-h<share>/. Every run must exit 0 and every twofold run must
# write the same bytes. Prints one table row per size and binary: median wall
# times, input MB/s, peak resident memory and its ratio to the input, the ratio
# to `cat`, the same for the quiet runs (which write no progress line: the
# difference is what two flushed lines per file cost), and the growth exponent
# log(t2/t1)/log(n2/n1) of the default runs against the previous size. MB are
# 10^6 bytes. Progress goes to stderr, the table to stdout.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$bench")
runs=${RUNS:-5}
header_share=${HEADER_SHARE:-0.8}
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1000 4000 16000 64000)

die() {
  echo "run_bench.sh: error: $*" >&2
  exit 1
}
note() { echo "== $*" >&2; }

[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number, not '$runs'"
[[ $header_share =~ ^0(\.[0-9]+)?$ ]] || die "HEADER_SHARE must be a share below 1, not '$header_share'"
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
binaries=(twofold)
declare -A binary_path=([twofold]=$bin)
if [[ -n ${BASE_BIN:-} ]]; then
  binary_path[base]=$(realpath "$BASE_BIN")
  [[ -x ${binary_path[base]} ]] || die "no twofold binary at $BASE_BIN"
  binaries+=(base)
fi

measure() { python3 "$bench/measure.py" "$@"; }

corpus_dir() {
  if [[ $header_share == 0.8 ]]; then
    echo "$bench/corpus/$1"
  else
    echo "$bench/corpus/$1-h$header_share"
  fi
}

ensure_corpus() {
  local n=$1 dir
  dir=$(corpus_dir "$1")
  if [[ -f $dir/inputs.txt ]]; then
    return
  fi
  note "$n files: generating $dir"
  rm -rf "$dir" "$dir.tmp"
  python3 "$bench/gen_corpus.py" --files "$n" --seed 1 --header-share "$header_share" --out "$dir.tmp"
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
  dir=$(corpus_dir "$n")
  scratch=$dir.run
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

  for ((i = 1; i <= runs; i++)); do
    for name in "${binaries[@]}"; do
      for quiet in "" --quiet; do
        kind=$name${quiet:+-q}
        rm -f "$scratch/out.h" "$scratch/out.cpp"
        result=$(measure run --cwd "$dir" --stdout /dev/null -- "${binary_path[$name]}" ${quiet:+"$quiet"} -i "${inputs[@]}" -o "$scratch/out")
        for ext in h cpp; do
          cmp -s "$scratch/ref.$ext" "$scratch/out.$ext" ||
            die "$kind run $i on $dir wrote a .$ext output that differs from the first run (kept in $scratch)"
        done
        note "$n files: $kind run $i/$runs: $result (s, KiB)"
        echo "$n $kind $result" >>"$results"
      done
    done
    rm -f "$scratch/cat.out"
    result=$(measure run --cwd "$dir" --stdout "$scratch/cat.out" -- xargs -d '\n' -a "$scratch/files.txt" cat)
    [[ $(stat -c %s "$scratch/cat.out") == "$bytes" ]] || die "cat wrote a wrong number of bytes for $dir"
    note "$n files: cat run $i/$runs: $result (s, KiB)"
    echo "$n cat $result" >>"$results"
  done
  rm -rf "$scratch"
done

echo "twofold: $bin${BASE_BIN:+; base: ${binary_path[base]}}; runs per size: $runs; cores: $(nproc); header share: $header_share; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
measure report "$results"
