# Sourced by the scripts that build, test or run: Wine carries file names
# outside ASCII (and the client's own texts) to Linux only under a UTF-8
# locale, and a fresh system sets none. When the environment's character
# set is not UTF-8, everything started from here runs under C.UTF-8.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
