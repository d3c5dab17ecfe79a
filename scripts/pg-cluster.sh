#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster on a loopback port, run as a non-root user.
#   source scripts/pg-cluster.sh start   -> exports VX_TEST_PG_HOST/PORT/USER/DB
#   bash scripts/pg-cluster.sh stop
PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
# One state file per shell, so clusters started side by side do not clash.
STATE=${VX_PG_STATE:-/tmp/vx5-pg-state.$$}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

vx_pg_start() {
  local dir port
  dir=$(mktemp -d /tmp/vx5-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  as_owner "$PGBIN/initdb" -D "$dir/data" -U vx --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; return 1; }
  # A random port can be taken by another cluster or test server: try a few.
  local try started=
  for try in 1 2 3 4 5 6 7 8; do
    port=$(( 20000 + RANDOM % 20000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    if as_owner "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400 -c shared_buffers=256MB" \
      start >/dev/null; then started=1; break; fi
  done
  [ -n "$started" ] || { cat "$dir/server.log"; return 1; }
  as_owner "$PGBIN/createdb" -h 127.0.0.1 -p "$port" -U vx vxtest
  printf '%s\n%s\n' "$dir" "$port" >"$STATE"
  export VX_TEST_PG_HOST=127.0.0.1 VX_TEST_PG_PORT=$port VX_TEST_PG_USER=vx VX_TEST_PG_DB=vxtest
  echo "PostgreSQL test cluster on 127.0.0.1:$port ($dir)"
}

vx_pg_stop() {
  [ -f "$STATE" ] || return 0
  local dir
  dir=$(sed -n 1p "$STATE")
  as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir" "$STATE"
}

case "${1:-}" in
  start) vx_pg_start ;;
  stop) vx_pg_stop ;;
esac
