#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt that are missing.
# Idempotent: does nothing (and needs no network) when everything is there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# One package a line; blank lines, comments and trailing blanks are ignored.
mapfile -t wanted < <(sed -e 's/#.*//' "$here/debian-packages.txt" | awk 'NF { print $1 }')
# One query for all: the names dpkg knows as installed (any architecture).
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
                         awk '/ install ok installed$/ { print $1 }' || true)
declare -A have=()
for p in "${installed[@]}"; do have["$p"]=1; done
missing=()
for p in "${wanted[@]}"; do
    if [[ -z "${have[${p%%:*}]:-}" ]]; then
        missing+=("$p")
    fi
done
# A name that another package provides (a virtual package) is never
# installed itself: when apt would install nothing for it, it is there.
if ((${#missing[@]})); then
    if plan="$(apt-get -s -qq install --no-install-recommends "${missing[@]}" 2>/dev/null)" &&
        ! grep -q '^Inst ' <<<"$plan"; then
        missing=()
    fi
fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
