#!/usr/bin/env bash
# The online identity end to end on this machine: our servers (zanthpool-server all, on loopback, on
# free ports of a settings copy, with a database in a temporary folder) and two headless clients with
# profile folders of their own, each run driven by a smoke-test script of data/smoketests/online/:
#   1. profile A: consent, online, terms, a new identity, the name builder, the restore PIN, the online menu;
#   2. profile A again: the known identity, straight to the online menu;
#   3. profile B: a new identity, then the taken name and A's PIN: A's identity restored on B;
#   4. profile A: its identity is gone (the account-corrupted message);
#   5. profile B: at the online menu when the servers stop: the lost-link message;
#   6. profile B: the servers in maintenance: the maintenance message;
#   7. profile B: web servers but no game server: the connection time-out;
#   8. profile B: deletes the identity from the privacy screen.
# Exits 0 when every run ends as its script expects, else 1 with the failing run's log.
# Usage: scripts/online-identity.sh [BUILD_DIR]   (default build/ci; builds nothing itself)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build/ci}"
client="$build/tools/zanthpool/zanthpool"
server="$build/server/zanthpool-server"
for program in "$client" "$server"; do
  if [ ! -x "$program" ]; then
    echo "online-identity: $program is not built (cmake --build --preset ci)" >&2
    exit 2
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/zp-online-identity.XXXXXX")"
server_pids=()
stop_servers() {
  for pid in "${server_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${server_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  server_pids=()
}
cleanup() {
  stop_servers
  if [ -z "${ZP_KEEP_WORK:-}" ]; then
    rm -rf "$work"
  else
    echo "online-identity: kept $work"
  fi
}
trap cleanup EXIT

# A copy of the shipped settings on free loopback ports; "maintenance" writes the same with the
# servers offline.
write_settings() {
  if [ "$2" = maintenance ]; then
    python3 "$root/scripts/online-settings.py" "$root/data/settings.json" "$1" "$work/ports" webServer.online=false
  else
    python3 "$root/scripts/online-settings.py" "$root/data/settings.json" "$1" "$work/ports"
  fi
}
write_settings "$work/settings.json" normal
write_settings "$work/settings-maintenance.json" maintenance
read -r web1 web2 _ _ < "$work/ports"
mkdir -p "$work/assets"

start_all() {
  "$server" all --root "$work/assets" --settings "$1" --db "$work/lobby.sqlite" >>"$work/server.log" 2>&1 &
  server_pids+=("$!")
  wait_for_web
}
start_web_only() {
  for port in "$web1" "$web2"; do
    "$server" web --root "$work/assets" --port "$port" --settings "$work/settings.json" >>"$work/server.log" 2>&1 &
    server_pids+=("$!")
  done
  wait_for_web
}
wait_for_web() {
  for _ in $(seq 1 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" "$web1" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "online-identity: the web server did not come up" >&2
  cat "$work/server.log" >&2
  exit 1
}

# run PROFILE SCRIPT SECONDS [SETTINGS]: one headless client run of a script to its result.
run_client() {
  local profile="$work/$1" script="$2" seconds="$3" settings="${4:-$work/settings.json}"
  local tests="$profile/documents/SmokeTests"
  mkdir -p "$tests"
  rm -f "$tests"/*.txt
  rm -rf "$tests/Includes"
  cp -r "$root/data/smoketests/Includes" "$tests/Includes"
  sed "s/@PIN@/${pin:-}/g" "$root/data/smoketests/online/$script" > "$tests/SmokeTest_Active.txt"
  local log="$work/$1-${script%.txt}.log"
  echo "online-identity: $1: $script"
  if ! XDG_DOCUMENTS_DIR="$profile/documents" "$client" run --profile-dir "$profile" --screen 1280x720 \
      --network online --settings "$settings" --until-test-ends --frames $((seconds * 60)) >"$log" 2>&1; then
    echo "online-identity: $1: $script did not succeed" >&2
    grep -h "" "$tests"/*_Result.txt >&2 2>/dev/null || true
    tail -n 60 "$log" >&2
    echo "--- server log" >&2
    tail -n 40 "$work/server.log" >&2
    exit 1
  fi
  grep -h "run: smoke test" "$log" || true
}

start_all "$work/settings.json"
run_client A SmokeTest_OnlineNewIdentity.txt 120
pin="$(tr -d ' \r\n' < "$work/A/documents/SmokeTests/OnlinePIN.txt")"
id_a="$(tr -d ' \r\n' < "$work/A/documents/SmokeTests/UniqueID.txt")"
if ! [[ "$pin" =~ ^[0-9]{6}$ ]]; then
  echo "online-identity: profile A's restore PIN is not six digits" >&2
  exit 1
fi
run_client A SmokeTest_OnlineKnownIdentity.txt 90
run_client B SmokeTest_OnlineRestoreByPIN.txt 150
id_b="$(tr -d ' \r\n' < "$work/B/documents/SmokeTests/UniqueID.txt")"
if [ "$id_a" != "$id_b" ]; then
  echo "online-identity: profile B holds id $id_b after the restore, not A's $id_a" >&2
  exit 1
fi
run_client A SmokeTest_OnlineIdentityGone.txt 90

# The lost link: the servers stop once B is at the online menu.
run_client B SmokeTest_OnlineLostLink.txt 150 &
client_pid=$!
for _ in $(seq 1 1200); do
  [ -f "$work/B/documents/SmokeTests/AtOnlineMenu.txt" ] && break
  kill -0 "$client_pid" 2>/dev/null || break
  sleep 0.1
done
stop_servers
wait "$client_pid"

start_all "$work/settings-maintenance.json"
run_client B SmokeTest_OnlineMaintenance.txt 90 "$work/settings-maintenance.json"
stop_servers

start_web_only
run_client B SmokeTest_OnlineTimeout.txt 120
stop_servers

start_all "$work/settings.json"
run_client B SmokeTest_OnlineDeleteAccount.txt 120
stop_servers
echo "online-identity: the online identity story holds (id $id_a made, restored, gone, deleted)"
