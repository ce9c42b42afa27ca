#!/usr/bin/env bash
# Makes a signed update package that `kavro_service --updates-dir DIR` offers:
# the program folder's files as kavro_time-VERSION-linux-ARCH.tar.gz, its
# minisign signature beside it and, when given, its release notes.
#   scripts/make_update_package.sh PROGRAM_DIR VERSION SECRET_KEY OUT_DIR [NOTES_JSON]
# PROGRAM_DIR holds `kavro_time` (and `kavro-webext/`), as `cmake --install`
# lays them out; SECRET_KEY is a minisign secret key (`minisign -G`). The
# program accepts the package only when it was built with the matching public
# key (-DKAVRO_UPDATE_PUBKEY=<Base64 of the .pub file>).
# NOTES_JSON: {"title": "...", "notes": "...", "is_force_update": false}
set -euo pipefail
if (($# < 4)); then
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
program=$1 version=$2 secret=$3 out=$4 notes=${5:-}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "version must be like 1.21.0, got '$version'" >&2; exit 2; }
[[ -x $program/kavro_time ]] || { echo "$program/kavro_time is not a program" >&2; exit 2; }
command -v minisign >/dev/null || { echo "minisign is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
mkdir -p "$out"
name="kavro_time-$version-linux-$(uname -m).tar.gz"
tar -czf "$out/$name" -C "$program" .
# A key made with -W has no password; otherwise minisign asks for it.
minisign -S -s "$secret" -m "$out/$name" -t "kavro_time $version" >/dev/null
[[ -n $notes ]] && cp "$notes" "$out/$name.json"
echo "$out/$name"
