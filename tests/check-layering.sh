#!/usr/bin/env bash
# The game (core/, hud/, jobs/) includes only platform/ headers, its own headers and
# the standard library; the engine never includes a game header; jobs → hud → core,
# never back.
set -u
root=$1
status=0
game=$(grep -rnE '^\s*#\s*include\s*[<"]' "$root"/core "$root"/hud "$root"/jobs 2>/dev/null \
  | grep -vE '#\s*include\s*"(platform|core|hud|jobs)/' \
  | grep -vE '#\s*include\s*<[a-z_0-9]+(\.h)?>' )
if [ -n "$game" ]; then echo "game code includes something besides platform/, game and standard headers:"; echo "$game"; status=1; fi
# One way: jobs may call the HUD and the core, the HUD the core, the core neither; the
# HUD reaches a live job only through what the job hands it.
upward=$( { grep -rnE '#\s*include\s*"jobs/' "$root"/hud "$root"/core; grep -rnE '#\s*include\s*"hud/' "$root"/core; } 2>/dev/null)
if [ -n "$upward" ]; then echo "the HUD or the core includes a job, or the core the HUD:"; echo "$upward"; status=1; fi
linked=$(grep -nE 'chorechamp_jobs' "$root"/hud/CMakeLists.txt "$root"/core/CMakeLists.txt 2>/dev/null; grep -nE 'chorechamp_hud' "$root"/core/CMakeLists.txt 2>/dev/null)
if [ -n "$linked" ]; then echo "the HUD or the core links a library above it:"; echo "$linked"; status=1; fi
engine=$(grep -rnE '#\s*include\s*"(core|hud|jobs|app)/' "$root"/engine "$root"/platform 2>/dev/null)
if [ -n "$engine" ]; then echo "engine or platform code includes a game header:"; echo "$engine"; status=1; fi
[ $status -eq 0 ] && echo "layering ok"
exit $status
