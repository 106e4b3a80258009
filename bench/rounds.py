#!/usr/bin/env python3
"""Times commands in interleaved rounds: round 1 runs each command once, in the order given, then
round 2, and so on, so that a change of the machine's load falls on every command alike. Prints
the median wall time of each with its ratio to the first command, the median user and system
times, the largest peak memory (maximum resident set) and the load average before and after.

One warm-up round precedes the timed ones (its figures are dropped). Outputs go to /dev/null.

Usage: rounds.py ROUNDS LABEL=COMMAND [LABEL=COMMAND ...]"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.monotonic()
    process = subprocess.Popen(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    return time.monotonic() - start, usage.ru_utime, usage.ru_stime, usage.ru_maxrss


def main():
    rounds = int(sys.argv[1])
    commands = [argument.split("=", 1) for argument in sys.argv[2:]]
    print(f"load before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    for _, command in commands:
        run(command)
    times = {label: [] for label, _ in commands}
    for _ in range(rounds):
        for label, command in commands:
            times[label].append(run(command))
    print(f"load after:  {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    first = statistics.median(t[0] for t in times[commands[0][0]])
    for label, command in commands:
        runs = times[label]
        wall = statistics.median(t[0] for t in runs)
        user = statistics.median(t[1] for t in runs)
        system = statistics.median(t[2] for t in runs)
        peak = max(t[3] for t in runs)
        walls = " ".join(f"{t[0]:.2f}" for t in runs)
        print(f"  {wall:7.3f} s median of {len(runs)} (user {user:.2f} s, system {system:.2f} s, peak {peak / 1024:.1f} MB)"
              f"  first/this {first / wall:5.2f}  {label}   [{walls}]")


if __name__ == "__main__":
    main()
