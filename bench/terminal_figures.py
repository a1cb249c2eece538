#!/usr/bin/env python3
"""Figures of the real corvane in a pseudo-terminal of 80 x 25.

    terminal_figures.py CORVANE [--check] [--settle MS] [--callgrind]
                        [--no-idle] [--json]
    terminal_figures.py --reference vim|less

Runs the program in a fresh temporary working directory with
TERM=xterm-256color (xterm when that is not in the terminal database) and
CORVANE_PAUSE=0, and measures what the terminal receives for single keys,
how often the idle program wakes, how long it takes to show its first
question, and (--callgrind) how many instructions a scrolling Down costs.

Every key is typed only once the output of the one before has settled
(no byte for --settle milliseconds), and its bytes are counted until its
output has settled in turn. A small terminal emulator follows the output,
so that each key is also seen to have done what it should (the cursor one
column on, one row down, the window scrolled by one line, the character
at the prompt); a key that did not is a failure, never a figure.

--check measures the byte counts only and exits non-zero when one of them
is over its goal or a step did not work: the test that keeps them down.
--reference measures the same keys in vim -u NONE or less, for comparison.
"""

import argparse
import codecs
import fcntl
import json
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS = 25
COLS = 80

# Byte goals of single keys: the shortest sequence the terminal has for
# the cursor move (cuf1 is ESC [ C), a row move (ESC [ n d), and for the
# typed character and the scrolling Down what the program is asked to keep
# within.
BYTE_GOALS = {
    "right": 3,
    "down": 5,
    "scroll": 130,
    "typed": 13,
}

LABELS = {
    "right": "Right in the proof window",
    "down": "Down inside the proof window",
    "scroll": "Down that scrolls the window",
    "typed": "Typed character at the axiom prompt",
}

# The system loaded for the window keys: 999 lines (1000 would bring up the
# limit message), formulas of different lengths in turn.
SYSTEM_FILE = "WINDOW.SYS"
SYSTEM_LINES = 999
FORMULAS = [
    "((p>(q>r))>((p>q)>(p>r)))",
    "(p>(q>p))",
    "((~p>~q)>(q>p))",
    "(((p>q)>p)>p)",
    "((p>q)>((q>r)>(p>r)))",
    "(~~p>p)",
    "((pvq)=(~p>q))",
    "(((p+q)>r)=(p>(q>r)))",
]

FIRST_QUESTION = "Create a new system (y/n)?"
AXIOM_PROMPT = "Enter axiom: "
WINDOW_TOP = 2      # screen rows of the proof window, from 1
WINDOW_BOTTOM = 11


class Failure(Exception):
    """A step that did not do what it should."""


def terminal_name():
    for name in ("xterm-256color", "xterm"):
        if subprocess.run(["infocmp", name], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return name
    raise Failure("neither xterm-256color nor xterm is in the terminal database")


def key_sequences(term):
    """The bytes the terminal sends for the keys used here, in keypad mode."""
    def cap(name, fallback):
        done = subprocess.run(["tput", "-T", term, name], capture_output=True)
        return done.stdout if done.returncode == 0 and done.stdout else fallback
    return {
        "right": cap("kcuf1", b"\x1bOC"),
        "down": cap("kcud1", b"\x1bOB"),
        "f5": cap("kf5", b"\x1b[15~"),
        "esc": b"\x1b",
        "enter": b"\r",
        "ctrl_r": b"\x12",
    }


# ---------------------------------------------------------------------------
# A terminal emulator that knows what ncurses sends an xterm.

DEC_GRAPHICS = dict(zip("`afgjklmnopqrstuvwxyz{|}~",
                        "◆▒°±┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"))


class Screen:
    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row = 0
        self.col = 0
        self.wrap_pending = False
        self.top = 0
        self.bottom = ROWS - 1
        self.saved = (0, 0)
        self.cursor_visible = True
        self.graphics = False
        self.last_char = " "
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.state = "ground"
        self.sequence = ""

    def text(self, row):
        """Row `row` (from 1) as text."""
        return "".join(self.cells[row - 1])

    def all_text(self):
        return "\n".join(self.text(r) for r in range(1, ROWS + 1))

    def cursor(self):
        """The cursor as (row, column), both from 1."""
        return self.row + 1, self.col + 1

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._take(ch)

    def _take(self, ch):
        if self.state == "ground":
            if ch == "\x1b":
                self.state, self.sequence = "esc", ""
            elif ord(ch) < 32 or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif self.state == "esc":
            if ch == "[":
                self.state, self.sequence = "csi", ""
            elif ch == "]":
                self.state = "osc"
            elif ch in "()*+":
                self.state, self.sequence = "charset", ch
            else:
                self.state = "ground"
                self._escape(ch)
        elif self.state == "charset":
            if self.sequence == "(":
                self.graphics = ch == "0"
            self.state = "ground"
        elif self.state == "csi":
            if "\x40" <= ch <= "\x7e":
                self.state = "ground"
                self._csi(self.sequence, ch)
            else:
                self.sequence += ch
        elif self.state == "osc":
            if ch == "\x07":
                self.state = "ground"
            elif ch == "\x1b":
                self.state = "osc_esc"
        elif self.state == "osc_esc":
            self.state = "ground" if ch == "\\" else "osc"

    def _control(self, ch):
        if ch == "\r":
            self.col, self.wrap_pending = 0, False
        elif ch in "\n\x0b\x0c":
            self._index()
        elif ch == "\b":
            self.col, self.wrap_pending = max(self.col - 1, 0), False
        elif ch == "\t":
            self.col = min((self.col // 8 + 1) * 8, COLS - 1)

    def _print(self, ch):
        if self.graphics:
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending:
            self.col = 0
            self._index()
            self.wrap_pending = False
        self.cells[self.row][self.col] = ch
        self.last_char = ch
        if self.col == COLS - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def _index(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < ROWS - 1:
            self.row += 1

    def _reverse_index(self):
        self.wrap_pending = False
        if self.row == self.top:
            self._scroll_down(1)
        elif self.row > 0:
            self.row -= 1

    def _scroll_up(self, n, first=None):
        first = self.top if first is None else first
        for _ in range(n):
            del self.cells[first]
            self.cells.insert(self.bottom, [" "] * COLS)

    def _scroll_down(self, n, first=None):
        first = self.top if first is None else first
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(first, [" "] * COLS)

    def _escape(self, ch):
        if ch == "7":
            self.saved = (self.row, self.col)
        elif ch == "8":
            self.row, self.col = self.saved
        elif ch == "D":
            self._index()
        elif ch == "M":
            self._reverse_index()
        elif ch == "E":
            self.col = 0
            self._index()
        elif ch == "c":
            self.__init__()

    def _csi(self, sequence, final):
        private = sequence.startswith("?")
        fields = sequence.lstrip("?>=!").split(";") if sequence else []
        params = [int(f) if f.isdigit() else 0 for f in fields]

        def p(i, default=1):
            return params[i] if i < len(params) and params[i] != 0 else default

        self.wrap_pending = False
        if private:
            if final in "hl" and 25 in params:
                self.cursor_visible = final == "h"
            if final == "h" and (1049 in params or 47 in params or 1047 in params):
                self.cells = [[" "] * COLS for _ in range(ROWS)]
            return
        if final == "A":
            self.row = max(self.row - p(0), self.top if self.row >= self.top else 0)
        elif final == "B":
            self.row = min(self.row + p(0), self.bottom if self.row <= self.bottom else ROWS - 1)
        elif final == "C":
            self.col = min(self.col + p(0), COLS - 1)
        elif final == "D":
            self.col = max(self.col - p(0), 0)
        elif final == "E":
            self.row, self.col = min(self.row + p(0), ROWS - 1), 0
        elif final == "F":
            self.row, self.col = max(self.row - p(0), 0), 0
        elif final == "G" or final == "`":
            self.col = min(p(0), COLS) - 1
        elif final == "d":
            self.row = min(p(0), ROWS) - 1
        elif final in "Hf":
            self.row, self.col = min(p(0), ROWS) - 1, min(p(1), COLS) - 1
        elif final == "J":
            mode = p(0, 0)
            if mode == 0:
                self.cells[self.row][self.col:] = [" "] * (COLS - self.col)
                for r in range(self.row + 1, ROWS):
                    self.cells[r] = [" "] * COLS
            elif mode == 1:
                self.cells[self.row][:self.col + 1] = [" "] * (self.col + 1)
                for r in range(self.row):
                    self.cells[r] = [" "] * COLS
            else:
                self.cells = [[" "] * COLS for _ in range(ROWS)]
        elif final == "K":
            mode = p(0, 0)
            if mode == 0:
                self.cells[self.row][self.col:] = [" "] * (COLS - self.col)
            elif mode == 1:
                self.cells[self.row][:self.col + 1] = [" "] * (self.col + 1)
            else:
                self.cells[self.row] = [" "] * COLS
        elif final == "X":
            n = min(p(0), COLS - self.col)
            self.cells[self.row][self.col:self.col + n] = [" "] * n
        elif final == "@":
            line = self.cells[self.row]
            n = min(p(0), COLS - self.col)
            self.cells[self.row] = (line[:self.col] + [" "] * n + line[self.col:])[:COLS]
        elif final == "P":
            line = self.cells[self.row]
            n = min(p(0), COLS - self.col)
            self.cells[self.row] = line[:self.col] + line[self.col + n:] + [" "] * n
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                self._scroll_down(min(p(0), self.bottom - self.row + 1), self.row)
                self.col = 0
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                self._scroll_up(min(p(0), self.bottom - self.row + 1), self.row)
                self.col = 0
        elif final == "S":
            self._scroll_up(p(0))
        elif final == "T" and len(params) <= 1:
            self._scroll_down(p(0))
        elif final == "b":
            for _ in range(p(0)):
                self._print(self.last_char)
        elif final == "r":
            self.top = p(0) - 1
            self.bottom = min(p(1, ROWS), ROWS) - 1
            self.row, self.col = 0, 0
        elif final == "s":
            self.saved = (self.row, self.col)
        elif final == "u":
            self.row, self.col = self.saved


# ---------------------------------------------------------------------------
# The program on a pseudo-terminal.

class Session:
    def __init__(self, argv, cwd, env, settle, patience):
        self.settle_s = settle / 1000.0
        self.patience = patience
        self.screen = Screen()
        self.output = bytearray()
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.stderr_path = os.path.join(cwd, ".stderr")
        stderr = open(self.stderr_path, "wb")
        self.started = time.monotonic()

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                                        stderr=stderr, start_new_session=True,
                                        preexec_fn=take_terminal, close_fds=True)
        os.close(slave)
        stderr.close()
        self.master = master
        os.set_blocking(master, False)
        self.open = True
        self.quiet = False  # nothing has come since the last settle

    @property
    def pid(self):
        return self.process.pid

    def _read(self, timeout):
        """What arrives within `timeout` seconds (at most one read)."""
        if not self.open:
            time.sleep(max(timeout, 0))
            return b""
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return b""
        try:
            data = os.read(self.master, 65536)
        except BlockingIOError:
            return b""
        except OSError:  # EIO: the program has closed the terminal
            data = b""
        if not data:
            self.open = False
            return b""
        self.quiet = False
        self.output += data
        self.screen.feed(data)
        return data

    def settle(self, silence=None):
        """Reads until nothing has come for `silence` seconds; the bytes read."""
        silence = self.settle_s if silence is None else silence
        got = bytearray()
        while self.open:
            data = self._read(silence)
            if not data:
                break
            got += data
        self.quiet = True
        return bytes(got)

    def wait_for(self, condition, what, timeout=None):
        """Reads until `condition(screen)` holds; the bytes read."""
        deadline = time.monotonic() + (self.patience if timeout is None else timeout)
        got = bytearray()
        while not condition(self.screen):
            if not self.open or self.process.poll() is not None:
                raise Failure(f"the program ended while waiting for {what}" + self.diagnosis())
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"timed out waiting for {what}" + self.diagnosis())
            got += self._read(min(left, 0.05))
        return bytes(got)

    def send(self, data):
        self.quiet = False
        os.write(self.master, data)

    def measure(self, key, condition, what):
        """The bytes the program writes for one key, once its output is whole."""
        if self.quiet:
            self._read(0)  # anything written since the last settle ends the quiet
        if not self.quiet:
            self.settle()
        self.send(key)
        got = self.wait_for(condition, what)
        got += self.settle()
        self.last = got
        return len(got)

    def context_switches(self):
        """Voluntary and involuntary context switches of all the program's threads."""
        total = 0
        try:
            tasks = os.listdir(f"/proc/{self.pid}/task")
        except FileNotFoundError:
            raise Failure("the program is gone" + self.diagnosis())
        for task in tasks:
            try:
                with open(f"/proc/{self.pid}/task/{task}/status") as status:
                    for line in status:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            total += int(line.split()[1])
            except FileNotFoundError:
                pass
        return total

    def diagnosis(self):
        text = "\n--- the screen ---\n" + self.screen.all_text()
        text += f"\n--- cursor at {self.screen.cursor()} ---"
        try:
            with open(self.stderr_path, "rb") as f:
                err = f.read().decode("utf-8", "replace").strip()
            if err:
                text += "\n--- standard error ---\n" + err[-4000:]
        except OSError:
            pass
        return text

    def close(self, timeout=30):
        """Ends the program with SIGTERM (SIGKILL when it does not go)."""
        if self.process.poll() is None:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            deadline = time.monotonic() + timeout
            while self.process.poll() is None and time.monotonic() < deadline:
                self._read(0.05)
            if self.process.poll() is None:
                os.kill(self.pid, signal.SIGKILL)
                self.process.wait()
        if self.master is not None:
            os.close(self.master)
            self.master = None
            self.open = False


class Runner:
    """Starts the program as often as the figures need, each time afresh."""

    def __init__(self, program, settle, patience, wrapper=()):
        self.program = os.path.abspath(program)
        self.settle = settle
        self.patience = patience
        self.wrapper = list(wrapper)
        self.term = terminal_name()
        self.keys = key_sequences(self.term)
        self.directory = tempfile.mkdtemp(prefix="corvane-figures-")
        # A home of the programs' own: recovery files in the user's home
        # would add a notice to the first screen.
        self.home = os.path.join(self.directory, "home")
        os.mkdir(self.home)
        self.starts = 0

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "CORVANE_"))}
        env.update(TERM=self.term, CORVANE_PAUSE="0", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   COLUMNS=str(COLS), LINES=str(ROWS), HOME=self.home)
        env.pop("TMUX", None)
        return env

    def fresh_directory(self):
        """A new empty working directory (under the runner's) with the system file."""
        self.starts += 1
        directory = os.path.join(self.directory, f"run{self.starts}")
        os.mkdir(directory)
        write_system_file(os.path.join(directory, SYSTEM_FILE))
        return directory

    def start(self, extra=(), wrapper=None):
        wrapper = self.wrapper if wrapper is None else list(wrapper)
        session = Session(wrapper + [self.program] + list(extra), self.fresh_directory(), self.env(),
                          self.settle, self.patience)
        try:
            session.wait_for(lambda s: FIRST_QUESTION in s.text(15), "the first question")
        except Failure:
            session.close()
            raise
        return session

    def cleanup(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    # The steps that lead to what is measured.

    def to_main_menu(self, session):
        session.settle()
        session.send(self.keys["esc"])
        session.wait_for(lambda s: FIRST_QUESTION not in s.text(15), "the main menu")

    def load_window_system(self, session):
        self.to_main_menu(session)
        session.settle()
        session.send(self.keys["ctrl_r"])
        session.wait_for(lambda s: "Enter filename to load:" in s.all_text(), "the file name prompt")
        session.settle()
        session.send(SYSTEM_FILE.encode() + self.keys["enter"])
        session.wait_for(lambda s: window_line(s, WINDOW_TOP) == 1 and window_line(s, WINDOW_BOTTOM) == 10
                         and shows_line_count(s) and s.cursor() == (WINDOW_TOP, 6),
                         "the loaded system in the window")


def write_system_file(path):
    with open(path, "wb") as f:
        for n in range(1, SYSTEM_LINES + 1):
            formula = FORMULAS[(n - 1) % len(FORMULAS)]
            f.write(f'"{formula}",{n},0,-1," Axiom"\r\n'.encode())


def shows_line_count(screen):
    """Whether the bar at the foot shows the count of the loaded lines."""
    return any(screen.text(r).rstrip().endswith(f" {SYSTEM_LINES}") for r in range(ROWS - 2, ROWS + 1))


def window_line(screen, row):
    """The line number that a window row shows, or None."""
    found = re.match(r"^.\s*(\d+) ", screen.text(row))
    return int(found.group(1)) if found else None


# ---------------------------------------------------------------------------
# The figures.

def key_bytes(runner, repeats=6, scrolls=12):
    """Bytes for Right, Down inside the window, a scrolling Down and a typed
    character; each the median over several keys."""
    keys = runner.keys
    figures = {}
    session = runner.start()
    try:
        runner.load_window_system(session)
        downs = []
        for k in range(1, WINDOW_BOTTOM - WINDOW_TOP + 1):
            row = WINDOW_TOP + k
            downs.append(session.measure(keys["down"], lambda s, r=row: s.cursor()[0] == r,
                                         f"Down to screen row {row}"))
        scrolled = []
        for k in range(1, scrolls + 1):
            scrolled.append(session.measure(
                keys["down"],
                lambda s, k=k: (window_line(s, WINDOW_TOP) == 1 + k and window_line(s, WINDOW_BOTTOM) == 10 + k
                                and s.cursor()[0] == WINDOW_BOTTOM),
                f"the window scrolled to line {10 + k}"))
        rights = []
        for k in range(1, repeats + 1):
            row, col = session.screen.cursor()
            rights.append(session.measure(keys["right"], lambda s, c=col + 1, r=row: s.cursor() == (r, c),
                                          f"Right to column {col + 1}"))
    finally:
        session.close()
    figures["down"] = downs
    figures["scroll"] = scrolled
    figures["right"] = rights

    session = runner.start()
    try:
        typed = []
        session.send(b"y")
        session.wait_for(lambda s: s.text(15).startswith(AXIOM_PROMPT), "the axiom prompt")
        entered = ""
        for ch in "pqrstu"[:repeats]:
            entered += ch
            shown = AXIOM_PROMPT + entered
            typed.append(session.measure(ch.encode(),
                                         lambda s, t=shown: s.text(15).startswith(t) and s.cursor() == (15, len(t) + 1),
                                         f'"{shown}" at the prompt'))
    finally:
        session.close()
    figures["typed"] = typed
    return figures


def wake_ups(session, seconds):
    """Wake-ups per second of the idle program. When it writes now and then
    (a cursor that moves between two places), the count runs from one such
    write to the first one at least `seconds` later, so that the window holds
    whole rhythms; otherwise it runs for `seconds`."""
    session.settle()
    first = session._read(2.5)
    if first:
        start = time.monotonic()
        session.settle(0.1)
        before = session.context_switches()
        while True:
            data = session._read(start + seconds + 3.0 - time.monotonic())
            now = time.monotonic()
            if not data:  # it has fallen silent: an ordinary window
                after = session.context_switches()
                return (after - before) / (now - start)
            if now - start >= seconds:
                session.settle(0.1)
                after = session.context_switches()
                return (after - before) / (now - start)
    start = time.monotonic()
    before = session.context_switches()
    while time.monotonic() - start < seconds:
        session._read(start + seconds - time.monotonic())
    after = session.context_switches()
    return (after - before) / (time.monotonic() - start)


def idle_figures(runner, seconds=3.0):
    figures = {}
    session = runner.start()
    try:
        runner.to_main_menu(session)
        figures["idle_menu"] = wake_ups(session, seconds)
    finally:
        session.close()
    session = runner.start()
    try:
        runner.load_window_system(session)
        session.settle()
        session.send(runner.keys["f5"])
        # The substitution prompt: the line on row 18 with its entry field,
        # the cursor in the field and, now and then, on the proof line.
        session.wait_for(lambda s: "└>" in s.text(19), "the substitution prompt")
        figures["idle_prompt"] = wake_ups(session, seconds)
    finally:
        session.close()
    return figures


def start_up(runner, runs=5):
    """Milliseconds from the start to the first question on the screen."""
    times = []
    for _ in range(runs):
        session = runner.start()
        times.append((time.monotonic() - session.started) * 1000.0)
        session.close()
    return statistics.median(times)


def callgrind_instructions(runner, scrolls):
    """Instructions of a run with `scrolls` scrolling Downs after the load."""
    out = os.path.join(runner.directory, f"callgrind.{scrolls}.out")  # beside the runs
    wrapper = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
               f"--log-file={out}.log"]
    session = runner.start(wrapper=wrapper)
    session.settle_s = max(session.settle_s, 0.3)  # the program runs many times slower
    try:
        runner.load_window_system(session)
        for _ in range(WINDOW_BOTTOM - WINDOW_TOP):
            row = session.screen.cursor()[0] + 1
            session.measure(runner.keys["down"], lambda s, r=row: s.cursor()[0] == r, f"Down to row {row}")
        for k in range(1, scrolls + 1):
            session.measure(runner.keys["down"],
                            lambda s, k=k: window_line(s, WINDOW_BOTTOM) == 10 + k and s.cursor()[0] == WINDOW_BOTTOM,
                            f"the window scrolled to line {10 + k}")
    finally:
        session.close(timeout=120)
    try:
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    except OSError:
        pass
    raise Failure(f"callgrind wrote no totals (see {out}.log)")


def scroll_instructions(runner, k=20):
    few = callgrind_instructions(runner, k)
    many = callgrind_instructions(runner, 2 * k)
    return (many - few) / k


# ---------------------------------------------------------------------------
# Other programs on the same keys, for comparison.

def reference(program, runner):
    """The same keys in vim -u NONE (Down inside its window and scrolling,
    Right, a character typed into a new line) or less (Down, which always
    scrolls), on the formulas of the system file as plain text."""
    keys = runner.keys
    path = os.path.join(runner.fresh_directory(), "reference.txt")
    with open(path, "w") as f:
        for n in range(1, SYSTEM_LINES + 1):
            f.write(FORMULAS[(n - 1) % len(FORMULAS)].replace(">", "→") + "\n")
    argv = {"vim": ["vim", "-u", "NONE", "-N", path], "less": ["less", path]}[program]
    session = Session(argv, os.path.dirname(path), runner.env(), runner.settle, runner.patience)
    try:
        session.wait_for(lambda s: s.text(1).strip() != "", "the first screen")
        figures = {"start_ms": (time.monotonic() - session.started) * 1000.0}
        anything = lambda s: True  # noqa: E731 - only the settling counts here

        def keys_bytes(key, count):
            return [session.measure(key, anything, "the output") for _ in range(count)]

        if program == "vim":
            figures["down"] = keys_bytes(keys["down"], ROWS - 2)   # to the last text row
        figures["scroll"] = keys_bytes(keys["down"], 12)
        if program == "vim":
            figures["right"] = keys_bytes(keys["right"], 6)
            session.send(b"o")
            session.settle()
            figures["typed"] = [session.measure(ch.encode(), anything, "the output") for ch in "pqrstu"]
    finally:
        session.close()
    return {name: median(v) if isinstance(v, list) else v for name, v in figures.items()} | {
        "samples": {name: v for name, v in figures.items() if isinstance(v, list)}}


def bytes_text(count):
    return f"{count:g} byte" + ("" if count == 1 else "s")


def median(values):
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", nargs="?", help="the corvane binary")
    parser.add_argument("--check", action="store_true", help="byte goals only; non-zero when one is missed")
    parser.add_argument("--settle", type=float, default=150.0, help="milliseconds of silence that end a key's output")
    parser.add_argument("--patience", type=float, default=20.0, help="seconds a step may take")
    parser.add_argument("--callgrind", action="store_true", help="also count instructions with valgrind")
    parser.add_argument("--no-idle", action="store_true", help="leave out the wake-ups and the start-up time")
    parser.add_argument("--json", action="store_true", help="the figures as JSON")
    parser.add_argument("--reference", choices=["vim", "less"], help="measure another program instead")
    args = parser.parse_args()

    if args.reference:
        runner = Runner(sys.executable, args.settle, args.patience)
        try:
            print(json.dumps(reference(args.reference, runner), indent=2))
        finally:
            runner.cleanup()
        return 0
    if not args.program or not os.access(args.program, os.X_OK):
        parser.error(f"no program at {args.program!r}")

    runner = Runner(args.program, args.settle, args.patience)
    try:
        samples = key_bytes(runner)
        figures = {name: median(values) for name, values in samples.items()}
        figures["samples"] = samples
        if args.check:
            missed = [name for name, goal in BYTE_GOALS.items() if figures[name] > goal]
            for name, goal in BYTE_GOALS.items():
                verdict = "missed" if name in missed else "met"
                print(f"{LABELS[name]:<40} {bytes_text(figures[name]):>10}  goal <= {goal:<4}  {verdict}"
                      f"   (each key: {' '.join(str(v) for v in samples[name])})")
            return 1 if missed else 0
        if not args.no_idle:
            figures.update(idle_figures(runner))
            figures["start_ms"] = start_up(runner)
        if args.callgrind:
            figures["scroll_instructions"] = scroll_instructions(runner)
        figures["term"] = runner.term
    except Failure as failure:
        print(f"terminal_figures: {failure}", file=sys.stderr)
        return 2
    finally:
        runner.cleanup()
    if args.json:
        print(json.dumps(figures, indent=2))
    else:
        for name, value in figures.items():
            print(f"{name}: {value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
