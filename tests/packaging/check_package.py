#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package as a distribution would take it: built with cpack from the build folder,
it holds the manual page (packed), the AppStream metainfo and a machine-readable copyright file
of a free licence; lintian finds no error and no warning in it, and the metainfo passes
appstreamcli's pedantic validation.

    check_package.py BUILD_DIR SOURCE_DIR
"""

import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

METAINFO = "usr/share/metainfo/org.example.kvr.metainfo.xml"
MANPAGE = "usr/share/man/man1/kvr.1.gz"
COPYRIGHT = "usr/share/doc/kvr/copyright"

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def main():
    build, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as out:
        made = run(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake")], cwd=build)
        debs = glob.glob(os.path.join(out, "*.deb"))
        if made.returncode != 0 or len(debs) != 1:
            print(made.stdout, made.stderr)
            print("FAILED: cpack made no package")
            return 1
        deb = debs[0]
        root = os.path.join(out, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)

        # lintian: no error, no warning (information and pedantic tags are not faults).
        lint = run(["lintian", "--tag-display-limit", "0", deb])
        print(lint.stdout, end="")
        tags = [line for line in lint.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        check(lint.returncode in (0, 2) and not tags, "lintian reports %s" % (tags or lint.stderr.strip()))

        manpage = os.path.join(root, MANPAGE)
        check(os.path.isfile(manpage), "the package holds " + MANPAGE)
        if os.path.isfile(manpage):
            page = gzip.open(manpage).read().decode()
            for part in (".SH SYNOPSIS", ".SH FILES", "StockLibrary.rsd", "KVR3 prefs", "StockSymbols.rsd",
                         "KVR3 services.ini", "record-file"):
                check(part in page, "the manual page tells of %r" % part)
            warned = run(["man", "--warnings", "-l", manpage], env=dict(os.environ, MANWIDTH="80"))
            check(not warned.stderr.strip(), "man warns: " + warned.stderr.strip())

        metainfo = os.path.join(root, METAINFO)
        check(os.path.isfile(metainfo), "the package holds " + METAINFO)
        if os.path.isfile(metainfo):
            valid = run(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color", metainfo])
            print(valid.stdout, end="")
            check(valid.returncode == 0, "appstreamcli validate --pedantic fails")

        copyright = os.path.join(root, COPYRIGHT)
        text = open(copyright).read() if os.path.isfile(copyright) else ""
        check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
              "the copyright file is machine-readable")
        check(re.search(r"^License: GPL-3\+$", text, re.M) is not None, "the copyright file gives GPL-3+")
        check("all rights reserved" not in text.lower(), "the copyright file reserves all rights")
        licence = open(os.path.join(source, "LICENSE")).read() if os.path.isfile(os.path.join(source, "LICENSE")) else ""
        check("GNU GENERAL PUBLIC LICENSE" in licence and "Version 3, 29 June 2007" in licence,
              "LICENSE holds the GPL version 3")

    print("%d failed" % len(failures) if failures else "the package is whole")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
