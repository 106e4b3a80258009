#!/usr/bin/env python3
"""Times commands alternately, round after round, so that a shared machine's changing load falls on
all of them alike; writes the times in the JSON form of hyperfine's --export-json (medians.py reads
it). Each round runs every command once, starting with a different one each round; a --prepare
command (dropping the page cache) runs before every timed run and is not timed. --warmup rounds run
first and are not recorded. The user and system times are those of each run's child processes.

Usage: alternate.py --rounds N [--warmup N] [--prepare CMD] --export-json FILE NAME COMMAND [NAME COMMAND]..."""
import argparse
import json
import resource
import statistics
import subprocess
import sys
import time


def run(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return elapsed, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, required=True)
    parser.add_argument("--warmup", type=int, default=0)
    parser.add_argument("--prepare", default="")
    parser.add_argument("--export-json", required=True)
    parser.add_argument("pairs", nargs="+")
    args = parser.parse_args()
    if len(args.pairs) % 2:
        sys.exit("alternate.py: a NAME without its COMMAND")
    commands = list(zip(args.pairs[0::2], args.pairs[1::2]))
    results = [{"command": name, "times": [], "user_times": [], "system_times": []} for name, _ in commands]
    for round_number in range(args.warmup + args.rounds):
        shift = round_number % len(commands)
        for index in list(range(shift, len(commands))) + list(range(shift)):
            if args.prepare:
                subprocess.run(args.prepare, shell=True, check=True)
            elapsed, user, system = run(commands[index][1])
            if round_number >= args.warmup:
                results[index]["times"].append(elapsed)
                results[index]["user_times"].append(user)
                results[index]["system_times"].append(system)
    for result in results:
        result["user"] = statistics.median(result.pop("user_times"))
        result["system"] = statistics.median(result.pop("system_times"))
    with open(args.export_json, "w") as f:
        json.dump({"results": results}, f, indent=1)


if __name__ == "__main__":
    main()
