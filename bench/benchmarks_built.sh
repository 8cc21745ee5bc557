# Sourced by the benchmark scripts. The benchmarks are built only when asked
# for (-DMASHMETER_BENCH=ON): benchmarks_built BUILD-DIR TARGET... turns them
# on in that build folder and builds each TARGET that is not there yet
# (bench/TARGET, else bench/*/TARGET).
benchmarks_built() {
  local build=$1 target missing=()
  shift
  for target in "$@"; do
    compgen -G "$build/bench/$target" >/dev/null || compgen -G "$build/bench/*/$target" >/dev/null ||
      missing+=("$target")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "building ${missing[*]} in $build (MASHMETER_BENCH=ON)" >&2
  cmake "$build" -DMASHMETER_BENCH=ON >/dev/null && cmake --build "$build" -j2 --target "${missing[@]}" >/dev/null
}
