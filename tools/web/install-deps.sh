#!/usr/bin/env bash
# Installs the web build's Debian packages (tools/web/web-packages.txt) and, for `apt-get source`,
# a deb-src entry for each binary package source the machine already has. The entry is a file of
# its own beside the existing sources: they stay as they are, so an update keeps every binary list.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

src_list=/etc/apt/sources.list.d/slime-parade-web-src.sources
if [ ! -f "$src_list" ]; then
  # deb822 stanzas whose Types name "deb" become the same stanza with Types: deb-src; one-line
  # "deb ..." entries become deb822 stanzas too.
  entries="$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
      awk 'BEGIN { RS=""; ORS="\n\n" }
           { if ($0 ~ /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && $0 !~ /(^|\n)Enabled:[ \t]*no/) {
               n = split($0, lines, "\n"); out = "";
               for (i = 1; i <= n; i++) {
                 if (lines[i] ~ /^#/) continue;
                 if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src";
                 out = out lines[i] "\n";
               }
               printf "%s\n", out } }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb[[:space:]]' /etc/apt/sources.list | while read -r _ rest; do
        opts=""
        if [[ "$rest" == \[* ]]; then opts="${rest%%]*}"; opts="${opts#[}"; rest="${rest#*] }"; fi
        read -r uri suite components <<<"$rest"
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$components"
        case "$opts" in *signed-by=*) s="${opts#*signed-by=}"; printf 'Signed-By: %s\n' "${s%% *}" ;; esac
        printf '\n'
      done
    fi
  )"
  if [ -z "$entries" ]; then
    echo "No binary package sources found to add source entries for." >&2
    exit 1
  fi
  echo "Adding package source entries: $src_list"
  printf '# Source packages for the Slime Parade web build (tools/web/install-deps.sh).\n%s\n' "$entries" |
    "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
fi

"$here/../install-deps.sh" "$here/web-packages.txt"
# npm comes with some builds of node; Debian packages it apart.
if ! command -v npm >/dev/null; then
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends npm
fi
