# The Debian packages the build needs, and the one way the scripts install
# what is missing: as root with apt-get; anyone else is told what to install.
# Sourced by the scripts beside it.

build_packages=(cmake ninja-build g++ libncurses-dev)
# The release and sanitize builds configure the tests, which need
# GoogleTest; the packages' build (scripts/build-packages) does not.
gtest_packages=(libgtest-dev)
# The Windows build: Debian's mingw-w64 cross-compiler, posix thread model.
windows_build_packages=(g++-mingw-w64-x86-64-posix)

install_missing() {
  local package missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "$(basename "$0"): please install: ${missing[*]}" >&2
    exit 1
  fi
  # apt-get is quiet here and takes minutes on a bare machine: say first
  # what is coming, and how long it took.
  local started=$SECONDS
  echo "$(basename "$0"): installing ${#missing[@]} packages with apt-get (minutes on a bare machine): ${missing[*]}" >&2
  echo "$(basename "$0"): apt-get update" >&2
  apt-get update -qq
  echo "$(basename "$0"): apt-get install" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  echo "$(basename "$0"): installed in $((SECONDS - started)) s" >&2
}
