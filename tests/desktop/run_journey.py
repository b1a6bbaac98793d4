#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs one desktop journey: run_journey.py NAME PROGRAM [OUT_DIR]. Exit 0 when it passed."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import journeys  # noqa: E402
from desktop import Desktop, JourneySkipped  # noqa: E402

# What ctest counts as skipped (SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    if len(sys.argv) < 3:
        sys.stderr.write("usage: run_journey.py NAME PROGRAM [OUT_DIR]\nthe journeys: %s\n" % " ".join(journeys.ALL))
        return 2
    name, program = sys.argv[1], os.path.abspath(sys.argv[2])
    out_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(program), "journeys")
    journey = journeys.ALL.get(name)
    if journey is None:
        sys.stderr.write("no journey %r; the journeys: %s\n" % (name, " ".join(journeys.ALL)))
        return 2
    started = time.time()
    try:
        with Desktop(name, program, out_dir) as d:
            journey(d)
    except JourneySkipped as e:
        print("journey %s skipped: %s" % (name, e))
        return SKIPPED
    print("journey %s passed in %.1f s" % (name, time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
