#!/usr/bin/env bash
# Installs, builds and starts the reader program against the reader simulator
# with the sample form, in a folder of its own (default /tmp/omr-demo).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target OMR omrsim-run

demo=${OMR_DEMO_DIR:-/tmp/omr-demo}
mkdir -p "$demo/Fmt" "$demo/Data"
cp build/reader/OMR "$demo/OMR"
cp samples/*.fmt "$demo/Fmt/"

# A Port.txt of an earlier run names that run's pseudo-terminal: the port
# shown and opened is the one this simulator writes.
rm -f "$demo/Port.txt"
build/tools/omrsim --fmt samples/ORNEK.fmt --sheets "${OMR_DEMO_SHEETS:-20}" --port-file "$demo/Port.txt" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$demo/Port.txt" ] && break; sleep 0.1; done
if [ ! -s "$demo/Port.txt" ]; then
  echo "The reader simulator wrote no $demo/Port.txt." >&2
  exit 1
fi

echo "Reader simulator on $(head -n1 "$demo/Port.txt" | tr -d '\r'); program folder $demo"
if [ -n "${DISPLAY:-}" ]; then
  "$demo/OMR"
else
  echo "No display: the program runs on a virtual display (xvfb-run); stop it with Ctrl+C."
  xvfb-run -a -s "-screen 0 1280x800x24" "$demo/OMR"
fi
