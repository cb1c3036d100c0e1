# Debian packages the build and the tests need; sourced by scripts/play, scripts/test and
# scripts/test-arm64. Installs only what is missing, so a second run does nothing.

MC_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libssl-dev nlohmann-json3-dev libsqlite3-dev libglm-dev
    dpkg-dev libcurl4-openssl-dev libmicrohttpd-dev libgnutls28-dev libfribidi-dev
    libstb-dev libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libfreetype-dev libharfbuzz-dev librsvg2-dev fonts-noto-core
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev # house ads' video creatives
    ca-certificates
    xdg-utils # SDL_OpenURL hands store and channel pages to the desktop browser through xdg-open
    libpq-dev libhiredis-dev # the server's PostgreSQL store and its Redis ranking and limits
)
# Bullet is built by our build from Debian's source package (cmake/Bullet.cmake), so every
# processor gets the same flags; mc_fetch_bullet unpacks it into build/deps.
MC_BULLET_SOURCE_PACKAGE=bullet
MC_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format clang-tidy # style and lint checks of scripts/test
    libmcrypt-dev # test oracle for the storage cipher only; never linked into the game
    python3       # tests/server/probe.py, the hostile-client suite
    postgresql-15 redis-server # the server's tests of several nodes start both on loopback ports
    util-linux                 # setpriv: PostgreSQL runs as an unprivileged user when the tests run as root
)

mc_install_packages() {
    local missing=()
    local p
    local native
    native="$(dpkg --print-architecture)"
    for p in "$@"; do
        # A name without an architecture is the host's: installed for the host or for all, not
        # only for a foreign architecture (which a package that is not multi-arch may displace).
        if [[ "$p" == *:* ]]; then
            dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
        else
            dpkg-query -W -f='${Status} ${Architecture}\n' "$p" 2>/dev/null |
                grep -qE "install ok installed ($native|all)\$" || missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    mc_sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive mc_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The arm64 cross build and its emulator; installed only by scripts/test-arm64 (and so by CI).
# libmcrypt and libpq are left out: they are not multi-arch, their arm64 packages would remove
# the host's. The oracle test of libmcrypt is built only where it is found; the arm64 server is
# built without its PostgreSQL store (MC_WITH_POSTGRESQL=OFF).
MC_ARM64_TOOL_PACKAGES=(gcc-aarch64-linux-gnu g++-aarch64-linux-gnu qemu-user)
MC_ARM64_LIB_PACKAGES=(
    libssl-dev libsqlite3-dev libcurl4-openssl-dev libmicrohttpd-dev libgnutls28-dev
    libfribidi-dev libstb-dev libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libfreetype-dev libharfbuzz-dev librsvg2-dev libgtest-dev libgmock-dev libbenchmark-dev
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
    libhiredis-dev
)

mc_sudo() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

mc_install_arm64() {
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        mc_sudo dpkg --add-architecture arm64
    fi
    local libs=() p
    for p in "${MC_ARM64_LIB_PACKAGES[@]}"; do libs+=("$p:arm64"); done
    mc_install_packages "${MC_ARM64_TOOL_PACKAGES[@]}" "${libs[@]}"
}

# mc_fetch_bullet DIR: Debian's Bullet source, unpacked once into DIR/bullet3 (a deb-src entry
# for the system's own suites is added when none exists). Prints the source folder.
mc_fetch_bullet() {
    local dir="$1"
    if [ ! -f "$dir/bullet3/src/btBulletDynamicsCommon.h" ]; then
        if ! apt-get source --print-uris "$MC_BULLET_SOURCE_PACKAGE" >/dev/null 2>&1; then
            mc_add_deb_src
        fi
        rm -rf "$dir/bullet3" "$dir/unpack"
        mkdir -p "$dir/unpack"
        (cd "$dir/unpack" && apt-get source -qq "$MC_BULLET_SOURCE_PACKAGE" >/dev/null)
        local src
        src="$(find "$dir/unpack" -mindepth 1 -maxdepth 1 -type d -name 'bullet*' | head -n1)"
        [ -n "$src" ] || { echo "apt-get source $MC_BULLET_SOURCE_PACKAGE gave no folder" >&2; return 1; }
        mv "$src" "$dir/bullet3"
        rm -rf "$dir/unpack"
    fi
    echo "$dir/bullet3"
}

mc_add_deb_src() {
    local list=/etc/apt/sources.list.d/motocircuit-src.sources
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] || continue
        sed -e 's/^Types: deb$/Types: deb-src/' "$f"
        echo
    done | mc_sudo tee "$list" >/dev/null
    if [ ! -s "$list" ] && [ -f /etc/apt/sources.list ]; then
        sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list | mc_sudo tee "${list%.sources}.list" >/dev/null
        mc_sudo rm -f "$list"
    fi
    mc_sudo apt-get update -qq
}

# Parallel jobs: MC_JOBS when set (a shared machine), else every core.
mc_jobs() {
    [ -n "${MC_JOBS:-}" ] && { echo "$MC_JOBS"; return; }
    nproc 2>/dev/null || echo 2
}
