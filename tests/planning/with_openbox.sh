#!/bin/sh
# Runs a command on the X display with the openbox window manager framing its windows, as a
# receptionist's desktop would.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
rc=$?
kill "$wm" 2>/dev/null
exit $rc
