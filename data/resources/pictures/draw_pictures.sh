#!/bin/bash
# Draws the about picture (ABOUTBMP) and the splash picture (SPLASHBMP) at 96 DPI and, with
# twice the pixels, at 192 DPI, as 24-bit BMP files for the resource compiler.
# Usage: draw_pictures.sh [output folder]   (default: the folder of this script)
set -e
out=${1:-$(dirname "$0")}
font=DejaVu-Sans
bold=DejaVu-Sans-Bold

# Appends to `args` one percent bar as the classic list draws it: a white frame with the used
# part in the bar colour.  bar X Y WIDTH HEIGHT PERCENT SCALE
bar() {
    local s=$6 x=$(($1 * $6)) y=$(($2 * $6)) w=$(($3 * $6)) h=$(($4 * $6))
    local used=$((w * $5 / 100))
    args+=(-fill '#FFFFFF' -stroke '#0B2545' -strokewidth "$s" -draw "rectangle $x,$y $((x + w)),$((y + h))")
    args+=(-stroke none -fill '#3AE643' -draw "rectangle $((x + s)),$((y + s)) $((x + used)),$((y + h - s))")
}

# Text in the given font, size, colour and place (96-DPI figures).  text FONT SIZE COLOUR X Y TEXT SCALE
text() {
    args+=(-stroke none -font "$1" -pointsize $(($2 * $7)) -fill "$3" -annotate "+$(($4 * $7))+$(($5 * $7))" "$6")
}

about() {
    local s=$1
    args=(-size $((400 * s))x$((96 * s)) gradient:'#1D3F72'-'#2F6DB5')
    bar 18 22 80 12 35 "$s"
    bar 18 42 80 12 70 "$s"
    bar 18 62 80 12 92 "$s"
    text "$bold" 30 white 116 50 "Vantorix" "$s"
    text "$font" 13 '#CFE0F5' 118 74 "Disk space monitor" "$s"
    convert "${args[@]}" -density $((96 * s)) -units PixelsPerInch -type TrueColor "BMP3:$out/$2"
}

splash() {
    local s=$1 file=$2
    args=(-size $((363 * s))x$((228 * s)) gradient:'#2F6DB5'-'#1D3F72')
    text "$bold" 40 white 28 68 "Vantorix" "$s"
    text "$font" 14 '#CFE0F5' 30 94 "Keeps your disks in view" "$s"
    local row=0
    for drive in "C: 48" "D: 77" "E: 21"; do
        text "$font" 12 white 30 $((131 + row * 22)) "${drive% *}" "$s"
        bar 56 $((120 + row * 22)) 170 13 "${drive#* }" "$s"
        row=$((row + 1))
    done
    text "$font" 10 '#CFE0F5' 30 212 "Brelling" "$s"
    args+=(-fill none -stroke '#0B2545' -strokewidth "$s" -draw "rectangle 0,0 $((363 * s - 1)),$((228 * s - 1))")
    convert "${args[@]}" -density $((96 * s)) -units PixelsPerInch -type TrueColor "BMP3:$out/$file"
}

about 1 about.bmp
about 2 about_192.bmp
splash 1 splash.bmp
splash 2 splash_192.bmp
