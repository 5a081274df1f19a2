#!/usr/bin/env python3
"""Soak: many bot runs in one sanitizer-built game; fails on any sanitizer report or when the
resident memory grows more than a bound per 100 runs once warmed up.

usage: soak.py BINARY [--runs N] [--warmup N] [--max-kb-per-100 KB] [--seed S]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

REPORT = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: AddressSanitizer")


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--warmup", type=int, default=0, help="runs before the baseline (default: a tenth, at least 10)")
    ap.add_argument("--max-kb-per-100", type=int, default=1024)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    warmup = a.warmup or max(10, a.runs // 10)
    if a.runs <= warmup:
        sys.exit("soak: --runs must be larger than the warm-up")

    data = tempfile.mkdtemp(prefix="tidewell-soak-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=data)
    # The quarantine keeps freed memory back for a while: off, so RSS shows what the game holds.
    env["ASAN_OPTIONS"] = "quarantine_size_mb=0:detect_leaks=1:abort_on_error=0:" + env.get("ASAN_OPTIONS", "")
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:" + env.get("UBSAN_OPTIONS", "")
    cmd = [a.binary, "--headless", "--bot", "--runs", str(a.runs), "--seed", str(a.seed), "--data-dir", data]
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    errors = []
    reader = threading.Thread(target=lambda: errors.extend(proc.stderr.readlines()))
    reader.start()

    runs, baseline, last = 0, None, None
    for line in proc.stdout:
        if '"summary"' in line:
            continue
        if line.startswith("{"):
            runs += 1
            kb = rss_kb(proc.pid)
            if kb is None:
                continue
            if runs == warmup:
                baseline = kb
            last = kb
            if runs % 25 == 0:
                print(f"soak: run {runs}: {kb} kB resident", flush=True)
    code = proc.wait()
    reader.join()
    shutil.rmtree(data, ignore_errors=True)

    reports = [e for e in errors if REPORT.search(e)]
    failed = False
    if reports:
        print("soak: sanitizer reports:\n" + "".join(errors[-60:]), end="")
        failed = True
    if code != 0:
        print(f"soak: the game exited with {code}")
        failed = True
    if runs < a.runs:
        print(f"soak: only {runs} of {a.runs} runs ended")
        failed = True
    if baseline is not None and last is not None and runs > warmup:
        per100 = (last - baseline) * 100.0 / (runs - warmup)
        print(f"soak: {runs} runs, resident {baseline} kB after run {warmup}, {last} kB at the end: "
              f"{per100:+.0f} kB per 100 runs (bound {a.max_kb_per_100})")
        if per100 > a.max_kb_per_100:
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
