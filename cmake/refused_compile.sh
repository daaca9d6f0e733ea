#!/bin/sh
# The compiler launcher of a probe, a source that must fail to compile
# (libs/appmodel/tests/refused_writes.cmake): the probe builds with the rest
# of the build, side by side with its other compiles, and its test reads what
# the compiler said afterwards.
#
#   refused_compile.sh <compiler> <arguments>...
#
# Runs the compile as given but as a check of the source alone
# (-fsyntax-only): what a probe proves, that a private member cannot be
# named, is the compiler's own refusal before any code is made, and so is
# the control's compiling. The compiler still writes its list of headers
# (-MD), so a change to one of them runs the probe again. Instead of an
# object the output file gets the compile's exit status on its first line
# ("status N") and what the compiler said after it; the launcher exits 0 so
# that the build goes on whatever the probe did.
object=
previous=
for word in "$@"; do
  if [ "$previous" = "-o" ]; then
    object=$word
  fi
  previous=$word
done
if [ -z "$object" ]; then
  echo "refused_compile.sh: the compile names no output (-o)" >&2
  exit 2
fi
said=$("$@" -fsyntax-only -fdiagnostics-color=never 2>&1)
status=$?
printf 'status %s\n%s\n' "$status" "$said" > "$object"
