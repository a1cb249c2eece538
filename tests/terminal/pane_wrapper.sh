#!/usr/bin/env bash
# Runs the program inside a tmux pane and records how it ended.
#
#   pane_wrapper.sh STATE_DIR PROGRAM [ARGUMENTS...]
#
# STATE_DIR receives the terminal settings before and after the run
# (stty-before, stty-after), the process id of the program (pid) and its
# exit status (rc, written last). The pane shows a closing marker line
# "CORVANE-EXITED rc=N" followed by the settings, for a person reading a
# pane dump, and stays open a while so that tmux can still be asked about
# the state the program left it in (a dead pane loses its cursor).
state=$1
shift

stty -a >"$state/stty-before" 2>&1
# exec keeps the process id, so that pid names the program itself.
bash -c 'echo $$ >"$1/pid"; shift; exec "$@"' pane_wrapper "$state" "$@"
rc=$?
stty -a >"$state/stty-after" 2>&1
printf '\nCORVANE-EXITED rc=%s\n' "$rc"
stty -a
printf '%s\n' "$rc" >"$state/rc"
exec sleep 120
