#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address sanitizer on) and
# fuzzes each for a while, starting from its saved cases. Run by hand:
#   fuzz/run.sh [seconds per target, default 60] [target ...]
# Targets: arg_reader store_reader storage_commands parsed_record. A crash is written to
# build-fuzz/crashes/<target>/; once fixed, copy it into fuzz/cases/<target>/
# so the normal test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(arg_reader store_reader storage_commands parsed_record)
out=${KAVRO_FUZZ_BUILD_DIR:-build-fuzz}

# Debian's clang 16 and its libFuzzer, installed here rather than by setup.sh
# since only this script needs them. Its concepts macro is older than what
# libstdc++ 12 wants for std::expected, which clang 16 does support.
installed=$(dpkg-query -W -f='${Status}\n' clang-16 libclang-rt-16-dev 2>/dev/null | grep -c "install ok installed" || true)
if [[ $installed != 2 ]]; then
  SUDO=""; [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev >/dev/null
fi
CC=${CC:-clang-16}
CXX=${CXX:-clang++-16}
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,fuzzer-no-link -U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRO_FUZZ=ON \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$out" -j"${KAVRO_FUZZ_JOBS:-3}" --target "${targets[@]/#/kavro_fuzz_}"

status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  crashes="$out/crashes/$target/"
  mkdir -p "$corpus" "$crashes"
  echo "=== $target: ${seconds}s"
  # The corpus grows in the build folder; the saved cases stay as they are.
  if ! "$out/fuzz/kavro_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$crashes" "$corpus" "fuzz/cases/$target"; then
    echo "=== $target: crash saved in $crashes" >&2
    status=1
  fi
done
exit $status
