#!/usr/bin/env bash
# Installs the Debian packages a task needs, by name, and nothing when they are
# already there (so run.sh and test.sh stay fast on a second call).
#   usage: scripts/install-packages.sh build|run|test
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev
  libjpeg-dev libpng-dev zlib1g-dev libtiff-dev libopenjp2-7-dev libgif-dev
  fonts-dejavu-core fonts-liberation fonts-ipafont-gothic
  # one small face with Korean and both Chinese scripts, so mixed labels draw no box
  fonts-wqy-microhei
)
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  xvfb xauth xdotool imagemagick x11-apps
)

case "${1:-run}" in
  build | run) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 build|run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
