# SPDX-License-Identifier: MIT
# Sourced by the scripts: where each kind of build lives, what the build says of itself, and waiting for
# a window under X.

# The build folder of a variant: the everyday one (none given), debug, release, sanitize, package or fuzz.
build_dir() {
    case "${1:-}" in
        "") echo "$repo/build" ;;
        debug | release | sanitize | package | fuzz) echo "$repo/build-$1" ;;
        *) echo "unknown build variant '$1' (debug, release, sanitize, package, fuzz)" >&2; return 2 ;;
    esac
}

# The version the build was made with, as the programs print it.
built_version() {
    "$(build_dir "${1:-}")/cli/trackwright-cli" --version | head -n1 | cut -d' ' -f2
}

# The application id, from the one place it is set.
app_id() {
    sed -n 's/^set(TRACKWRIGHT_APP_ID "\(.*\)")$/\1/p' "$repo/CMakeLists.txt"
}

# Prints the first window whose name matches the pattern, waiting up to TRIES times DELAY seconds for it;
# fails when none comes.
wait_for_window() { # pattern [tries] [delay]
    local window
    for _ in $(seq "${2:-50}"); do
        window=$(xdotool search --name "$1" 2>/dev/null | head -n1) && [ -n "$window" ] && { echo "$window"; return 0; }
        sleep "${3:-0.2}"
    done
    return 1
}

# Starts Xvfb on a display it picks itself (-displayfd: no clash with one already there) and exports
# DISPLAY; `server` is its process.
start_xvfb() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$fifo" >/dev/null 2>&1 &
    server=$!
    read -r number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$number"
}

# An album of COUNT stub tracks "Track 01.mp3" ... in FOLDER, each holding "ID3".
make_album() { # folder count
    mkdir -p "$1"
    for n in $(seq -w 1 "$2"); do printf 'ID3' >"$1/Track $n.mp3"; done
}
