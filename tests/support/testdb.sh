#!/usr/bin/env bash
# Starts or stops the private MariaDB server of a test run in the given folder.
# It listens on 127.0.0.1 at a free port and on its own socket; the connection
# facts are written to <folder>/server.info for the tests. With "folded" after
# the folder it folds database and table names to lower case
# (lower_case_table_names=1), as a server on Windows does by default.
set -euo pipefail
# Debian keeps the server in /usr/sbin, which an ordinary user's PATH lacks.
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
action=$1
dir=$2
names_opt=()
if [ "${3:-}" = folded ]; then names_opt=(--lower-case-table-names=1); fi
# The account that runs the tests logs in through the socket as itself.
admin=$(id -un)

stop_server() {
    if [ -f "$dir/server.pid" ]; then
        pid=$(cat "$dir/server.pid")
        mariadb-admin --no-defaults -S "$dir/server.sock" -u "$admin" shutdown >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}

case "$action" in
start)
    stop_server
    mkdir -p "$dir/data" "$dir/tmp"
    user_opt=()
    if [ "$(id -u)" -eq 0 ]; then user_opt=(--user=root); fi
    # Temporary tables in a folder of its own: installs running at once in a
    # shared /tmp can name theirs alike and remove each other's.
    mariadb-install-db --no-defaults "${user_opt[@]}" "${names_opt[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" \
        --auth-root-authentication-method=socket --auth-root-socket-user="$admin" --skip-test-db \
        >"$dir/install.log" 2>&1
    # A port found free can be taken by another program before the server binds
    # it; the server then stops at once, and another free port is tried.
    for attempt in 1 2 3 4 5; do
        port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
        setsid mariadbd --no-defaults "${user_opt[@]}" "${names_opt[@]}" --datadir="$dir/data" --socket="$dir/server.sock" \
            --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/server.pid" --tmpdir="$dir/tmp" \
            --skip-log-bin --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 \
            --max-connections=500 --character-set-server=utf8mb4 --skip-name-resolve \
            </dev/null >"$dir/server.log" 2>&1 &
        server=$!
        for _ in $(seq 1 300); do
            if mariadb-admin --no-defaults -S "$dir/server.sock" -u "$admin" ping >/dev/null 2>&1; then break; fi
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$server" 2>/dev/null || ! grep -q "Address already in use" "$dir/server.log"; then break; fi
        echo "port $port was taken (attempt $attempt)"
    done
    mariadb-admin --no-defaults -S "$dir/server.sock" -u "$admin" ping >/dev/null
    password="test-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    mariadb --no-defaults -S "$dir/server.sock" -u "$admin" <<SQL
CREATE USER 'mostrel'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'mostrel'@'127.0.0.1' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
    cat >"$dir/server.info" <<INFO
host=127.0.0.1
port=$port
user=mostrel
password=$password
socket=$dir/server.sock
INFO
    echo "private MariaDB server on 127.0.0.1:$port"
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
