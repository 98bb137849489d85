#!/usr/bin/env bash
# Builds the Debian packages of this build into a directory, as the
# packaging command does, for the tests that look at them.
# usage: build_packages_test.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
build="$1" packages="$2"
command -v dpkg-shlibdeps >/dev/null || { echo "SKIPPED: dpkg-dev is not installed"; exit 77; }
rm -rf "$packages"
cpack --config "$build/CPackConfig.cmake" -B "$packages" >/dev/null
ls "$packages"/*.deb
