#!/usr/bin/env bash
# The main job: the stand-in host lists what it loaded, then renders the sample scene to a PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${OUT_DIR:-$build/out}
mkdir -p "$out"
settings="$out/main-job-settings.ini"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Qt wants a private runtime folder; a fresh root shell often has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=/tmp/runtime-$(id -u)
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
"$build/bin/cartana" --settings "$settings" --list
if [ -f "$root/samples/boxes.cartana" ] && "$build/bin/cartana" --help | grep -q '^ *render'; then
    # The render command takes its options after the project.
    "$build/bin/cartana" render "$root/samples/boxes.cartana" -o "$out/boxes.png" --settings "$settings"
    echo "Wrote $out/boxes.png"
fi
