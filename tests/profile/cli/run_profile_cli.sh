#!/bin/bash
# Golden test of the qlogin profile commands: runs each case against a copy of profile_cli.ini in a
# folder of its own and compares the transcript (stdout, stderr, exit code, the file after writes)
# with profile_cli.expected. Usage: run_profile_cli.sh QLOGIN [--update]
set -u
qlogin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cfg" "$work/folder-as-file" "$work/folder-as-file/KORVA.INI"
cp "$here/profile_cli.ini" "$work/cfg/KORVA.INI"

# One case: the command line, then its stdout, its stderr marked, and its exit code.
run() {
  printf '$ qlogin'; printf ' %q' "$@"; echo
  "$qlogin" "$@" >"$work/out" 2>"$work/err" </dev/null
  local rc=$?
  cat "$work/out"
  sed 's/^/stderr: /' "$work/err"
  echo "[exit $rc]"
}
show() {
  echo "--- KORVA.INI"
  cat "$work/cfg/KORVA.INI"
  echo "---"
}

transcript() {
  export KORVAINI=$work/cfg
  run path
  run get Servers Main
  run get servers MAIN
  run get Brontel Readonly --int
  run get Brontel Missing
  run get Nowhere Main
  run timeouts
  run namespace
  run set Brontel MServer Spare
  run set Brontel Timeout "30,60"
  run set NewSection NewKey "  spaced value ; kept as written"
  run set Brontel "" value
  run set Brontel key $'two\nlines'
  run unset Servers Spare
  run unset Servers NeverThere
  show
  run timeouts
  run unset Brontel Timeout
  run timeouts

  export KORVAINI=$work/missing-folder
  run get Brontel MServer
  run set Brontel MServer Main
  run unset Brontel MServer
  export KORVAINI=$work/folder-as-file
  run get Brontel MServer
  run set Brontel MServer Main
  # 251 characters and KORVA.INI make 260, one more than a path holds
  export KORVAINI=$(printf '/%.0s' {1..251})
  run path
  run get Brontel MServer
  unset KORVAINI
  # Whether /etc holds a profile is the machine's business: only the rest of the answer is compared.
  run path | sed -E 's/^the file (does not )?exist(s)?$/the file exists or not/'
}

actual=$(transcript | sed "s|$work|<DIR>|g")
if [ "${2:-}" = --update ]; then
  printf '%s\n' "$actual" >"$here/profile_cli.expected"
  exit 0
fi
diff -u "$here/profile_cli.expected" <(printf '%s\n' "$actual")
