# Debian packages the build and the tests need; sourced by scripts/play and scripts/test.
# Installs only what is missing, so a second run does nothing.

MC_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libssl-dev nlohmann-json3-dev libsqlite3-dev libglm-dev
    libbullet-dev libcurl4-openssl-dev libmicrohttpd-dev libgnutls28-dev libfribidi-dev
    libstb-dev libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libfreetype-dev libharfbuzz-dev librsvg2-dev fonts-noto-core
    ca-certificates
)
MC_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    libmcrypt-dev # test oracle for the storage cipher only; never linked into the game
    python3       # tests/server/probe.py, the hostile-client suite
)

mc_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

mc_jobs() {
    nproc 2>/dev/null || echo 2
}
