#!/usr/bin/env bash
# A tree whose link layer includes a page header: the check must fail and name the line.
set -u
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/app" "$tree/link" "$tree/platform/os"
echo '#pragma once' > "$tree/app/WizardPage.h"
echo '#pragma once' > "$tree/platform/os/Clock.h"
printf '#include "platform/os/Clock.h"\n#include "app/WizardPage.h"\n' > "$tree/link/RouterLink.cpp"
output="$(python3 "$check" "$tree")"
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "expected status 1, got $status"; exit 1; }
grep -qx 'link/RouterLink.cpp:2: link/ may not include app/WizardPage.h' <<<"$output" || exit 1
[ "$(grep -c 'may not include' <<<"$output")" -eq 1 ] || { echo "only line 2 is against the layers"; exit 1; }
