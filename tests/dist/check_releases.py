#!/usr/bin/env python3
"""Checks that the generated metainfo and manual page follow History.txt and the project version:
check_releases.py METAINFO HISTORY PROJECT_VERSION MANPAGE
"""
import re
import sys
import xml.etree.ElementTree as ElementTree


def history_releases(text):
    """[(version, date, [item, ...])] in the order of the file; an item's lines joined by blanks."""
    releases = []
    for line in text.splitlines():
        heading = re.fullmatch(r"(\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2})\)", line)
        if heading:
            releases.append((heading[1], heading[2], []))
        elif releases and line.startswith("- "):
            releases[-1][2].append(line[2:])
        elif releases and releases[-1][2] and line.startswith(" ") and line.strip():
            releases[-1][2][-1] += " " + line.strip()
    return releases


def main():
    metainfo, history, version, man_page = sys.argv[1:5]
    failures = []
    expected = history_releases(open(history, encoding="utf-8").read())
    found = [(r.get("version"), r.get("date"), [li.text for li in r.iterfind("description/ul/li")])
             for r in ElementTree.parse(metainfo).getroot().iterfind("releases/release")]
    if not expected:
        failures.append(f"{history}: no release heading such as '1.0.0 (2026-12-16)'")
    elif expected[0][0] != version:
        failures.append(f"{history}: the newest release is {expected[0][0]}, the project's version {version}")
    if found != expected:
        failures.append(f"{metainfo}: releases {found}\n  History.txt says {expected}")
    title = open(man_page, encoding="utf-8").read().splitlines()[1]
    if expected and title != f'.TH QUENVAR 1 {expected[0][1]} "Quenvar {version}" "User Commands"':
        failures.append(f"{man_page}: title line {title!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
