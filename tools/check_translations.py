#!/usr/bin/env python3
"""Checks the shipped translations against the template.

    check_translations.py LANGUAGES_DIR [--template FILE]

Every Quenvar.<code>.po in LANGUAGES_DIR must pass `msgfmt --check --check-format`, translate every
entry of the template (LANGUAGES_DIR/quenvar.pot unless --template names another) with no fuzzy
entry, keep as many "%s" as the original, and carry the header keys the Language menu and the
gettext tools read. An entry with plural forms (msgid_plural) must be one in the translation too,
with msgstr[0] to msgstr[N-1] all filled for the N of its header's "nplurals=N", each keeping the
"%s" of the original. Each problem is one line naming the file, the entry and what is wrong. Exit
code 0 when every file passes, 1 when any problem is found, also a missing template.
"""

import argparse
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

REQUIRED_HEADER_KEYS = (
    "Language:",
    "X-Language-Name:",
    "X-Language-Name-Native:",
    "X-Country:",
    "X-Country-Name:",
    "X-Translators:",
    "Plural-Forms:",
)
CONTENT_TYPE = "Content-Type: text/plain; charset=UTF-8"
PLACEHOLDER = "%s"
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


@dataclass
class Entry:
    line: int
    references: list = field(default_factory=list)
    flags: list = field(default_factory=list)
    context: str | None = None
    msgid: str | None = None
    msgid_plural: str | None = None
    msgstrs: list = field(default_factory=list)
    indices: list = field(default_factory=list)  # the i of each msgstr[i]; None for a plain msgstr

    @property
    def key(self):
        return (self.context, self.msgid)

    def name(self):
        """How messages name the entry: its identifiers, else its original text."""
        if self.references:
            return " ".join(self.references)
        return f'msgid "{self.msgid}"'


def unquote(text):
    text = text.strip()
    if len(text) < 2 or not (text.startswith('"') and text.endswith('"')):
        raise ValueError(f"expected a quoted string, found {text}")
    body, result, i = text[1:-1], [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            result.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            result.append(body[i])
            i += 1
    return "".join(result)


def read_po(path):
    """The entries of a PO file in order, obsolete ("#~") ones left out. msgfmt judges the syntax;
    this reader only takes what the checks below look at."""
    entries, entry, last = [], Entry(line=1), None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#~"):
            continue
        # An entry ends with its msgstr strings; anything else starts the next one.
        if entry.msgstrs and not line.startswith(('"', "msgstr[")):
            entries.append(entry)
            entry, last = Entry(line=number), None
        if line.startswith("#:"):
            entry.references += line[2:].split()
        elif line.startswith("#,"):
            entry.flags += [flag.strip() for flag in line[2:].split(",")]
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            if last is None:
                raise ValueError(f"line {number}: a string that follows no keyword")
            text = unquote(line)
            if last == "msgctxt":
                entry.context += text
            elif last == "msgid":
                entry.msgid += text
            elif last == "msgid_plural":
                entry.msgid_plural += text
            elif last == "msgstr":
                entry.msgstrs[-1] += text
        else:
            keyword, _, rest = line.partition(" ")
            text = unquote(rest)
            if keyword == "msgctxt":
                entry.context, last = text, "msgctxt"
            elif keyword == "msgid":
                entry.msgid, entry.line, last = text, number, "msgid"
            elif keyword == "msgid_plural":
                entry.msgid_plural, last = text, "msgid_plural"
            elif keyword == "msgstr" or (index := re.fullmatch(r"msgstr\[(\d+)\]", keyword)):
                entry.msgstrs.append(text)
                entry.indices.append(int(index.group(1)) if keyword != "msgstr" else None)
                last = "msgstr"
            else:
                raise ValueError(f"line {number}: unknown keyword {keyword}")
    if entry.msgstrs or entry.msgid is not None:
        entries.append(entry)
    return entries


def check_msgfmt(path):
    result = subprocess.run(
        ["msgfmt", "--check", "--check-format", "-o", "/dev/null", str(path)],
        capture_output=True,
        text=True,
    )
    if result.returncode == 0:
        return []
    output = (result.stderr + result.stdout).strip().replace("\n", "\n    ")
    return [f"msgfmt --check --check-format rejects it:\n    {output}"]


def plural_count(header):
    """The N of the header's "Plural-Forms: nplurals=N; ..."; None when it gives none."""
    for line in header.msgstrs[0].split("\n") if header and header.msgstrs else []:
        if line.lower().startswith("plural-forms:"):
            found = re.search(r"\bnplurals\s*=\s*(\d+)", line)
            return int(found.group(1)) if found else None
    return None


def check_header(path, header):
    if header is None:
        return ['no header entry (msgid "")']
    problems = []
    lines = header.msgstrs[0].split("\n") if header.msgstrs else []
    values = {}
    for line in lines:
        for key in REQUIRED_HEADER_KEYS:
            if line.lower().startswith(key.lower()):
                values[key] = line[len(key):].strip()
    for key in REQUIRED_HEADER_KEYS:
        if key not in values:
            problems.append(f'header: "{key}" is missing')
        elif not values[key]:
            problems.append(f'header: "{key}" has no value')
    if CONTENT_TYPE not in lines:
        problems.append(f'header: "{CONTENT_TYPE}" is missing')
    code = path.name[len("Quenvar.") : -len(".po")]
    if values.get("Language:") and values["Language:"] != code:
        problems.append(f'header: "Language: {values["Language:"]}" differs from the code {code} of the file name')
    return problems


def check_plural_forms(where, entry, nplurals):
    """An entry with msgid_plural: exactly msgstr[0] to msgstr[N-1], as the header's nplurals says."""
    if nplurals is None:
        return [f'{where}: has plural forms, but the header\'s "Plural-Forms:" gives no nplurals']
    if entry.indices != list(range(nplurals)):
        found = ", ".join("msgstr" if i is None else f"msgstr[{i}]" for i in entry.indices) or "no msgstr"
        return [f"{where}: has {found} where the header's nplurals={nplurals} asks for msgstr[0] to msgstr[{nplurals - 1}]"]
    return []


def check_entries(template, entries, nplurals):
    problems = []
    by_key = {entry.key: entry for entry in entries if entry.msgid}
    for entry in entries:
        if "fuzzy" in entry.flags:
            problems.append(f"{entry.name()} (line {entry.line}): marked fuzzy")
        if entry.msgid and entry.msgid_plural is not None:
            problems += check_plural_forms(f"{entry.name()} (line {entry.line})", entry, nplurals)
    for original in template:
        if not original.msgid:
            continue
        translated = by_key.get(original.key)
        if translated is None:
            problems.append(f"{original.name()}: missing (the template has it)")
            continue
        where = f"{original.name()} (line {translated.line})"
        plural = original.msgid_plural is not None
        if plural and translated.msgid_plural is None:
            problems.append(f"{where}: no plural forms (msgid_plural) where the template has them")
            continue
        if not plural and translated.msgid_plural is not None:
            problems.append(f"{where}: plural forms (msgid_plural) where the template has none")
            continue
        if not translated.msgstrs or any(not text for text in translated.msgstrs):
            empty = [f"msgstr[{i}]" for i, text in zip(translated.indices, translated.msgstrs) if plural and not text]
            problems.append(f"{where}: not translated (empty {', '.join(empty) or 'msgstr'})")
            continue
        expected = (original.msgid_plural if plural else original.msgid).count(PLACEHOLDER)
        for index, text in zip(translated.indices, translated.msgstrs):
            found = text.count(PLACEHOLDER)
            form = f"msgstr[{index}] " if index is not None else ""
            if found != expected:
                problems.append(f'{where}: {form}has {found} "%s" where the original has {expected}')
    return problems


def check_file(path, template):
    problems = check_msgfmt(path)
    try:
        entries = read_po(path)
    except (ValueError, UnicodeDecodeError) as error:
        return problems + [f"cannot be read: {error}"]
    header = next((entry for entry in entries if entry.msgid == "" and entry.context is None), None)
    return problems + check_header(path, header) + check_entries(template, entries, plural_count(header))


def main():
    parser = argparse.ArgumentParser(description="Checks the shipped translations against the template.")
    parser.add_argument("languages_dir", type=Path, help="the folder of quenvar.pot and Quenvar.<code>.po")
    parser.add_argument("--template", type=Path, help="the template, LANGUAGES_DIR/quenvar.pot unless given")
    args = parser.parse_args()
    template_path = args.template or args.languages_dir / "quenvar.pot"

    if shutil.which("msgfmt") is None:
        print("msgfmt not found: install the Debian package gettext", file=sys.stderr)
        return 1
    if not template_path.is_file():
        print(f"{template_path}: the template is missing", file=sys.stderr)
        return 1
    try:
        template = read_po(template_path)
    except (ValueError, UnicodeDecodeError) as error:
        print(f"{template_path}: cannot be read: {error}", file=sys.stderr)
        return 1

    files = sorted(args.languages_dir.glob("Quenvar.*.po"))
    count = sum(1 for entry in template if entry.msgid)
    print(f"Template {template_path}: {count} entries")
    failed = 0
    for path in files:
        problems = check_file(path, template)
        print(f"{path}: {'ok' if not problems else f'{len(problems)} problem(s)'}")
        for problem in problems:
            print(f"  {path.name}: {problem}")
        failed += bool(problems)
    print(f"Checked {len(files)} translation(s), {failed} with problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
