#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of ours names its licence in its first lines:
"SPDX-License-Identifier: GPL-3.0-or-later" (after a "#!" line where there is one).

    check_spdx.py SOURCE_DIR
"""

import os
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
FOLDERS = ("src", "tests", "tools", "bench", "scripts", "cmake", ".ci")
SUFFIXES = (".cpp", ".h", ".py", ".sh", ".cmake")
NAMES = ("CMakeLists.txt", "run")
# Inputs and outputs of tests, not source.
SKIP = (os.path.join("tests", "fixtures"), os.path.join("tests", "fuzz", "corpus"))


def sources(root):
    yield os.path.join(root, "CMakeLists.txt")
    for folder in FOLDERS:
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            rel = os.path.relpath(here, root)
            if rel.startswith(SKIP):
                dirs[:] = []
                continue
            for name in files:
                if name.endswith(SUFFIXES) or name in NAMES:
                    yield os.path.join(here, name)


def main():
    root = sys.argv[1]
    missing = []
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            head = [f.readline() for _ in range(3)]
        if head and head[0].startswith("#!"):
            head = head[1:]
        if not any(TAG in line for line in head[:2]):
            missing.append(os.path.relpath(path, root))
    for path in missing:
        print("no licence line: " + path)
    print("%d files without %r" % (len(missing), TAG))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
