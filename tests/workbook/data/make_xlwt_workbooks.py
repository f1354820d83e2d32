#!/usr/bin/env python3
"""Writes the .xls workbooks of formulas/ that python-xlwt makes: name-xlwt.xls.

xlwt computes nothing: it stores every formula with the empty text as its
result and no request to compute it on opening, so a reader that takes the
stored result finds "" where the sheet shows 48. One workbook per import
template; the importer refuses each row holding a formula, naming the cell,
and stores the others.

Every workbook is then opened by LibreOffice (which computes the formulas)
into CSV and compared with the values each formula should show; the script
stops on the first that differs, so the formulas are sound.

Needs python3-xlwt and LibreOffice Calc (Debian: python3-xlwt,
libreoffice-calc-nogui). Run from this folder: python3 make_xlwt_workbooks.py
"""
import csv
import os
import shutil
import subprocess
import tempfile

import xlwt

from make_formula_workbooks import compare

# A cell is a str (text), a number, None (no cell) or a formula: a pair of
# the formula as xlwt takes it (without "=", "," between arguments) and the
# value the sheet shows for it.
SHEETS = {
    "products": ("货品资料", [
        ["货品代码", "品名规格(必填)", "货品类别", "计量单位", "库存数量", "进货价", "批发价", "零售价", "备注"],
        ["MJ01", "毛巾", "日用", "条", ("40+8", 48), 3.5, 4.2, 4.9, None],
        ["YS02", "牙刷", "日用", "支", 10, 2, ("ROUND(3.2*1.4,2)", 4.48), 5, None],
        ["XZ03", ('CONCATENATE("香","皂")', "香皂"), "日用", "块", 5, 2, 3, 4, None],
        ["FZ04", "肥皂", "日用", "块", 6, 1, 2, 3, "无公式"],
    ]),
    "customers": ("客户资料", [
        ["客户名称(必填)", "联系人", "电话", "传真", "电子邮件", "QQ", "地址", "邮编", "应收款", "备注"],
        ["李记小卖部", "李", None, None, None, None, None, None, ("300+56.8", 356.8), None],
        [('CONCATENATE("王","师傅")', "王师傅"), None, None, None, None, None, None, None, 3, None],
        ["张三", "张", None, None, None, None, None, None, 12, None],
    ]),
    "suppliers": ("供应商资料", [
        ["供应商名称(必填)", "联系人", "电话", "传真", "电子邮件", "QQ", "地址", "邮编", "应付款", "备注"],
        ["东方批发", None, ('"0532-"&"6666"', "0532-6666"), None, None, None, None, None, 20, None],
        ["西城商行", "赵", None, None, None, None, None, None, ("200+0.5", 200.5), None],
        ["南门货栈", "钱", None, None, None, None, None, None, 100, None],
    ]),
    "prices": ("批发价", [
        ["客户名称(必填)", "品名规格(必填)", "计量单位", "批发价"],
        ["老李", "毛巾", "条", 3],
        ["老李", "牙刷", "条", ("ROUND(2.5*1.4,2)", 3.5)],
    ]),
    "contacts": ("通讯录", [
        ["分组名称", "联系人", "手机号码"],
        ["朋友", "小王", ('"138"&"00138000"', "13800138000")],
        ["朋友", "小李", "13900139000"],
    ]),
    "bills": ("单据明细", [
        ["货品代码", "品名规格(必填)", "数量", "单价"],
        ["MJ01", "毛巾", ("20+4", 24), ("ROUND(3*1.4,2)", 4.2)],
        ["YS02", "牙刷", 2, 1.5],
    ]),
}


def write(path, name, rows):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet(name)
    for r, row in enumerate(rows):
        for c, cell in enumerate(row):
            if cell is None:
                continue
            if isinstance(cell, tuple):
                sheet.write(r, c, xlwt.Formula(cell[0]))
            else:
                sheet.write(r, c, cell)
    book.save(path)


def check(xls, rows, temp):
    """Reads xls back into CSV with LibreOffice and compares every cell."""
    out = os.path.join(temp, "check")
    os.makedirs(out, exist_ok=True)
    # A profile of its own, so a LibreOffice already running does not take the job.
    profile = "-env:UserInstallation=file://" + os.path.join(temp, "profile")
    subprocess.run(["soffice", profile, "--headless", "--convert-to", 'csv:Text - txt - csv (StarCalc):44,34,76',
                    "--outdir", out, xls], check=True, capture_output=True)
    with open(os.path.join(out, os.path.basename(xls)[:-4] + ".csv"), encoding="utf-8") as f:
        compare(xls, rows, list(csv.reader(f)), "LibreOffice")


def main():
    # The folder is committed with the other programs' workbooks.
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "formulas")
    with tempfile.TemporaryDirectory() as temp:
        for key, (name, rows) in SHEETS.items():
            made = os.path.join(temp, key + "-xlwt.xls")
            write(made, name, rows)
            check(made, rows, temp)
            shutil.copy(made, target)


if __name__ == "__main__":
    main()
