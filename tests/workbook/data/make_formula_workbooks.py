#!/usr/bin/env python3
"""Writes the .xls workbooks with formulas in formulas/, as real programs write them.

Each sheet is written once as a flat OpenDocument file for LibreOffice and
once as a Gnumeric file, then turned into .xls by
  soffice --headless --convert-to xls          (name-libreoffice.xls)
  ssconvert --recalc                            (name-gnumeric.xls)
and, for the kinds sheet, the Excel 95 form too (ssconvert's excel_biff7).
Every workbook is then read back by ssconvert and by LibreOffice into CSV and
compared with the values each formula should show; the script stops on the
first that differs, so the committed files read right in real software.

Needs LibreOffice Calc and Gnumeric (Debian: libreoffice-calc-nogui,
gnumeric). Run from this folder: python3 make_formula_workbooks.py
"""
import csv
import os
import re
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import escape, quoteattr

# Formulas are written with ";" between arguments; a cell is a str (text),
# a number, a bool, NA (the error constant; LibreOffice has none, so =NA()
# there) or None (no cell), or a formula: a pair with the value the sheet
# shows for it.
NA = object()

SHEETS = {
    # Every kind of stored result: number, text, boolean, error, empty text;
    # then a boolean and an error constant.
    "kinds": ("结果", [
        ["数字", "文字", "取整", "真假", "错误", "空文字"],
        [("=40+8", 48), ('="毛"&"巾"', "毛巾"), ("=ROUND(3.5*1.4;2)", 4.9), ("=1=1", "TRUE"),
         ("=1/0", "#DIV/0!"), ('=""', "")],
        [True, NA],
    ]),
    "products": ("货品资料", [
        ["货品代码", "品名规格(必填)", "货品类别", "计量单位", "库存数量", "进货价", "批发价", "零售价", "备注"],
        ["MJ01", ('="毛"&"巾"', "毛巾"), "日用", "条", ("=40+8", 48), 3.5, ("=F2*1.2", 4.2),
         ("=ROUND(F2*1.4;2)", 4.9), ('="进价"&F2', "进价3.5")],
        ["YS02", "牙刷", "日用", "支", 10, ("=1/0", "#DIV/0!"), 2, ("=ROUND(F3*1.4;2)", "#DIV/0!"), None],
        ["XZ03", ('="香"&"皂"', "香皂"), "日用", "块", ("=ROUND(10/3;2)", 3.33), 2, 3, 4, None],
    ]),
    "customers": ("客户资料", [
        ["客户名称(必填)", "联系人", "电话", "传真", "电子邮件", "QQ", "地址", "邮编", "应收款", "备注"],
        [('="李记"&"小卖部"', "李记小卖部"), "李", ('="0532-"&"8888"', "0532-8888"), None, None, None,
         None, None, ("=300+56.8", 356.8), None],
        ["王师傅", None, None, None, None, None, None, None, ("=ROUND(10/3;2)", 3.33), None],
        ["张三", None, None, None, None, None, None, None, ("=1/0", "#DIV/0!"), None],
    ]),
    "bills": ("单据明细", [
        ["货品代码", "品名规格(必填)", "数量", "单价"],
        ["MJ01", ('="毛"&"巾"', "毛巾"), ("=20+4", 24), ("=ROUND(3*1.4;2)", 4.2)],
        ["YS02", "牙刷", ("=1/0", "#DIV/0!"), 2],
    ]),
    "prices": ("批发价", [
        ["客户名称(必填)", "品名规格(必填)", "计量单位", "批发价"],
        ["老李", ('="毛"&"巾"', "毛巾"), "条", ("=ROUND(2.5*1.4;2)", 3.5)],
        ["老李", "牙刷", "条", ("=1/0", "#DIV/0!")],
    ]),
    "contacts": ("通讯录", [
        ["分组名称", "联系人", "手机号码"],
        ["朋友", ('="小"&"王"', "小王"), ('="138"&"00138000"', "13800138000")],
        ["朋友", "小李", ("=1/0", "#DIV/0!")],
    ]),
}

REF = re.compile(r"\b([A-Z]{1,2}[0-9]+)\b")
QUOTED = re.compile(r'("[^"]*")')


def outside_quotes(formula, change):
    return "".join(part if part.startswith('"') else change(part) for part in QUOTED.split(formula))


def fods(name, rows):
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
          'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"')
    out = [f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {ns}><office:body><office:spreadsheet>'
           f'<table:table table:name={quoteattr(name)}>']
    for row in rows:
        out.append("<table:table-row>")
        for cell in row:
            if cell is None:
                out.append("<table:table-cell/>")
            elif cell is NA:
                out.append('<table:table-cell table:formula="of:=NA()"/>')
            elif isinstance(cell, bool):
                out.append(f'<table:table-cell office:value-type="boolean" office:boolean-value="{str(cell).lower()}"/>')
            elif isinstance(cell, tuple):
                formula = outside_quotes(cell[0], lambda p: REF.sub(r"[.\1]", p))
                out.append(f"<table:table-cell table:formula={quoteattr('of:' + formula)}/>")
            elif isinstance(cell, str):
                out.append(f'<table:table-cell office:value-type="string"><text:p>{escape(cell)}</text:p>'
                           "</table:table-cell>")
            else:
                out.append(f'<table:table-cell office:value-type="float" office:value="{cell}"/>')
        out.append("</table:table-row>")
    out.append("</table:table></office:spreadsheet></office:body></office:document>\n")
    return "".join(out)


def gnumeric(name, rows):
    cells = []
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            if cell is None:
                continue
            if cell is NA:
                cells.append(f'<gnm:Cell Row="{r}" Col="{c}" ValueType="50">#N/A</gnm:Cell>')
            elif isinstance(cell, bool):
                cells.append(f'<gnm:Cell Row="{r}" Col="{c}" ValueType="20">{str(cell).upper()}</gnm:Cell>')
            elif isinstance(cell, tuple):
                formula = outside_quotes(cell[0], lambda p: p.replace(";", ","))
                cells.append(f'<gnm:Cell Row="{r}" Col="{c}">{escape(formula)}</gnm:Cell>')
            elif isinstance(cell, str):
                cells.append(f'<gnm:Cell Row="{r}" Col="{c}" ValueType="60">{escape(cell)}</gnm:Cell>')
            else:
                cells.append(f'<gnm:Cell Row="{r}" Col="{c}" ValueType="40">{cell}</gnm:Cell>')
    width = max(len(row) for row in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
            f"<gnm:SheetNameIndex><gnm:SheetName>{escape(name)}</gnm:SheetName></gnm:SheetNameIndex>"
            f"<gnm:Sheets><gnm:Sheet><gnm:Name>{escape(name)}</gnm:Name><gnm:MaxCol>{width - 1}</gnm:MaxCol>"
            f"<gnm:MaxRow>{len(rows) - 1}</gnm:MaxRow><gnm:Cells>{''.join(cells)}</gnm:Cells></gnm:Sheet>"
            "</gnm:Sheets></gnm:Workbook>\n")


def shown(cell):
    if cell is None:
        return ""
    if cell is NA:
        return "#N/A"
    if isinstance(cell, bool):
        return str(cell).upper()
    return cell[1] if isinstance(cell, tuple) else cell


def same(expected, text):
    if isinstance(expected, (int, float)) and not isinstance(expected, bool):
        try:
            return abs(float(text) - expected) < 1e-9
        except ValueError:
            return False
    # LibreOffice writes a boolean as TRUE or 1, depending on the format.
    return text == str(expected) or (expected == "TRUE" and text in ("1", "TRUE"))


def check(xls, rows, temp, latin=False):
    """Reads xls back into CSV with both programs and compares every cell."""
    out = os.path.join(temp, "check")
    os.makedirs(out, exist_ok=True)
    base = os.path.join(out, os.path.basename(xls))
    subprocess.run(["ssconvert", xls, base + ".gnumeric.csv"], check=True, capture_output=True)
    subprocess.run(["soffice", "--headless", "--convert-to", 'csv:Text - txt - csv (StarCalc):44,34,76',
                    "--outdir", out, xls], check=True, capture_output=True)
    for program, path in (("ssconvert", base + ".gnumeric.csv"), ("soffice", base[:-4] + ".csv")):
        with open(path, encoding="utf-8") as f:
            compare(xls, rows, list(csv.reader(f)), program, latin)


def compare(xls, rows, read, program, latin=False):
    """Compares the CSV rows program read from xls with what every cell shows."""
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            expected = shown(cell)
            got = read[r][c] if r < len(read) and c < len(read[r]) else ""
            if latin and isinstance(expected, str):
                # Excel 95 keeps a code page; Gnumeric writes Latin-1
                # and so loses the Chinese characters.
                expected = "".join(ch if ord(ch) < 256 else "?" for ch in expected)
            if not same(expected, got):
                raise SystemExit(f"{xls}: row {r + 1} column {c + 1} reads {got!r}, not {expected!r}")
    print(f"{os.path.basename(xls)} reads right in {program}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "formulas")
    os.makedirs(target, exist_ok=True)
    with tempfile.TemporaryDirectory() as temp:
        for key, (name, rows) in SHEETS.items():
            source = os.path.join(temp, key + "-libreoffice.fods")
            with open(source, "w", encoding="utf-8") as f:
                f.write(fods(name, rows))
            subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", temp, source], check=True,
                           capture_output=True)
            made = [(key + "-libreoffice.xls", None, False)]
            source = os.path.join(temp, key + "-gnumeric.gnumeric")
            with open(source, "w", encoding="utf-8") as f:
                f.write(gnumeric(name, rows))
            made.append((key + "-gnumeric.xls", "Gnumeric_Excel:excel_biff8", False))
            if key == "kinds":
                made.append((key + "-gnumeric-excel95.xls", "Gnumeric_Excel:excel_biff7", True))
            for file, exporter, latin in made:
                if exporter:
                    subprocess.run(["ssconvert", "--recalc", "-T", exporter, source, os.path.join(temp, file)],
                                   check=True, capture_output=True)
                check(os.path.join(temp, file), rows, temp, latin)
                shutil.copy(os.path.join(temp, file), os.path.join(target, file))


if __name__ == "__main__":
    main()
