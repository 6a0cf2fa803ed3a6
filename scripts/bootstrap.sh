#!/usr/bin/env bash
# One-step set-up for a fresh Debian 12 machine.
#   scripts/bootstrap.sh main   install what is needed, build, render the sample scene to a PNG
#   scripts/bootstrap.sh test   install what is needed, build, run every test
# Environment: BUILD_DIR (default ./build), JOBS (default: all cores).
set -euo pipefail

mode=${1:-main}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

packages=(
    build-essential cmake ninja-build pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev qtscript5-dev libqt5svg5-dev
    libglew-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
    libembree-dev libassimp-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# The build tree takes about 1.5 GB, the fuzz tree a few hundred MB more. A full disk shows up as
# a linker failing half-way, so say it first.
check_free_space() {
    mkdir -p "$build"
    local free_kb
    free_kb=$(df -Pk "$build" | awk 'NR==2 {print $4}')
    if [ -n "$free_kb" ] && [ "$free_kb" -lt $((2 * 1024 * 1024)) ]; then
        echo "bootstrap: warning: only $((free_kb / 1024)) MB free under $build;" \
             "the build needs about 2 GB" >&2
    fi
}

configure_and_build() {
    check_free_space
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" -j "$jobs"
}

install_packages
configure_and_build

case "$mode" in
main)
    exec "$root/scripts/main-job.sh" "$build"
    ;;
test)
    status=0
    # One X server for the whole run: GL tests use it through GLX, the others run offscreen.
    xvfb-run -a -s "-screen 0 2560x2048x24 +extension GLX" \
        ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
    if [ -x "$root/scripts/fuzz-smoke.sh" ]; then
        "$root/scripts/fuzz-smoke.sh" || status=1
    fi
    exit $status
    ;;
*)
    echo "usage: $0 main|test" >&2
    exit 2
    ;;
esac
