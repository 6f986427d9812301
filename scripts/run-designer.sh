#!/usr/bin/env bash
# Installs, builds and starts the form designer on the sample form, in a
# program folder of its own (default /tmp/fmt-demo).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target SelvoraFMT

demo=${FMT_DEMO_DIR:-/tmp/fmt-demo}
mkdir -p "$demo/Fmt"
cp build/designer/SelvoraFMT "$demo/SelvoraFMT"
cp samples/*.fmt "$demo/Fmt/"

echo "Program folder $demo"
if [ -n "${DISPLAY:-}" ]; then
  "$demo/SelvoraFMT" "$demo/Fmt/ORNEK.fmt"
else
  echo "No display: the program runs on a virtual display (xvfb-run); stop it with Ctrl+C."
  xvfb-run -a -s "-screen 0 1280x1024x24" "$demo/SelvoraFMT" "$demo/Fmt/ORNEK.fmt"
fi
