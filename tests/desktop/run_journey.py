#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs one desktop journey: run_journey.py NAME PROGRAM [OUT_DIR]. Exit 0 when it passed.

The journey runs in a child process that leads a process group of its own; everything it starts
(Xvfb, openbox, the D-Bus daemons, the accessibility bus, the program) stays in that group and
carries the journey's tag in its environment. The group ends with the journey: after a pass or a
failure, when this process gets SIGTERM, SIGINT or SIGHUP, and when it is killed outright (CTest's
time-out sends SIGKILL): the child then gets SIGTERM from the kernel, tears its desktop down and
sweeps what is left."""
import ctypes
import os
import signal
import subprocess
import sys
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import journeys  # noqa: E402
from desktop import JOURNEY_TAG, Desktop, JourneyFailure, JourneySkipped, end_journey_processes  # noqa: E402

# What ctest counts as skipped (SKIPPED_RETURN_CODE).
SKIPPED = 77
# Set in the child that runs the journey itself.
INSIDE = "KVR_JOURNEY_INSIDE"
PR_SET_PDEATHSIG = 1


class JourneyKilled(JourneyFailure):
    pass


def _killed(signum, frame):
    raise JourneyKilled("the journey was stopped by signal %d" % signum)


def run_inside(name, program, out_dir):
    journey = journeys.ALL.get(name)
    if journey is None:
        sys.stderr.write("no journey %r; the journeys: %s\n" % (name, " ".join(journeys.ALL)))
        return 2
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, _killed)
    started = time.time()
    try:
        with Desktop(name, program, out_dir) as d:
            journey(d)
    except JourneySkipped as e:
        print("journey %s skipped: %s" % (name, e))
        return SKIPPED
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        end_journey_processes(signal.SIGKILL)
    print("journey %s passed in %.1f s" % (name, time.time() - started))
    return 0


def _die_with_parent():
    # The kernel tells the journey when this process is gone, however it went.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def run_outside(argv):
    """Starts the journey in a group of its own and ends that group with it."""
    env = dict(os.environ)
    env[INSIDE] = "1"
    tag = env.setdefault(JOURNEY_TAG, uuid.uuid4().hex)
    child = subprocess.Popen([sys.executable, os.path.abspath(__file__)] + argv, env=env, start_new_session=True,
                             preexec_fn=_die_with_parent)
    group = child.pid

    def sweep():
        end_journey_processes(signal.SIGKILL, group, tag)

    def ended(block):
        """The child's exit code once it has ended, else None."""
        try:
            pid, status = os.waitpid(child.pid, 0 if block else os.WNOHANG)
        except ChildProcessError:
            return 1
        return os.waitstatus_to_exitcode(status) if pid else None

    def stopped(signum, frame):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        child.send_signal(signal.SIGTERM)
        end = time.time() + 20
        while ended(False) is None and time.time() < end:
            time.sleep(0.1)
        sweep()
        os._exit(128 + signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stopped)
    code = ended(True)
    sweep()
    return code if code >= 0 else 128 - code


def main():
    if len(sys.argv) < 3:
        sys.stderr.write("usage: run_journey.py NAME PROGRAM [OUT_DIR]\nthe journeys: %s\n" % " ".join(journeys.ALL))
        return 2
    if os.environ.get(INSIDE) != "1":
        return run_outside(sys.argv[1:])
    name, program = sys.argv[1], os.path.abspath(sys.argv[2])
    out_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(program), "journeys")
    return run_inside(name, program, out_dir)


if __name__ == "__main__":
    sys.exit(main())
