#!/bin/bash
# The golden-file harness for every transcript of the qlogin tool. A case is a folder under cases/:
#   commands  bash, run in a private copy of the case's other files; KORVAINI and $WORK name that copy.
#             Each `qlogin ARGS` adds "$ qlogin ARGS", its stdout, its stderr with each line marked
#             "stderr: ", and "[exit N]"; `show FILE` adds a file's text (CR shown as \r). A prefix such as
#             `KORVAINI=$WORK/none qlogin path` holds for that call only. `qlogin_as USER ARGS` runs
#             it as another user (as root only). Other lines add nothing.
#   expected  that transcript, then KORVA.INI as it is afterwards (or that it is unchanged); the copy's
#             path reads $WORK throughout.
#   any other file is copied into the work folder with the modification time 1000000000 (signatures
#   sample it) and the mode 0600 (a profile holding passwords is its owner's alone, and the check of
#   who may read it must not depend on the umask), so its name can be passed to qlogin as it is.
#   expected-windows  where qlogin.exe answers otherwise for a reason of its platform (the system's own
#             words for an error, Windows' folder instead of /etc), the transcript under Wine.
# Adding a case: make the folder with its files and commands, run
#   QL_UPDATE_GOLDEN=1 ctest --preset native -R cli_NAME
# which writes expected instead of comparing, read it, and commit it.
# qlogin.exe runs under Wine, in the prefix of its build folder, on the same cases: KORVAINI (and any
# KORVAINI a command sets to a Unix path) is given to it as the Windows path of that folder (Z:\...),
# its line ends lose their CR, and the work folder's Windows path reads $WORK in the transcript, its
# backslashes as slashes, so that one expected file serves both wherever the answers agree.
# Usage: run-golden.sh QLOGIN[.exe] CASE_DIR
set -u
qlogin_program=$(realpath "$1") case=$(realpath "$2")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qlogin-golden.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
find "$case" -maxdepth 1 -type f ! -name commands ! -name 'expected*' -exec cp {} "$WORK" \;
find "$WORK" -maxdepth 1 -type f -exec touch -d @1000000000 {} + -exec chmod 600 {} +
export KORVAINI=$WORK
run_as=()  # the command qlogin runs the tool through: none, or setpriv for qlogin_as
expected=$case/expected
windows=false
if [[ $qlogin_program == *.exe ]]; then
  windows=true
  build=$(cd "$(dirname "$qlogin_program")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
  # shellcheck source=/dev/null
  source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine-env.sh" "$build"
  [ -f "$case/expected-windows" ] && expected=$case/expected-windows
fi

# The Windows path of a Unix one (Wine's drive Z: is /).
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }
run_qlogin() {
  if ! $windows; then
    "${run_as[@]}" "$qlogin_program" "$@"
    return
  fi
  if [[ ${KORVAINI-} == /* ]]; then
    KORVAINI=$(windows_path "$KORVAINI") wine "$qlogin_program" "$@"
  else
    wine "$qlogin_program" "$@"
  fi
}

qlogin() {
  printf '$ %sqlogin' "${as_user:+(as $as_user) }"
  # Quoted as in a UTF-8 locale whatever the caller's, so that a transcript does not depend on it.
  (
    export LC_ALL=C.UTF-8
    printf ' %q' "$@"
  )
  echo
  run_qlogin "$@" >"$WORK/.stdout" 2>"$WORK/.stderr" </dev/null
  local status=$?
  if $windows; then sed -i 's/\r$//' "$WORK/.stdout" "$WORK/.stderr"; fi
  cat "$WORK/.stdout"
  sed 's/^/stderr: /' "$WORK/.stderr"
  echo "[exit $status]"
  rm -f "$WORK/.stdout" "$WORK/.stderr"
}
# qlogin_as USER ARGS: the same, run as another user (the harness runs as root), from a copy of the tool
# in a folder of its own, so that the user can run it wherever the build lies.
qlogin_as() {
  local as_user=$1
  shift
  local copy
  copy=$(mktemp -d "${TMPDIR:-/tmp}/qlogin-as.XXXXXX")
  cp "$qlogin_program" "$copy/qlogin"
  chmod 755 "$copy" "$copy/qlogin"
  local qlogin_program=$copy/qlogin
  local run_as=(setpriv --reuid="$as_user" --regid="$(id -g "$as_user")" --clear-groups)
  qlogin "$@"
  rm -rf "$copy"
}
show() {
  echo "--- ${2:-$1} (CR shown as \\r):"
  sed 's/\r/\\r/g' "$1"
  echo "---"
}

profile_before=$(od -c "$WORK/KORVA.INI" 2>/dev/null)
actual=$(
  cd "$WORK" || exit 1
  # shellcheck source=/dev/null
  source "$case/commands"
  if [ "$(od -c "$WORK/KORVA.INI" 2>/dev/null)" = "$profile_before" ]; then
    echo "--- KORVA.INI unchanged"
  else
    show "$WORK/KORVA.INI" "KORVA.INI afterwards"
  fi
)
actual=${actual//$WORK/\$WORK}
if $windows; then
  windows_work=$(windows_path "$WORK")
  windows_work_json=${windows_work//\\/\\\\}
  actual=${actual//"$windows_work"/\$WORK}
  actual=${actual//"$windows_work_json"/\$WORK}
  # The rest of a path in the work folder with slashes, as on Linux (in JSON a backslash is doubled).
  actual=$(printf '%s\n' "$actual" | sed -E ':a; s#(\$WORK[^ ]*)\\\\#\1/#; ta; :b; s#(\$WORK[^ ]*)\\#\1/#; tb')
fi

if [ "${QL_UPDATE_GOLDEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" >"$expected"
  exit 0
fi
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "run-golden.sh: $(basename "$case"): the transcript differs from expected" \
    "(QL_UPDATE_GOLDEN=1 rewrites it)"
  exit 1
fi
