#!/usr/bin/env bash
# Starts the installed Mostrel on the user's private database, as scripts/run.sh
# does for a build folder: the server is started when it is not running.
set -euo pipefail
prefix=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
program=$prefix/lib/mostrel

# The program looks for its translation files and pictures in the user's data
# folder first; they are refreshed there from the installed copy at every start.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data_home/Mostrel/Resources"
cp -r "$prefix/share/mostrel/resources/." "$data_home/Mostrel/Resources/"

info=$("$program/local-db.sh")
exec "$program/Mostrel" --local-server "$info" "$@"
