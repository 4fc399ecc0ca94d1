#!/usr/bin/env python3
"""Checks that the generated menu entry and metainfo carry every shipped translation:

    check_translated.py LANGUAGES_DIR DESKTOP_FILE METAINFO KEY...

Each Quenvar.<code>.po in LANGUAGES_DIR must give KEY[<code>] for each KEY of the desktop entry, and
a copy with xml:lang="<code>" of every text the metainfo translates: the summary, each paragraph and
list item of the description, each keyword not marked translate="no" and each screenshot caption.
Prints each key and text that misses a language, with the codes it misses; exit code 1 when any does.
"""

import sys
from pathlib import Path
from xml.etree import ElementTree

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
TRANSLATED = ("summary", "description/p", "description/ul/li", "description/ol/li", "keywords/keyword",
              "screenshots/screenshot/caption")


def desktop_keys(path):
    keys, group = set(), None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            if value.strip():
                keys.add(key.strip())
    return keys


def metainfo_texts(path):
    """[English text, set of languages given] for each translated text, in file order. A
    translation follows its English text as a sibling of the same name with xml:lang."""
    root = ElementTree.parse(path).getroot()
    translated = {id(element) for pattern in TRANSLATED for element in root.iterfind(pattern)}
    texts = []
    for parent in root.iter():
        current = None
        for child in parent:
            if id(child) not in translated:
                current = None
            elif child.get(LANG) is None:
                current = None
                if child.get("translate") != "no":
                    current = [" ".join("".join(child.itertext()).split()), set()]
                    texts.append(current)
            elif current is not None:
                current[1].add(child.get(LANG))
    return texts


def main():
    languages_dir, desktop, metainfo, *keys = sys.argv[1:]
    codes = sorted(path.name[len("Quenvar.") : -len(".po")] for path in Path(languages_dir).glob("Quenvar.*.po"))
    if not codes:
        print(f"{languages_dir}: no Quenvar.<code>.po")
        return 1
    problems = []
    found = desktop_keys(desktop)
    for key in keys:
        missing = [code for code in codes if f"{key}[{code}]" not in found]
        if missing:
            problems.append(f"{desktop}: {key} has no translation for {' '.join(missing)}")
    texts = metainfo_texts(metainfo)
    if not texts:
        problems.append(f"{metainfo}: no translatable text found")
    for text, languages in texts:
        missing = [code for code in codes if code not in languages]
        if missing:
            problems.append(f'{metainfo}: "{text[:60]}" has no translation for {" ".join(missing)}')
    for problem in problems:
        print(problem)
    print(f"{len(codes)} languages, {len(keys)} desktop keys, {len(texts)} metainfo texts: "
          f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
