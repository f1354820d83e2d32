#!/usr/bin/env bash
# Puts the programs of a program folder into the desktop's menu for the
# current user, or takes them out again:
#   bash scripts/install.sh [program folder]   (default: build/bin, built when missing)
#   bash scripts/install.sh --remove
# Writes junhengbu.desktop and junhengbu-waybiller.desktop into
# $XDG_DATA_HOME/applications (~/.local/share/applications) and the icons
# the build drew into $XDG_DATA_HOME/icons/hicolor/<size>/apps.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

data="${XDG_DATA_HOME:-}"
# The variable counts only as an absolute path.
[[ "$data" == /* ]] || data="$HOME/.local/share"
apps="$data/applications"
icons="$data/icons/hicolor"
names=(junhengbu junhengbu-waybiller)
sizes=(48x48 128x128 256x256)

refresh_caches() {
    if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$apps" 2>/dev/null || true; fi
    if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t "$icons" 2>/dev/null || true; fi
}

if [ "${1:-}" = "--remove" ]; then
    for name in "${names[@]}"; do
        rm -f "$apps/$name.desktop"
        for size in "${sizes[@]}"; do rm -f "$icons/$size/apps/$name.png"; done
    done
    refresh_caches
    echo "Removed the menu entries of 钧衡簿."
    exit 0
fi

if [ $# -gt 1 ]; then
    echo "usage: bash scripts/install.sh [program folder] | --remove" >&2
    exit 2
fi

if [ $# -eq 0 ]; then
    folder="$root/build/bin"
    if [ ! -x "$folder/QVMain" ] || [ ! -x "$folder/Waybiller" ] || [ ! -d "$folder/icons" ]; then
        "$root/scripts/setup.sh"
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=OFF >/dev/null
        "$root/scripts/refresh-autogen.sh" "$root/build"
        cmake --build "$root/build" --target QVMain Hookwell Waybiller Upgrade desktop_icons
    fi
else
    folder="$1"
fi
if [ ! -d "$folder" ]; then
    echo "没有找到程序文件夹: $folder" >&2
    exit 1
fi
folder="$(cd "$folder" && pwd)"
for program in QVMain Waybiller; do
    if [ ! -x "$folder/$program" ]; then
        echo "程序文件夹里没有 $program: $folder" >&2
        exit 1
    fi
done
case "$folder" in
    *[[:cntrl:]]*) echo "程序文件夹的名字里有控制字符: $folder" >&2; exit 1 ;;
esac

# One argument of the Exec key: in double quotes, with " ` $ \ escaped and
# % doubled; then the value's own escape of the backslash.
exec_value() {
    local arg="$1" out=""
    local i c
    for ((i = 0; i < ${#arg}; i++)); do
        c="${arg:i:1}"
        case "$c" in
            '"' | '`' | '$' | '\') out+="\\$c" ;;
            '%') out+="%%" ;;
            *) out+="$c" ;;
        esac
    done
    out="\"$out\""
    printf '%s' "${out//\\/\\\\}"
}

# A plain string value: only the backslash has an escape.
plain_value() { printf '%s' "${1//\\/\\\\}"; }

write_entry() {
    local name="$1" title="$2" comment="$3" program="$4" wmclass="$5"
    local tmp
    tmp="$(mktemp "$apps/.$name.XXXXXX")"
    cat >"$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=$title
Comment=$comment
Exec=$(exec_value "$folder/$program")
Path=$(plain_value "$folder")
Icon=$name
Terminal=false
Categories=Office;Finance;
StartupNotify=true
StartupWMClass=$wmclass
ENTRY
    chmod 0644 "$tmp"
    mv -f "$tmp" "$apps/$name.desktop"
}

mkdir -p "$apps"
for name in "${names[@]}"; do
    for size in "${sizes[@]}"; do
        src="$folder/icons/hicolor/$size/apps/$name.png"
        if [ ! -f "$src" ]; then
            echo "程序文件夹里没有图标 $src (请先构建 desktop_icons)" >&2
            exit 1
        fi
        mkdir -p "$icons/$size/apps"
        cp -f "$src" "$icons/$size/apps/$name.png"
    done
done
# The window classes are the programs' application names, as Qt sets them.
write_entry junhengbu "钧衡簿" "小店的记账与进销存" QVMain "钧衡簿"
write_entry junhengbu-waybiller "钧衡簿快递单打印" "快递单的编辑与打印" Waybiller "Waybiller"
refresh_caches
echo "钧衡簿 is in the desktop's menu now (program folder: $folder)."
