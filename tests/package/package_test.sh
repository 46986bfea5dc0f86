#!/usr/bin/env bash
# The Debian package as a player's machine gets it: cpack builds it from this build,
# dpkg-deb unpacks it into a fresh folder, and the unpacked programs check the content,
# play levels 1-7 and draw a level through the window library, in an environment with
# nothing of the build's (no CHORECHAMP_CONTENT, a home of their own, started away from
# the build tree). That they read the unpacked content and nothing else is shown by
# damaging it: without it they say where they looked and stop.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/chorechamp-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/cpack/chorechamp_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack wrote no chorechamp_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb"): $(du -h "$deb" | cut -f1)"

# What dpkg and a package manager read.
[[ $(dpkg-deb -f "$deb" Package) == chorechamp ]] || fail "the package is not named chorechamp"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core libgl1 libegl1 \
  libbox2d2 libbullet3.24 libstdc++6 libc6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $depends != *-dev* ]] || fail "Depends names a development package: $depends"

tree=$work/unpacked
dpkg-deb -x "$deb" "$tree"
for file in usr/lib/chorechamp/chorechamp usr/lib/chorechamp/chorechamp-window \
  usr/lib/chorechamp/libchorechamp-window.so usr/share/applications/chorechamp.desktop \
  usr/share/icons/hicolor/256x256/apps/chorechamp.png usr/share/doc/chorechamp/README.md \
  usr/share/chorechamp/scenes/Boot.json usr/share/chorechamp/scenes/Level28.json \
  usr/share/chorechamp/resources/Prefabs/HUD.prefab.json usr/share/chorechamp/resources/Sounds/Tap.wav \
  usr/share/chorechamp/resources/UI/Coin.png usr/share/chorechamp/resources/Meshes/Log.mesh.json; do
  [[ -s $tree/$file ]] || fail "the package lacks /$file"
done
[[ $(readlink "$tree/usr/bin/chorechamp") == ../lib/chorechamp/chorechamp ]] ||
  fail "/usr/bin/chorechamp is not a relative link to the program"
[[ ! -e $tree/usr/lib/chorechamp/content-folders ]] || fail "the package carries the build tree's content-folders"
[[ $(od -An -tx1 -j16 -N8 "$tree/usr/share/icons/hicolor/256x256/apps/chorechamp.png" | tr -d ' \n') == 0000010000000100 ]] ||
  fail "the icon is not a 256 x 256 PNG"
grep -qx 'Exec=chorechamp run' "$tree/usr/share/applications/chorechamp.desktop" || fail "the .desktop file does not start chorechamp run"
grep -qx 'Icon=chorechamp' "$tree/usr/share/applications/chorechamp.desktop" || fail "the .desktop file names another icon"

# The unpacked tree's chorechamp, run from an empty folder in a scrubbed environment.
mkdir "$work/home" "$work/elsewhere"
played() {
  local program=$1
  shift
  (cd "$work/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" ${CONTENT:+CHORECHAMP_CONTENT="$CONTENT"} \
    "$program" "$@" 2>&1)
}
out=$(played "$tree/usr/bin/chorechamp" check-content) || fail "check-content in the unpacked tree: $out"
[[ $out == "content ok:"* ]] || fail "check-content said: $out"
out=$(played "$tree/usr/bin/chorechamp" autoplay --levels 1-7) || fail "autoplay in the unpacked tree: $out"
echo "$out"
for level in 1 2 3 4 5 6 7; do
  grep -Eq "^level $level .* finished .* coins $((level * 50))\$" <<<"$out" || fail "level $level was not finished"
done
# The window library from the package, on an offscreen GL context (Mesa and SDL leak).
gl_asan="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
out=$(ASAN_OPTIONS=$gl_asan played "$tree/usr/bin/chorechamp" screenshot --level 6 "$work/level6.png") ||
  fail "screenshot in the unpacked tree: $out"
[[ -s $work/level6.png ]] || fail "screenshot wrote no picture"

# Moved elsewhere and damaged, it names what its own content lacks, and with no content
# beside it it says where it looked: the build tree is never a second place.
mv "$tree" "$work/moved"
tree=$work/moved
rm "$tree/usr/share/chorechamp/scenes/Level3.json" "$tree/usr/share/chorechamp/resources/Sounds/Tap.wav"
if out=$(played "$tree/usr/bin/chorechamp" check-content); then fail "check-content passed without Level3 and Tap: $out"; fi
[[ $out == *'no scene named "Level3"'* && $out == *"Sounds/Tap: missing sound"* ]] ||
  fail "check-content does not name the missing scene and sound: $out"
if out=$(ASAN_OPTIONS=$gl_asan played "$tree/usr/bin/chorechamp" screenshot --level 3 "$work/level3.png"); then
  fail "the window library drew level 3 from elsewhere: $out"
fi
[[ $out == *'no scene named "Level3"'* ]] || fail "the window library without Level3 said: $out"
mv "$tree/usr/share/chorechamp" "$work/content"
if out=$(played "$tree/usr/bin/chorechamp" check-content); then fail "check-content passed with no content: $out"; fi
[[ $out == *"the game's content is not in $tree/usr/share/chorechamp"* ]] || fail "without content it said: $out"

# CHORECHAMP_CONTENT is a list of folders, as PATH is; empty entries are skipped.
out=$(CONTENT=":$source/content::$build/content:" played "$tree/usr/bin/chorechamp" check-content) ||
  fail "CHORECHAMP_CONTENT with the source and generated folders: $out"
if out=$(CONTENT="$source/content:$work/nowhere" played "$tree/usr/bin/chorechamp" check-content); then
  fail "a folder that does not exist was taken"
fi
[[ $out == *"CHORECHAMP_CONTENT names \"$work/nowhere\", which is not a folder"* ]] || fail "a missing folder gave: $out"
echo "the unpacked package plays from anywhere, and reads its own content only"
