#!/usr/bin/env python3
"""Writes the spreadsheet fixtures of tamvelor-cat's import tests, byte for byte the same on
every run (fixed time stamps): stock.xlsx and stock.ods, each two sheets, the first holding what
import must read (shared, rich and inline strings, numbers, dates, booleans, gaps between cells
and rows, escaped line breaks), the second a one-record sheet named "Второй"."""
import zipfile

STAMP = (2026, 12, 1, 0, 0, 0)


def write(name, parts):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts:
            info = zipfile.ZipInfo(part, STAMP)
            info.compress_type = zipfile.ZIP_STORED if part == "mimetype" else zipfile.ZIP_DEFLATED
            z.writestr(info, text)


shared = ["Код", "Цена", "Линия_x000D_\nвторая", "Системные требования", "Дисков"]
sst = "".join(f"<si><t>{s}</t></si>" for s in shared)
# A rich-text string of two runs, and a phonetic guide that is no part of the text.
sst += '<si><r><rPr><b/></rPr><t xml:space="preserve">Игра </t></r><r><t>дракона</t></r><rPh sb="0" eb="1"><t>x</t></rPh></si>'
xlsx_sheet1 = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Название</t></is></c>'
    '<c r="C1" t="s"><v>1</v></c><c r="D1" t="inlineStr"><is><t>Описание</t></is></c>'
    '<c r="E1" t="s"><v>4</v></c><c r="F1" t="inlineStr"><is><t>Жанр</t></is></c>'
    '<c r="G1" t="s"><v>3</v></c></row>'
    # gaps: E2 missing; a date by a built-in format and one by a custom format
    '<row r="2"><c r="A2"><v>42</v></c><c r="B2" t="s"><v>5</v></c><c r="C2"><v>199.5</v></c>'
    '<c r="D2" s="1"><v>45356</v></c><c r="F2" t="inlineStr"><is><t xml:space="preserve"> Стратегия </t></is></c>'
    '<c r="G2" s="2"><v>45356.75</v></c></row>'
    # rows 3 and 4 missing; a formula's text result, numbers, a boolean, an error value
    '<row r="5"><c r="A5" t="str"><f>"0042"</f><v>0042</v></c><c r="B5" t="s"><v>2</v></c>'
    '<c r="C5"><v>0.1</v></c><c r="D5"><v>1E+21</v></c><c r="E5" t="b"><v>1</v></c>'
    '<c r="F5" t="e"><v>#N/A</v></c><c r="G5"><v>1.5E-7</v></c></row>'
    '</sheetData></worksheet>'
)
xlsx_sheet2 = (
    '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
    '<row r="1"><c r="A1" t="inlineStr"><is><t>Код</t></is></c><c r="B1" t="inlineStr"><is><t>Название</t></is></c></row>'
    '<row r="2"><c r="A2"><v>7</v></c><c r="B2" t="inlineStr"><is><t>Второй лист</t></is></c></row>'
    '</sheetData></worksheet>'
)
write("stock.xlsx", [
    ("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
    ("xl/workbook.xml",
     '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
     '<sheet name="Диски" sheetId="1" r:id="rId1"/><sheet name="Второй" sheetId="2" r:id="rId2"/></sheets></workbook>'),
    ("xl/_rels/workbook.xml.rels",
     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
     '<Relationship Id="rId2" Type="worksheet" Target="worksheets/sheet2.xml"/>'
     '<Relationship Id="rId1" Type="worksheet" Target="/xl/worksheets/sheet1.xml"/></Relationships>'),
    ("xl/styles.xml",
     '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
     '<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\\ &quot;г.&quot;"/></numFmts>'
     '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>'),
    ("xl/sharedStrings.xml", f'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">{sst}</sst>'),
    ("xl/worksheets/sheet1.xml", xlsx_sheet1),
    ("xl/worksheets/sheet2.xml", xlsx_sheet2),
])

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def cell(text):
    return f'<table:table-cell office:value-type="string"><text:p>{text}</text:p></table:table-cell>'


ods_content = (
    f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {NS}><office:body><office:spreadsheet>'
    '<table:table table:name="Диски">'
    '<table:table-column table:number-columns-repeated="6"/>'
    '<table:table-header-rows><table:table-row>' + cell("Код") + cell("Название") + cell("Цена") + cell("Описание")
    + cell("Дисков") + cell("Жанр") + '</table:table-row></table:table-header-rows>'
    '<table:table-row>'
    '<table:table-cell office:value-type="float" office:value="42"><text:p>42</text:p></table:table-cell>'
    '<table:table-cell office:value-type="string"><text:p>Игра <text:span>дракона</text:span></text:p>'
    '<office:annotation><text:p>заметка</text:p></office:annotation></table:table-cell>'
    '<table:table-cell office:value-type="currency" office:currency="RUB" office:value="199.5"><text:p>199,50 ₽</text:p></table:table-cell>'
    '<table:table-cell office:value-type="date" office:date-value="2024-03-05T18:00:00"><text:p>05.03.24</text:p></table:table-cell>'
    '<table:table-cell/>'
    '<table:table-cell office:value-type="string"><text:p><text:s/>Стратегия<text:s text:c="2"/></text:p></table:table-cell>'
    '</table:table-row>'
    # an empty row between, then two paragraphs in one cell and a cell repeated across two columns
    '<table:table-row><table:table-cell table:number-columns-repeated="6"/></table:table-row>'
    '<table:table-row>'
    '<table:table-cell office:value-type="string"><text:p>0042</text:p></table:table-cell>'
    '<table:table-cell office:value-type="string"><text:p>Линия</text:p><text:p>вторая</text:p></table:table-cell>'
    '<table:table-cell office:value-type="float" office:value="0.1" table:number-columns-repeated="2"><text:p>0,1</text:p></table:table-cell>'
    '<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>ИСТИНА</text:p></table:table-cell>'
    '<table:covered-table-cell/>'
    '</table:table-row>'
    # the sheet's empty end, a million rows in one element
    '<table:table-row table:number-rows-repeated="1048571"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
    '</table:table>'
    '<table:table table:name="Второй"><table:table-row>' + cell("Код") + cell("Название") + '</table:table-row>'
    '<table:table-row>' + cell("7") + cell("Второй лист") + '</table:table-row></table:table>'
    '</office:spreadsheet></office:body></office:document-content>'
)
write("stock.ods", [
    ("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
    ("META-INF/manifest.xml", "<manifest/>"),
    ("content.xml", ods_content),
])
