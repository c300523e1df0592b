#!/bin/sh
# A campaign sweep played in 4 shards by GNU parallel and merged gives the report of the whole
# sweep played at once; a merge with a shard missing, or with a shard of another sweep, is refused.
# Usage: sweep_shards_test.sh HURTLE
set -eu
hurtle=$1
command -v parallel >/dev/null || { echo "GNU parallel is missing (tools/deps.sh installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
sweep="--campaign --pushes 1 --seed 5 --jobs 1"
"$hurtle" simulate $sweep --json >whole.json 2>/dev/null
parallel -j 4 "$hurtle" simulate $sweep --shard {}/4 '>' shard{}.json '2>/dev/null' ::: 1 2 3 4
"$hurtle" simulate --merge shard1.json shard2.json shard3.json shard4.json --json >merged.json
cmp whole.json merged.json || { echo "the merged report differs from the whole sweep's"; diff whole.json merged.json | head; exit 1; }
grep -q '"steps"' merged.json || { echo "the report has no campaign steps: $(head -c 300 merged.json)"; exit 1; }
if "$hurtle" simulate --merge shard1.json shard2.json shard4.json >/dev/null 2>err.txt; then
  echo "a merge with shard 3 missing was accepted"; exit 1
fi
grep -q "missing: 3" err.txt || { echo "the refusal does not name the missing shard: $(cat err.txt)"; exit 1; }
"$hurtle" simulate --campaign --pushes 1 --seed 6 --jobs 1 --shard 3/4 >other3.json 2>/dev/null
if "$hurtle" simulate --merge shard1.json shard2.json other3.json shard4.json >/dev/null 2>err.txt; then
  echo "a shard of another sweep was merged"; exit 1
fi
grep -q "another sweep" err.txt || { echo "the refusal does not say why: $(cat err.txt)"; exit 1; }
echo "the merged shards give the whole sweep's report"
