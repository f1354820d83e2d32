#!/usr/bin/env python3
"""Writes the small workbooks the workbook reader tests read.

sample.xlsx is put together by hand (zip + XML), so it holds the forms other
programs write and our own writer does not: shared strings with rich-text
runs and phonetic hints, inline strings, formulas with cached results and
one saved without its result, a custom date format, a boolean, an error,
cells without a reference, and a used range that starts at B3 on the second
(active) sheet.
sample.xls is written with xlwt (Debian package python3-xlwt).

Run from this folder: python3 make_workbooks.py
"""
import datetime
import zipfile

XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL_NS = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
LONG_TEXT = "长文本" * 20  # 60 characters

CONTENT_TYPES = XML + """<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""

ROOT_RELS = XML + """<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK = XML + f"""<workbook {NS} {REL_NS}>
<bookViews><workbookView activeTab="1"/></bookViews>
<sheets><sheet name="说明" sheetId="1" r:id="rId1"/><sheet name="货品" sheetId="2" r:id="rId2"/></sheets>
</workbook>"""

WORKBOOK_RELS = XML + """<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""

SHARED = XML + f"""<sst {NS} count="6" uniqueCount="6">
<si><t>货品代码</t></si>
<si><t>品名规格</t></si>
<si><r><t>单</t></r><r><rPr><b/></rPr><t>价</t></r><rPh sb="0" eb="1"><t>dan</t></rPh></si>
<si><t>001</t></si>
<si><t xml:space="preserve">  衬衫 </t></si>
<si><t>{LONG_TEXT}</t></si>
</sst>"""

STYLES = XML + f"""<styleSheet {NS}>
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/></numFmts>
<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="4"/><xf numFmtId="22"/></cellXfs>
</styleSheet>"""

SHEET1 = XML + f"""<worksheet {NS}><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>这一页不读</t></is></c></row>
</sheetData></worksheet>"""

# Used range B3:F7 on the active sheet; row 3 holds the titles.
SHEET2 = XML + f"""<worksheet {NS}><dimension ref="A1:Z99"/><sheetData>
<row r="3"><c r="B3" t="s"><v>0</v></c><c r="C3" t="s"><v>1</v></c><c r="D3" t="s"><v>2</v></c><c r="E3" t="inlineStr"><is><t>日期</t></is></c><c r="F3" t="inlineStr"><is><t>备注</t></is></c></row>
<row r="4"><c r="B4" t="s"><v>3</v></c><c r="C4" t="s"><v>4</v></c><c r="D4" s="2"><v>12.5</v></c><c r="E4" s="1"><v>41369</v></c><c r="F4" t="s"><v>5</v></c></row>
<row r="5"><c r="B5"><v>1002</v></c><c r="C5" t="str"><f>B5&amp;"号"</f><v>1002号</v></c><c r="D5"><f>D4*2</f><v>25</v></c><c r="E5" s="3"><v>41369.5</v></c><c r="F5" t="b"><v>1</v></c></row>
<row><c r="B6" t="inlineStr"><is><t>无引用</t></is></c><c><v>7</v></c><c t="e"><v>#N/A</v></c><c><f>B5*2</f><v></v></c></row>
<row r="7"><c r="F7" t="inlineStr"><is><t>末</t></is></c></row>
<row r="9"><c r="G9" s="2"/></row>
</sheetData></worksheet>"""


def make_xlsx(name):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/sharedStrings.xml", SHARED)
        z.writestr("xl/styles.xml", STYLES)
        z.writestr("xl/worksheets/sheet1.xml", SHEET1)
        z.writestr("xl/worksheets/sheet2.xml", SHEET2)


def make_xls(name):
    import xlwt

    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("客户资料")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    # Used range A1:D4; row 1 holds the titles.
    for col, title in enumerate(["客户名称", "联系人", "应收款", "日期"]):
        sheet.write(0, col, title)
    sheet.write(1, 0, "张三商行")
    sheet.write(1, 1, "张三")
    sheet.write(1, 2, 1234.5)
    sheet.write(1, 3, datetime.date(2013, 4, 5), date_style)
    sheet.write(2, 0, "李四")
    sheet.write(2, 2, 7)
    sheet.write(3, 0, LONG_TEXT)
    sheet.write(3, 1, "13800138000")
    book.add_sheet("其他").write(0, 0, "不读")
    book.save(name)


if __name__ == "__main__":
    make_xlsx("sample.xlsx")
    make_xls("sample.xls")
