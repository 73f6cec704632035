#!/usr/bin/env bash
# Fails when any C++ source differs from the project's style (.clang-format); prints the places.
# Fix them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every source matches .clang-format"
