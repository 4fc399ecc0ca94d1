# Shared by run.sh and test.sh: installs the Debian packages Quenvar needs and configures a build.
# Sourced, not run.

QUENVAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Build tools, libraries, and the packages whose word lists the build turns into Words/.
QUENVAR_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libxcb1-dev
  diceware xkcdpass
  xvfb xauth xclip xdotool x11-utils
)

quenvar_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Quenvar needs these packages: ${missing[*]}. Install them as root, or install sudo." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quenvar_build <build dir> <cmake options...>: configures once, then builds everything.
quenvar_build() {
  local build_dir="$1"
  shift
  cmake -S "$QUENVAR_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
  cmake --build "$build_dir" -- -j"$(nproc)"
}
