#!/usr/bin/env bash
# Installs what is missing, builds Quenvar (Release) and runs it with the given arguments,
# for example: ./run.sh --file passwords.txt
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}"
quenvar_build "$QUENVAR_ROOT/build/release" --target quenvar_app_folder "${QUENVAR_RELEASE_OPTIONS[@]}" >&2
exec "$QUENVAR_ROOT/build/release/Quenvar/quenvar" "$@"
