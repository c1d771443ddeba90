#!/usr/bin/env bash
# The project's source checks refuse exactly the lines their fixtures mark "refused" and pass the
# fixtures of allowed forms.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
fixtures="$root/tests/scripts/fixtures"
failed=0
check() {
  local script=$1 name=$2
  if ! out=$("$root/scripts/$script" "$fixtures/${name}_allowed.cpp"); then
    echo "$script refused an allowed form:"; echo "$out"; failed=1
  fi
  out=$("$root/scripts/$script" "$fixtures/${name}_refused.cpp")
  if [ $? -eq 0 ]; then
    echo "$script passed its refused fixture"; failed=1
  fi
  local reported expected
  reported=$(printf '%s\n' "$out" | sed -n 's/^[^:]*:\([0-9]*\):.*/\1/p' | sort -n | tr '\n' ' ')
  expected=$(grep -n '// refused' "$fixtures/${name}_refused.cpp" | cut -d: -f1 | sort -n | tr '\n' ' ')
  if [ "$reported" != "$expected" ]; then
    echo "$script reported lines [$reported], expected [$expected]:"; echo "$out"; failed=1
  fi
}
check check-co-await co_await
check check-colours colours
exit $failed
