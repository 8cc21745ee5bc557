#!/bin/sh
# Regenerates every icon from mashmeter.svg, the one picture of the game:
#   icons/mashmeter-N.png  the desktop icons, N x N pixels with transparency
#                          (hicolor NxN/apps) for N = 16 24 32 48 64 128 256
#   icon48.bmp             the window's icon: 48 x 48, 32 bits with alpha
#   mashmeter.ico          the Windows icon: one 48 x 48 image of 24 bits per
#                          pixel whose mask leaves out the transparent corners
# The SVG itself is the scalable icon (hicolor scalable/apps).
# Usage: make-icons.sh [OUTPUT_DIR]   (default: the directory of this script)
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert. A rerun gives
# the same bytes: no file carries a time stamp.
set -eu

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
out=${1:-$here}
svg=$here/mashmeter.svg
mkdir -p "$out/icons"

for n in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" -f png "$svg" |
    convert - -strip -define png:exclude-chunks=date,time "PNG32:$out/icons/mashmeter-$n.png"
done
png48=$out/icons/mashmeter-48.png

# A version-4 BMP keeps the alpha channel, and SDL reads it as such.
convert "$png48" -strip -define bmp:format=bmp4 "BMP:$out/icon48.bmp"

# ImageMagick writes icons with 32 bits per pixel, so the .ico is put together
# here: ICONDIR, one ICONDIRENTRY, a BITMAPINFOHEADER of double height (colour
# rows plus mask rows), the colour rows bottom-up as B,G,R (144 bytes a row,
# already a multiple of 4), and the AND mask (1 bit a pixel, rows padded to
# 8 bytes; a set bit shows the desktop through). Sizes: pixels 6912, mask
# 384, image 7336. Pixels at least half opaque are kept, laid over the
# outline's navy so that the soft edge stays dark; the rest are black under
# a set mask bit, as Windows expects.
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
  convert "$png48" \( +clone -alpha extract -threshold 50% \) \
    \( "$png48" -background '#1e2a44' -flatten \) -swap 0,2 -delete 2 \
    -compose multiply -composite -alpha off -depth 8 -flip BGR:-
  # Six bytes of mask a row, bottom-up, each row padded with two zero bytes.
  convert "$png48" -alpha extract -threshold 50% -negate -flip -depth 1 "GRAY:$tmp.mask"
  row=0
  while [ "$row" -lt 48 ]; do
    dd if="$tmp.mask" bs=6 skip="$row" count=1 status=none
    printf '\000\000'
    row=$((row + 1))
  done
} > "$tmp"
rm -f "$tmp.mask"
bytes=$(wc -c < "$tmp")
if [ "$bytes" -ne 7358 ]; then
  rm -f "$tmp"
  echo "make-icons.sh: mashmeter.ico came out at $bytes bytes, expected 7358" >&2
  exit 1
fi
mv -f "$tmp" "$out/mashmeter.ico"
