#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A journey killed half-way leaves no process behind: killed_journey.py PROGRAM OUT_DIR.

Runs the journey held_until_killed until its program is up, then kills the journey as CTest's
time-out does (SIGKILL) and as a stopped test run does (SIGTERM), and checks that nothing the
journey started is still running a little later. Exit 0 when nothing is left."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from desktop import JOURNEY_TAG, journey_processes  # noqa: E402

SKIPPED = 77


def describe(pids):
    out = []
    for pid in pids:
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                out.append("%d %s" % (pid, f.read().replace(b"\0", b" ").decode(errors="replace")[:120]))
        except OSError:
            pass
    return "\n  ".join(out)


def one(program, out_dir, sig):
    folder = tempfile.mkdtemp(prefix="kvr-killed-journey-")
    try:
        return killed(program, out_dir, sig, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def killed(program, out_dir, sig, folder):
    tag = uuid.uuid4().hex
    ready = os.path.join(folder, "ready")
    errors = open(os.path.join(folder, "stderr.txt"), "w+b")
    env = dict(os.environ, KVR_JOURNEY_READY=ready)
    env[JOURNEY_TAG] = tag
    journey = subprocess.Popen([sys.executable, os.path.join(HERE, "run_journey.py"), "held_until_killed", program,
                                out_dir], env=env, stdout=subprocess.DEVNULL, stderr=errors)
    end = time.time() + 120
    while not os.path.exists(ready):
        if journey.poll() is not None:
            errors.seek(0)
            err = errors.read().decode(errors="replace")
            if journey.returncode == SKIPPED:
                return SKIPPED, "skipped"
            return 1, "the journey ended before its program was up (%s):\n%s" % (journey.returncode, err[-2000:])
        if time.time() > end:
            journey.kill()
            return 1, "the journey's program did not come up"
        time.sleep(0.2)
    before = journey_processes(0, tag)
    if len(before) < 5:
        return 1, "only %d of the journey's processes were found before the kill:\n  %s" % (len(before), describe(before))
    journey.send_signal(sig)
    journey.wait(60)
    end = time.time() + 40
    while time.time() < end:
        left = journey_processes(0, tag)
        if not left:
            return 0, "%s: %d processes, none left" % (signal.Signals(sig).name, len(before))
        time.sleep(0.5)
    return 1, "%s: still running 40 s after the journey was killed:\n  %s" % (signal.Signals(sig).name, describe(left))


def main():
    program, out_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    failed = 0
    for sig in (signal.SIGKILL, signal.SIGTERM):
        code, what = one(program, out_dir, sig)
        if code == SKIPPED:
            return SKIPPED
        print(what)
        failed |= code
    return failed


if __name__ == "__main__":
    sys.exit(main())
