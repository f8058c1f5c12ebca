#!/usr/bin/env bash
# Before a release: the README's two commands on a fresh Debian machine. Makes a new root
# with debootstrap (minbase plus git) from the machine's own Debian mirror, clones this work
# tree's HEAD into it (commit first: the clone has nothing else), and runs
# `bash tools/run.sh` and then `bash tools/test.sh` there as root, printing each command's
# time and exit code. Not part of the test command; it takes most of an hour.
#
# Usage: fresh-debian.sh bookworm|trixie [folder]
#   folder   where the root is made, anew (default build/fresh-<suite>); the root stays
#            afterwards, with each command's output in <folder>.<command>.log
# Exits 0 when both commands did. Needs root, debootstrap and the network to the mirror.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suite=${1:-}
case "$suite" in
  bookworm | trixie) ;;
  *)
    echo "usage: fresh-debian.sh bookworm|trixie [folder]" >&2
    exit 2
    ;;
esac
fresh=$(realpath -m "${2:-$root/build/fresh-$suite}")

# The mounts are made in a mount namespace of this script's own, so none outlives it even
# when it is killed; the trap below takes them down in order on any other exit.
if [ -z "${QUORVALIGHT_FRESH_NAMESPACE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=CMAKE_BUILD_PARALLEL_LEVEL "$0" "$@"
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
  QUORVALIGHT_FRESH_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

# The machine's Debian mirror: the site apt uses for its own release's packages.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
  awk -v r="$release" '$1 == r { print $2; exit }')
if [ -z "$mirror" ]; then
  echo "fresh-debian.sh: no apt source of this machine serves '$release'" >&2
  exit 1
fi

mounts=()
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" || umount -l "${mounts[i]}" || true
  done
}
trap unmount_all EXIT
mount_in() {
  mkdir -p "$fresh/$1"
  mount "${@:2}" "$fresh/$1"
  mounts+=("$fresh/$1")
}

# A folder from an earlier run has nothing mounted (the namespace went with it), so it can
# go; --one-file-system keeps rm on this disk whatever happens.
if findmnt -rn -o TARGET | grep -q "^$fresh\(/\|$\)"; then
  echo "fresh-debian.sh: something is mounted under $fresh" >&2
  exit 1
fi
rm -rf --one-file-system "$fresh"
mkdir -p "$(dirname "$fresh")"

start=$SECONDS
echo "debootstrap $suite (minbase, git) from the machine's mirror into $fresh"
debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$fresh" "$mirror" >"$fresh.debootstrap.log" 2>&1 || {
  tail -n 20 "$fresh.debootstrap.log" >&2
  exit 1
}
# The same kinds of source as the machine's (the release, its updates, its security
# fixes), for the new suite.
apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
  awk -v r="$release" -v s="$suite" '$1 == r || index($1, r "-") == 1 {
    sub("^" r, s, $1); print "deb " $2 " " $1 " main" }' | sort -u >"$fresh/etc/apt/sources.list"
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
# The certificate authorities this machine adds to Debian's (a network that inspects TLS has
# one), so that the root reaches what the machine reaches over https, npm's registry among it.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$fresh/usr/local/share/ca-certificates/"
  chroot "$fresh" update-ca-certificates >/dev/null
fi
echo "root made in $((SECONDS - start)) s"

git clone -q "$root" "$fresh/root/quorvalight"
git -C "$fresh/root/quorvalight" checkout -q --detach "$(git -C "$root" rev-parse HEAD)"
echo "cloned $(git -C "$root" rev-parse --short HEAD)"

mount_in proc -t proc proc
mount_in sys -t sysfs sysfs
# debootstrap made the device nodes; the terminals and shared memory are the root's own.
mount_in dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts
mount --bind "$fresh/dev/pts/ptmx" "$fresh/dev/ptmx"
mounts+=("$fresh/dev/ptmx")
mount_in dev/shm -t tmpfs -o mode=1777 shm
mount_in tmp -t tmpfs -o mode=1777 tmp

# What a login as root on a new machine has: no display, no desktop session; node is told
# of the system's certificates, as this workplace's machines tell it. The build's job count
# is this machine's (common.sh), so that a shared machine can keep cores free.
status=0
summary=()
for command in run test; do
  log="$fresh.$command.log"
  begin=$SECONDS
  echo "== bash tools/$command.sh (output in $log)"
  set +e
  chroot "$fresh" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL" \
    bash -c "cd /root/quorvalight && bash tools/$command.sh" </dev/null 2>&1 | tee "$log"
  code=${PIPESTATUS[0]}
  set -e
  [ "$code" -eq 0 ] || status=1
  summary+=("$suite: bash tools/$command.sh: $((SECONDS - begin)) s, exit $code")
done
printf '%s\n' "${summary[@]}"
exit "$status"
