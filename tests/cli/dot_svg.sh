#!/usr/bin/env bash
# The real corvane-check --dot through Graphviz's dot, run in the checkout:
#   dot_svg.sh CORVANE-CHECK DOT
# For lines of examples/syllogism.sys that rest on substitutions, Rule 1
# and conditional proofs, and for a hand-made file of hostile texts, dot
# must accept the graph and the SVG must hold every line --trace names and
# every edge of the graph. The README's picture, docs/proof-graph.svg, must
# show the graph of the command the README gives for it.
set -u
check=$1
dot=$2
if [[ ! -x $dot ]]; then
  echo "Graphviz's dot was not found ($dot): scripts/ensure-deps.sh installs the graphviz package"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "$*"
  failed=1
}

# The titles dot gives the nodes and edges of an SVG, one a line, sorted:
# a node's is its line number, an edge's "FROM->TO".
titles() {
  sed -n 's/^<title>\(.*\)<\/title>$/\1/p' "$1" | sed 's/&#45;&gt;/->/' | grep -v '^proof$' | sort
}

# Renders line N of FILE into SVG; checks the checker's status (STATUS),
# dot's, the nodes against --trace N and the edges against the graph's.
render() {
  local file=$1 n=$2 expected=$3 svg=$4
  "$check" --dot "$n" "$file" > "$work/graph.dot" 2> "$work/report"
  local status=$?
  [[ $status -eq $expected ]] || fail "$file --dot $n: status $status, not $expected: $(cat "$work/report")"
  "$dot" -Tsvg "$work/graph.dot" > "$svg" 2> "$work/dot.err"
  status=$?
  [[ $status -eq 0 ]] || fail "$file --dot $n: dot: status $status: $(cat "$work/dot.err")"
  [[ ! -s $work/dot.err ]] || fail "$file --dot $n: dot: $(cat "$work/dot.err")"
  local lines
  lines=$("$check" --quiet --trace "$n" "$file" 2> /dev/null | sed -n 's/.*; lines //p')
  [[ -n $lines ]] || fail "$file --trace $n names no lines"
  {
    for line in $lines; do echo "$line"; done
    sed -n 's/^ *\([0-9]*\) -> \([0-9]*\)[ ;[].*/\1->\2/p' "$work/graph.dot"
  } | sort > "$work/expected"
  titles "$svg" > "$work/found"
  diff "$work/expected" "$work/found" > "$work/diff" ||
    fail "$file --dot $n: the SVG's nodes and edges (>) differ from the lines of --trace $n and the graph's edges (<):
$(cat "$work/diff")"
}

for n in 7 12 15; do
  render examples/syllogism.sys "$n" 0 "$work/syllogism-$n.svg"
done

# Texts that end in a backslash, label escapes, control bytes, bytes that are
# no UTF-8, and DOT's own punctuation.
printf '"p\\",1,0,-1," Axiom\\"\r\n"\\N\\G\\l\\n \001\033\177\340\377{}[]<>|;=-> // /* #",1,0,0," ];2 -> 1 [label=\\"\r\n' > "$work/hostile.sys"
render "$work/hostile.sys" 2 1 "$work/hostile.svg"
grep -qF '>1: p\</text>' "$work/hostile.svg" || fail "hostile.sys: the SVG does not show line 1 as p\\"
grep -qF '>2: \N\G\l\n ' "$work/hostile.svg" || fail "hostile.sys: the SVG does not show the escapes of line 2 as typed"

# The README's picture and the command that made it.
command=$(grep -o 'corvane-check --dot [0-9]* examples/syllogism.sys | dot -Tsvg > docs/proof-graph.svg' README.md | head -n 1)
if [[ -z $command ]]; then
  fail "README.md does not give the command that made docs/proof-graph.svg"
elif [[ ! -f docs/proof-graph.svg ]]; then
  fail "docs/proof-graph.svg is missing"
else
  n=$(echo "$command" | sed 's/^corvane-check --dot \([0-9]*\) .*/\1/')
  render examples/syllogism.sys "$n" 0 "$work/readme.svg"
  titles docs/proof-graph.svg > "$work/picture"
  titles "$work/readme.svg" > "$work/fresh"
  diff "$work/fresh" "$work/picture" > "$work/diff" ||
    fail "docs/proof-graph.svg does not show what '$command' draws now:
$(cat "$work/diff")"
fi
exit $failed
