#!/usr/bin/env bash
# A small tree with an upward include in each spelling and a page that includes its opener: the
# check must name exactly those lines, and leave the allowed spellings alone.
set -u
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/app" "$tree/link" "$tree/platform/os" "$tree/setup"
for header in app/WizardPage.h platform/os/Clock.h link/RouterLink.h setup/Opener.h setup/Opened.h setup/Shared.h; do
  echo '#pragma once' > "$tree/$header"
done
cat > "$tree/link/RouterLink.cpp" <<'SOURCE'
#include "RouterLink.h"
#include "platform/os/Clock.h"
#include "../platform/os/Clock.h"
#include <platform/os/Clock.h>
#include <string>
#include "app/WizardPage.h"
#include <app/WizardPage.h>
#include "../app/WizardPage.h"
#  include   <app/WizardPage.h>
SOURCE
# The first page opens the opener, which includes the page it opens (by a bare name) and a header
# both share; the page opened includes its opener back.
echo '#include "setup/Opener.h"' > "$tree/setup/First.cpp"
printf '#include "Opened.h"\n#include "setup/Shared.h"\n' > "$tree/setup/Opener.cpp"
printf '#include "setup/Shared.h"\n#include "setup/Opener.h"\n' > "$tree/setup/Opened.cpp"

output="$(python3 "$check" "$tree")"
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "expected status 1, got $status"; exit 1; }
expected='link/RouterLink.cpp:6: link/ may not include app/WizardPage.h
link/RouterLink.cpp:7: link/ may not include app/WizardPage.h
link/RouterLink.cpp:8: link/ may not include ../app/WizardPage.h
link/RouterLink.cpp:9: link/ may not include app/WizardPage.h
setup/Opened.cpp:2: a page may not include its opener setup/Opener.h: setup/Opener opens setup/Opened
5 include(s) against the layers'
diff <(echo "$expected") <(echo "$output") || { echo "the check named other lines than these"; exit 1; }
