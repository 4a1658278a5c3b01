#!/usr/bin/env bash
# Installs what the viewer needs, builds it (only what changed) and runs it.
#   ./run.sh [FILE]                 open a molecule file in the viewer
#   ./run.sh --help                 every command-line option
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh run
scripts/build.sh release quilloscope >&2
exec build/release/src/app/quilloscope "$@"
