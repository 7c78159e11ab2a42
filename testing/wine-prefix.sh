# Wine prefixes for the test runner, sourced by wine-run.sh.
#
# Initialising a prefix takes about 10 s and writes about 700 MB, most of it
# the platform's DLLs in system32. So one template prefix per build tree is
# initialised once (under a lock), and every prefix a program runs in is a
# clone of it: the DLLs and other binaries are hard links into the template
# (Wine only reads them), everything Wine or a test may rewrite in place
# (registry hives, .ini files, ...) is a copy of its own. A clone takes well
# under a second and a few MB.
#
# A template made by another Wine (an upgrade changes wine.inf or the
# loader) is remade, and clones of an older template are remade with it:
# Wine would otherwise update such a prefix in place, through the links,
# into the template and every other clone.

# Files shared by hard link: what Wine reads and never writes.
_prefix_shared_files='.*\.\(dll\|exe\|drv\|sys\|ocx\|cpl\|acm\|ax\|tlb\|nls\|ttf\|ttc\|fon\|mui\|ds\|vxd\|com\|msstyles\)'

# Wine's own fonts (Tahoma, Marlett, MS Sans Serif, ...) as the font
# package installs them. Debian's Wine 8 looks for them one folder off (in
# /usr/share/fonts), so without a copy in the prefix's Fonts folder every
# face falls back to another.
_prefix_wine_fonts="$(dirname "$WINE64")/../../share/wine/fonts"

# What identifies the Wine (and its fonts) that made a prefix.
prefix_stamp() {
  local inf
  inf="$(dirname "$WINE64")/../../share/wine/wine.inf"
  echo "$(stat -Lc %Y "$WINE64" 2>/dev/null) $(stat -Lc %Y "$inf" 2>/dev/null)" \
    "$(stat -Lc %Y "$_prefix_wine_fonts" 2>/dev/null)"
}

# True when prefix $1 was made from the current template by the current Wine.
prefix_is_current() {
  [ -f "$1/system.reg" ] && [ -f "$1/.tavuro-stamp" ] && [ "$(cat "$1/.tavuro-stamp")" = "$(prefix_stamp)" ]
}

# Makes the template $1 unless it is current; call under its lock.
prefix_make_template() {
  local template="$1"
  prefix_is_current "$template" && return 0
  rm -rf "$template" "$template.new"
  # No module folder: the template holds only the platform; every clone
  # gets the stubs of the build's modules (prefix_add_stubs).
  env -u DISPLAY -u WINEDLLPATH WINEPREFIX="$template.new" "$WINE64" wineboot --init >/dev/null 2>&1 </dev/null 8>&- 9>&-
  WINEPREFIX="$template.new" "$wineserver_bin" -w
  [ -f "$template.new/system.reg" ] || { echo "wine-run: could not initialise $template" >&2; return 1; }
  if [ -d "$_prefix_wine_fonts" ]; then
    cp -a "$_prefix_wine_fonts/." "$template.new/drive_c/windows/Fonts/" || return 1
  fi
  # Faces that windows name and Wine does not ship, replaced by the fonts
  # with their metrics; Wine would otherwise draw them all in one sans face.
  local face
  for face in "Arial=Liberation Sans" "Arial Narrow=Liberation Sans Narrow" \
              "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    env -u DISPLAY -u WINEDLLPATH WINEPREFIX="$template.new" "$WINE64" reg add \
      'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /d "${face#*=}" /f \
      >/dev/null 2>&1 </dev/null 8>&- 9>&- || return 1
  done
  WINEPREFIX="$template.new" "$wineserver_bin" -w
  prefix_stamp >"$template.new/.tavuro-stamp"
  mv "$template.new" "$template"
}

# Clones template $1 into prefix $2 (which must not exist).
prefix_clone() {
  local template="$1" prefix="$2"
  rm -rf "$prefix.new"
  mkdir -p "$prefix.new" || return 1
  # Directories and the files that may change, copied...
  (cd "$template" && find . -mindepth 1 \( -type d -o ! -iregex "$_prefix_shared_files" \) -print0 |
    tar --null --no-recursion -T - -cf -) | (cd "$prefix.new" && tar -xpf -) || return 1
  # ...then the rest linked (-n: what was copied stays a copy).
  cp -a -l -n "$template/." "$prefix.new/" || return 1
  mv "$prefix.new" "$prefix"
}

# Wine finds a module that a program imports by name (afx.dll) only when
# system32 holds a stub of that name; the code then comes from WINEDLLPATH.
# Adds the stubs of every folder in WINEDLLPATH that system32 lacks, so a
# module built after the prefix was made is found too.
prefix_add_stubs() {
  local system32="$1/drive_c/windows/system32" dir stub name
  declare -A have=()
  for stub in "$system32"/*; do
    name="${stub##*/}"
    have["${name,,}"]=1
  done
  local IFS=:
  for dir in $WINEDLLPATH; do
    for stub in "$dir"/*.dll; do
      [ -f "$stub" ] || continue
      name="${stub##*/}"
      [ -n "${have[${name,,}]:-}" ] && continue
      # Copied under another name first: a program already running in a
      # shared prefix never sees half a file.
      cp "$stub" "$system32/.$name.new" && mv "$system32/.$name.new" "$system32/$name"
      have["${name,,}"]=1
    done
  done
}

# Makes sure the template of base prefix $1 exists and is current.
prefix_ensure_template() {
  local template="$1-template"
  mkdir -p "$(dirname "$template")"
  (
    flock 8
    prefix_make_template "$template"
  ) 8>"$template.lock"
}

# Ends the wineserver of prefix $1 (and what runs in it) and removes it.
prefix_remove() {
  [ -e "$1" ] || return 0
  WINEPREFIX="$1" "$wineserver_bin" -k >/dev/null 2>&1 9>&-
  WINEPREFIX="$1" "$wineserver_bin" -w >/dev/null 2>&1 9>&-
  rm -rf "$1"
}

# The shared prefix $1 of a build tree: made once from the template and kept
# (a wineserver stays alive in it between programs); remade only when the
# template was. Call under the prefix's lock.
prefix_ensure_shared() {
  local prefix="$1" template="$2"
  if ! prefix_is_current "$prefix"; then
    prefix_remove "$prefix"
    prefix_clone "$template" "$prefix" || return 1
  fi
  prefix_add_stubs "$prefix"
}

# A prefix of one program's own $1: a fresh clone for every run, so nothing
# an earlier run left in it (registry values, caches, files) is seen. Call
# under the prefix's lock.
prefix_fresh() {
  prefix_remove "$1"
  prefix_clone "$2" "$1" || return 1
  prefix_add_stubs "$1"
}
