#!/usr/bin/env bash
# Runs the program inside a tmux pane and records how it ended.
#
#   pane_wrapper.sh STATE_DIR PROGRAM [ARGUMENTS...]
#
# STATE_DIR receives the terminal settings before and after the run
# (stty-before, stty-after), the process id of the program (pid), what it
# wrote on standard error (stderr, also shown in the pane once it has ended)
# and its exit status (rc, written last). The pane shows a closing marker
# line "CORVANE-EXITED rc=N" followed by the settings, for a person reading
# a pane dump, and stays open a while so that tmux can still be asked about
# the state the program left it in (a dead pane loses its cursor).
#
# With TT_STDIN or TT_STDOUT set, the program reads its keyboard from that
# file, or writes its standard output to it, instead of the pane (the
# settings recorded are still those of the pane).
state=$1
shift

ulimit -c 0  # a program ended by a crash signal leaves no core file behind
stty -a >"$state/stty-before" 2>&1
# exec keeps the process id, so that pid names the program itself.
bash -c 'echo $$ >"$1/pid"; shift; exec "$@"' pane_wrapper "$state" "$@" \
    <"${TT_STDIN:-/dev/stdin}" >"${TT_STDOUT:-/dev/stdout}" 2>"$state/stderr"
rc=$?
stty -a >"$state/stty-after" 2>&1
cat "$state/stderr" >&2
printf '\nCORVANE-EXITED rc=%s\n' "$rc"
stty -a
printf '%s\n' "$rc" >"$state/rc"
exec sleep 120
