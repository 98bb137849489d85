#!/usr/bin/env bash
# Builds the Debian packages of this build into a directory, as the
# packaging command does, for the tests that look at them.
# usage: build_packages_test.sh BUILD_DIR PACKAGE_DIR
source "$(dirname "$0")/common.sh"
build="$1" packages="$2"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-dev is not installed"
rm -rf "$packages"
cpack --config "$build/CPackConfig.cmake" -B "$packages" >/dev/null
ls "$packages"/*.deb
