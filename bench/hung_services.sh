#!/usr/bin/env bash
# CPU of an untouched editor while every web service it talks to hangs: the advert, promotion
# and skin services all point at one server of ours on loopback that holds each request in one
# of three shapes (SHAPES, default all three):
#   silent   accepts the connection and never says a word;
#   stall    sends the answer's headers, then nothing;
#   trickle  sends the headers, then a byte a second.
# For each shape and each APP it starts the editor under Xvfb with a home of its own, taps the
# welcome panel away, lets the first requests get under way, and reports the CPU time of the
# whole process (all threads) over MEASURE seconds (default 30) as % of one core, median of RUNS
# (default 3). The server's log line counts the requests it held, to show they were there.
# A benchmark, not a test: nothing here passes or fails.
#
#   bash bench/hung_services.sh [APP ...]
# APP defaults to build/release/src/vexelbrush; with several (an older build beside a newer
# one) each gets its own line. Without a display the script runs itself under xvfb-run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
apps=("$@")
[[ ${#apps[@]} -gt 0 ]] || apps=("$root/build/release/src/vexelbrush")
runs=${RUNS:-3}
seconds=${MEASURE:-30}
shapes=${SHAPES:-silent stall trickle}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
scratch=$(mktemp -d)
server_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill -TERM "$app_pid" 2>/dev/null || true
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# CPU seconds used so far by process $1, all its threads.
cpu() { awk -v t="$ticks" '{print ($14 + $15) / t}' "/proc/$1/stat"; }

# The hung server: prints its port, then serves every connection in the shape given, from a
# thread per connection, until it is killed.
cat >"$scratch/hung.py" <<'EOF'
import socket, sys, threading, time
shape = sys.argv[1]
held = 0
lock = threading.Lock()
def serve(conn):
    global held
    with lock:
        held += 1
    try:
        conn.settimeout(None)
        if shape != "silent":
            conn.recv(65536)
            # A length under every body cap of the app's, so the request is held, not refused.
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                         b"Content-Length: 1000\r\n\r\n")
        while True:
            time.sleep(1)
            if shape == "trickle":
                conn.sendall(b" ")
    except OSError:
        pass
    finally:
        conn.close()
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(64)
print(listener.getsockname()[1], flush=True)
def report():
    while True:
        time.sleep(5)
        with lock:
            print("held", held, flush=True)
threading.Thread(target=report, daemon=True).start()
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
EOF

# One measured run of APP ($1) against the server at port $2; prints % of a core.
measure() {
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/data" "$scratch/home/cache" "$scratch/home/config"
  local url="http://127.0.0.1:$2"
  # env directly, so that $! is the app's own process.
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
    XDG_CACHE_HOME="$scratch/home/cache" XDG_CONFIG_HOME="$scratch/home/config" \
    "$1" --window 960x720 --ad-service "$url/" --promo-service "$url" \
    --skin-service "$url/skin/" >"$scratch/log" 2>&1 &
  app_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --name Vexelbrush | head -n 1)
  sleep 3.6  # the welcome panel takes taps after 3 s on the app's clock
  for _ in 1 2 3 4; do
    xdotool mousemove --window "$window" 480 612 click 1
    sleep 0.4
  done
  sleep 2
  local c0 c1
  c0=$(cpu "$app_pid")
  sleep "$seconds"
  c1=$(cpu "$app_pid")
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  awk -v a="$c0" -v b="$c1" -v s="$seconds" 'BEGIN {printf "%.2f\n", (b - a) * 100 / s}'
}

echo "== % of one core over ${seconds} s of an untouched editor, every service hung; median of $runs runs"
for shape in $shapes; do
  python3 "$scratch/hung.py" "$shape" >"$scratch/server" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do [[ -s "$scratch/server" ]] && break; sleep 0.1; done
  port=$(head -n 1 "$scratch/server")
  for i in "${!apps[@]}"; do : >"$scratch/result$i"; done
  for r in $(seq "$runs"); do
    for i in "${!apps[@]}"; do measure "${apps[$i]}" "$port" >>"$scratch/result$i"; done
  done
  for i in "${!apps[@]}"; do
    printf '%-8s app%d: %6s %%   (runs: %s)   %s\n' "$shape" "$((i + 1))" \
      "$(median <"$scratch/result$i")" "$(tr '\n' ' ' <"$scratch/result$i")" "${apps[$i]}"
  done
  echo "         requests held by the server: $(grep held "$scratch/server" | tail -n 1 | cut -d' ' -f2)"
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
done
