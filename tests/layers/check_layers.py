#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a header of a layer above its own.

Usage: check_layers.py <src folder> <layer table>

The table (written by CMake) has a line per layer: "name: folder | layer below...".
A file belongs to the layer of the first folder of its path below src/; it may include
headers of its own layer and of every layer below, directly or through others.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_table(path):
    dirs, below = {}, {}
    with open(path) as table:
        for line in table:
            if ':' not in line:
                continue
            name, rest = line.split(':', 1)
            folders, _, lower = rest.partition('|')
            dirs[name.strip()] = folders.split()
            below[name.strip()] = lower.split()
    return dirs, below


def reachable(below):
    closure = {}
    for layer in below:
        seen, todo = set(), list(below[layer])
        while todo:
            l = todo.pop()
            if l not in seen:
                seen.add(l)
                todo.extend(below.get(l, []))
        closure[layer] = seen | {layer}
    return closure


def main():
    src, table = sys.argv[1], sys.argv[2]
    dirs, below = read_table(table)
    allowed = reachable(below)
    owners = {d: l for l, ds in dirs.items() for d in ds}

    def layer_of(rel):
        top, sep, _ = rel.partition('/')
        return owners.get(top) if sep else None

    faults = []
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(root, f)
            rel = os.path.relpath(path, src)
            own = layer_of(rel)
            if own is None:
                continue
            with open(path, errors='replace') as text:
                for inc in INCLUDE.findall(text.read()):
                    if not os.path.exists(os.path.join(src, inc)):
                        continue
                    other = layer_of(inc)
                    if other is not None and other not in allowed[own]:
                        faults.append(f'{rel} ({own}) includes {inc} ({other})')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) reach a layer above their own')
        return 1
    print(f'every include stays in its layer or below ({len(dirs)} layers)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
