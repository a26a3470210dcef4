#!/bin/sh
# Builds the Debian package with cpack, prints its fields and file list, and checks them:
# dependencies found by the shared-library scan, the game, tools, modules, menu entry,
# icon and metainfo in place, nothing built for testing. Then the packaged (stripped) game
# plays the script from the unpacked tree.
#   deb_package_test.sh CPACK BUILD_DIR DESKTOP_ID SCRIPT
set -eu
cpack=$1 build=$2 id=$3 script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_package_test: $*" >&2; exit 1; }

"$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/out" -maxdepth 1 -name 'quarrowin_*.deb')
[ -n "$deb" ] || fail "no package was made"
dpkg-deb -I "$deb" control
dpkg-deb -c "$deb" | awk '{print $6}' | tee "$work/files"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libcairo2 libpango libsodium libcurl libpixman libpugixml libpng libturbojpeg; do
  echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done
for file in usr/bin/quarrowin usr/bin/quarrowin-sign usr/bin/quarrowin-save2json \
    usr/lib/quarrowin/Game1.so usr/lib/quarrowin/Game41.so usr/lib/quarrowin/Game81.so \
    usr/lib/quarrowin/libquarrowin_engine.so usr/lib/quarrowin/libquarrowin_amf3.so \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/256x256/apps/$id.png; do
  grep -qx "./$file" "$work/files" || fail "$file is not in the package"
done
! grep -E 'test|bench|fuzz|quarrowin-icon' "$work/files" || fail "files only for testing are packaged"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
appstreamcli validate-tree --no-net "$work/root" > "$work/validate.log" ||
  { cat "$work/validate.log"; fail "the packaged metainfo does not validate with its menu entry"; }
cd "$work"
"$work/root/usr/bin/quarrowin" --headless --data-dir "$work/data" --script "$script" ||
  fail "the packaged game did not play the script"
