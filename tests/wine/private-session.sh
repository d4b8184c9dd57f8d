# Sourced by the scripts that run Win32 dialogs under Wine: a private Xvfb display and a Wine prefix of
# the caller's own, both stopped on every way out, so no other test's Wine session is restarted for the
# display. Usage: source private-session.sh STATE_DIR [WAIT_SECONDS]
# Sets work (a fresh run folder inside STATE_DIR, removed at the end unless QL_KEEP_RUN is set),
# DISPLAY, and WINEPREFIX with the usual Wine settings.
ql_session_state=$1
ql_session_wait_s=${2:-20}
ql_session_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$ql_session_state"
work=$(mktemp -d "$ql_session_state/run.XXXXXX")
ql_session_xvfb_pid=""
ql_session_cleanup() {
  "$ql_session_tools/stop-prefix.sh" "$ql_session_state" >/dev/null
  if [ -n "$ql_session_xvfb_pid" ]; then
    kill "$ql_session_xvfb_pid" 2>/dev/null
    wait "$ql_session_xvfb_pid" 2>/dev/null
  fi
  [ -n "${QL_KEEP_RUN:-}" ] || rm -rf "$work"
}
trap ql_session_cleanup EXIT
trap 'exit 1' INT TERM HUP

# Xvfb picks a free display and writes its number to the file when it is ready.
exec {ql_session_display_fd}>"$work/display"
Xvfb -displayfd "$ql_session_display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
ql_session_xvfb_pid=$!
exec {ql_session_display_fd}>&-
for _ in $(seq $((ql_session_wait_s * 10))); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

# The display comes first: the first Wine program of a session starts the prefix's desktop process,
# which keeps the display it was started with.
"$ql_session_tools/make-prefix.sh" "$ql_session_state" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log"; exit 1; }
source "$ql_session_tools/wine-env.sh" "$ql_session_state"
