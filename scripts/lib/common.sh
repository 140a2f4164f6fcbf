# Shared by the scripts in the folder above. Source it; do not run it.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DEPS=$ROOT/.deps
OBS_DIR=$DEPS/obs

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

die() {
	printf 'error: %s\n' "$*" >&2
	exit 1
}

# quietly DESCRIPTION COMMAND...: runs a noisy step, and shows its output only when it fails.
quietly() {
	local description=$1 log
	shift
	say "$description"
	log=$(mktemp)
	if ! "$@" >"$log" 2>&1; then
		tail -n 40 "$log" >&2
		die "$description failed; the whole output is in $log"
	fi
	rm -f "$log"
}

as_root() {
	if [ "$(id -u)" = 0 ]; then
		"$@"
	else
		sudo "$@"
	fi
}

# wait_for DESCRIPTION COMMAND...: polls until the command succeeds.
wait_for() {
	local description=$1 deadline=$((SECONDS + 60))
	shift
	until "$@" >/dev/null 2>&1; do
		[ "$SECONDS" -lt "$deadline" ] || die "$description did not start"
		sleep 0.05
	done
}

# Gives the calling script a scratch folder, and ends its background jobs and removes the folder when it exits.
use_scratch_folder() {
	SCRATCH=$(mktemp -d)
	trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$SCRATCH"' EXIT
}
