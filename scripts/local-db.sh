#!/usr/bin/env bash
# Keeps a private MariaDB server for the current user: its data in the user's
# data folder, listening only on 127.0.0.1 at a port of its own, started when it
# is not running. On the first start it makes the database user "mostrel" with a
# generated password and writes the connection facts to a file only the user can
# read, for the program to take over (it stores the password protected in its
# settings and removes it from that file).
set -euo pipefail
# Debian keeps the server in /usr/sbin, which an ordinary user's PATH lacks.
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
for tool in mariadbd mariadb-install-db mariadb mariadb-admin; do
    command -v "$tool" >/dev/null || { echo "$tool was not found: install mariadb-server" >&2; exit 1; }
done
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
dir=$data_home/Mostrel/mariadb
info=$dir/server.info
sock=$dir/server.sock

# The data folder was made by this user, whose own account (like root's) logs
# in through the socket; named explicitly, since the install tool otherwise
# takes $USER, which a service or a cleared environment does not set.
admin=$(id -un)
running() { mariadb-admin --no-defaults -S "$sock" -u "$admin" ping >/dev/null 2>&1; }

mkdir -p "$dir"
chmod 700 "$dir"
user_opt=()
if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
if [ ! -d "$dir/data/mysql" ]; then
    # Temporary tables in a folder of its own: installs running at once in a
    # shared /tmp can name theirs alike and remove each other's.
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" \
        --auth-root-authentication-method=socket --auth-root-socket-user="$admin" --skip-test-db \
        >"$dir/install.log" 2>&1
fi

if ! running; then
    port=$(cat "$dir/port" 2>/dev/null || python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
    echo "$port" >"$dir/port"
    setsid mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" --socket="$sock" \
        --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/server.pid" \
        --skip-log-bin --character-set-server=utf8mb4 --skip-name-resolve \
        </dev/null >>"$dir/server.log" 2>&1 &
    for _ in $(seq 1 300); do running && break; sleep 0.1; done
    running || { echo "the local database server did not start; see $dir/server.log" >&2; exit 1; }
fi

port=$(cat "$dir/port")
# The program's database; the restore also makes mostrel_restore and
# mostrel_previous beside it, which the grant on `mostrel%` covers.
mariadb --no-defaults -S "$sock" -u "$admin" -e 'CREATE DATABASE IF NOT EXISTS `mostrel` CHARACTER SET utf8'

# A new password on the first start, and when the program has taken the last
# one out of the file but its settings no longer hold one (a lost settings
# file), so the user is never locked out. Never while the program runs: it
# still works with the password it has.
settings=${XDG_CONFIG_HOME:-$HOME/.config}/Mostrel/Mostrel.settings
lock=${XDG_CONFIG_HOME:-$HOME/.config}/Mostrel/Mostrel.lock
new_password=no
if [ ! -f "$dir/user.created" ]; then
    new_password=yes
elif ! grep -q '^password=' "$info" 2>/dev/null && ! grep -q 'name="dbpassword"' "$settings" 2>/dev/null; then
    if [ ! -e "$lock" ] || flock -n "$lock" true; then new_password=yes; fi
fi
if [ "$new_password" = yes ]; then
    password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=' | head -c 24)
    mariadb --no-defaults -S "$sock" -u "$admin" <<SQL
CREATE USER IF NOT EXISTS 'mostrel'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER 'mostrel'@'127.0.0.1' IDENTIFIED BY '$password';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'mostrel'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`mostrel%\`.* TO 'mostrel'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
    umask 077
    cat >"$info" <<INFO
host=127.0.0.1
port=$port
name=mostrel
user=mostrel
password=$password
INFO
    touch "$dir/user.created"
fi
echo "$info"
