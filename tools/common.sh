# Sourced by the scripts in tools/: the project's top folder in $root, the build's job
# count, and the one way a script runs a program that needs a display.
#
# Build trees are build/<preset>, one a configure preset of CMakePresets.json. The job count
# is CMake's own CMAKE_BUILD_PARALLEL_LEVEL (every core unless it is set), which
# `cmake --build` reads by itself.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# on_display [--screen WIDTHxHEIGHT] COMMAND...
# Runs COMMAND on $DISPLAY, or when there is none on a virtual one (xvfb-run -a picks a free
# display number and stops the server it started; the screen is 1024x768 unless given),
# as in an X11 desktop session (with_session_runtime). Returns COMMAND's exit code.
on_display() {
  local screen=1024x768
  if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
  fi
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
    return
  fi
  with_session_runtime xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
}

# with_session_runtime COMMAND...
# Runs COMMAND with what an X11 desktop session gives a program: a private runtime folder
# (mktemp makes it 0700, removed afterwards) and no Wayland display. Without the folder a
# GLFW that tries Wayland first (3.4, Debian 13's) has the Wayland library complain on stderr.
# The subshell keeps the clean-up out of the caller's own EXIT trap.
with_session_runtime() {
  (
    runtime=$(mktemp -d /tmp/quorvalight-runtime-XXXXXX)
    trap 'rm -rf "$runtime"' EXIT
    env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" "$@"
  )
}

# build_preset [--source DIR] PRESET [cmake -D options...] [-- cmake --build options...]
# Configures the tree of configure preset PRESET (quietly; a failure still shows) and builds
# it with the build preset of the same name. The presets are those of DIR (default: the top
# folder); CMake looks for build presets in the working folder, hence the cd.
build_preset() {
  local source=$root preset configure=()
  if [ "$1" = --source ]; then
    source=$2
    shift 2
  fi
  preset=$1
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    configure+=("$1")
    shift
  done
  [ "${1:-}" != -- ] || shift
  (
    cd "$source"
    cmake --preset "$preset" "${configure[@]}" >/dev/null
    cmake --build --preset "$preset" "$@"
  )
}
