#!/bin/bash
# Runs a whole-program test with ThreadSanitizer's reports of every process
# it starts (the program, varnetctl, the simulator) written into a folder of
# the test's own, and fails when any process reported, even one the test
# ended with a signal.  Usage: tsan_check.sh REPORT_DIR SUPPRESSIONS COMMAND...
reports=$1
suppressions=$2
shift 2
rm -rf "$reports"
mkdir -p "$reports" || exit 1
export TSAN_OPTIONS="suppressions=$suppressions log_path=$reports/report ${TSAN_OPTIONS:-}"
"$@"
status=$?
shopt -s nullglob
found=("$reports"/report.*)
if ((${#found[@]})); then
    for f in "${found[@]}"; do
        echo "== ThreadSanitizer report: $f"
        cat "$f"
    done
    exit 1
fi
exit $status
