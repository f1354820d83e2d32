#!/usr/bin/env bash
# Puts the programs of a program folder into the desktop's menu for the
# current user, or takes them out again:
#   bash scripts/install.sh [program folder]   (default: build/bin, built when missing)
#   bash scripts/install.sh --remove
# Writes junhengbu.desktop and junhengbu-waybiller.desktop into
# $XDG_DATA_HOME/applications (~/.local/share/applications) and the icons
# the build drew into $XDG_DATA_HOME/icons/hicolor/<size>/apps. Each file is
# replaced by a rename, so a link standing there is replaced, never written
# through; --remove takes away only the entries that are as this script
# wrote them.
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

# One argument of the Exec key: in double quotes, with " ` $ \ escaped;
# then the value's own escape of the backslash.
exec_value() {
    local arg="$1" out=""
    local i c
    for ((i = 0; i < ${#arg}; i++)); do
        c="${arg:i:1}"
        case "$c" in
            '"' | '`' | '$' | '\') out+="\\$c" ;;
            *) out+="$c" ;;
        esac
    done
    out="\"$out\""
    printf '%s' "${out//\\/\\\\}"
}

# A plain string value: only the backslash has an escape.
plain_value() { printf '%s' "${1//\\/\\\\}"; }

# The entry this script writes for a program folder.
entry_text() {
    local name="$1" folder="$2" title comment program wmclass
    # The window classes are the programs' application names, as Qt sets them.
    case "$name" in
        junhengbu) title="钧衡簿" comment="小店的记账与进销存" program=QVMain wmclass="钧衡簿" ;;
        *) title="钧衡簿快递单打印" comment="快递单的编辑与打印" program=Waybiller wmclass="Waybiller" ;;
    esac
    cat <<ENTRY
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
}

# Standard input becomes the file $1 by a rename in its folder: a link
# standing there is replaced, not followed (-T: nor one to a folder).
put_file() {
    local dest="$1" tmp
    tmp="$(mktemp "$(dirname "$dest")/.$(basename "$dest").XXXXXX")"
    if ! cat >"$tmp" || ! chmod 0644 "$tmp" || ! mv -fT "$tmp" "$dest"; then
        rm -f "$tmp"
        return 1
    fi
}

# Whether the entry $1 is, byte for byte, what this script writes for the
# folder its Path names; a link is never one.
entry_unchanged() {
    local file="$1" name="$2" path
    [ -f "$file" ] && [ ! -L "$file" ] || return 1
    path="$(sed -n 's/^Path=//p' "$file" | head -n 1)"
    [ -n "$path" ] || return 1
    cmp -s "$file" <(entry_text "$name" "${path//\\\\/\\}")
}

if [ "${1:-}" = "--remove" ]; then
    left=()
    for name in "${names[@]}"; do
        entry="$apps/$name.desktop"
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        # An entry edited since is the user's now, and so are the icons it
        # shows.
        if ! entry_unchanged "$entry" "$name"; then
            left+=("$entry")
            continue
        fi
        rm -f "$entry"
        for size in "${sizes[@]}"; do rm -f "$icons/$size/apps/$name.png"; done
    done
    refresh_caches
    for entry in "${left[@]}"; do
        echo "菜单项 $entry 在安装后被修改过，没有删除；不再需要时请自己删除它。"
    done
    echo "Removed the menu entries of 钧衡簿 that were as installed."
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
# Names the desktop cannot start from its menu: a control character, a %
# (written %% in the Exec key, and GLib then looks for the program under
# the name with %%), bytes that are not UTF-8 (the entry is not read).
case "$folder" in
    *[[:cntrl:]]*) echo "程序文件夹的名字里有控制字符: $folder" >&2; exit 1 ;;
    *%*)
        echo "程序文件夹的名字里有 %，桌面无法从菜单启动其中的程序；请把文件夹改名后再安装: $folder" >&2
        exit 1
        ;;
esac
if ! printf '%s' "$folder" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
    echo "程序文件夹的名字不是 UTF-8 编码，桌面无法从菜单启动其中的程序；请把文件夹改名后再安装: $folder" >&2
    exit 1
fi

mkdir -p "$apps"
for name in "${names[@]}"; do
    for size in "${sizes[@]}"; do
        src="$folder/icons/hicolor/$size/apps/$name.png"
        if [ ! -f "$src" ]; then
            echo "程序文件夹里没有图标 $src (请先构建 desktop_icons)" >&2
            exit 1
        fi
        mkdir -p "$icons/$size/apps"
        put_file "$icons/$size/apps/$name.png" <"$src"
    done
done
for name in "${names[@]}"; do
    entry_text "$name" "$folder" | put_file "$apps/$name.desktop"
done
refresh_caches
echo "钧衡簿 is in the desktop's menu now (program folder: $folder)."
