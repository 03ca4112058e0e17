#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Mostrel and runs it on a local database.
#
# The database is a private MariaDB server of this user (scripts/local-db.sh):
# its data in ~/.local/share/Mostrel/mariadb, started when it is not running,
# with a generated password that the program keeps protected in its settings.
# Settings that name another server (dbhost) are left alone: that server is used.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${MOSTREL_BUILD_DIR:-$here/build}

"$here/scripts/install-deps.sh"
. "$here/scripts/build-setup.sh"
jobs=$(mostrel_jobs)
mostrel_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ ! -x "$build/program/Mostrel" ]; then
    # The program's own build takes about MOSTREL_BUILD_CORE_MINUTES minutes of one core.
    minutes=$(((MOSTREL_BUILD_CORE_MINUTES + jobs - 1) / jobs))
    echo "Mostrel is compiled once before its first start: about $minutes minutes with $jobs build jobs" \
         "here (MOSTREL_JOBS sets how many). Later starts rebuild only what changed."
fi
cmake --build "$build" -j "$jobs" --target Mostrel
# scripts/install.sh builds through this script and starts nothing.
[ -z "${MOSTREL_NO_START:-}" ] || exit 0
# Without a display the program could not show even its first question.
if [ -z "${DISPLAY:-}" ]; then
    echo "Mostrel is built, but it opens a window and no display was found (DISPLAY is not set):" \
         "run scripts/run.sh in a terminal of the desktop session." >&2
    exit 1
fi

# The program's translation files and pictures, where it looks for them first.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data_home/Mostrel/Resources"
cp -r "$here/resources/." "$data_home/Mostrel/Resources/"

info=$("$here/scripts/local-db.sh")
# The program writes its log to standard error unless the setting logger_mode
# names a file of its own: the terminal shows only where to find it, and the
# previous start's log is kept beside it.
# It holds every statement (partners, accounts, invoices): the user's alone,
# like the program's own log, in the program's folder of mode 0700.
log=$data_home/Mostrel/Mostrel-run.log
chmod 700 "$data_home/Mostrel"
[ ! -f "$log" ] || { chmod 600 "$log" && mv -f "$log" "$log.1"; }
(umask 077 && : >"$log")
echo "Mostrel is starting; its log goes to $log"
exec "$build/program/Mostrel" --local-server "$info" >"$log" 2>&1
