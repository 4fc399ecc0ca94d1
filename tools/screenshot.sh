#!/usr/bin/env bash
# Starts Quenvar under a private X server and saves PNG screenshots of the main window (both
# pages), the settings dialog, the about window and the main window in German, Japanese and Arabic
# into docs/, and the about window in a dark theme.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}" "${QUENVAR_TEST_PACKAGES[@]}" imagemagick
quenvar_build "$QUENVAR_ROOT/build/release" --target quenvar_app_folder --target quenvar_dark_shot \
  "${QUENVAR_RELEASE_OPTIONS[@]}" >/dev/null

work=$(mktemp -d)
quenvar_start_xvfb "$work" 1024x768x24

app="$work/Quenvar"
cp -r "$QUENVAR_ROOT/build/release/Quenvar" "$app"
out="$QUENVAR_ROOT/docs"

# shoot <window name> <file>: waits for the window and saves it.
shoot() {
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  sleep 0.5
  import -window "$id" "$out/$2"
  echo "docs/$2"
}

# run_main <settings lines>: starts the program with these settings and presses F5.
run_main() {
  printf '[General]\r\n%b' "$1" > "$app/Settings.ini"
  "$app/quenvar" >/dev/null 2>&1 &
  main=$!
  window=$(xdotool search --sync --onlyvisible --name '^Quenvar$' | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool key F5
}

run_main "NumberOfPasswords=12\r\n"
shoot Quenvar main-characters.png
xdotool key shift+F1
shoot About about.png
xdotool key Escape
# File menu, then its second entry (Settings).
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 18 10 click 1
sleep 0.3
xdotool key Down Down Return
shoot Settings settings.png
xdotool key Escape
kill $main; wait $main 2>/dev/null || true

run_main "GeneratorType=2\r\nNumberOfPasswords=12\r\nWordListName=eff_large\r\nWordDelimiter=\" \"\r\nWordCase=3\r\nAddRandomDigitAndSymbol=1\r\n"
shoot Quenvar main-words.png
kill $main; wait $main 2>/dev/null || true

# The main window in three of the shipped languages, one of them right to left.
for language in de ja ar; do
  run_main "LanguageCode=$language\r\nNumberOfPasswords=12\r\n"
  shoot Quenvar "main-$language.png"
  kill $main; wait $main 2>/dev/null || true
done

# The about window with Qt's Fusion style and a dark palette: its header and links take their
# colours from the palette.
QT_STYLE_OVERRIDE=Fusion "$QUENVAR_ROOT/build/release/tools/shot/quenvar_dark_shot" "$out/about-dark.png"
echo docs/about-dark.png
