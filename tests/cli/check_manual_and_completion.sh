#!/bin/bash
# The manual page and the bash completion keep up with the tool: every command and subcommand that
# "qlogin --help" lists has an item in the manual's COMMANDS section with each of its options, and the
# completion offers exactly the commands, each group's subcommands and each command's options. The
# manual also formats without warnings and names the version, KORVAINI, the profile file's default
# folder, the exit statuses of --help and examples.
# Usage: check_manual_and_completion.sh QLOGIN MANUAL_ROFF COMPLETION_SCRIPT
set -u
qlogin=$1 manual=$2 completion=$3
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The names listed in a block ("Subcommands:" or "Options:") of "qlogin WORDS... --help".
help_block() {
  local block=$1; shift
  "$qlogin" "$@" --help | awk -v block="$block:" '
    $0 == block { on = 1; next }
    on && /^[^ ]/ { on = 0 }
    on && /^  [^ ]/ { print $1 }'
}
subcommands_of() { help_block Subcommands "$@"; }
# Long options only ("-h,--help" gives "--help"), --help itself left out.
options_of() { help_block Options "$@" | sed 's/.*,//' | grep -v -x -e --help || true; }

# Every command path ("get", "server add"), one a line.
command_paths() {
  local name
  for name in $(subcommands_of "$@"); do
    echo "$* $name" | sed 's/^ //'
    command_paths "$@" "$name"
  done
}
mapfile -t paths < <(command_paths)
[ ${#paths[@]} -gt 0 ] || { echo "FAIL: $qlogin --help lists no commands"; exit 1; }

# The manual as a reader sees it (plain text, no overstrike), and groff's warnings on it.
warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
[ -z "$warnings" ] || problem "the manual page formats with warnings:"$'\n'"$warnings"
rendered=$(MANWIDTH=100 nroff -man -Tascii "$manual" 2>/dev/null | sed 's/.\x08//g')
# The COMMANDS section; in it an item's heading is indented 7 columns and its text more.
commands_section=$(awk '/^[A-Z]/ { on = ($0 == "COMMANDS") } on' <<<"$rendered")
# The heading and text of the item of one command path.
manual_item() {
  awk -v path="$1" '
    /^       [^ ]/ { line = substr($0, 8); on = (line == path || index(line, path " ") == 1) }
    /^ {0,6}[^ ]/ { on = 0 }
    on' <<<"$commands_section"
}

version=$("$qlogin" --version | awk '{ print $2; exit }')
grep -q "qlogin32 $version" <<<"$rendered" || problem "the manual page does not name version $version"
for needed in "ENVIRONMENT" "KORVAINI" "/etc/KORVA.INI" "EXIT STATUS" "EXAMPLES" "--version"; do
  grep -q -e "$needed" <<<"$rendered" || problem "the manual page does not mention $needed"
done

# The exit statuses: the manual's items are the ones the tool's help lists.
help_statuses=$("$qlogin" --help | awk '/^Exit status:/ { on = 1; next } on && /^  [0-9]+  / { print $1 }')
manual_statuses=$(awk '/^[A-Z]/ { on = ($0 == "EXIT STATUS") } on && /^       [0-9]+( |$)/ { print $1 }' <<<"$rendered")
[ "$help_statuses" = "$manual_statuses" ] ||
  problem "the manual lists exit statuses '$(echo $manual_statuses)', qlogin --help '$(echo $help_statuses)'"

# The completion as bash runs it: what it offers after the given words.
completions() {
  bash -c 'source "$1"; shift; COMP_WORDS=(qlogin "$@"); COMP_CWORD=$#; _qlogin; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@" | sort
}
offered_top=$(completions "")
listed_top=$(subcommands_of | sort)
if [ "$offered_top" != "$listed_top" ]; then
  problem "the completion offers other commands than qlogin --help lists (< help, > completion):"
  diff <(echo "$listed_top") <(echo "$offered_top") | grep '^[<>]' | sed 's/^/  /'
fi

for path in "${paths[@]}"; do
  read -ra words <<<"$path"
  item=$(manual_item "$path")
  if [ -z "$item" ]; then
    problem "the manual page has no item for: qlogin $path"
  fi
  offered_options=$(completions "${words[@]}" --)
  for option in $(options_of "${words[@]}"); do
    [ -z "$item" ] || grep -q -e "$option" <<<"$item" || problem "the manual's item for '$path' does not mention $option"
    grep -q -x -e "$option" <<<"$offered_options" || problem "the completion does not offer $option after 'qlogin $path'"
  done
  subcommands=$(subcommands_of "${words[@]}" | sort)
  if [ -n "$subcommands" ]; then
    offered=$(completions "${words[@]}" "" | grep -v '^-')
    [ "$offered" = "$subcommands" ] || problem "the completion offers '$(echo $offered)' after 'qlogin $path', not '$(echo $subcommands)'"
  fi
done

[ $fail = 0 ] && echo "manual page and completion: all ${#paths[@]} commands of qlogin --help, with their options"
exit $fail
