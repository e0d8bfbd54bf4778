#!/usr/bin/env bash
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/ui/tolvane3 ]]; then
  echo "tolvane3: the dialog program is not built yet (build/ui/tolvane3 is missing)." >&2
  exit 1
fi
exec build/ui/tolvane3 "$@"
