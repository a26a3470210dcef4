#!/bin/sh
# Installs the build into a temporary prefix, moves the prefix elsewhere (the install is
# relocatable), checks the tree, and plays a script with the installed binary from a working
# directory outside the build tree: the title, the menus and level 1 from the installed
# modules.
#   installed_game_test.sh CMAKE BUILD_DIR DESKTOP_ID SCRIPT
set -eu
cmake=$1 build=$2 id=$3 script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_game_test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/staged" > "$work/install.log"
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
cd "$work"

for file in bin/quarrowin bin/quarrowin-sign bin/quarrowin-save2json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
modules=$(find "$prefix" -name 'Game1.so' -path '*/quarrowin/*')
[ -n "$modules" ] || fail "Game1.so is not in a private library folder"
private=$(dirname "$modules")
for file in Game41.so Game81.so libquarrowin_engine.so libquarrowin_amf3.so; do
  [ -f "$private/$file" ] || fail "$file is not beside Game1.so"
done
# Nothing built for testing is installed.
stray=$(find "$prefix" -name '*test*' -o -name '*bench*' -o -name '*fuzz*' -o -name 'quarrowin-icon')
[ -z "$stray" ] || fail "installed but only for testing: $stray"
# Every binary finds its libraries relative to itself, inside the moved prefix.
for elf in "$prefix"/bin/* "$private"/*.so; do
  case $(readelf -d "$elf" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p') in
    '$ORIGIN'*) ;;
    *) fail "$elf has no RUNPATH relative to itself" ;;
  esac
done
ldd "$prefix/bin/quarrowin" | grep -q "libquarrowin_engine.so => $prefix/" ||
  fail "the installed binary does not load the installed engine"

"$prefix/bin/quarrowin" --headless --data-dir "$work/data" --script "$script" ||
  fail "the installed game did not play the script"
# The installed tools run too: the save file the game wrote, and a module signed and checked.
"$prefix/bin/quarrowin-save2json" "$work/data/Quarrowin.conf" LangEnter | grep -qx true ||
  fail "the installed quarrowin-save2json cannot read the save file"
cp "$private/Game1.so" "$work/Game1.so"
"$prefix/bin/quarrowin-sign" keygen "$work/key.pub" "$work/key.sec" > /dev/null &&
  "$prefix/bin/quarrowin-sign" sign "$work/key.sec" "$work/Game1.so" 1 1 > /dev/null &&
  "$prefix/bin/quarrowin-sign" verify "$work/key.pub" "$work/Game1.so" > /dev/null ||
  fail "the installed quarrowin-sign cannot sign and check a module"
[ -s level1_start.png ] || fail "no screenshot of level 1"
