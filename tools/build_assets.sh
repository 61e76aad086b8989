#!/usr/bin/env bash
# Regenerates every generated asset under assets/ from the sources in content/ (deterministic).
# With --check it writes nothing and fails when a committed asset is out of date.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec /usr/bin/python3 "$here/assetgen/build.py" --out "$here/../assets" "$@"
