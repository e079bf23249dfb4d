#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file of the checkout its licence line, an SPDX
# identifier near its top: GPL-3.0-or-later for the code, the build and the
# scripts; CC0-1.0 for the AppStream metainfo. Files that have one keep it.
# The files are those git knows (tracked, or new and not ignored).
# Usage: scripts/spdx.sh           adds the line where it is missing
#        scripts/spdx.sh --check   lists the files without one; fails if any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[[ "${1:-}" == --check ]] && check=1

# The comment that carries the identifier, by the file's kind; empty for a
# file that is not source.
comment_for() {
  case "$1" in
    *.metainfo.xml.in | */metainfo.xml.in) echo "<!-- SPDX-License-Identifier: CC0-1.0 -->" ;;
    *.cpp | *.h | *.c | *.rc.in) echo "// SPDX-License-Identifier: GPL-3.0-or-later" ;;
    *CMakeLists.txt | *.cmake | *.cmake.in | *.sh | *.desktop | *.supp) echo "# SPDX-License-Identifier: GPL-3.0-or-later" ;;
    *.6.in) echo '.\" SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *) echo "" ;;
  esac
}

missing=0
while IFS= read -r -d '' file; do
  [[ -f "$file" ]] || continue
  line=$(comment_for "$file")
  [[ -n "$line" ]] || continue
  head -n 5 "$file" | grep -q "SPDX-License-Identifier:" && continue
  if (( check )); then
    echo "no licence line: $file"
    missing=$((missing + 1))
    continue
  fi
  # After a first line that must stay first: a #! line or an XML declaration.
  first=$(head -n 1 "$file")
  if [[ "$first" == '#!'* || "$first" == '<?xml'* ]]; then
    { printf '%s\n%s\n' "$first" "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { printf '%s\n' "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
  echo "added: $file"
done < <(git ls-files -z --cached --others --exclude-standard)
(( missing == 0 )) || { echo "$missing files without a licence line: scripts/spdx.sh adds them"; exit 1; }
