#!/usr/bin/env bash
# Builds the benchmarks, runs each three times at 500, 5,000 and 50,000 cards (every run started once the
# 1-minute load is below 4, the load recorded beside it), and writes the table of ratios, the program's
# milliseconds and the loads to bench/README.md. Exits non-zero when a pair's answers differ or a
# benchmark fails.
#
#   bash scripts/bench.sh                 every benchmark, every size
#   BENCH_SIZES="500 5000" BENCH_RUNS=1 BENCH_ONLY="award_bench card_bench" bash scripts/bench.sh
#
# Every pair gives both its sides the same fixed number of iterations and repetitions (each RATIO line
# prints them, and the table records them); --benchmark_min_time=0.1 only bounds a case that fixes none. BENCH_MAX_WAIT (seconds, default 900) bounds the wait for a quiet machine; a run started above the load
# is marked so in the table. BENCH_OUT (default bench/README.md) is the file written. BENCH_BIN names a
# folder of benchmark programs built already (nothing is built then), BENCH_LOGS the folder of each run's
# output (default build/bench-logs), BENCH_ROOT the source folder read (default: this script's).
#
# Then each benchmark runs once more at each size under callgrind, which counts each side's instructions
# (bench/Instructions.h): a count, unlike a time, does not change with the machine's load, so the table
# gives each pair's ratio of instructions and its growth from 5,000 to 50,000 cards by them as well.
# BENCH_INSTRUCTIONS=0 leaves that out. commands_bench counts its own (below).
#
# commands_bench (the menu commands timed end to end) has no pairs: its COMMAND lines make a table of their
# own at the end of the file, with each command's instructions counted under callgrind at the sizes of
# BENCH_INSTRUCTIONS (default "5000"; empty for none). A run of commands_bench alone
# (BENCH_ONLY=commands_bench) replaces that table and keeps the pairs' part of the file as it is.
set -uo pipefail
cd "${BENCH_ROOT:-$(dirname "$0")/..}"

sizes=(${BENCH_SIZES:-500 5000 50000})
runs=${BENCH_RUNS:-3}
max_wait=${BENCH_MAX_WAIT:-900}
out=${BENCH_OUT:-bench/README.md}
benches=()
if [[ -n "${BENCH_ONLY:-}" ]]; then
  benches=(${BENCH_ONLY})
else
  for f in bench/*.cpp; do benches+=("$(basename "$f" .cpp)"); done
fi

bin=${BENCH_BIN:-}
if [[ -z "$bin" ]]; then
  bash scripts/install-deps.sh || exit 1
  bin=build
  if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
  fi
  targets=()
  for b in "${benches[@]}"; do targets+=(--target "$b"); done
  cmake --build build -j"$(nproc)" "${targets[@]}" >/dev/null || { echo "The benchmarks do not build." >&2; exit 1; }
fi

logs=${BENCH_LOGS:-build/bench-logs}
rm -rf "$logs"
mkdir -p "$logs"
load() { cut -d' ' -f1 /proc/loadavg; }
quiet() { awk -v l="$(load)" 'BEGIN { exit !(l < 4) }'; }

started=$(date +%s)
failed=0
for run in $(seq 1 "$runs"); do
  for size in "${sizes[@]}"; do
    for b in "${benches[@]}"; do
      waited=0
      until quiet || (( waited >= max_wait )); do
        sleep 5
        waited=$((waited + 5))
      done
      l=$(load)
      log="$logs/$b.$size.$run.txt"
      t0=$(date +%s.%N)
      QT_QPA_PLATFORM=offscreen "$bin/$b" --cards "$size" --benchmark_min_time=0.1 --benchmark_color=false >"$log" 2>&1
      code=$?
      t1=$(date +%s.%N)
      secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
      printf 'load %s\nexit %s\nseconds %s\n' "$l" "$code" "$secs" >>"$log"
      if (( code != 0 )); then
        failed=1
      fi
      printf '%-26s %6s cards, run %s: load %5s, exit %s, %5s s\n' "$b" "$size" "$run" "$l" "$code" "$secs"
      grep 'RATIO' "$log" | sed 's/^/    /'
    done
  done
done

if [[ "${BENCH_INSTRUCTIONS:-1}" != 0 ]]; then
  for size in "${sizes[@]}"; do
    for b in "${benches[@]}"; do
      [[ $b == commands_bench ]] && continue # it counts its own, below
      log="$logs/$b.$size.count"
      out_file="$logs/callgrind.$b.$size"
      BENCH_CALLGRIND_OUT="$out_file" QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out_file" \
        "$bin/$b" --cards "$size" --benchmark_min_time=0.1 --benchmark_color=false >"$log" 2>"$log.err"
      code=$?
      rm -f "$out_file" "$out_file".*
      printf 'exit %s\n' "$code" >>"$log"
      (( code != 0 )) && failed=1
      printf '%-26s %6s cards, instructions: exit %s\n' "$b" "$size" "$code"
      grep 'INSTRUCTIONS' "$log" | sed 's/^/    /'
    done
  done
fi
# The commands' instructions: one run under callgrind at each size asked for.
if [[ " ${benches[*]} " == *" commands_bench "* ]]; then
  for size in ${BENCH_INSTRUCTIONS-5000}; do
    [[ $size == 0 ]] && continue # BENCH_INSTRUCTIONS=0: no counts at all
    log="$logs/commands_bench.instructions.$size.txt"
    QT_QPA_PLATFORM=offscreen "$bin/commands_bench" --cards "$size" --instructions >"$log" 2>&1
    code=$?
    printf 'exit %s\n' "$code" >>"$log"
    (( code != 0 )) && failed=1
    printf '%-26s %6s cards, instructions: exit %s\n' commands_bench "$size" "$code"
    grep '^INSTRUCTIONS' "$log" | sed 's/^/    /'
  done
fi
minutes=$(( ($(date +%s) - started) / 60 ))

python3 - "$logs" "$out" "$runs" "$minutes" "$max_wait" "${sizes[@]}" <<'EOF'
import glob, os, re, statistics, sys
logs, out, runs, minutes, maxwait = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
sizes = [int(s) for s in sys.argv[6:]]
line = re.compile(r'^RATIO (.*) over ([\d,]+) (cards|slots): (.*)$')
timed = re.compile(r'program ([\d.]+) ms, direct ([\d.]+) ms, ratio ([\d.]+) \(goal: at most ([\d.]+)\) (met|MISSED)(?:; each side ([^\[]*?) \[)?')
pairs = {}   # (bench, what) -> {'goal': g, size: [(ratio, program ms, load) or None per run]}
order = []
loads = {}
problems = []
# The commands benchmark: each command's CPU seconds per size and run, its instructions per size.
commandline = re.compile(r'^COMMAND (.*) over ([\d,]+) cards: (?:cpu ([\d.]+) s \(goal: ([^)]*)\)(?: (met|MISSED))?|(.*))')
instrline = re.compile(r'^INSTRUCTIONS (.*) over ([\d,]+) cards: ([\d,]+)')
commands, corder, cproblems, instructions = {}, [], [], {}
for path in sorted(glob.glob(os.path.join(logs, 'commands_bench.*.txt'))):
    parts = os.path.basename(path)[:-4].split('.')
    text = open(path).read()
    if parts[1] == 'instructions':
        for m in (instrline.match(l) for l in text.splitlines()):
            if m:
                instructions[(m.group(1), int(m.group(2).replace(',', '')))] = m.group(3)
        if re.search(r'^exit [1-9]', text, re.M):
            cproblems.append(f'instructions at {int(parts[2]):,} cards: exit non-zero')
        continue
    size, run = int(parts[1]), int(parts[2])
    for m in (commandline.match(l) for l in text.splitlines()):
        if not m:
            continue
        what = m.group(1)
        if what not in commands:
            commands[what] = {}
            corder.append(what)
        if m.group(3) is None:
            commands[what].setdefault(size, {})[run] = None
            cproblems.append(f'{what} at {size:,} cards, run {run}: {m.group(6)}')
        else:
            commands[what].setdefault(size, {})[run] = (float(m.group(3)), m.group(4), m.group(5))

def commandsSection():
    if not corder:
        return ''
    out = ['## The commands as the menus run them', '',
           '`commands_bench` opens a State match of N cards (every discipline, high-score awards on, a slot book of N',
           'slots) through File > Open in an offscreen main window and runs each command through its handler, as a',
           'match day takes them: the dialogs answered through their seams (the card typed into New ScoreCard with',
           'key and mouse events), every preview printed to a PDF file through the print dialog\'s seam, each Quick',
           'Print job drawn on a PDF printer. Each cell is the program\'s CPU seconds (the time spent typing into a',
           'dialog left out) in each run; each command\'s answer is checked (the rows its windows show, the cards in',
           'the file, the previews and the lines or labels printed), `--wrong-answer` failing every one. Goals: at',
           '5,000 cards every command within 1 s and posting a card within 0.1 s; at 50,000 cards every command',
           'within ten times its figure at 5,000 (the medians compared) and all but the two printed reports',
           '(Print > Standings, the labels) within 3 s. Instructions are counted under callgrind (`commands_bench --instructions`), one run.', '']
    csizes = [s for s in sizes if any(s in commands[w] for w in corder)]
    isizes = sorted({s for (_, s) in instructions})
    head = '| command | ' + ' | '.join(f'CPU s at {s:,} | goal at {s:,}' for s in csizes)
    sep = '|---|' + '---|---|' * len(csizes)
    if 5000 in csizes and 50000 in csizes:
        head += ' | 50,000 over 5,000'
        sep += '---|'
    for s in isizes:
        head += f' | instructions at {s:,}'
        sep += '---|'
    out += [head + ' |', sep]
    cmiss = []
    for what in corder:
        cells = []
        for s in csizes:
            results = commands[what].get(s, {})
            cells.append(' / '.join('—' if results.get(i) is None else f'{results[i][0]:.3f}' for i in range(1, runs + 1)))
            goals = {r[1] for r in results.values() if r}
            cells.append(', '.join(sorted(goals)) or '—')
            for i, r in results.items():
                if r and r[2] == 'MISSED':
                    cmiss.append(f'{what} at {s:,} cards, run {i}')
        if 5000 in csizes and 50000 in csizes:
            m5 = [r[0] for r in commands[what].get(5000, {}).values() if r]
            m50 = [r[0] for r in commands[what].get(50000, {}).values() if r]
            if m5 and m50:
                g = statistics.median(m50) / statistics.median(m5)
                cells.append(f'{g:.1f}')
                if g > 10:
                    cmiss.append(f'{what}: {g:.1f} times its figure at 5,000')
            else:
                cells.append('—')
        for s in isizes:
            cells.append(instructions.get((what, s), '—'))
        out.append(f'| {what} | ' + ' | '.join(cells) + ' |')
    out += ['', 'Goals of the commands: ' + ('every goal met in every run.' if not cmiss else 'MISSED: ' + '; '.join(cmiss) + '.'), '',
            'Answers of the commands: ' + ('every command made what it must in every run.' if not cproblems
                                         else 'PROBLEMS: ' + '; '.join(cproblems) + '.'), '']
    return '\n'.join(out)

for path in sorted(glob.glob(os.path.join(logs, '*.txt'))):
    if os.path.basename(path).startswith('commands_bench.'):
        continue
    bench, size, run = os.path.basename(path)[:-4].rsplit('.', 2)
    size, run = int(size), int(run)
    text = re.sub(r'\x1b\[[0-9;]*m', '', open(path).read())
    load = re.search(r'^load (\S+)', text, re.M).group(1)
    code = int(re.search(r'^exit (\S+)', text, re.M).group(1))
    loads[(bench, size, run)] = load
    found = False
    for m in (line.match(l) for l in text.splitlines()):
        if not m:
            continue
        found = True
        what, rest = m.group(1), m.group(4)
        key = (bench, what)
        if key not in pairs:
            pairs[key] = {}
            order.append(key)
        t = timed.match(rest)
        if t:
            pairs[key]['goal'] = float(t.group(4))
            pairs[key].setdefault('runs', set()).add(t.group(6) or 'not printed')
            pairs[key].setdefault(size, {})[run] = (float(t.group(3)), float(t.group(1)), load)
        else:
            pairs[key].setdefault(size, {})[run] = None
            problems.append(f'`{bench}` at {size:,} cards, run {run}: RATIO {what}: {rest}')
    if code != 0 and not any(p.startswith(f'`{bench}` at {size:,} cards, run {run}:') for p in problems):
        problems.append(f'`{bench}` at {size:,} cards, run {run}: exit {code}' + ('' if found else ' (no RATIO line)'))

counted = {}  # (bench, what) -> {size: instructions ratio}
counting = False
instr = re.compile(r'^INSTRUCTIONS (.*) over ([\d,]+) (cards|slots): program (\d+), direct (\d+), ratio ([\d.]+)')
for path in sorted(glob.glob(os.path.join(logs, '*.count'))):
    counting = True
    bench, size = os.path.basename(path)[:-6].rsplit('.', 1)
    size = int(size)
    text = open(path).read()
    code = int(re.search(r'^exit (\S+)', text, re.M).group(1))
    for m in (instr.match(l) for l in text.splitlines()):
        if m:
            counted.setdefault((bench, m.group(1)), {})[size] = int(m.group(4)) / int(m.group(5))
    if code != 0:
        problems.append(f'`{bench}` at {size:,} cards, counting instructions: exit {code}')

def cell(results, i):
    r = results.get(i)
    return '—' if r is None else f'{r[0]:.2f}'

def median(results):
    values = [r[0] for r in results.values() if r]
    return statistics.median(values) if values else None

rows = []
misses, growth = [], []
for key in order:
    bench, what = key
    p = pairs[key]
    goal = p.get('goal')
    cells = []
    for size in sizes:
        results = p.get(size, {})
        ratios = ' / '.join(cell(results, i) for i in range(1, runs + 1))
        ms = ' / '.join('—' if results.get(i) is None else (f'{results[i][1]:.1f}' if results[i][1] < 10 else f'{results[i][1]:.0f}')
                        for i in range(1, runs + 1))
        cells += [ratios, ms]
    if goal is not None and 5000 in sizes:
        at5 = p.get(5000, {})
        met = sum(1 for i in range(1, runs + 1) if at5.get(i) and at5[i][0] <= goal)
        if met < runs:
            misses.append(f'`{bench}` {what}: goal {goal:g} met in {met} of {runs} runs at 5,000')
    if 5000 in sizes and 50000 in sizes:
        m5, m50 = median(p.get(5000, {})), median(p.get(50000, {}))
        if m5 and m50:
            g = m50 / m5
            cells.append(f'{g:.2f}')
            if g > 1.25:
                growth.append(f'`{bench}` {what}: {m50:.2f} at 50,000 against {m5:.2f} at 5,000 ({g:.2f} times)')
        else:
            cells.append('—')
    cells.append(', '.join(sorted(p.get('runs', set()))) or '—')
    rows.append(f'| `{bench}` | {what} | {goal:g} | ' + ' | '.join(cells) + ' |' if goal is not None else
                f'| `{bench}` | {what} | — | ' + ' | '.join(cells) + ' |')

# The ratios of instructions, a table of their own: one count of each side at each size.
countrows = []
for key in order:
    if not counting:
        break
    bench, what = key
    c = counted.get(key, {})
    goal = pairs[key].get('goal')
    cells = [f'{c[size]:.2f}' if size in c else '—' for size in sizes]
    if 5000 in sizes and 50000 in sizes:
        if 5000 in c and 50000 in c:
            g = c[50000] / c[5000]
            cells.append(f'{g:.2f}')
            if g > 1.25:
                growth.append(f'`{bench}` {what}: by instructions {c[50000]:.2f} at 50,000 against {c[5000]:.2f} at 5,000 ({g:.2f} times)')
        else:
            cells.append('—')
    countrows.append(f'| `{bench}` | {what} | ' + ('—' if goal is None else f'{goal:g}') + ' | ' + ' | '.join(cells) + ' |')
def header(per_size, columns, more=()):
    """A table's head and rule: the pair's columns, columns cells at each size, the growth, then more."""
    head = '| benchmark | pair | goal | ' + ' | '.join(per_size(s) for s in sizes)
    count = 3 + columns * len(sizes)
    if 5000 in sizes and 50000 in sizes:
        head += ' | 50,000 over 5,000'
        count += 1
    head += ''.join(f' | {m}' for m in more) + ' |'
    return head, '|' + '---|' * (count + len(more))

counthead, countsep = header(lambda s: f'instructions at {s:,}', 1)
head, sep = header(lambda s: f'ratio at {s:,} | program ms at {s:,}', 2, ['runs of each side'])

benches = sorted({b for b, _ in order} | {k[0] for k in loads})
loadrows = []
for b in benches:
    loadrows.append(f'| `{b}` | ' + ' | '.join(' / '.join(loads.get((b, s, i), '—') for i in range(1, runs + 1)) for s in sizes) + ' |')

if not order and corder and os.path.exists(out):
    # The commands alone were run: the pairs' part of the file stays as it is.
    kept = open(out).read().split('## The commands as the menus run them')[0].rstrip('\n') + '\n\n'
    with open(out, 'w') as f:
        f.write(kept + commandsSection())
    print(f'Wrote the commands of {out}: {len(cproblems)} problems.')
    sys.exit(1 if cproblems else 0)

with open(out, 'w') as f:
    f.write('''# Benchmarks

Each program in this folder pairs a command of the program with the same work done directly (with SQLite,
libarchive or QPdfWriter), as a careful programmer would write it, no more and no less; each file's opening
comment says what its direct side does. The shared match is built before anything is timed, every timed
iteration starts from the same stored state and does its whole work, and both sides of a pair run the
same fixed number of iterations and repetitions (`BENCHMARK(...)->Iterations(n)->Apply(benchratio::sameRepetitions)`:
five repetitions of n iterations, never left to Google Benchmark's minimum time), the fastest repetition
of each compared (other work on the machine only adds time). The pairs that time both sides inside one
case (`cardlabel_bench`, `print_bench`, `quickprint_bench`, `relay_bench`, `report_bench`, `slotbook_bench`)
run them in turn, round by round, the side that goes first changing every round, so that both meet the
machine's changes of speed alike. Every RATIO line
prints both sides' runs; a pair whose sides ran a different number of times prints `RATIO <what>: runs
differ` and fails. Both sides hand in their answers (see below): a pair whose answers differ prints
`RATIO <what>: answers differ` and its program exits non-zero (`--wrong-answer` makes the direct side
give a wrong answer on purpose, to show it, at any size). Every program takes `--cards N` (5,000 when not
given; the slot book counts slots) and ends with one line per pair:

    RATIO <what> over <N> cards: program <ms>, direct <ms>, ratio <r> (goal: at most <g>) met; each side <repetitions> of <iterations> [answer]

What each pair's answer check compares, both sides alike:

| benchmark | pair | the answers compared |
|---|---|---|
| `TableBench` | Walking the cards through a cursor | every value of every card, in order, in its type |
| `TableBench` | Flagging the cards through a cursor | every card's flag in the file after each side's run, and that every timed iteration flagged every card (each starts with every flag cleared, counted in the file after it; a side that flagged fewer fails, even when the other did as little) |
| `award_bench` | Picking every award / Marking every tie | every card's marks in the file (Picked, Champion, First, Second, Third, Tied, MatReportRank, Notes); both sides read the cards from the file in every iteration |
| `backup_bench` | Backup Matches | the archive's entries in order: names and data |
| `card_bench` | Posting one card (with its twelve lists; with high-score awards on) | the card, its aggregate row and registry record, every column (the direct side reads the member's other cards and aggregate row and works out the class and the aggregates by the program's rules); the twelve lists' rows after it; with high-score awards on, every row of the High Scores table rebuilt after the post |
| `cardlabel_bench` | Score-card labels | every text of every label at its place on its page |
| `cardlabel_bench` | The slot book's counts | the count of every Kind, event and class the page shows, and the Iron Man count |
| `exchange_bench` | Import Scorecard db | every card each side wrote, every column |
| `news_bench` | News | the marks left on the cards and the texts of the pages |
| `print_bench` | Print > Standings | the rows' texts in order: each card's name, pistol and scores as its line prints them (the direct side reads the cards and lays the rows out itself) |
| `query_bench` | Big Bore Production list | the list's rows, every value, in order |
| `quickprint_bench` | Quick Print > Standings | every text printed at its job, page, row and column (the direct side lays the text out on the font's cells itself) |
| `registry_bench` | Update Match Data | the competitor's rows in the cards', aggregates' and registry's files after the change, every column (the direct side finds the old and the new number's cards in one scan) |
| `relay_bench` | Commit of a schedule | every row of the Relays file |
| `report_bench` | A report to PDF | every text at its place on its page |
| `shootoff_analysis_bench` | Analyze and Update | the shoot-off rows' ranks and the cards' results in the files |
| `shootoff_bench` | Shoot-off table build | the table built, its cells and the cards' flags after it |
| `slotbook_bench` | The slot book | the book's rows with every value, in order, and the filled count |
| `standings_bench` | Opening a match with every standings window | every list the windows show: each row's competitor number and total, in order |

Goals: reads and walks within 2 times the direct side, everything else within 3, met at 5,000 cards in
three runs of three; at 50,000 cards no ratio more than 1.25 times its figure at 5,000 (the medians of the
three runs compared, and the ratios of instructions), so that the program grows no faster than the direct
side. The instructions are callgrind's count of each side's run (one more run of each benchmark at each
size, under callgrind: `bench/Instructions.h`); unlike the times they do not change with the load of the
machine.

The figures below are made, not copied: `bash scripts/bench.sh` builds the benchmarks, runs each
''' + f'{runs} times at ' + ', '.join(f'{s:,}' for s in sizes) + ''' cards, each run started once the
1-minute load of the machine is below 4 (or after ''' + maxwait + ''' seconds of waiting: the load at the start of
every run is in the last table), and writes this file. One run of one benchmark:
`cmake --build build --target <name> && build/<name> --cards 5000`.

''')
    f.write(f'Made by `bash scripts/bench.sh` on an {os.cpu_count()}-core machine in {minutes} minutes. Each cell gives the {runs} runs.\n\n')
    f.write(head + '\n' + sep + '\n' + '\n'.join(rows) + '\n\n')
    if countrows:
        f.write('The ratio of the program\'s instructions to the direct side\'s, counted by callgrind in one run of each '
                'benchmark at each size:\n\n' + counthead + '\n' + countsep + '\n' + '\n'.join(countrows) + '\n\n')
    f.write('Goals at 5,000 cards: ' + ('every goal met in every run.' if not misses else 'MISSED: ' + '; '.join(misses) + '.') + '\n\n')
    if 5000 in sizes and 50000 in sizes:
        f.write('Growth from 5,000 to 50,000 cards: ' + ('no ratio more than 1.25 times its figure at 5,000' +
                (', by time or by instructions.' if countrows else '.') if not growth
                else 'ABOVE 1.25: ' + '; '.join(growth) + '.') + '\n\n')
    f.write('Answers: ' + ('both sides gave the same answer in every pair and run.' if not problems
            else 'PROBLEMS: ' + '; '.join(problems) + '.') + '\n\n')
    f.write('The 1-minute load when each run started:\n\n| benchmark | ' + ' | '.join(f'{s:,} cards' for s in sizes) + ' |\n|---|' + '---|' * len(sizes) + '\n' + '\n'.join(loadrows) + '\n')
    if corder:
        f.write('\n' + commandsSection())
print(f'Wrote {out}: {len(misses)} goals missed, {len(growth)} growths above 1.25, {len(problems) + len(cproblems)} problems.')
sys.exit(1 if problems or cproblems else 0)
EOF
table=$?
exit $(( failed || table ))
