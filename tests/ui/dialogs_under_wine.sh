#!/bin/bash
# The two dialogs as a person uses them: a client loads qlogin32.dll under Wine on a private Xvfb
# display and calls GetLoginInfo or InputUsernamePassword by ordinal; this script types into the real
# window with xdotool, then checks the client's report (results, buffers, what the dialog showed) and
# the profile file on disk. Screenshots of both dialogs, English and German, go to SCREENSHOT_DIR.
# Usage: dialogs_under_wine.sh BUILD_DIR CLIENT_EXE SCREENSHOT_DIR
set -u
build=$(cd "$1" && pwd)
client=$2
shots=$3
source_root=$(cd "$(dirname "$0")/../.." && pwd)
wait_s=20  # the longest wait for a window, a report line or the client's end
# The whole run ends itself well within CTest's limit (300 s), so its clean-up always runs: a process
# killed by CTest would leave its Xvfb behind.
deadline=$((SECONDS + 240))

for tool in wine Xvfb xdotool import; do
  command -v $tool >/dev/null || { echo "missing tool: $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
for loc in de_AT en_US; do
  locale -a 2>/dev/null | grep -qiE "^$loc\.utf-?8$" ||
    { echo "locale $loc.UTF-8 is not generated (scripts/install-deps.sh generates it)"; exit 1; }
done

# An own Wine prefix and an own X display, both stopped on every way out. The prefix's settings have
# Wine draw window captions, since no window manager runs, so titles show in the screenshots.
mkdir -p "$shots"
state=$build/tests/ui/dialogs
source "$source_root/tests/wine/private-session.sh" "$state" "$wait_s"
# The look of the screenshots: 144 dots per inch, so that the text reads well, and Wine's own fonts in
# the prefix (this Wine finds them nowhere else), so that the texts are drawn in outline fonts and the
# caption's close button in Marlett rather than as a letter.
if [ ! -f "$WINEPREFIX/.ql-screenshot-look" ]; then
  cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett,ms_sans_serif}.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >"$work/reg.log" 2>&1 </dev/null ||
    { cat "$work/reg.log"; exit 1; }
  : >"$WINEPREFIX/.ql-screenshot-look"
fi

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
ini=$work/KORVA.INI
report=$work/report.txt
export KORVAINI=$(winpath "$work")
mkdir -p "$work/bin"
cp "$client" "$build/frame/qlogin32.dll" "$work/bin/" || exit 1

passed=0 failed=0
check() {  # check LABEL COMMAND...: one expectation, named when it fails
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
has() { grep -aqxF -- "$1" "$report"; }            # a whole report line
shown() { grep -a '^dialog ' "$report" | tail -1 | grep -qaF -- "$1"; }  # in what the dialog shows now
no_overrun() { ! grep -q OVERRUN "$report"; }
ini_lines() { tr -d '\r' <"$ini"; }  # Wine writes the profile with CR LF line ends
servers_order() { ini_lines | awk '/^\[/{s=$0; next} s=="[Servers]" && /=/{sub(/=.*/, ""); printf "%s ", $0}'; }
same_file() { cmp -s "$ini" "$work/before.ini"; }

client_pid=""
wait_for() {  # wait_for PATTERN [LINES]: a report line matching it (past the first LINES), while the client runs
  local skip=${2:-0}
  for _ in $(seq $((wait_s * 10))); do
    [ $SECONDS -lt $deadline ] || { echo "out of time"; exit 1; }
    tail -n +$((skip + 1)) "$report" 2>/dev/null | grep -q -- "$1" && return 0
    if [ -n "$client_pid" ] && ! kill -0 "$client_pid" 2>/dev/null; then
      tail -n +$((skip + 1)) "$report" 2>/dev/null | grep -q -- "$1" && return 0
      echo "the client ended without: $1"; return 1
    fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"; return 1
}
modules() {  # modules NAME...: the resource modules that lie beside the library for the next run
  rm -f "$work"/bin/qlogin32de?.dll
  local m; for m in "$@"; do cp "$build/frame/qlogin32deu.dll" "$work/bin/$m"; done
}
run() {  # run LOCALE ARGS...: the client in the background, then wait for its dialog to show
  local locale=$1; shift
  # No window manager gives the focus: keys go to the window under the pointer, so it rests mid-screen,
  # over every dialog, whatever an earlier test clicked.
  local size; size=($(xdotool getdisplaygeometry))
  xdotool mousemove $((size[0] / 2)) $((size[1] / 2))
  rm -f "$report"
  cp "$ini" "$work/before.ini"
  (cd "$work/bin" && LC_ALL=$locale LANG=$locale wine dialog_client.exe "$(winpath "$report")" "$@" \
     >"$work/client.log" 2>&1 </dev/null) &
  client_pid=$!
  wait_for '^dialog ' || cat "$work/client.log"
  sleep 0.3  # the window takes the keyboard as it is shown
}
finish() {  # the client's last report line, then its process (ended with the session if it hangs)
  wait_for '^done$' || "$source_root/tests/wine/stop-prefix.sh" "$state"
  wait "$client_pid" 2>/dev/null
}
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
last_dialog() { grep -a '^dialog ' "$report" | tail -1; }
# The window's top-left corner is half the difference of the whole screen's size and its own (bash
# divides toward zero, as the placement truncates); the client's work area is smaller than the screen.
centred() {
  [[ $(last_dialog) =~ \ at=(-?[0-9]+),(-?[0-9]+)\ size=([0-9]+),([0-9]+)\ screen=([0-9]+),([0-9]+) ]] || return 1
  local r=("${BASH_REMATCH[@]}")
  [ "${r[1]}" = $(((r[5] - r[3]) / 2)) ] && [ "${r[2]}" = $(((r[6] - r[4]) / 2)) ]
}
work_area_narrowed() { grep -aqE '^workarea=[1-9][0-9]*,0,[0-9]+,[0-9]+$' "$report"; }
# Light grey (192, 192, 192) text background and brush for the dialog and every static text; the edit
# fields, where there are any, keep the system's colours.
grey_colours() { last_dialog | grep -qE ' colours=dialog:c0c0c0/c0c0c0,static:c0c0c0/c0c0c0(,edit:system)? '; }
placed_and_painted() {  # placed_and_painted NAME: the checks of every dialog as it opens
  check "$1: centred on the whole screen, not the work area" centred
  check "$1: light grey background and static texts" grey_colours
}
# Switching windows as a person does, with the mouse: the client's other window stands in the screen's
# top-left corner; the dialog is taken at a bare spot near its bottom-left corner (where the report
# says it stands).
click_other_window() { xdotool mousemove 100 60 click 1; }
# Without a window manager, Wine draws a dialog that was active from its start with an inactive
# caption; switched to from the other window, it shows its active caption, as in the screenshots.
switch_to_dialog() {
  local lines
  lines=$(wc -l <"$report")
  click_other_window
  wait_for ' active=no$' "$lines"
  lines=$(wc -l <"$report")
  click_dialog
  wait_for ' active=yes$' "$lines"
}
click_dialog() {
  [[ $(last_dialog) =~ \ at=(-?[0-9]+),(-?[0-9]+)\ size=([0-9]+),([0-9]+) ]] || return 1
  xdotool mousemove $((BASH_REMATCH[1] + 12)) $((BASH_REMATCH[2] + BASH_REMATCH[4] - 10)) click 1
}
typed() { xdotool type --delay 80 "$1"; sleep 0.2; }
shot() {  # shot FILE TITLE: the dialog window as it is on screen, in full colour
  local id
  id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1)
  [ -n "$id" ] && import -window "$id" "PNG24:$shots/$1" 2>/dev/null
}

# ---- Server dialog, English: order, keyboard choice, masked description, rewrite on disk ----
cat >"$ini" <<'INI'
[Brontel]
Timeout=5
[Servers]
A=TCP:hosta,1972:usera:pwa
B=PIPE:hostb:userb:secret ; spare
C=VXD:hostc
INI
modules qlogin32dea.dll qlogin32deu.dll
run en_US.UTF-8 login Ledger "$(winpath "$ini")" other-window
switch_to_dialog
check "English locale uses the library's own template" shown "dialog title=Choose Server Connection module=own"
check "all servers, last in the file first, first preselected" shown "application=Ledger items=C|B|A selected=C description=VXD:hostc"
check "Edit... hidden and enabled without Readonly" shown "edit=hidden,enabled"
check "the client's work area is smaller than the screen" work_area_narrowed
placed_and_painted "server dialog"
keys Down
wait_for 'selected=B'
check "password masked in the description" shown "selected=B description=PIPE:hostb,6001:userb:******   ; spare"
shot server-en.png "Choose Server Connection"
keys Return
finish
check "OK: result 1" has "result=1"
check "OK: connect string of the chosen PIPE entry" has "connect=CN_NP:hostb[6001]"
check "OK: username and password of the entry" has "username=userb"
check "OK: password" has "password=secret"
check "OK: the file's signature stored" grep -qE '^signature=[1-9][0-9]*$' "$report"
check "OK: chosen key now last in Servers" [ "$(servers_order)" = "A C B " ]
check "OK: entry written back with its comment" grep -qxF "B=PIPE:hostb:userb:secret ; spare" <(ini_lines)
check "no byte past the caller's buffers" no_overrun

run en_US.UTF-8 login Ledger "$(winpath "$ini")"
check "most recently chosen offered first" shown "items=B|C|A selected=B"
keys Escape
finish
check "Escape: result 2 and three empty texts" has "result=2"
check "Escape: empty connect string" has "connect="
check "Escape: empty username" has "username="
check "Escape: profile file unchanged" same_file

# ---- The list is rebuilt each time the dialog is activated ----
cat >"$ini" <<'INI'
[Servers]
A=TCP:hosta,1:ua:pa
B=TCP:hostb,2:ub:pb
C=TCP:hostc,3:uc:pc
INI
run en_US.UTF-8 login Ledger "$(winpath "$ini")" other-window
keys Down
wait_for 'selected=B '
click_other_window
wait_for 'selected=B .* active=no$'
check "another window taken: the list stays" shown "items=C|B|A selected=B"
cat >"$ini" <<'INI'
[Servers]
A=TCP:hosta,1:ua:pa
B=TCP:hostb,2:ub:pb
C=TCP:hostc,3:uc:pc
D=TCP:hostd,4:ud:pd
INI
click_dialog
wait_for 'items=D|C|B|A .* active=yes$'
check "back to the dialog: the new list, its first item selected" \
  shown "items=D|C|B|A selected=D description=TCP:hostd,4:ud:**"
keys Escape
finish
check "after the switch, Escape: result 2" has "result=2"

# ---- Nothing to offer: no server at all ----
cat >"$ini" <<'INI'
[Brontel]
Timeout=5
[Servers]
INI
run en_US.UTF-8 login Ledger "$(winpath "$ini")"
check "no servers: nothing offered, no description" shown "items= selected= description= "
keys Return
finish
check "no servers, OK: result 1" has "result=1"
check "no servers, OK: empty connect string" has "connect="
check "no servers, OK: empty username" has "username="
check "no servers, OK: empty password" has "password="
check "no servers, OK: profile file unchanged" same_file

# ---- Application key list, Cancel button, Readonly ----
cat >"$ini" <<'INI'
[Brontel]
MServer.Ledger= X , Y ,Z ; the ledger servers
Readonly=1
[Servers]
X=TCP:hx,1:ux:px
Y=TCP:hy,2:uy:py
Z=TCP:hz,3:uz:pz
INI
run en_US.UTF-8 login Ledger "$(winpath "$ini")"
check "application key's names reversed, trimmed" shown "items=Z|Y|X selected=Z description=TCP:hz,3:uz:**"
check "Readonly=1 disables the hidden Edit..." shown "edit=hidden,disabled"
keys Tab Tab space
finish
check "Cancel button: result 2" has "result=2"
check "Cancel button: profile file unchanged" same_file

# ---- Connect strings after the dialog ----
cat >"$ini" <<'INI'
[Brontel]
MServer.Vxd=V,
MServer.Tcp=T,
MServer.Odd=O,
MServer.Auto=T
[Servers]
V=VXD:hostv
T=TCP:db1,:u1:p1
O=xyz:h:u2:p2
INI
run en_US.UTF-8 login Vxd "$(winpath "$ini")"
keys Return
finish
check "VXD chosen: CN_VXD:VBXSERVER whatever the host" has "connect=CN_VXD:VBXSERVER"
run en_US.UTF-8 login Tcp "$(winpath "$ini")"
keys Return
finish
check "TCP with ',' and no port: the port stays empty" has "connect=CN_IPTCP:db1[]"
check "TCP chosen: username" has "username=u1"
run en_US.UTF-8 login Odd "$(winpath "$ini")"
keys Return
finish
check "unknown protocol: its upper-case text" has "connect=XYZ"
check "unknown protocol: password of the entry" has "password=p2"
rm -f "$report"
(cd "$work/bin" && LC_ALL=en_US.UTF-8 timeout $wait_s wine dialog_client.exe "$(winpath "$report")" login Auto x \
   >"$work/client.log" 2>&1 </dev/null)
check "settled by the profile: no window" bash -c "! grep -q '^dialog ' '$report'"
check "settled by the profile: automatic rules" has "connect=CN_IPTCP:db1[6001]"

# ---- Credentials dialog, English ----
run en_US.UTF-8 credentials "Sign in to Ledger" other-window
switch_to_dialog
check "credentials: own template, prompt shown" shown "dialog title=Korva Direct module=own prompt=Sign in to Ledger"
placed_and_painted "credentials dialog"
typed alice
keys Tab
typed abc
shot credentials-en.png "Korva Direct"
keys Return
finish
check "credentials OK: result 1" has "result=1"
check "credentials OK: username in upper case" has "username=ALICE"
check "credentials OK: password encoded with its case kept" has "code=KC3HAA"
check "credentials OK: no byte past the caller's buffers" no_overrun
run en_US.UTF-8 credentials "Sign in"
typed someone
keys Escape
finish
check "credentials Escape: result 2" has "result=2"
check "credentials Escape: buffers untouched" has "username=untouched"
check "credentials Escape: code untouched" has "code=untouc"
run en_US.UTF-8 credentials "Sign in"
keys alt+F4
finish
check "credentials close box: result 2" has "result=2"

# ---- The hidden "Edit...": starts the client manager by name, and the dialog stays open ----
cp "$work/bin/dialog_client.exe" "$work/bin/VuvAzo.exe"  # it stands in for the client manager
rm -f "$work/bin/client-manager-started"
modules
QL_PRESS_EDIT=1 run en_US.UTF-8 login Ledger x
wait_for '^after-edit='
for _ in $(seq 50); do [ -f "$work/bin/client-manager-started" ] && break; sleep 0.1; done
check "Edit... starts the client manager" test -f "$work/bin/client-manager-started"
check "Edit... leaves the dialog open" has "after-edit=open"
keys Escape
finish
check "the dialog still ends by Cancel after Edit...: result 2" has "result=2"
rm -f "$work/bin/VuvAzo.exe"

# ---- German resource module under a German locale ----
cat >"$ini" <<'INI'
[Brontel]
Timeout=5
[Servers]
Haupt=TCP:db1,1972:fibu:geheim ; Zentrale
Ersatz=PIPE:db2 ; Ersatzserver
INI
modules qlogin32deu.dll
run de_AT.UTF-8 login Ledger x other-window
switch_to_dialog
check "German (Austria): no DEA module, DEU serves" shown "module=qlogin32deu.dll"
check "German template's title" shown "dialog title=Serververbindung w"
placed_and_painted "German server dialog"
keys Down
wait_for 'selected=Haupt'
check "German template: same description control" shown "description=TCP:db1,1972:fibu:******   ; Zentrale"
shot server-de.png "Serververbindung"
keys Escape
finish
check "German server dialog: its resource module released when it ends" has "modules-after=own"
run de_AT.UTF-8 credentials "Bitte anmelden" other-window
switch_to_dialog
check "German credentials template" shown "module=qlogin32deu.dll prompt=Bitte anmelden"
placed_and_painted "German credentials dialog"
typed bob
keys Tab
typed abc
shot credentials-de.png "Korva Direct"
keys Return
finish
check "German template keeps the styles: upper-case username" has "username=BOB"
check "German template: same code" has "code=KC3HAA"
check "German credentials dialog: its resource module released when it ends" has "modules-after=own"
modules qlogin32dea.dll qlogin32deu.dll
run de_AT.UTF-8 credentials "Bitte anmelden"
check "German (Austria): DEA is tried first" shown "module=qlogin32dea.dll"
keys Escape
finish
check "German (Austria): DEA released when the dialog ends" has "modules-after=own"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
