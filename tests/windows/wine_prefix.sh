#!/usr/bin/env bash
# Makes the wine prefix the Windows tests run in, when it is not there yet:
# WINEPREFIX's, else the build's own.
# usage: wine_prefix.sh WINE DEFAULT_WINEPREFIX
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$2} WINEDEBUG=-all
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  mkdir -p "$WINEPREFIX"
  "$1" wineboot -i </dev/null
fi
echo "the wine prefix: $WINEPREFIX"
