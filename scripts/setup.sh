# Shared set-up of run.sh, test.sh, bench.sh and package.sh: sourced, not run.

# Debian packages the game needs to build and run.
OSTREL_RUNTIME_PACKAGES=(cmake g++ make pkg-config libsfml-dev libsdl2-dev libopenal-dev librapidxml-dev zlib1g-dev libzstd-dev libenet-dev libfreetype-dev libx11-dev fonts-dejavu-core)
# What the tests need on top: GoogleTest, Google Benchmark, a virtual X server,
# input and screenshot tools, Tiled's renderer for the level, the virtual
# switches, link filter and firewall of the online tests' namespaces, and the
# package build and its checkers.
OSTREL_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick tiled vde2 nftables iproute2
    dpkg-dev file lintian desktop-file-utils appstream)
# What package.sh needs on top of the build: CPack's dependency scan
# (dpkg-shlibdeps and file) and the package's checkers.
OSTREL_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)

# Runs one named step and says clearly which one failed.
step() {
    local name=$1
    shift
    echo "==> $name"
    if ! "$@"; then
        echo "!! Step failed: $name" >&2
        exit 1
    fi
}

# Runs a command with its standard output dropped (errors still show).
quietly() {
    "$@" >/dev/null
}

missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            echo "$package"
        fi
    done
}

# Installs only what is missing; quiet and quick when everything is there.
ensure_packages() {
    local missing
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and there is no sudo to install them: $missing" >&2
            return 1
        fi
        sudo="sudo"
    fi
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# What every sanitizer run needs: stop at the first report, check for leaks
# with our suppressions of third-party drivers. GCC 12's LeakSanitizer reads
# glibc 2.36's dynamic TLS entries wrongly when it tracks __tls_get_addr: its
# exit check then scans a range that starts near address 0 and crashes
# ("Tracer caught signal 11"), so that tracking stays off.
export_sanitizer_options() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
}

# The Release-with-debug-info tree built with the sanitizers.
configure_sanitizer_build() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_BUILD_TESTS=ON -DOSTREL_SANITIZE=ON >/dev/null
}

build_jobs() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    echo "${OSTREL_JOBS:-$jobs}"
}

# Ends what a benchmark started, from its game_pid, xvfb_pid and work: the
# game is killed outright (a measured game may be the one that hangs), then
# its X server, and its work folder goes.
stop_benchmark_run() {
    if [ -n "${game_pid:-}" ]; then
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

# Starts a virtual X server of our own and exports its DISPLAY; its pid is
# left in xvfb_pid for the caller to stop. The server picks a free number
# itself and writes it into $1/display once it is ready, so the display is
# this server's and no one else's.
start_own_xvfb() {
    local folder=$1
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$folder/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$folder/display")"
}
