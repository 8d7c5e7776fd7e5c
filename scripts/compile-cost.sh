#!/bin/sh
# A compiler launcher that records what each compilation cost, for scripts/build-cost.py: the CPU
# seconds (user and system, with the compiler's own child processes) and the peak memory in
# kilobytes of its largest process, as "user system peak_kb" in <object>.cost beside the object.
# Everything after this launcher is run as given: a further launcher such as ccache (whose hits
# then record the cache's cost, not the compiler's), then the compiler. The build turns it on
# with -DOVANI_BUILD_COST=ON; GNU time (/usr/bin/time) does the measuring, at no cost of its own
# worth counting.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
[ -n "$out" ] || exec "$@"
exec /usr/bin/time --quiet -f '%U %S %M' -o "$out.cost" "$@"
