#!/usr/bin/env bash
# Installs RasMol 2.7.6 (Debian package rasmol), the peer the renderer's frame
# times are compared with. For benchmarking only: the program never uses it.
set -euo pipefail
command -v rasmol >/dev/null 2>&1 && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends rasmol
