#!/bin/bash
# The main job: builds both targets and shows the library at work on the sample profile file
# examples/KORVA.INI: the qlogin tool, then QLOGIN32.dll under Wine in a client that loads it by name and
# calls it by ordinal, and GetLoginInfo both where the profile settles the server and where a dialog asks.
# The native side is the release build, the library and tool as users install them.
# QL_BUILD_PREFIX chooses the build folders (default "build/": build/release, build/win32, build/demo).
set -eu
source "$(dirname "$0")/build-folders.sh"
out=$root/${prefix}demo
dialog_title="Choose Server Connection"

section() { printf '\n=== %s\n' "$*"; }
# Runs a step quietly; its output is shown only when it fails.
quietly() {
  if ! "$@" >"$out/step.log" 2>&1; then
    cat "$out/step.log"; echo "demo: failed: $*"; exit 1
  fi
}
# Shows a command as typed, then what it prints.
show() { printf '$ %s\n' "$*"; "$@" 2>&1 | sed 's/^/  /'; }
servers_of() { sed -n '/^\[Servers\]/,/^\[/p' "$1" | grep '=' | sed 's/^/    /'; }
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ ! -d "$win32/wineprefix" ] || bash "$root/tests/wine/stop-prefix.sh" "$win32"
}
trap cleanup EXIT

# A private X display of our own; Xvfb picks a free number and writes it to the file when it is ready.
start_private_display() {
  local number_file=$out/xvfb.display
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  [ -s "$number_file" ] || { cat "$out/xvfb.log"; echo "demo: Xvfb did not start"; exit 1; }
  export DISPLAY=:$(head -1 "$number_file")
}

# In the open server dialog: move the selection down twice (to the third server), keep a screenshot of
# the dialog, press Enter (OK).
choose_third_server() {
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$dialog_title" | head -1) || true
  [ -n "$window" ] || { echo "demo: the server dialog did not appear"; return 1; }
  # Keys go to the window with the input focus, which Wine gives the dialog a moment after mapping it.
  for _ in $(seq 50); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
  xdotool key --delay 200 Down Down
  sleep 0.5
  import -window "$window" "$out/server-dialog.png"
  xdotool key Return
}

bash scripts/install-deps.sh
mkdir -p "$out"

section "Building: release (libqlogin32.so, qlogin) and win32 (qlogin32.dll, the sample client)"
quietly cmake --preset release -B "$release"
quietly cmake --build "$release" -j"$jobs" --target qlogin32 qlogin
quietly cmake --preset win32 -B "$win32"
quietly cmake --build "$win32" -j"$jobs" --target qlogin32 sample_client
ls -lL "$release/frame/libqlogin32.so" "$release/cli/qlogin" "$win32/frame/qlogin32.dll" |
  awk -v root="$root/" '{ sub(root, "", $NF); printf "  %9d bytes  %s\n", $5, $NF }'

# Each library gets its own copy of the sample profile file: the server dialog rewrites it.
mkdir -p "$out/profile-win32" "$out/profile-native"
cp examples/KORVA.INI "$out/profile-win32/KORVA.INI"
cp examples/KORVA.INI "$out/profile-native/KORVA.INI"
# A file to sign, the same on every machine: 1000 bytes and a fixed modification time.
sample=$out/sample.bin
yes 'qlogin32 sample file to sign' | head -c 1000 >"$sample"
touch -d '2024-01-02 03:04:05 UTC' "$sample"
sample_rel=${sample#"$root"/}

qlogin() { KORVAINI=$out/profile-native "$release/cli/qlogin" "$@"; }
sample_client() { KORVAINI=$(windows_path "$out/profile-win32") cmake/wine-run.sh "$win32/examples/sample_client.exe" "$@"; }

section "The qlogin tool (release build) on sample inputs"
show qlogin --version
show qlogin encrypt abc
show qlogin encode Az
show qlogin decode '417:'
show qlogin signature "$sample_rel"
show qlogin servers Payroll
show qlogin explain Ledger

section "QLOGIN32.dll under Wine: a client loads it by name and calls it by ordinal"
# Without a display of the user's, dialogs go to a private one, chosen before any Wine program runs.
users_display=${DISPLAY:-}
[ -n "$users_display" ] || start_private_display
quietly bash tests/wine/make-prefix.sh "$win32"
echo "KORVAINI=$(windows_path "$out/profile-win32")"
show sample_client Ledger "$(windows_path "$sample")"

section "GetLoginInfo for Payroll under Wine: the profile lists three servers, so the server dialog asks"
echo "  [Servers] before:"; servers_of "$out/profile-win32/KORVA.INI"
if [ -n "$users_display" ]; then
  echo "  Choose a server in the dialog on $DISPLAY."
  show sample_client Payroll "$(windows_path "$sample")"
else
  echo "  On a private display ($DISPLAY) the demo picks the third server, PROD, with Down Down Enter."
  sample_client Payroll "$(windows_path "$sample")" >"$out/payroll.txt" 2>&1 &
  client=$!
  choose_third_server || { kill "$client" 2>/dev/null; exit 1; }
  wait "$client"
  grep -A1 GetLoginInfo "$out/payroll.txt" | sed 's/^/  /'
  echo "  screenshot of the dialog: ${out#"$root"/}/server-dialog.png"
fi
echo "  [Servers] after (the chosen server is now last, so the dialog offers it first next time):"
servers_of "$out/profile-win32/KORVA.INI"

section "The same with the native library: qlogin login, the choice made on the terminal"
show qlogin login Ledger --file "$sample_rel"
if [ -t 0 ]; then
  show qlogin login Payroll --file "$sample_rel"
else
  echo "  No terminal here: the demo types 3 (PROD) into the chooser through a pseudo-terminal."
  (sleep 1; printf '3\r') | KORVAINI=$out/profile-native \
    script -qec "'$release/cli/qlogin' login Payroll --file '$sample_rel'" /dev/null | tr -d '\r' | sed 's/^/  /'
fi
echo "  [Servers] after:"; servers_of "$out/profile-native/KORVA.INI"
