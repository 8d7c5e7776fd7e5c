#!/usr/bin/env bash
# Plays room runs of the client many at a time, as a loaded machine would, and sorts them by the
# digests they passed: a run whose clients part, or whose set of digests is not the one most of
# the runs of its kind took, keeps its log (--json: every barrier's full state line, for diffing
# against a run of the usual set). The runs are the same however the relays happen to be timed, so
# one kind of run should give one set.
#   CLIENT   the client (default build/ovani-client; a copy keeps a build from replacing it midway)
#   ROUNDS   rounds (default 20)
#   PARALLEL runs at once in each round (default 10)
#   OUT      where the logs and the index go (default room-soak, emptied first)
#   KINDS    the runs, one kind a line, taken in turn within each round (default: gallery 9000 in
#            rooms of two and four, with 9017 and 9022 for load)
# Prints, per kind, how many runs took each set and how many parted; the logs of the runs to look
# at are OUT/<kind number>-<round>-<run>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
CLIENT=${CLIENT:-build/ovani-client}
ROUNDS=${ROUNDS:-20}
PARALLEL=${PARALLEL:-10}
OUT=${OUT:-room-soak}
KINDS=${KINDS:-"--room 2 --frames 54000 --quest 9000
--room 2 --frames 54000 --quest 9000
--room 4 --frames 54000 --quest 9000
--room 2 --frames 54000 --quest 9017
--room 2 --frames 54000 --quest 9022"}

mapfile -t kinds <<<"$KINDS"
rm -rf "$OUT"
mkdir -p "$OUT"
index="$OUT/index"
: >"$index"
for ((r = 1; r <= ROUNDS; ++r)); do
  pids=()
  for ((i = 0; i < PARALLEL; ++i)); do
    k=$(((r * PARALLEL + i) % ${#kinds[@]}))
    log="$OUT/$k-$r-$i.log"
    # shellcheck disable=SC2086 # a kind is its words
    nice -n 5 "$CLIENT" --headless ${kinds[$k]} --json >"$log" 2>/dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  for ((i = 0; i < PARALLEL; ++i)); do
    k=$(((r * PARALLEL + i) % ${#kinds[@]}))
    log="$OUT/$k-$r-$i.log"
    agreed=$(grep -c '"event":"end","agreed":true,"finished":true' "$log" || true)
    set=$(grep '"event":"digest","client":0,' "$log" | grep -o '"digest":"[0-9a-f]*"' | md5sum | cut -c1-12)
    echo "${kinds[$k]// /_} $set $agreed $log" >>"$index"
  done
done

for kind in $(printf '%s\n' "${kinds[@]}" | tr ' ' _ | sort -u); do
  echo "${kind//_/ }:"
  awk -v k="$kind" '$1 == k { n[$2]++; if ($3 == 0) parted++ }
                    END { for (s in n) printf "  set %s: %d runs\n", s, n[s]; printf "  parted: %d\n", parted + 0 }' "$index"
  usual=$(awk -v k="$kind" '$1 == k { n[$2]++ } END { best = ""; for (s in n) if (best == "" || n[s] > n[best]) best = s; print best }' "$index")
  # The usual set's first log stays for the diff; the others of that set go.
  awk -v k="$kind" -v u="$usual" '$1 == k && $2 == u && $3 == 1 { if (kept++) print $4 }' "$index" | xargs -r rm -f
done
