# Shared by run.sh and test.sh: installs the Debian packages Quenvar needs and configures a build.
# Sourced, not run.

QUENVAR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What configuring, building and running the Release program needs (run.sh): build tools,
# libraries (Wayland's client library and protocol scanner among them), Qt's translations and its
# Wayland platform, the packages whose word lists the build turns into Words/ and whose flags it
# copies into Languages/Flags, and the gettext tools that write the translations into the menu
# entry and the AppStream file (by appstream's ITS rules).
QUENVAR_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libicu-dev qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n libxcb1-dev
  libwayland-dev wayland-protocols qt6-wayland
  diceware xkcdpass famfamfam-flag-png gettext appstream
)
# What the tests add (test.sh installs both lists): clang for the fuzz targets, the test and
# benchmark libraries, python3 for the checkers, what the end-to-end tests run the windows with (an
# X server, a session bus and the accessibility bus; headless Wayland compositors with XWayland, a
# virtual keyboard and Wayland's clipboard tools; strace, which kills a run at a chosen system
# call), a font with Chinese and Japanese letters, so that windows in those languages are laid out
# with real glyphs, the validators of the menu entry, the manual page and the shell completion
# (appstream above brings the AppStream file's), and what builds and checks the Debian package
# (tools/package.sh adds the rest of debian/control's build dependencies when one is missing).
QUENVAR_TEST_PACKAGES=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev python3
  xvfb xauth xclip xdotool x11-utils dbus at-spi2-core python3-pyatspi
  plasma-wayland-protocols sway mutter kwin-wayland xwayland wtype wl-clipboard strace
  fonts-wqy-microhei
  desktop-file-utils appstream-util man-db groff-base bash-completion
  dpkg-dev debhelper fakeroot lintian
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
  # On standard error, as everything but the program's own output: the first `./run.sh --file -`
  # must not pipe dpkg's progress along with the passwords.
  "${sudo[@]}" apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The Release build in build/release, shared by run.sh and test.sh so that neither rebuilds what
# the other built. QUENVAR_BUILD_TESTS is left as the folder's cache has it (off in a new folder):
# test.sh turns it on, which configures the tests beside the program without changing how the
# program is built, and run.sh then keeps it on.
# It links the C++ runtime in for a faster batch start; a distribution's package does not.
QUENVAR_RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DQUENVAR_STATIC_CXX_RUNTIME=ON
  -DQUENVAR_WARNINGS_AS_ERRORS=ON)

# quenvar_build <build dir> [--target <name>]... <cmake options...>: configures, then builds the
# named targets, or everything when none is named.
quenvar_build() {
  local build_dir="$1"
  shift
  local targets=()
  while [ "${1:-}" = --target ]; do
    targets+=(--target "$2")
    shift 2
  done
  cmake -S "$QUENVAR_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
  cmake --build "$build_dir" "${targets[@]}" -- -j"$(nproc)"
}

# quenvar_start_xvfb <work dir> <screen size>: starts a private X server for this script, exports
# DISPLAY and a runtime folder, and stops the server and removes the work dir when the script ends.
quenvar_start_xvfb() {
  local work="$1"
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$2" -noreset -nolisten tcp >/dev/null 2>&1 &
  QUENVAR_XVFB_PID=$!
  trap 'kill $QUENVAR_XVFB_PID 2>/dev/null; rm -rf "'"$work"'"' EXIT
  local _
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
