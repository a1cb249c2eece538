# shellcheck shell=bash
# Helpers for driving the real program in tmux. Sourced by
# run_terminal_tests.sh; everything here is prefixed tt_.
#
# One tmux server on its own socket serves the whole run; every start of the
# program gets a new detached session of exactly 80 x 25 (no status line),
# its own fresh working directory and CORVANE_PAUSE=0. A failed check prints
# what it expected and the pane, then ends the scenario (scenarios run in a
# subshell, so "exit" ends only the scenario).

TT_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TT_SOCKET="corvane-test-$$"
TT_ROOT=""
TT_SOCKET_PATH=""
TT_PROGRAM=""
TT_TIMEOUT=${TT_TIMEOUT:-10}  # seconds a wait may take
TT_SESSION=""                 # the session of the latest start
TT_STATE=""                   # its state directory (see pane_wrapper.sh)
TT_WORK=""                    # its working directory
TT_STARTS=0
TT_PREFIX="s"                 # set per scenario, so that no two starts share a name
TT_ENV=()                     # NAME=VALUE settings for the next starts (such as TERM=dumb)
TT_STDIN=""                   # a file for the keyboard of the next starts instead of the pane
TT_STDOUT=""                  # a file for their standard output instead of the pane

tt_tmux() {
    tmux -L "$TT_SOCKET" "$@"
}

# tt_init PROGRAM: the temporary root and the tmux server.
tt_init() {
    TT_PROGRAM=$1
    TT_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/corvane-terminal-test.XXXXXX") || return 1
    # The programs get a home of their own: recovery files that a real
    # session left in the user's home would change their first screen.
    mkdir "$TT_ROOT/home" || return 1
    trap tt_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    # Options first, so that every session is made with them. exit-empty off
    # keeps the server between sessions; without the status line the pane is
    # the whole 80 x 25 window; remain-on-exit keeps a pane readable should
    # the wrapper itself end.
    tt_tmux -f /dev/null start-server \; \
        set-option -g exit-empty off \; \
        set-option -g default-terminal tmux-256color \; \
        set-option -g status off \; \
        set-option -g remain-on-exit on || return 1
    TT_SOCKET_PATH=$(tt_tmux display-message -p '#{socket_path}')
}

tt_cleanup() {
    tt_tmux kill-server >/dev/null 2>&1
    [[ -n $TT_SOCKET_PATH && -S $TT_SOCKET_PATH ]] && rm -f -- "$TT_SOCKET_PATH"
    [[ -n $TT_ROOT && -d $TT_ROOT ]] && rm -rf -- "$TT_ROOT"
}

# Ends every session of the server (the programs in them get SIGHUP).
tt_end_sessions() {
    local s
    for s in $(tt_tmux list-sessions -F '#{session_name}' 2>/dev/null); do
        tt_tmux kill-session -t "=$s" >/dev/null 2>&1
    done
}

# tt_fail MESSAGE: reports, shows the pane, ends the scenario.
tt_fail() {
    echo "    FAILED: $*"
    if [[ -n $TT_SESSION ]]; then
        echo "    --- pane ($TT_SESSION) ---"
        tt_screen | awk '{ printf "    %2d|%s\n", NR, $0 }'
        echo "    ---"
    fi
    exit 1
}

# tt_start [ARGUMENTS...]: starts the program with these arguments in a new,
# empty working directory.
tt_start() {
    tt_start_in "" "$@"
}

# tt_start_in DIRECTORY [ARGUMENTS...]: starts the program in that working
# directory, so that it finds the files an earlier start left there (pass
# "$TT_WORK" for the directory of the latest start); an empty DIRECTORY
# makes a new one. Every start has its own session and state directory.
# TT_ENV, TT_STDIN and TT_STDOUT, when set, go into the start.
tt_start_in() {
    local work=$1
    shift
    TT_STARTS=$((TT_STARTS + 1))
    TT_SESSION="$TT_PREFIX-$TT_STARTS"
    TT_STATE="$TT_ROOT/$TT_SESSION/state"
    TT_WORK=${work:-"$TT_ROOT/$TT_SESSION/work"}
    mkdir -p "$TT_STATE" "$TT_WORK" || tt_fail "cannot make $TT_ROOT/$TT_SESSION"
    local command
    command=$(printf '%q ' env CORVANE_PAUSE=0 HOME="$TT_ROOT/home" TT_STDIN="$TT_STDIN" TT_STDOUT="$TT_STDOUT" "${TT_ENV[@]}" \
        "$TT_HERE/pane_wrapper.sh" "$TT_STATE" "$TT_PROGRAM" "$@")
    tt_tmux new-session -d -s "$TT_SESSION" -x 80 -y 25 -c "$TT_WORK" "$command" ||
        tt_fail "tmux could not start a session"
    local size
    size=$(tt_tmux display-message -p -t "=$TT_SESSION:" '#{pane_width}x#{pane_height}')
    [[ $size == 80x25 ]] || tt_fail "the pane is $size, not 80x25"
}

# The visible pane, one line a row (trailing blanks cut). Extra arguments go
# to capture-pane (-e for colours).
tt_screen() {
    tt_tmux capture-pane -p -t "=$TT_SESSION:" "$@" 2>/dev/null
}

# tt_row N: row N (1..25) of the pane.
tt_row() {
    tt_screen | sed -n "${1}p"
}

# tt_keys KEY...: tmux key names (F1, S-F1, Escape, C-z, Up, M-q, Enter, ...).
tt_keys() {
    tt_tmux send-keys -t "=$TT_SESSION:" "$@" || tt_fail "send-keys $*"
}

# tt_type TEXT: types the text literally.
tt_type() {
    tt_tmux send-keys -t "=$TT_SESSION:" -l "$1" || tt_fail "send-keys -l $1"
}

# tt_paste TEXT: pastes the text into the pane through a tmux buffer, as a
# terminal pastes the clipboard.
tt_paste() {
    tt_tmux set-buffer -b corvane-paste -- "$1" || tt_fail "set-buffer $1"
    tt_tmux paste-buffer -d -b corvane-paste -t "=$TT_SESSION:" || tt_fail "paste-buffer $1"
}

# tt_close_window HOW: closes the terminal window of the latest start under
# the program, as a user does: HOW is kill-session or kill-pane. The program
# gets SIGHUP and its terminal goes away.
tt_close_window() {
    tt_tmux "$1" -t "=$TT_SESSION:" || tt_fail "$1"
}

# tt_until DESCRIPTION COMMAND...: polls the command until it succeeds.
tt_until() {
    local what=$1
    shift
    local tries=$((TT_TIMEOUT * 20))
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.05
    done
    tt_fail "waited ${TT_TIMEOUT}s for $what"
}

# tt_type_formula TEXT: types a formula the way a user does, the implication
# sign with F1 and every other character literally.
tt_type_formula() {
    local LC_ALL=C.UTF-8
    local text=$1 i ch
    for ((i = 0; i < ${#text}; i++)); do
        ch=${text:i:1}
        if [[ $ch == "→" ]]; then
            tt_keys F1
        else
            tt_type "$ch"
        fi
    done
}

tt_screen_has() { tt_screen | grep -qF -- "$1"; }
tt_screen_lacks() { ! tt_screen_has "$1"; }
tt_row_has() { [[ $(tt_row "$1") == *"$2"* ]]; }
tt_row_lacks() { ! tt_row_has "$1" "$2"; }
# shellcheck disable=SC2053  # $2 is a glob pattern
tt_row_like() { [[ $(tt_row "$1") == $2 ]]; }

# Waits: the text (or pattern) shows up, or goes away.
tt_wait_for() { tt_until "\"$1\" on the screen" tt_screen_has "$1"; }
tt_wait_gone() { tt_until "\"$1\" to leave the screen" tt_screen_lacks "$1"; }
tt_wait_row() { tt_until "\"$2\" on row $1" tt_row_has "$1" "$2"; }
tt_wait_row_lacks() { tt_until "row $1 without \"$2\"" tt_row_lacks "$1" "$2"; }

# Checks of the screen as it is now.
tt_expect_screen() { tt_screen_has "$1" || tt_fail "\"$1\" is not on the screen"; }
tt_expect_not_screen() { tt_screen_lacks "$1" || tt_fail "\"$1\" is on the screen"; }
tt_expect_row() { tt_row_has "$1" "$2" || tt_fail "row $1 lacks \"$2\""; }
tt_expect_not_row() { tt_row_lacks "$1" "$2" || tt_fail "row $1 shows \"$2\""; }
tt_expect_row_like() { tt_row_like "$1" "$2" || tt_fail "row $1 is not like '$2'"; }

# Row N reads exactly TEXT (trailing blanks are cut, as tt_row cuts them).
tt_row_is() { [[ $(tt_row "$1") == "$2" ]]; }
tt_wait_row_is() { tt_until "row $1 to read \"$2\"" tt_row_is "$1" "$2"; }
tt_expect_row_is() {
    local got
    got=$(tt_row "$1")
    [[ $got == "$2" ]] || tt_fail "row $1 reads \"$got\", expected \"$2\""
}

# tt_pad TEXT WIDTH: the text cut or padded with blanks to WIDTH characters.
tt_pad() {
    local LC_ALL=C.UTF-8
    local text=${1:0:$2}
    while ((${#text} < $2)); do text+=" "; done
    printf '%s' "$text"
}

# tt_window_row NUMBER FORMULA REFERENCE: a row of the proof window in
# display mode 3 as it must read: the line number in columns 2..5, the
# formula from column 6, the divider in column 60 and the reference text
# (such as " 1 Axiom" or " 2, 1 R1") from column 61.
tt_window_row() {
    printf '║%3d %s║%s║' "$1" "$(tt_pad "$2" 54)" "$(tt_pad "$3" 19)"
}

# tt_expect_window_row ROW NUMBER FORMULA REFERENCE: row ROW shows that line.
tt_expect_window_row() {
    tt_expect_row_is "$1" "$(tt_window_row "$2" "$3" "$4")"
}

# tt_expect_line_count N: the main bar shows N in columns 76..79.
tt_expect_line_count() {
    local LC_ALL=C.UTF-8
    local row want
    row=$(tt_row 24)
    want=$(printf '%4d' "$1")
    [[ ${row:75:4} == "$want" && ${#row} == 79 ]] ||
        tt_fail "row 24 does not show the line count $1 in columns 76..79"
}

# The cursor at ROW, COL (1-based) and visible.
tt_cursor_at() {
    [[ $(tt_pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}') == "1 $(($1 - 1)) $(($2 - 1))" ]]
}
tt_wait_cursor() { tt_until "the cursor at row $1, column $2" tt_cursor_at "$1" "$2"; }

# tt_file_is NAME RECORD...: the file NAME in the working directory holds
# exactly these records, each ended by CR LF, byte for byte.
tt_file_is() {
    local file="$TT_WORK/$1" want="$TT_STATE/want-$1"
    shift
    [[ -f $file ]] || return 1
    if (($# > 0)); then printf '%s\r\n' "$@" >"$want"; else : >"$want"; fi
    cmp -s -- "$want" "$file"
}

# tt_expect_file NAME RECORD...: as tt_file_is; on failure shows both.
tt_expect_file() {
    local name=$1
    tt_file_is "$@" && return 0
    [[ -f $TT_WORK/$name ]] || tt_fail "there is no file $name in the working directory"
    echo "    --- expected $name ---"
    od -c "$TT_STATE/want-$name" | sed 's/^/    /'
    echo "    --- $name as written ---"
    od -c "$TT_WORK/$name" | sed 's/^/    /'
    tt_fail "the file $name does not hold the expected records"
}

# tt_wait_file NAME RECORD...: waits until the file holds exactly these records.
tt_wait_file() {
    local tries=$((TT_TIMEOUT * 20))
    while ((tries-- > 0)); do
        tt_file_is "$@" && return 0
        sleep 0.05
    done
    tt_expect_file "$@"
}

# tt_expect_files NAME...: the working directory holds exactly these files
# (none when no NAME is given), nothing else.
tt_expect_files() {
    local got want
    got=$(cd "$TT_WORK" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
    want=$( (($# > 0)) && printf '%s\n' "$@" | LC_ALL=C sort)
    [[ $got == "$want" ]] || tt_fail "the working directory holds [${got//$'\n'/ }], expected [${want//$'\n'/ }]"
}

# tt_expect_stderr LINE...: once the program has ended, its standard error
# held exactly these lines (nothing when no LINE is given).
tt_expect_stderr() {
    tt_until "the program to end" tt_has_ended
    local want="$TT_STATE/want-stderr"
    if (($# > 0)); then printf '%s\n' "$@" >"$want"; else : >"$want"; fi
    cmp -s -- "$want" "$TT_STATE/stderr" ||
        tt_fail "standard error held \"$(cat "$TT_STATE/stderr")\", expected \"$*\""
}

# tt_find_row TEXT: the number of the first row that shows the text.
tt_find_row() {
    tt_screen | grep -nF -- "$1" | head -n 1 | cut -d: -f1
}

# tt_cell ROW COL: "GLYPH FG BG FLAGS" of one cell, read from the escape
# sequences of capture-pane -e. FG and BG are text-mode colour numbers
# (0 black, 1 blue, ..., 7 light grey, 8..15 bright) or "d" for the
# terminal's default; FLAGS holds b for blink, B for bold, r for reverse,
# or "-" for none. capture-pane states only changes of attributes, also from
# one row to the next, so the rows above are read as well.
tt_cell() {
    local LC_ALL=C.UTF-8
    local -a classic=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)
    local fg=d bg=d blink="" bold="" reverse="" row=0 line
    while IFS= read -r line; do
        row=$((row + 1))
        local col=0 i=0 n=${#line} ch
        while ((i < n)); do
            ch=${line:i:1}
            if [[ $ch == $'\e' && ${line:i+1:1} == "[" ]]; then
                local rest=${line:i+2}
                local params=${rest%%m*}
                i=$((i + 2 + ${#params} + 1))
                local -a p
                IFS=';' read -r -a p <<<"${params:-0}"
                local k=0
                while ((k < ${#p[@]})); do
                    local v=${p[k]:-0}
                    case $v in
                        0) fg=d bg=d blink="" bold="" reverse="" ;;
                        1) bold=B ;;
                        5) blink=b ;;
                        7) reverse=r ;;
                        22) bold="" ;;
                        25) blink="" ;;
                        27) reverse="" ;;
                        3[0-7]) fg=${classic[v - 30]} ;;
                        9[0-7]) fg=${classic[v - 90 + 8]} ;;
                        39) fg=d ;;
                        4[0-7]) bg=${classic[v - 40]} ;;
                        10[0-7]) bg=${classic[v - 100 + 8]} ;;
                        49) bg=d ;;
                        38 | 48)
                            if [[ ${p[k + 1]:-} == 5 ]]; then
                                local c=${p[k + 2]:-0}
                                ((c < 16)) && c=${classic[c]}
                                if [[ $v == 38 ]]; then fg=$c; else bg=$c; fi
                                k=$((k + 2))
                            fi
                            ;;
                    esac
                    k=$((k + 1))
                done
                continue
            fi
            col=$((col + 1))
            if ((row == $1 && col == $2)); then
                local flags="$blink$bold$reverse"
                echo "$ch $fg $bg ${flags:--}"
                return 0
            fi
            i=$((i + 1))
        done
        if ((row == $1)); then
            local flags="$blink$bold$reverse"
            echo "  $fg $bg ${flags:--}"  # past the end of the captured text: a blank
            return 0
        fi
    done < <(tt_screen -e)
    echo "  d d -"
}

# tt_expect_cell ROW COL GLYPH FG BG [FLAGS]: one cell, glyph and colours.
tt_expect_cell() {
    local want="$3 $4 $5 ${6:--}"
    local got
    got=$(tt_cell "$1" "$2")
    [[ $got == "$want" ]] || tt_fail "cell ($1,$2) is \"$got\", expected \"$want\""
}

# tt_signal NAME: sends a signal to the program itself (not to the pane's shell).
tt_signal() {
    local pid
    pid=$(cat "$TT_STATE/pid" 2>/dev/null) || tt_fail "no process id recorded"
    kill -s "$1" "$pid" || tt_fail "cannot signal $pid"
}

# tt_expect_asleep SECONDS: the program wakes up not once in that time (its
# context switches, voluntary or not, stay where they were).
tt_expect_asleep() {
    local pid before after
    pid=$(cat "$TT_STATE/pid" 2>/dev/null) || tt_fail "no process id recorded"
    before=$(awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status") || tt_fail "no process $pid"
    sleep "$1"
    after=$(awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status") || tt_fail "no process $pid"
    ((after == before)) || tt_fail "the program woke $((after - before)) times in $1 s while nothing happened"
}

# tt_resize WIDTH HEIGHT: resizes the window of the session.
tt_resize() {
    tt_tmux resize-window -t "=$TT_SESSION:" -x "$1" -y "$2" || tt_fail "resize-window $1 $2"
}

tt_has_ended() { [[ -s $TT_STATE/rc ]]; }

# tt_expect_exit [STATUS]: waits for the program to end (with STATUS, 0 if
# not given), and checks that it gave the terminal back as it found it.
tt_expect_exit() {
    local want=${1:-0}
    tt_until "the program to end" tt_has_ended
    local rc
    rc=$(<"$TT_STATE/rc")
    [[ $rc == "$want" ]] || tt_fail "the program ended with status $rc, expected $want"
    tt_wait_for "CORVANE-EXITED rc=$rc"
    tt_expect_terminal_restored
}

tt_pane_format() {  # FORMAT: a tmux format of the pane, such as #{cursor_flag}
    tt_tmux display-message -p -t "=$TT_SESSION:" "$1"
}

# The terminal modes that the program changes and must give back.
TT_TTY_FLAGS=(icanon echo isig iexten ixon icrnl opost onlcr echoe echok)

tt_stty_flag() {  # FILE FLAG: prints FLAG or -FLAG as the file has it
    tr ' ' '\n' <"$1" | grep -xE -- "-?$2" | head -n 1
}

# The tty modes as before the start (every setting that stty reports), a
# visible cursor, the normal screen.
tt_expect_terminal_restored() {
    [[ $(tt_pane_format '#{alternate_on}') == 0 ]] || tt_fail "the alternate screen is still on"
    [[ $(tt_pane_format '#{cursor_flag}') == 1 ]] || tt_fail "the cursor is still hidden"
    local before="$TT_STATE/stty-before" after="$TT_STATE/stty-after" flag
    [[ -s $before && -s $after ]] || tt_fail "no terminal settings recorded"
    for flag in icanon echo; do
        [[ $(tt_stty_flag "$after" "$flag") == "$flag" ]] ||
            tt_fail "after the program the terminal has $(tt_stty_flag "$after" "$flag")"
    done
    for flag in "${TT_TTY_FLAGS[@]}"; do
        local was is
        was=$(tt_stty_flag "$before" "$flag")
        is=$(tt_stty_flag "$after" "$flag")
        [[ $was == "$is" ]] || tt_fail "terminal setting $flag was \"$was\" before, \"$is\" after"
    done
    cmp -s -- "$before" "$after" ||
        tt_fail "the terminal settings differ: $(diff "$before" "$after" | tr '\n' ' ')"
}
