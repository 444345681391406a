#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares the working folder
# work/ (database files and report templates) on the first run, and starts the
# program there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

if [ ! -e work/Definições.mdb ]; then
  build/tools/brisvana-db init work
fi
cd work
exec ../build/src/app/brisvana
