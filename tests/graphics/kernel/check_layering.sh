#!/bin/sh
# The kernel stands without the window front end: no file of the kernel, of
# its tests or of its fuzz targets includes a toolkit header or a header of
# the window folder, and no test executable of the kernel loads the toolkit.
#   check_layering.sh <source folder> <executable>...
set -u
source_dir=$1
shift
status=0
upward=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](wx/|graphics/window/)' \
  "$source_dir/graphics/kernel" "$source_dir/tests/graphics/kernel" "$source_dir/fuzz/graphics/kernel")
if [ -n "$upward" ]; then
  echo "The kernel includes the toolkit or the window front end:"
  echo "$upward"
  status=1
fi
for executable in "$@"; do
  loaded=$(ldd "$executable" | grep -E 'libwx_|libgtk' || true)
  if [ -n "$loaded" ]; then
    echo "$executable loads the toolkit:"
    echo "$loaded"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "the kernel and its $# test executables stand without the toolkit"
exit "$status"
