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
# Its Words folder is a link too, as installed. Only regular files named *.wordlist, links followed,
# are lists, hidden ones too; one whose ending differs in letter case is listed by its path, and so
# is one whose name the program would take for a path, unquote or strip. The user's own lists are
# looked for under XDG_DATA_HOME, or in HOME's .local/share when that is no absolute path.
words="$work/share/Words" own="$work/data/Morlaq/Quenvar/Words" at_home="$work/home/.local/share/Morlaq/Quenvar/Words"
mkdir -p "$words/folder.wordlist" "$own" "$at_home"
ln -s ../share/Words "$work/lib/Words"
touch "$words/eff_large.wordlist" "$words/eff_short.wordlist" "$words/german.wordlist" "$words/notes.txt" \
  "$words/Upper.WordList" "$work/elsewhere.txt"
ln -s ../../elsewhere.txt "$words/linked.wordlist"
ln -s missing.txt "$words/broken.wordlist"
touch "$own/mine.wordlist" "$own/german.wordlist" "$own/my list.wordlist" "$own/.hidden.wordlist" "$own/a:b.wordlist" \
  "$own/back\\slash.wordlist" "$own/\"quoted.wordlist" "$own/ padded.wordlist" "$own/trailing .wordlist" \
  "$own/.wordlist" "$at_home/at_home.wordlist"
export XDG_DATA_HOME="$work/data" HOME="$work/home"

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
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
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
# Keys in any letter case, as --set reads them, become the key as Settings.ini spells it.
expect "quenvar --file out.txt --set generat" "GeneratorType="
expect "quenvar --clipboard --set usec" "UseCustomChars= UseCustomFormat="
expect "quenvar --file - --set LINEB" "LineBreak="
expect "quenvar --file out.txt --set Generat=" ""
# After "=", the values a key takes: the generator's numbers, the line breaks in any letter case,
# the word lists the program would find (names in their own letter case).
expect "quenvar --file out.txt --set GeneratorType=" "1 2"
expect "quenvar --file out.txt --set generatortype=2" "2"
expect "quenvar --file - --set LineBreak=" "CRLF LF"
expect "quenvar --file - --set linebreak=l" "LF"
expect "quenvar --file out.txt --set PasswordLength=" ""
expect "$work/bin/quenvar --clipboard --set WordListName=" \
  ".hidden $work/data/Morlaq/Quenvar/Words/.wordlist $work/data/Morlaq/Quenvar/Words/\\ padded.wordlist \
$work/data/Morlaq/Quenvar/Words/\\\"quoted.wordlist $work/data/Morlaq/Quenvar/Words/back\\\\slash.wordlist \
$work/data/Morlaq/Quenvar/Words/trailing\\ .wordlist $work/lib/Words/Upper.WordList a:b eff_large eff_short german \
linked mine my\\ list"
expect "$work/bin/quenvar --file out.txt --set wordlistname=e" "eff_large eff_short"
expect "$work/bin/quenvar --file out.txt --set WordListName=E" ""
expect "$work/bin/quenvar --file out.txt --set WordListName=$work/l" "$work/lib/Words/Upper.WordList"
XDG_DATA_HOME=data expect "$work/bin/quenvar --file out.txt --set WordListName=" \
  "$work/lib/Words/Upper.WordList at_home eff_large eff_short german linked"
expect "/nonexistent/quenvar --file out.txt --set WordListName=m" "mine my\\ list"
expect "$work/bin/quenvar --set WordListName=" ""
expect "quenvar --clipboard --file " ""
# Codes come from the program's own folder, reached through its link.
expect "$work/bin/quenvar --LANG=" "pt_BR sv"
expect "$work/bin/quenvar --lang=s" "sv"
expect "$work/bin/quenvar --file out.txt --LANG p" "pt_BR"
# A program without a Languages folder beside it offers the shipped languages.
expect "/nonexistent/quenvar --LANG=z" "zh_CN"
expect "/nonexistent/quenvar --LANG=" "ar de es fr he it ja nl pl pt_BR ru tr uk zh_CN"

exit $((failures > 0))
