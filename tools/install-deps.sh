#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt (or in the list given) that are
# not installed yet. Installing needs root or sudo; without either it prints the command for root
# and stops.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
list="${1:-$here/debian-packages.txt}"
mapfile -t wanted < <(grep -v '^\s*#' "$list" | sed 's/\s.*//' | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi
install_line="apt-get install -y --no-install-recommends ${missing[*]}"
needs_root() {
  echo "tools/install-deps.sh: installing the missing Debian packages needs root or sudo." >&2
  echo "As root, run:" >&2
  echo "  apt-get update && $install_line" >&2
  exit 1
}
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || needs_root
  sudo_cmd=(sudo)
fi
echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q || needs_root
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || needs_root
