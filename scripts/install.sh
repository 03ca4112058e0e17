#!/usr/bin/env bash
# Builds Mostrel as scripts/run.sh does and installs it for this user into ~/.local
# (or the prefix given as the first argument): the program then starts from the
# desktop's menu, on the same private database that scripts/run.sh uses.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
MOSTREL_NO_START=1 "$here/scripts/run.sh"
cmake --install "${MOSTREL_BUILD_DIR:-$here/build}" --prefix "${1:-$HOME/.local}"
