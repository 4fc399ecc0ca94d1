#!/usr/bin/env bash
# Installs what is missing, builds Quenvar (Release) and runs it with the given arguments,
# for example: ./run.sh --file passwords.txt
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

quenvar_install_packages "${QUENVAR_PACKAGES[@]}"
quenvar_build "$QUENVAR_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release >&2
exec "$QUENVAR_ROOT/build/release/Quenvar/quenvar" "$@"
