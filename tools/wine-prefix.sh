#!/usr/bin/env bash
# Makes the wine prefix $1 once (wineboot, about 12 s) for running the Windows build.
# With no window manager wine waits 2 s at every window close unless its X11 driver
# leaves the windows unmanaged.
set -euo pipefail
prefix=$1
[ -f "$prefix/.quorvalight-ready" ] && exit 0
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No offer to install wine's .NET and HTML engines: the viewer needs neither.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
wineserver -w
touch "$prefix/.quorvalight-ready"
