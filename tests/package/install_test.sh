#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game from a folder that is not the
# build: its dump must equal the build's own for the same script, so every asset was found where it was
# installed. Then the menu entry and the metadata pass their validators, and the Debian package declares its
# dependencies and holds the installed files.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/usr" > "$work/install.log"
expected=(
  bin/trackfall
  share/trackfall/BuildData.txt share/trackfall/Global.json share/trackfall/Languages/en.txt
  share/applications/trackfall.desktop share/metainfo/trackfall.metainfo.xml
  share/icons/hicolor/48x48/apps/trackfall.png share/icons/hicolor/64x64/apps/trackfall.png
  share/icons/hicolor/128x128/apps/trackfall.png share/icons/hicolor/256x256/apps/trackfall.png
  share/icons/hicolor/scalable/apps/trackfall.svg
  share/doc/trackfall/LICENSE share/doc/trackfall/README
)
for file in "${expected[@]}"; do [[ -f "$work/usr/$file" ]] || fail "not installed: $file"; done
[[ ! -e "$work/usr/share/trackfall/Icons" ]] || fail "the icons went among the assets too"

desktop-file-validate "$work/usr/share/applications/trackfall.desktop"
appstreamcli validate --no-net "$work/usr/share/metainfo/trackfall.metainfo.xml" > "$work/appstream.log" \
  || { cat "$work/appstream.log"; fail "AppStream metadata invalid"; }

script=$'seconds 8\ndump\nquit\n'
play() {  # BINARY DATA_DIR: the dump lines of a fixed-seed run
  (cd "$work" && printf '%s' "$script" | env -u XDG_DATA_HOME "$1" --headless --data-dir "$2" --seed 3 \
     --clock 1800000000 --script - 2>/dev/null | grep '^dump ')
}
installed=$(play "$work/usr/bin/trackfall" "$work/data-installed")
built=$(play "$build/trackfall" "$work/data-built")
[[ -n "$installed" ]] || fail "the installed game printed no dump"
[[ "$installed" == "$built" ]] || fail "the installed game plays differently from the build's"
grep -q '"Loading":false' <<< "$installed" || fail "the installed game is still loading after 8 s"

(cd "$build" && cpack -B "$work/package" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/package/trackfall_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libopenal libsqlite3 libstdc++ libgl1-mesa-dri; do
  grep -q "$library" <<< "$depends" || fail "the package does not depend on $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do grep -q "\./usr/$file\$" <<< "$contents" || fail "not packaged: $file"; done
echo "install_test: installed, played, validated and packaged ($(basename "$deb"))"
