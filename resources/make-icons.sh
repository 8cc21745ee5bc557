#!/bin/sh
# Regenerates the icons made from icon48.bmp, the window's 48 x 48 picture:
#   mashmeter.png  the desktop icon (hicolor 48x48/apps)
#   mashmeter.ico  the Windows icon: one 48 x 48 image of 24 bits per pixel
# Usage: make-icons.sh [OUTPUT_DIR]   (default: the directory of this script)
# Needs ImageMagick's convert.
set -eu

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
out=${1:-$here}
bmp=$here/icon48.bmp

size=$(identify -format '%wx%h' "$bmp")
if [ "$size" != 48x48 ]; then
  echo "make-icons.sh: $bmp is $size, expected 48x48" >&2
  exit 1
fi

# PNG: 8-bit RGB, no alpha and no time stamps, so that a rerun gives the same file.
convert "$bmp" -alpha off -strip -define png:exclude-chunks=date,time \
  "PNG24:$out/mashmeter.png"

# ImageMagick writes icons with 32 bits per pixel, so the .ico is put together
# here: ICONDIR, one ICONDIRENTRY, a BITMAPINFOHEADER of double height (colour
# rows plus mask rows), the colour rows bottom-up as B,G,R (144 bytes a row,
# already a multiple of 4), and an all-zero AND mask (fully opaque; 1 bit a
# pixel, rows padded to 8 bytes). Sizes: pixels 6912, mask 384, image 7336.
tmp=$out/mashmeter.ico.tmp
{
  # ICONDIR: reserved 0, type 1 (icon), 1 image
  printf '\000\000\001\000\001\000'
  # ICONDIRENTRY: 48 x 48, no palette, 1 plane, 24 bits, 7336 bytes at offset 22
  printf '\060\060\000\000\001\000\030\000\250\034\000\000\026\000\000\000'
  # BITMAPINFOHEADER: size 40, 48 x 96, 1 plane, 24 bits, uncompressed,
  # image size 7296, no resolution, no palette
  printf '\050\000\000\000\060\000\000\000\140\000\000\000\001\000\030\000'
  printf '\000\000\000\000\200\034\000\000\000\000\000\000\000\000\000\000'
  printf '\000\000\000\000\000\000\000\000'
  convert "$bmp" -alpha off -depth 8 -flip BGR:-
  head -c 384 /dev/zero
} > "$tmp"
bytes=$(wc -c < "$tmp")
if [ "$bytes" -ne 7358 ]; then
  rm -f "$tmp"
  echo "make-icons.sh: mashmeter.ico came out at $bytes bytes, expected 7358" >&2
  exit 1
fi
mv -f "$tmp" "$out/mashmeter.ico"
