# Sourced by the set-up scripts: $jobs, how many jobs the build and the tests run at once: one a
# processor (nproc), or $VYX_JOBS when it is set (fewer on a machine shared with other work).
jobs=${VYX_JOBS:-$(nproc)}
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): VYX_JOBS must be a whole number of jobs from 1, not '$jobs'" >&2
  exit 2
fi
