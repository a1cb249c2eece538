#!/usr/bin/env bash
# The manual pages rendered as their readers render them:
#   render_man_pages.sh GROFF MAN PAGE...
# groff with every warning on (-ww), tbl for the tables (-t), no output
# (-z), and man-db's man on the file at 80 columns in a UTF-8 locale; any
# message, or a status other than 0, fails.
set -u
groff=$1
man=$2
shift 2
for program in "$groff" "$man"; do
  if [[ ! -x $program ]]; then
    echo "$program was not found: scripts/ensure-deps.sh installs groff-base (groff) and man-db (man)"
    exit 1
  fi
done
failed=0
for page in "$@"; do
  messages=$("$groff" -ww -z -man -t "$page" 2>&1)
  status=$?
  if [[ $status -ne 0 || -n $messages ]]; then
    echo "groff -ww -z -man -t $page: status $status"
    [[ -z $messages ]] || echo "$messages"
    failed=1
  fi
  # man pipes the page through its own preprocessors and groff; what it or
  # they complain of goes to standard error.
  messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 "$man" -l "$page" 2>&1 > /dev/null)
  status=$?
  if [[ $status -ne 0 || -n $messages ]]; then
    echo "man -l $page: status $status"
    [[ -z $messages ]] || echo "$messages"
    failed=1
  fi
done
exit $failed
