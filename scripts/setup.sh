#!/usr/bin/env bash
# Shared by ./run and ./test: install the Debian packages the build needs (only those missing),
# then configure the given preset once and build it. Sourced, not executed.

GUNNER_PACKAGES=(
  cmake ninja-build g++ pkg-config git clang-format python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
)

gunner_install_packages() {
  local missing=()
  local pkg
  for pkg in "${GUNNER_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# gunner_build PRESET [TARGET...]: configure once, then let Ninja decide what is stale.
gunner_build() {
  local preset="$1"
  shift
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >/dev/null || return 1
  fi
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
}

# Fails when a tracked or new source file differs from what clang-format would write.
gunner_check_format() {
  local files
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  [ ${#files[@]} -eq 0 ] && return 0
  if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/gunner-format.$$; then
    grep -E '^[^ ]+:[0-9]+:[0-9]+:' /tmp/gunner-format.$$ | cut -d: -f1 | sort -u | sed 's/^/unformatted: /' >&2
    rm -f /tmp/gunner-format.$$
    echo "error: files are not formatted; run: clang-format -i <file>" >&2
    return 1
  fi
  rm -f /tmp/gunner-format.$$
}
