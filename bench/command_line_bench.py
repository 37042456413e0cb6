#!/usr/bin/env python3
"""The command line for scripts, timed as whole processes on one CPU.

    python3 bench/command_line_bench.py build/mensurator [BASELINE] [--amounts N] [--runs R]

Amounts per second through "-" (N amounts, 100,000 by default), with a target (one value a
line) and without (the whole listing), beside GNU units (Debian package units) converting the
same amounts in one process: one conversion an amount with a target, one for every row of the
listing without. Then exec to exit for one answer, beside BASELINE (another build of the
program, e.g. the one before a change) where one is given. Each figure is the median of R
runs, the two programs taken in turn, and the ratio is of those medians; CPU time is user +
system of the child.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import time

LENGTH_UNITS = ["mm", "cm", "dm", "m", "km", "inch", "ft", "yd", "fathom", "chain", "furlong",
                "mile"]


def timed(command, input_bytes, cpu):
    """Wall and CPU seconds of one run of command, pinned to cpu, its output thrown away."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, input=input_bytes, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False,
                   preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_time = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu_time


def median_pair(first, second, runs, cpu):
    """Medians (wall, cpu) of two (command, input) pairs run in turn."""
    results = ([], [])
    for _ in range(runs):
        for index, (command, input_bytes) in enumerate((first, second)):
            if command:
                results[index].append(timed(command, input_bytes, cpu))
    def medians(samples):
        if not samples:
            return None
        return (statistics.median(s[0] for s in samples),
                statistics.median(s[1] for s in samples))
    return medians(results[0]), medians(results[1])


def row(what, ours, theirs, amounts, their_name):
    line = f"{what:<34} {amounts / ours[1]:>12,.0f}/s cpu {ours[1]:.3f} s wall {ours[0]:.3f} s"
    if theirs:
        line += (f"   {their_name} {amounts / theirs[1]:>10,.0f}/s cpu {theirs[1]:.3f} s"
                 f"   cpu ratio {ours[1] / theirs[1]:.2f}")
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("baseline", nargs="?")
    parser.add_argument("--amounts", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=sorted(os.sched_getaffinity(0))[-1])
    args = parser.parse_args()
    program = os.path.realpath(args.program)
    units = shutil.which("units")
    amounts = range(1, args.amounts + 1)
    lines = "".join(f"{a}\n" for a in amounts).encode()
    print(f"{args.amounts:,} amounts, CPU {args.cpu}, median of {args.runs} runs")

    with_target = [program, "-", "inch", "cm"]
    units_target = "".join(f"{a} inch\ncm\n" for a in amounts).encode()
    ours, theirs = median_pair((with_target, lines),
                               ([units, "-t"] if units else None, units_target),
                               args.runs, args.cpu)
    row("- inch cm (amounts per second)", ours, theirs, args.amounts, "units")

    listing = [program, "-", "inch"]
    units_listing = "".join(f"{a} inch\n{u}\n" for a in amounts for u in LENGTH_UNITS).encode()
    ours, theirs = median_pair((listing, lines),
                               ([units, "-t"] if units else None, units_listing),
                               args.runs, args.cpu)
    row("- inch (12 rows an amount)", ours, theirs, args.amounts, "units")
    if not units:
        print("units is not installed (Debian package units): no comparison")

    one_runs = args.runs * 40
    for what, arguments, baseline_arguments in (
            ("exec to exit: 12 inch cm", ["12", "inch", "cm"], ["12", "inch"]),
            ("exec to exit: 12 inch", ["12", "inch"], ["12", "inch"])):
        baseline = [os.path.realpath(args.baseline)] + baseline_arguments if args.baseline else None
        ours, theirs = median_pair(([program] + arguments, b""), (baseline, b""), one_runs,
                                   args.cpu)
        line = f"{what:<34} wall {ours[0] * 1000:.2f} ms cpu {ours[1] * 1000:.2f} ms"
        if theirs:
            line += (f"   baseline ({' '.join(baseline_arguments)}) wall {theirs[0] * 1000:.2f} ms"
                     f" cpu {theirs[1] * 1000:.2f} ms   wall ratio {ours[0] / theirs[0]:.2f}")
        print(line)


if __name__ == "__main__":
    main()
