#!/usr/bin/env bash
# Asks the completion of quenvar what bash would offer: completion_test.sh COMPLETION_FILE
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"
# Only bash's own completion run may change its options.
compopt() { :; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program folder with two translations, reached through a link as installed.
mkdir -p "$work/lib/Languages" "$work/bin" "$work/files/subfolder"
printf '#!/bin/sh\n' > "$work/lib/quenvar"
chmod +x "$work/lib/quenvar"
touch "$work/lib/Languages/Quenvar.sv.po" "$work/lib/Languages/Quenvar.pt_BR.po" "$work/lib/Languages/quenvar.pot"
ln -s ../lib/quenvar "$work/bin/quenvar"
touch "$work/files/passwords.txt"

failures=0
# expect "<command line, completed at its end>" "<sorted completions>"
expect() {
  local line=$1 want=$2 word
  # Split as bash does: at blanks, and "=" is a word of its own (COMP_WORDBREAKS).
  COMP_WORDS=()
  for word in $line; do
    while [[ $word == *=* ]]; do
      [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
      COMP_WORDS+=("=")
      word=${word#*=}
    done
    [[ -n $word ]] && COMP_WORDS+=("$word")
  done
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _quenvar "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  if [[ $got != "$want" ]]; then
    echo "'$line': got '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}

cd "$work/files" || exit 1
expect "quenvar --" "--LANG= --clipboard --file --help --version"
expect "quenvar -" "--LANG= --clipboard --file --help --version -h"
expect "quenvar --f" "--file"
expect "quenvar --file pass" "passwords.txt"
expect "quenvar --file sub" "subfolder"
# After the first argument only --LANG is a switch, and --set after a batch switch.
expect "quenvar --file out.txt --" "--LANG= --set"
expect "quenvar --clipboard --s" "--set"
expect "quenvar --LANG=de --s" ""
# --set takes a key of Settings.ini and its "=".
expect "quenvar --file out.txt --set Use" "UseCustomChars= UseCustomFormat= UseDigits= UseLowerLetters= UseUpperLetters="
expect "quenvar --clipboard --LANG=de --set Word" "WordCase= WordDelimiter= WordListName="
expect "quenvar --clipboard --set C" "ClearClipboardAfter= CustomChars= CustomFormat="
expect "quenvar --file - --set L" "LanguageCode= LineBreak="
expect "quenvar --set Word" ""
expect "quenvar --clipboard --file " ""
# Codes come from the program's own folder, reached through its link.
expect "$work/bin/quenvar --LANG=" "pt_BR sv"
expect "$work/bin/quenvar --lang=s" "sv"
expect "$work/bin/quenvar --file out.txt --LANG p" "pt_BR"
# A program without a Languages folder beside it offers the shipped languages.
expect "/nonexistent/quenvar --LANG=z" "zh_CN"
expect "/nonexistent/quenvar --LANG=" "ar de es fr he it ja nl pl pt_BR ru tr uk zh_CN"

exit $((failures > 0))
