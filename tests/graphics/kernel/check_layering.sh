#!/bin/sh
# The kernel stands without the window front end. The headers that the
# compiler read for each object of the kernel, of its tests and of its fuzz
# targets (the dependency file it wrote beside the object with -MD) include
# no header of the window folder and no toolkit header, wherever the
# include path led, and include every header of the kernel, so that none
# escapes the check. No test executable of the kernel loads the toolkit;
# they are linked without --as-needed, so that every library on their link
# line shows, used or not.
#   check_layering.sh <source folder> <file of objects, one a line> <executable>...
set -u
source_dir=$(realpath "$1")
objects=$2
shift 2
status=0
read_headers=$(mktemp)
trap 'rm -f "$read_headers"' EXIT

object_count=0
while read -r object; do
  [ -n "$object" ] || continue
  object_count=$((object_count + 1))
  if [ ! -f "$object.d" ]; then
    echo "$object has no dependency file $object.d"
    status=1
    continue
  fi
  # The rule's target ends in a colon; every other word names a file read,
  # made absolute here past "..", "." and symbolic links.
  read_by_object=$(sed 's/\\$//' "$object.d" | tr -s ' \t' '\n\n' | grep -v ':$' | grep . | xargs -r realpath -m)
  printf '%s\n' "$read_by_object" >>"$read_headers"
  upward=$(printf '%s\n' "$read_by_object" | grep -e "$source_dir/graphics/window/" -e '/wx/' -e '/gtk-' -F)
  if [ -n "$upward" ]; then
    echo "$object includes the toolkit or the window front end:"
    echo "$upward"
    status=1
  fi
done <"$objects"
if [ "$object_count" -eq 0 ]; then
  echo "no objects of the kernel listed in $objects"
  status=1
fi

for header in "$source_dir"/graphics/kernel/*.h; do
  if ! grep -qxF "$(realpath "$header")" "$read_headers"; then
    echo "$header is read by no object of the kernel, its tests or its fuzz targets"
    status=1
  fi
done

for executable in "$@"; do
  loaded=$(ldd "$executable" | grep -E 'libwx_|libgtk' || true)
  if [ -n "$loaded" ]; then
    echo "$executable loads the toolkit:"
    echo "$loaded"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the kernel's $object_count objects and its $# test executables stand without the toolkit"
exit "$status"
