#!/usr/bin/env bash
# Installs what is missing, builds the program, prepares the working folder
# work/ on the first run (database files, report templates and the demo
# register), and starts the program there. The command-line tools are built
# into build/tools/ beside it.
#
# Unless BRISVANA_COM1 names a real port, Com 1 is the terminal simulator
# playing the demo key (demo/key.txt): press "Transferir Dados" to read it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build -j"$(nproc)" --target brisvana brisvana-db brisvana-terminal brisvana-report

if [ ! -e work/Definições.mdb ]; then
  build/tools/brisvana-db init work
  sqlite3 work/Definições.mdb < demo/register.sql
fi

if [ -z "${BRISVANA_COM1:-}" ]; then
  path_file=$(mktemp)
  build/tools/brisvana-terminal --pace demo/key.txt > "$path_file" &
  simulator=$!
  trap 'kill "$simulator" 2>/dev/null; rm -f "$path_file"' EXIT
  for _ in $(seq 50); do
    [ -s "$path_file" ] && break
    sleep 0.1
  done
  BRISVANA_COM1=$(head -n 1 "$path_file")
  export BRISVANA_COM1
  echo "Demo terminal on $BRISVANA_COM1 (Com 1), playing demo/key.txt"
fi

cd work
../build/src/app/brisvana
