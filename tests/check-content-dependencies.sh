#!/usr/bin/env bash
# Every test program that reads the game's content waits for the generated content (the
# art and sounds of chorechamp_content), so a test built on its own finds "UI/Coin" and
# the rest. A test reads content when its sources are told where a content folder is or
# when it links the tests' support library, which opens the game's scenes.
# Takes the Ninja build folder.
set -u
build=$1
cd "$build" || exit 1
status=0
readers=$(grep -E '"command": .*CONTENT' compile_commands.json \
  | grep -oE ' -o tests/[^ ]*/CMakeFiles/[^/ ]+\.dir/' \
  | sed -E 's# -o (tests/.*)/CMakeFiles/([^/]+)\.dir/#\1/\2#' | sort -u)
programs=$(ninja -t targets all | grep -oE '^tests/[^:[]+: CXX_EXECUTABLE_LINKER' | cut -d: -f1 | sort -u)
checked=0
for program in $programs; do
  inputs=$(ninja -t query "$program")
  if ! grep -qxF "$program" <<<"$readers" && ! grep -q 'libchorechamp_test_support\.a' <<<"$inputs"; then continue; fi
  checked=$((checked + 1))
  if ! grep -qE '^\s*\|\| content/chorechamp_content$' <<<"$inputs"; then
    echo "$program reads the content but does not wait for chorechamp_content"
    status=1
  fi
done
[ "$checked" -gt 0 ] || { echo "no test program that reads content was found in $build"; exit 1; }
[ $status -eq 0 ] && echo "$checked test programs that read content wait for it"
exit $status
