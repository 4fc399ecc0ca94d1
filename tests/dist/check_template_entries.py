#!/usr/bin/env python3
"""Checks that the translation template ends with the texts of dist/ as they are now:

    check_template_entries.py TEMPLATE XGETTEXT_COMMAND...

Runs the extraction that quenvar_pot_update runs (with --output=-, in the current folder) and
expects TEMPLATE to end with its entries after the program's. Exit code 1, with a diff, when a text
of the menu entry or the metainfo changed without the template.
"""

import difflib
import subprocess
import sys
from pathlib import Path


def dist_lines(text):
    """The lines of the template from the first entry that names a file of dist/."""
    lines = text.splitlines(keepends=True)
    first = next((i for i, line in enumerate(lines) if line.startswith("#: dist/")), len(lines))
    while first > 0 and lines[first - 1].startswith("#."):
        first -= 1
    return lines[first:]


def main():
    template, *command = sys.argv[1:]
    extracted = subprocess.run(command + ["--output=-"], capture_output=True, text=True, check=True).stdout
    if not extracted:
        print("xgettext found no translatable text in dist/")
        return 1
    text = Path(template).read_text(encoding="utf-8")
    if text.endswith("\n" + extracted):
        return 0
    print(f"{template} is out of date; rewrite it with cmake --build <build> --target quenvar_pot_update")
    expected = extracted.splitlines(keepends=True)
    sys.stdout.writelines(difflib.unified_diff(dist_lines(text), expected, template, "dist/"))
    return 1


if __name__ == "__main__":
    sys.exit(main())
