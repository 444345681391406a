#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test on the offscreen platform.
# Any sanitizer report fails the run, and so does any compiler warning or
# any source file that differs from the tree's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh
scripts/check-format.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRISVANA_SANITIZE=ON -DBRISVANA_WARNINGS_AS_ERRORS=ON
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure
