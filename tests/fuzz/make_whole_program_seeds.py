#!/usr/bin/env python3
"""Writes the seeds of the whole_program fuzz target from readable key scripts.

Each seed is a start (a new system, a system file loaded at the first
question, or the empty system), an optional parameter file and a key
script. In a script, text stands for its own keys, and <Name> for a named
key or token:

  <Enter> <Esc> <BS> <Tab>   the ordinary keys
  <^X>                       Ctrl+X
  <<                         the key "<"
  <F4> <Rule1> <(p>q)> ...   a token of whole_program_fuzz.cpp (kTokens),
                             whose names are read from there

Run from anywhere: python3 tests/fuzz/make_whole_program_seeds.py
It writes tests/fuzz/corpus/whole_program/seed-* and whole_program.dict,
and removes seed files that no longer have a script here; the files
libFuzzer adds are left alone. With --check it writes nothing and fails
when the checked-in files are not what it would write (a test runs that).
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
TARGET = HERE / "whole_program_fuzz.cpp"
CORPUS = HERE / "corpus" / "whole_program"

FLAG_SYSTEM_FILE = 1
FLAG_PARAMETER_FILE = 2
FLAG_NEW_SYSTEM = 4
FLAG_SMALL_STORE = 8


def read_tokens():
    text = TARGET.read_text(encoding="utf-8")
    block = text.split("// tokens:begin", 1)[1].split("// tokens:end", 1)[0]
    names = re.findall(r'^\s*\{"((?:[^"\\]|\\.)*)", \[\]', block, flags=re.M)
    if len(names) != 128:
        sys.exit(f"{TARGET}: {len(names)} tokens, not 128")
    return {name: 128 + i for i, name in enumerate(names)}


TOKENS = read_tokens()
NAMED = {"Enter": 13, "Esc": 27, "BS": 8, "Tab": 9}


def keys(script):
    out = bytearray()
    i = 0
    while i < len(script):
        c = script[i]
        if script.startswith("<<", i):
            out.append(ord("<"))
            i += 2
            continue
        if c == "<":
            # The longest name that closes here: formula tokens hold ">".
            end = None
            for j in range(len(script) - 1, i, -1):
                if script[j] == ">" and script[i + 1:j] in TOKENS.keys() | NAMED.keys() or (
                        script[j] == ">" and re.fullmatch(r"\^[A-Za-z]", script[i + 1:j])):
                    end = j
                    break
            if end is None:
                sys.exit(f"no token at {script[i:i + 30]!r}")
            name = script[i + 1:end]
            if name in NAMED:
                out.append(NAMED[name])
            elif name.startswith("^"):
                out.append(ord(name[1].lower()) & 0x1F)
            else:
                out.append(TOKENS[name])
            i = end + 1
            continue
        if c in "./" or not (32 <= ord(c) < 127):
            sys.exit(f"{c!r} cannot be typed in a script")
        out.append(ord(c))
        i += 1
    return bytes(out)


def section(data):
    if len(data) > 0xFFFF:
        sys.exit("a section holds at most 65535 bytes")
    return bytes([len(data) & 0xFF, len(data) >> 8]) + data


def seed(script, system=None, parameters=None, new=True, small=False):
    flags = 0
    body = b""
    if system is not None:
        flags |= FLAG_SYSTEM_FILE
        body += section(system)
    if parameters is not None:
        flags |= FLAG_PARAMETER_FILE
        body += section(parameters)
    if system is None and new:
        flags |= FLAG_NEW_SYSTEM
    if small:
        flags |= FLAG_SMALL_STORE
    return bytes([flags]) + body + keys(script)


def system_file(*records):
    return "".join(r + "\r\n" for r in records).encode("cp437")


# Axioms typed at the start of a new system: each formula, Enter, and "y"
# where it is no tautology; an empty Enter ends them.
A1 = "<(p>(q>p))><Enter>"
A2 = "<((p>(q>r))>((p>q)>(p>r)))><Enter>"
A3 = "<((~p>~q)>(q>p))><Enter>"
AXIOMS = A1 + A2 + A3 + "<Enter>"

# A loaded system of the three axioms and a few lines derived from them.
DERIVED = system_file(
    '"(p>(q>p))",1,0,-1," Axiom"',
    '"((p>(q>r))>((p>q)>(p>r)))",2,0,-1," Axiom"',
    '"((~p>~q)>(q>p))",3,0,-1," Axiom"',
    '"(p>((q>p)>p))",1,0,0," R2"',
    '"((p>(q>p))>((p>q)>(p>p)))",2,0,0," R2"',
    '"((p>q)>(p>p))",5,1,0," R1"',
)

# The three axioms on the first three lines, the last with a reference of
# its own: Delete of line 1 takes line 2 with it, and the axiom count
# must follow.
SELF_REFERENCES = b'"(p>p)",1,0,-1," Axiom"\r\n"(q>q)",1,0,-1," Axiom"\r\n"(r>r)",3,0,-1," Axiom"\r\n'

# Four long axioms: their texts take more of a small text store than the
# main loop leaves free, so that it says so and offers Save at once.
LONG = "(p>" * 56 + "p" + ")" * 56
LONG_SYSTEM = system_file(*[f'"{LONG}",{i},0,-1," Axiom"' for i in range(1, 5)])

PARAMETERS = ("5,45,25,54,0,7,2,\"1B40\",\"SYS\"\r\n" + "".join(
    f"{v}\r\n" for v in [0] * 144 + [1, 0, 0, 0, 0, 0])).encode()

SEEDS = {
    # The start: a new system with its axioms, the empty system, Exit.
    "new-axioms": seed(AXIOMS),
    "empty-exit": seed("<Esc>y", new=False),
    "not-tautology": seed("<(p>q)><Enter>y<Enter>"),
    # Rule 1 on line 6 of the loaded system, Rule 2 on line 1.
    "rule1": seed("<Line5><Rule1><Enter><Enter>", system=DERIVED),
    "rule2": seed("<Line1><Rule2><(p>q)><Enter><Enter><Enter>", system=DERIVED),
    "rule2-cancel": seed("<Line2><Rule2>p~<Enter>", system=DERIVED),
    "rule3": seed("<%x><Enter>y<Enter><Line1><Rule3>x<Enter>"),
    # The definitions on a block: the whole formula of a line, Def 1..3,
    # Def 4 on a quantifier.
    "def1": seed("<Line4><BlockBracket><Def1><Enter>", system=DERIVED),
    "def2": seed("<(p+q)><Enter>y<Enter><Line1><BlockBracket><Def2><Enter>"),
    "def3": seed("<(p=q)><Enter>y<Enter><Line1><BlockBracket><Def3><Enter>"),
    "def4": seed("<(Ex)%x><Enter>y<Enter><Line1><^B><Right><Right><Right><Enter><Def4><Enter>"),
    # The derived rules: a marked line, then the line under the cursor.
    "dr1": seed("<((p>q)>((r>p)>(r>q)))><Enter><(p>q)><Enter>y<(q>p)><Enter>y<Enter>"
                "<Line2><BlockChar><Line3><DR1><Enter><Enter>"),
    "dr2": seed("<(p>(q>(p+q)))><Enter>p<Enter>yq<Enter>y<Enter>"
                "<Line2><BlockChar><Line3><DR2><Enter><Enter>"),
    # A conditional proof: the hypothesis, a line in it, the discharge.
    "cp": seed(AXIOMS + "<CPon>p<Enter>y<Line1><Rule1><Enter><CPoff><Enter>"),
    "cp-nested": seed(AXIOMS + "<CPon>p<Enter>y<CPon>q<Enter>y<CPoff><Enter><CPoff><Enter><Save><Enter>"),
    "cp-delete": seed(AXIOMS + "<CPon>p<Enter>y<Line4><Delete><CPon>q<Enter>y<CPoff><Enter>"),
    # Replace: a block on an equivalence's side, then the equivalence.
    "replace": seed("<(p=q)><Enter>y<(p>p)><Enter><Enter><Line2><Right><BlockChar><Line1><Home><Replace>"
                    "<Enter><Enter>"),
    # Change all: a letter typed on a letter of a line.
    "change-all": seed(AXIOMS + "<Line1><Right>ry"),
    "change-all-derived": seed("<Line6><Right2>ry", system=DERIVED),
    # Search, Jump, Vroom, the display modes, the cursor keys.
    "search": seed("<Search>p<Enter>2<Enter><Enter><^J><Enter><^J><Enter>", system=DERIVED),
    "search-form": seed("<Search><(q>p)><Enter>3<Enter><Enter>", system=DERIVED),
    "jump-vroom": seed("<Line5><Vroom><^V><^Z><^Z><^Z><End><Home><PgDn><PgUp><CtrlEnd><CtrlHome>"
                       "<CtrlRight><CtrlLeft><Down><Up>", system=DERIVED),
    # Delete and Occamize.
    "delete": seed("<Line4><Delete><Line1><^D>", system=DERIVED),
    "delete-axiom-count": seed("<Line1><^D><Axiom><(p>q)><Enter>y<Enter><Save><Enter>",
                               system=SELF_REFERENCES),
    "occamize": seed("<Line6><Occamize><Enter>", system=DERIVED),
    # Mem, Param, Store: the settings kept and read at the next start.
    "mem": seed("<Mem><Enter><^O><Esc>", system=DERIVED),
    "param-store": seed("<Param>10<Enter>40<Enter>20<Enter>60<Enter>7<Enter>1<Enter>1B<Enter><Store><Enter>",
                        new=False),
    "parameters-loaded": seed("<Save><Enter>", system=DERIVED, parameters=PARAMETERS),
    # Values and Table: truth values, and the table on screen and to disk.
    "values": seed("<Values>3<Enter><Enter><Enter><Enter><Enter><Esc>", system=DERIVED),
    "table-screen": seed("<Line2><Table>3<Enter><Enter><Enter><Esc>", system=DERIVED),
    "table-disk": seed("<Line1><Table>1<Enter><Enter><Enter><Enter>", system=DERIVED),
    # Print to disk and to the printer.
    "print-disk": seed("<Print>1<Enter><Enter><Enter><Enter><Enter>", system=DERIVED),
    "print-printer": seed("<^P>2<Enter><Enter><Enter><Enter>", system=DERIVED),
    # The file commands: Save, Load, New, Files, ChgDir, Mkdir, Erase.
    "save-load": seed(AXIOMS + "<Save><NameA><Enter><New>y<(p>p)><Enter><Enter><Load><NameA><Enter>"),
    "save-keys": seed(AXIOMS + "<^W><NameB><Enter><^R><Enter><^N><Esc>"),
    "files": seed(AXIOMS + "<Save><NameA><Enter><Files><Enter><Down><Up><PgDn><PgUp><Enter>"),
    "mkdir-chgdir": seed(AXIOMS + "<Mkdir><NameSub><Enter><ChgDir><NameSub><Enter><Save><NameA><Enter>"
                         "<^C><BS><BS><BS><Enter><^F><Enter><Esc>"),
    "erase": seed(AXIOMS + "<Save><NameA><Enter><Erase><NameA><Enter>y"),
    "load-missing": seed("<Load><NameB><Enter><Enter>", new=False),
    "load-faulty": seed("<Save><Enter>", system=system_file('"(p>q)",1,1,0," R1"', '"q",1,0,0," R1"')),
    # The limits: a small text store fills up.
    "small-store": seed(AXIOMS + "<Line2>" + "<Rule2><((p>(q>r))>((p>q)>(p>r)))><Enter><Enter><Enter><Enter>" * 3,
                        small=True),
    "small-store-loaded": seed("<Enter><Esc><Line1><^D><Rule1><Enter>", system=LONG_SYSTEM, small=True),
    # Rule 2 on predicate letters, Rule 3 in a conditional proof, Occamize
    # of a line in a closed proof.
    "rule2-predicate": seed("<((x)%x>%y)><Enter>y<Enter><Line1><Rule2><Fx><Enter><Enter><Enter><Enter>"),
    "rule3-cp": seed("<((x)%x>%y)><Enter>y<Enter><CPon><%x><Enter>y<Line2><Rule3>x<Enter><Line1><Rule3>y<Enter>"
                     "<CPoff><Enter>"),
    "occamize-cp": seed(AXIOMS + "<CPon>p<Enter>y<Line1><Rule1><Enter><CPoff><Enter><LineLast><Occamize><Enter>"),
    # A system with axioms of every kind, worked on by one command after
    # another, saved, loaded and changed again.
    "mixed": seed("<(p=q)><Enter>y<(p+q)><Enter>y<(Ex)%x><Enter>y<((x)%x>%y)><Enter>y" + A1 + "<Enter>"
                  "<Line2><BlockBracket><Def2><Enter><Line1><BlockBracket><Def3><Enter>"
                  "<Line3><^B><Right><Right><Right><Enter><Def4><Enter>"
                  "<Line5><Right2><BlockChar><Line1><Home><Replace><Enter><Enter>"
                  "<Line4><Rule3>x<Enter><CPon>p<Enter>y<Line5><Rule1><Enter><CPoff><Enter>"
                  "<Save><NameA><Enter><Line2><^D><Load><NameA><Enter><LineLast><Occamize><Enter>"
                  "<Save><NameB><Enter>"),
    "mixed-loaded": seed("<Line4><Rule2><(q>p)><Enter><Enter><Enter><LineLast><BlockChar><Line1><DR1><Enter>"
                         "<Line6><Right><Right>q<Enter><Line2><^D><Search><(p>q)><Enter>3<Enter><Enter>"
                         "<Print>1<Enter><Enter><Enter><Enter><Enter><Save><Enter>", system=DERIVED),
    # Undo and redo: a Delete and a Rule 2 undone and redone, a New and a
    # Load undone back to the system saved before them.
    "undo-redo": seed("<Line4><Delete><^U><^Y><^U><Line1><Rule2><(p>q)><Enter><Enter><Enter><^U><^Y><^Y>"
                      "<Save><Enter>", system=DERIVED),
    "undo-new-load": seed(AXIOMS + "<Save><NameA><Enter><New>y<(p>p)><Enter><Enter><^U><Load><NameA><Enter>"
                          "<^U><^U><^Y><Save><NameB><Enter>"),
    # Exit refused, then the keys go on.
    "exit-no": seed(AXIOMS + "<Esc>n<Esc><Esc>n<Line1>"),
}


# Pieces the fuzzer may put into inputs: whole commands with their
# answers, and records of system files.
DICTIONARY = {
    "axiom": keys("<Axiom><(p>q)><Enter>y<Enter>"),
    "rule1": keys("<Rule1><Enter><Enter>"),
    "rule2": keys("<Rule2><(p>q)><Enter><Enter><Enter>"),
    "rule3": keys("<Rule3>x<Enter>"),
    "def1": keys("<BlockBracket><Def1><Enter>"),
    "def4": keys("<^B><Right><Right><Right><Enter><Def4><Enter>"),
    "dr1": keys("<BlockChar><Line3><DR1><Enter><Enter>"),
    "cpon": keys("<CPon>p<Enter>y"),
    "cpoff": keys("<CPoff><Enter>"),
    "replace": keys("<Right><BlockChar><Line1><Home><Replace><Enter><Enter>"),
    "search": keys("<Search>p<Enter>2<Enter><Enter>"),
    "save": keys("<Save><NameA><Enter>"),
    "load": keys("<Load><NameA><Enter>"),
    "occamize": keys("<Occamize><Enter>"),
    "print": keys("<Print>1<Enter><Enter><Enter><Enter><Enter>"),
    "table": keys("<Table>3<Enter><Enter><Enter><Esc>"),
    "exit": keys("<Esc>y"),
    "undo": keys("<^U>"),
    "redo": keys("<^Y>"),
    "record": b'"(p>q)",1,0,-1," Axiom"\r\n',
    "record_r1": b'"q",1,2,0," R1"\r\n',
    "record_hp": b'"p",4,0,1," HP"\r\n',
    "record_rcp": b'"(p>p)",4,4,-2," RCP"\r\n',
}


def dictionary_text():
    lines = ["# Pieces of inputs for the whole_program fuzz target; written by",
             "# make_whole_program_seeds.py."]
    for name, data in DICTIONARY.items():
        text = "".join(chr(b) if 32 <= b < 127 and chr(b) not in '"\\' else f"\\x{b:02X}" for b in data)
        lines.append(f'{name}="{text}"')
    return "\n".join(lines) + "\n"


def check():
    """Whether the checked-in seeds and dictionary are what the scripts make
    now: the token table of the target may not change under them."""
    stale = []
    dictionary = HERE / "whole_program.dict"
    if not dictionary.exists() or dictionary.read_text(encoding="ascii") != dictionary_text():
        stale.append(dictionary.name)
    wanted = {f"seed-{name}": data for name, data in SEEDS.items()}
    for name, data in wanted.items():
        path = CORPUS / name
        if not path.exists() or path.read_bytes() != data:
            stale.append(name)
    stale += sorted(p.name for p in CORPUS.glob("seed-*") if p.name not in wanted)
    if stale:
        print("Not as make_whole_program_seeds.py writes them: " + ", ".join(stale))
        print("Run python3 tests/fuzz/make_whole_program_seeds.py and commit the result.")
        return 1
    print(f"{len(wanted)} seeds and the dictionary are up to date")
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        return check()
    (HERE / "whole_program.dict").write_text(dictionary_text(), encoding="ascii")
    CORPUS.mkdir(parents=True, exist_ok=True)
    wanted = {f"seed-{name}" for name in SEEDS}
    for stale in CORPUS.glob("seed-*"):
        if stale.name not in wanted:
            stale.unlink()
    for name, data in SEEDS.items():
        (CORPUS / f"seed-{name}").write_bytes(data)
    print(f"{len(SEEDS)} seeds in {CORPUS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
