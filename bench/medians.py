#!/usr/bin/env python3
"""Medians of a hyperfine JSON export, each with its ratio to the first command (vxscan).

With --limit NAME+NAME (given once or more), also the ratio of vxscan to the sum of those commands'
medians (the cold walk plus the cold read that bound a cold scan).

Usage: medians.py RESULTS_JSON [--limit NAME+NAME]..."""
import json
import statistics
import sys


def main():
    with open(sys.argv[1]) as f:
        results = json.load(f)["results"]
    first = statistics.median(results[0]["times"])
    for result in results:
        median = statistics.median(result["times"])
        print(f"  {median:8.3f} s median of {len(result['times'])} (user {result.get('user', 0):.2f} s, "
              f"system {result.get('system', 0):.2f} s)  vxscan/this {first / median:5.2f}  {result['command']}")
    arguments = sys.argv[2:]
    while len(arguments) >= 2 and arguments[0] == "--limit":
        names = arguments[1].split("+")
        arguments = arguments[2:]
        limit = sum(statistics.median(r["times"]) for r in results if r["command"] in names)
        print(f"  limit ({' + '.join(names)}): {limit:.3f} s; vxscan takes {first / limit:.2f} times the limit")


if __name__ == "__main__":
    main()
