# Sourced by the Wine scripts: the settings of the Wine prefix in one folder. Usage: source wine-env.sh DIR
# Sets WINEPREFIX (DIR/wineprefix), WINEDEBUG, WINEDLLOVERRIDES and WINEARCH. The architecture is the
# one named by the file wine-arch in DIR or the nearest folder above it (the win64 build writes "win64"
# into its build folder), else win32; a prefix keeps the architecture it was made with.
ql_wine_dir=$(cd "$1" && pwd)
export WINEPREFIX=$ql_wine_dir/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
WINEARCH=win32
ql_wine_up=$ql_wine_dir
while [ "$ql_wine_up" != / ]; do
  if [ -f "$ql_wine_up/wine-arch" ]; then WINEARCH=$(cat "$ql_wine_up/wine-arch"); break; fi
  ql_wine_up=$(dirname "$ql_wine_up")
done
export WINEARCH
unset ql_wine_dir ql_wine_up
