# Installs the Debian packages the project needs, when any is missing (as root or through sudo).
# Sourced by ./play and ./test.
TURFCLASH_PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgl-dev libgtest-dev libbenchmark-dev \
fonts-liberation fonts-dejavu-core fontconfig libfontconfig-dev xvfb xauth xdotool imagemagick clang libclang-rt-14-dev dpkg-dev"

turfclash_install_deps() {
    local missing=()
    for p in $TURFCLASH_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

turfclash_build() {
    local dir="$1"; shift
    cmake -S "$TURFCLASH_ROOT" -B "$dir" -G Ninja "$@" >/dev/null || return 1
    cmake --build "$dir" -j "$(nproc)" || return 1
}
