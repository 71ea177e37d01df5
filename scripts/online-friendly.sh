#!/usr/bin/env bash
# The friendly match end to end on this machine: our servers (zanthpool-server all, on loopback, on free
# ports of a settings copy, with a database in a temporary folder) and two headless clients A and B,
# each with a profile folder of its own and both driven by data/smoketests/online/SmokeTest_OnlineFriendly.txt
# (online, Friendly, 9-ball, the pairing wait, the match played by the computer in each local seat,
# the online menu). Scenarios:
#   a. game server: the match is played to its end; the server records one "FriendlyNormalEnd" with the
#      two clients' ids as winner and loser, and every remote shot's ball states are bit-equal;
#   b. chain server: the same with the reported player count at 100, so the match runs over a chain server;
#   c. quit: A quits after 2 shots (--quit-match-after-shots 2): B hears eOpponentQuit and the server
#      records "FriendlyQuit";
#   d. SIGKILL of A mid-match: B ends with eOtherSideDisconnected ("Other Player Disconnected"), or, when
#      its inactivity pop-up is on as the server's allowance ends the silent pairing, with eOpponentQuit;
#   e. SIGSTOP of A mid-match: B shows the inactivity pop-up and, past the server's allowance (short in
#      the settings copy), ends with eOpponentQuit; A, let go again, ends too (it lost its link).
# Prints one result line per scenario; exits 0 only when every check holds, else 1 (2 when not built).
# Usage: scripts/online-friendly.sh [BUILD_DIR] [SCENARIOS]   (default build/ci and "abcde"; builds
# nothing itself). ZP_KEEP_WORK=1 keeps the temporary folder with every log.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build/ci}"
scenarios="${2:-abcde}"
client="$build/tools/zanthpool/zanthpool"
server="$build/server/zanthpool-server"
for program in "$client" "$server"; do
  if [ ! -x "$program" ]; then
    echo "online-friendly: $program is not built (cmake --build --preset ci)" >&2
    exit 2
  fi
done

# The settings keys the servers read for these scenarios: the player count the lobby reports (the
# clients take the chain-server path at 100 or more) and how long a silent paired player is allowed.
reported_players_key="lobby.reportedPlayersConnected"
inactivity_allowance_key="linkServer.inactivityAllowanceSeconds"
inactivity_allowance_seconds=10
# The clients' clock: every frame is 1/60 s of game time (so both devices step their tables
# identically, whatever the machine's load), held to at most $speed times real time (a whole first-to-3
# match between two computer seats is some 15 to 25 minutes of game time). Unheld, a client that waits
# for its peer runs cheap frames back to back and its game-time time-outs (the ball states of a remote
# shot, the sync points) would pass in a moment; held, both keep one pace. The friendly's own match
# options (first to 3, its shot clock) stay as its start info has them.
fixed_step="0.016666666666666666"
speed="${ZP_FRIENDLY_SPEED:-6}"
# Frame caps (game time at the fixed step): a whole match, and the way back after an early end.
match_frames=$((40 * 60 * 60))
# Real-time limits of the waits in this script.
mid_match_wait_seconds=600
client_wait_seconds=1500

work="$(mktemp -d "${TMPDIR:-/tmp}/zp-online-friendly.XXXXXX")"
server_pid=""
client_pids=()
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
stop_clients() {
  for pid in "${client_pids[@]}"; do
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${client_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  client_pids=()
}
cleanup() {
  stop_clients
  stop_server
  if [ -z "${ZP_KEEP_WORK:-}" ]; then
    rm -rf "$work"
  else
    echo "online-friendly: kept $work"
  fi
}
trap cleanup EXIT

# write_settings TARGET [KEY=VALUE...]: the shipped settings on free loopback ports (the same ports for
# every copy), with the given dotted keys set to the given JSON values.
write_settings() {
  local target="$1"
  shift
  python3 "$root/scripts/online-settings.py" "$root/data/settings.json" "$target" "$work/ports" "$@"
}
write_settings "$work/settings.json"
write_settings "$work/settings-chain.json" "$reported_players_key=100"
write_settings "$work/settings-inactive.json" "$inactivity_allowance_key=$inactivity_allowance_seconds"
read -r web1 _ game_port chain_port < "$work/ports"
chain_addresses="$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['webServer']['chainServerAddresses'])" \
  "$work/settings.json")"
mkdir -p "$work/assets"
database="$work/lobby.sqlite"
failures=0

# start_server NAME SETTINGS: zanthpool-server all on the settings copy, logging to NAME.log.
server_log=""
start_server() {
  stop_server
  server_log="$work/server-$1.log"
  "$server" all --root "$work/assets" --settings "$2" --db "$database" >"$server_log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" "$web1" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "online-friendly: the servers did not come up" >&2
  cat "$server_log" >&2
  exit 1
}

# start_client NAME SCENARIO SETTINGS [RUN OPTIONS...]: one client of the friendly script, in the
# background; its pid in pid_NAME, its log in $work/NAME-SCENARIO.log.
start_client() {
  local name="$1" scenario="$2" settings="$3"
  shift 3
  local profile="$work/$name" tests="$work/$name/documents/SmokeTests"
  mkdir -p "$tests"
  rm -f "$tests"/*.txt
  cp "$root/data/smoketests/online/SmokeTest_OnlineFriendly.txt" "$tests/SmokeTest_Active.txt"
  XDG_DOCUMENTS_DIR="$profile/documents" "$client" run --profile-dir "$profile" --screen 1280x720 \
    --network online --settings "$settings" --fixed-step "$fixed_step" --speed "$speed" --until-test-ends \
    --frames "$match_frames" --log-popups "$@" >"$work/$name-$scenario.log" 2>&1 &
  printf -v "pid_$name" '%s' "$!"
  client_pids+=("$!")
}

# wait_client NAME: its exit code in rc_NAME (124 when it ran past the limit and was ended).
wait_client() {
  local name="$1" pid_var="pid_$1" waited=0
  local pid="${!pid_var}"
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt "$client_wait_seconds" ]; do
    sleep 1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null
    printf -v "rc_$name" '%s' 124
    return
  fi
  wait "$pid" 2>/dev/null
  printf -v "rc_$name" '%s' "$?"
}

# What a client's run says of its script: the result line and, on a failure, the script line it
# stopped at and the pairing's answer.
describe_client() {
  local name="$1" log="$2"
  local outcome
  outcome="$(grep -h "run: smoke test" "$log" | tail -n 1 | sed 's/^[a-z]*: //')"
  echo "  $name: ${outcome:-no smoke test result (see $log)}"
  local line
  line="$(sed -n 's/.*run: smoke test [^:]*: FAILED line \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  if [ -n "$line" ]; then
    echo "  $name: it stopped at: $(sed -n "${line}p" "$root/data/smoketests/online/SmokeTest_OnlineFriendly.txt")"
    grep -h "sequencer: .* failed at line" "$log" | tail -n 1 | sed "s/^[a-z]*: /  $name: /"
    if grep -q "NotAvailable" "$log"; then
      echo "  $name: the server answered the pairing with NotAvailable: the game server does not pair yet"
    fi
    grep -h "frontend: pairing" "$log" | tail -n 5 | sed "s/^[a-z]*: /  $name: /"
  fi
}

fail() {
  echo "online-friendly: $scenario_name: FAILED: $1"
  failures=$((failures + 1))
  scenario_ok=0
}

# The server's recorded results, one line each: kind, winner id, loser id.
results_lines() {
  "$server" results --db "$database" 2>"$work/results.err"
}

# check_sync NAME LOG: every remote shot's ball states agreed, and there was at least one.
check_sync() {
  local name="$1" log="$2"
  local total differ
  total="$(grep -c "network sync: shot" "$log")"
  differ="$(grep "network sync: shot" "$log" | grep -vc "bit-equal")"
  if [ "$total" -eq 0 ]; then
    fail "$name logged no \"network sync: shot\" line"
  elif [ "$differ" -ne 0 ]; then
    fail "$name: $differ of $total remote shots' ball states differ: $(grep "network sync: shot" "$log" | grep -v "bit-equal" | head -n 3 | tr '\n' ' ')"
  else
    echo "  $name: $total remote shots, ball states bit-equal"
  fi
}

# wait_mid_match: until a client has logged its first remote shot.
wait_mid_match() {
  local log_a="$1" log_b="$2" waited=0
  while [ "$waited" -lt "$((mid_match_wait_seconds * 10))" ]; do
    if grep -q "network sync: shot" "$log_a" "$log_b" 2>/dev/null; then
      return 0
    fi
    if ! kill -0 "$pid_A" 2>/dev/null || ! kill -0 "$pid_B" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# The match's real time in one client's log: from the game scene's load to the front end's.
match_frames_of() {
  awk '/run: frame [0-9]+: scene "Game" loaded/ { sub(/.*run: frame /, ""); sub(/:.*/, ""); start = $0 }
       /run: frame [0-9]+: scene "FrontEnd" loaded/ && start != "" { sub(/.*run: frame /, ""); sub(/:.*/, ""); print $0 - start; exit }' "$1"
}

# run_pair SCENARIO SETTINGS [A's RUN OPTIONS...]: both clients of one whole match; A starts first, so
# it is the one that waits and hosts.
run_pair() {
  local scenario="$1" settings="$2"
  shift 2
  start_client A "$scenario" "$settings" "$@"
  sleep 2
  start_client B "$scenario" "$settings"
}

results_before() {
  results_lines > "$work/results-before.txt" || true
}
new_results() {
  if ! results_lines > "$work/results-after.txt"; then
    echo "online-friendly: zanthpool-server results --db failed: $(head -c 300 "$work/results.err")" > "$work/results-new.txt"
    return 1
  fi
  # The lines added since results_before, in order.
  python3 - "$work/results-before.txt" "$work/results-after.txt" > "$work/results-new.txt" <<'PY'
import sys
before = open(sys.argv[1]).read().splitlines()
after = open(sys.argv[2]).read().splitlines()
print("\n".join(after[len(before):]) if after[:len(before)] == before else "\n".join(after))
PY
}

ids_of_profiles() {
  id_A="$(head -n 1 "$work/A/documents/SmokeTests/UniqueID.txt" 2>/dev/null | tr -d ' \r\n')"
  id_B="$(head -n 1 "$work/B/documents/SmokeTests/UniqueID.txt" 2>/dev/null | tr -d ' \r\n')"
}

# check_normal_end: one new "FriendlyNormalEnd" whose winner and loser are the two ids.
check_normal_end() {
  if ! new_results; then
    fail "$(cat "$work/results-new.txt")"
    return
  fi
  local ends
  ends="$(grep -c "FriendlyNormalEnd" "$work/results-new.txt")"
  if [ "$ends" -ne 1 ]; then
    fail "the server recorded $ends \"FriendlyNormalEnd\" results for the match, not one: $(tr '\n' '|' < "$work/results-new.txt")"
    return
  fi
  if [ -z "$id_A" ] || [ -z "$id_B" ] || [ "$id_A" = "$id_B" ]; then
    fail "the clients' ids are not two different ids (A '$id_A', B '$id_B')"
    return
  fi
  local pair
  pair="$(grep "FriendlyNormalEnd" "$work/results-new.txt" | tr -s ' \t,;' ' ' |
    awk '{ for (i = 1; i <= NF; i++) if ($i == "FriendlyNormalEnd") { print $(i + 1), $(i + 2); exit } }')"
  if [ "$pair" != "$id_A $id_B" ] && [ "$pair" != "$id_B $id_A" ]; then
    fail "the \"FriendlyNormalEnd\" names winner and loser '$pair', not the clients' $id_A and $id_B"
    return
  fi
  echo "  server: FriendlyNormalEnd, winner and loser $pair"
}

# check_kind KIND: the server recorded one new result of that kind.
check_kind() {
  if ! new_results; then
    fail "$(cat "$work/results-new.txt")"
    return
  fi
  local count
  count="$(grep -c "$1" "$work/results-new.txt")"
  if [ "$count" -ne 1 ]; then
    fail "the server recorded $count \"$1\" results, not one: $(tr '\n' '|' < "$work/results-new.txt")"
  else
    echo "  server: $(grep "$1" "$work/results-new.txt")"
  fi
}

check_success() {
  local name="$1" rc="$2" log="$3"
  describe_client "$name" "$log"
  if [ "$rc" -ne 0 ]; then
    fail "$name's script did not succeed (exit $rc)"
  fi
}

check_logged() {
  local name="$1" log="$2" text="$3"
  if grep -q -- "$text" "$log"; then
    echo "  $name: $(grep -h -- "$text" "$log" | head -n 1 | sed 's/^[a-z]*: //')"
  else
    fail "$name did not log \"$text\""
  fi
}

begin() {
  scenario_name="$1"
  scenario_ok=1
  scenario_start=$(date +%s)
  echo "online-friendly: $scenario_name"
}
finish() {
  local seconds=$(( $(date +%s) - scenario_start ))
  if [ "$scenario_ok" -eq 1 ]; then
    echo "online-friendly: $scenario_name: ok (${seconds} s)"
  else
    echo "--- A's log (last lines)"; tail -n 25 "$work/A-$1.log" 2>/dev/null
    echo "--- B's log (last lines)"; tail -n 25 "$work/B-$1.log" 2>/dev/null
    echo "--- server log (last lines)"; tail -n 25 "$server_log" 2>/dev/null
  fi
  stop_clients
}

whole_match() {
  local scenario="$1" settings="$2"
  results_before
  run_pair "$scenario" "$settings"
  wait_client A
  wait_client B
  check_success A "$rc_A" "$work/A-$scenario.log"
  check_success B "$rc_B" "$work/B-$scenario.log"
  ids_of_profiles
  if [ "$scenario_ok" -eq 1 ]; then
    check_normal_end
    check_sync A "$work/A-$scenario.log"
    check_sync B "$work/B-$scenario.log"
    local frames
    frames="$(match_frames_of "$work/A-$scenario.log")"
    echo "  the match: ${frames:-?} frames of game time ($(( ${frames:-0} / 60 )) s at 60 a second), the whole run $(( $(date +%s) - scenario_start )) s of real time"
  fi
}

if [[ "$scenarios" == *a* ]]; then
  begin "a. a whole friendly over the game server"
  start_server a "$work/settings.json"
  whole_match a "$work/settings.json"
  finish a
fi

if [[ "$scenarios" == *b* ]]; then
  begin "b. a whole friendly over a chain server (reported players 100)"
  start_server b "$work/settings-chain.json"
  whole_match b "$work/settings-chain.json"
  # A client's connection to a chain server shows the match ran there: each chain server logs one
  # line per connection that comes.
  chain_connections=0
  [ "$scenario_ok" -eq 1 ] && for address in ${chain_addresses//:/ }; do
    count="$(grep -c "udp://$address:$chain_port: connection [0-9]* from" "$server_log")"
    chain_connections=$((chain_connections + count))
  done
  if [ "$scenario_ok" -ne 1 ]; then
    :
  elif [ "$chain_connections" -lt 2 ]; then
    fail "the chain servers saw $chain_connections client connection(s), not the two of a match there"
  else
    echo "  server: $chain_connections client connections to the chain servers"
  fi
  finish b
fi

if [[ "$scenarios" == *c* ]]; then
  begin "c. A quits after 2 shots"
  start_server c "$work/settings.json"
  results_before
  run_pair c "$work/settings.json" --quit-match-after-shots 2
  wait_client A
  wait_client B
  check_logged A "$work/A-c.log" "the match quits after"
  check_logged B "$work/B-c.log" "match: returning to the front end: eOpponentQuit"
  check_logged B "$work/B-c.log" 'pop-up "Opponent quit"'
  check_success A "$rc_A" "$work/A-c.log"
  check_success B "$rc_B" "$work/B-c.log"
  check_kind "FriendlyQuit"
  finish c
fi

if [[ "$scenarios" == *d* ]]; then
  begin "d. A is killed mid-match"
  start_server d "$work/settings.json"
  run_pair d "$work/settings.json"
  if wait_mid_match "$work/A-d.log" "$work/B-d.log"; then
    kill -KILL "$pid_A" 2>/dev/null
    wait "$pid_A" 2>/dev/null
    echo "  A: killed (SIGKILL) after the first remote shot"
    wait_client B
    # A killed process says no goodbye over UDP: the server hears silence, as from a frozen one, until
    # its allowance ends the pairing. When B was waiting for A then, its inactivity pop-up was on and
    # the lost pairing counts as the opponent quitting; otherwise it is "Other Player Disconnected".
    if grep -q 'pop-up "Opponent has gone inactive"' "$work/B-d.log"; then
      check_logged B "$work/B-d.log" 'pop-up "Opponent has gone inactive"'
      check_logged B "$work/B-d.log" "match: returning to the front end: eOpponentQuit"
    else
      check_logged B "$work/B-d.log" 'pop-up "Other Player Disconnected"'
      check_logged B "$work/B-d.log" "match: returning to the front end: eOtherSideDisconnected"
    fi
    check_success B "$rc_B" "$work/B-d.log"
  else
    fail "the match never reached its first remote shot"
    describe_client A "$work/A-d.log"
    describe_client B "$work/B-d.log"
  fi
  finish d
fi

if [[ "$scenarios" == *e* ]]; then
  begin "e. A is frozen mid-match (allowance ${inactivity_allowance_seconds} s)"
  start_server e "$work/settings-inactive.json"
  run_pair e "$work/settings-inactive.json"
  # Frozen just after B has seen A's shot: A's turn goes on, or B plays and hands it back.
  if wait_mid_match "$work/B-e.log" "$work/B-e.log"; then
    kill -STOP "$pid_A"
    echo "  A: frozen (SIGSTOP) after B saw its shot"
    wait_client B
    kill -CONT "$pid_A" 2>/dev/null
    check_logged B "$work/B-e.log" 'pop-up "Opponent has gone inactive"'
    check_logged B "$work/B-e.log" "match: returning to the front end: eOpponentQuit"
    check_success B "$rc_B" "$work/B-e.log"
    echo "  A: let go again (SIGCONT)"
    wait_client A
    describe_client A "$work/A-e.log"
    if [ "$rc_A" -eq 124 ]; then
      fail "A did not end after it was let go"
    fi
  else
    fail "the match never reached its first remote shot"
    describe_client A "$work/A-e.log"
    describe_client B "$work/B-e.log"
  fi
  finish e
fi

stop_server
if [ "$failures" -ne 0 ]; then
  echo "online-friendly: $failures check(s) failed"
  exit 1
fi
echo "online-friendly: every scenario holds ($scenarios)"
