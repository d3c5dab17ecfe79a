/*
 * Writes the templates that the filling tests start from, each with its detail row at row 6 and
 * with content below that has to move. The first two come straight from libxlsxwriter. The third
 * is written the same way and closed, then its package is opened again and its XML parts are
 * edited or added, to get shared formulas, an external link and a pivot table. Cell positions,
 * cached values and part names are what the tests compare with, so a change here needs the
 * matching change there. Each function returns false when its file could not be made.
 */
#pragma once
// A quotation template as a spreadsheet program saves it, written with libxlsxwriter:
//   A1 "Teklif No" (bold), D1 "boş"; A3:D3 merged "Açıklama satırı"; row 5 captions;
//   row 6 the detail row: A6 "Toplam", B6:D6 bordered; A7:D7 merged "Son satır", E7 =D6*2.
#include "reporting/zipparts.h"

#include <QString>

#include <xlsxwriter.h>

namespace vx::testing {

inline bool writeQuotationTemplate(const QString& path)
{
    // Nothing is on disk until workbook_close, which writes the file and frees the workbook with
    // its sheets and formats. Its result is therefore the one to return, and none of the pointers
    // may be used after it.
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    // libxlsxwriter counts rows and columns from 0 while XlsxTemplate counts from 1: (6, 4) below
    // is E7, which the tests address as (7, 5).
    worksheet_write_string(ws, 0, 0, "Teklif No", bold);
    worksheet_write_string(ws, 0, 3, "boş", nullptr);
    worksheet_merge_range(ws, 2, 0, 2, 3, "Açıklama satırı", nullptr);
    const char* captions[] = {"Grup", "Sıra", "Stok", "Tutar"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 4, lxw_col_t(c), captions[c], bold);
    // The detail row carries a text as well as borders, so a test can tell that new rows copy its
    // look and not its content.
    worksheet_write_string(ws, 5, 0, "Toplam", border);
    // A blank cell is stored only if it has a format; without the border these cells would not be
    // in the file at all.
    for (int c = 1; c < 4; ++c) worksheet_write_blank(ws, 5, lxw_col_t(c), border);
    worksheet_merge_range(ws, 6, 0, 6, 3, "Son satır", nullptr);
    worksheet_write_formula(ws, 6, 4, "=D6*2", nullptr);
    // Columns A to E get 14 characters; columns further right keep the default width, which a test
    // reads too.
    worksheet_set_column(ws, 0, 4, 14, nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

// A template whose lower part is linked: sheet "Teklif" with the captions on row 5, the
// detail row 6 (bordered), row 7 "Toplam" with E7 =SUM(D5:D6), A8:D8 merged "Son satır"
// with a comment and E8 =Teklif!E7*2, a page break under row 11, a table on A13:B15 and a
// picture anchored at B20;
// sheet "Özet" in front with A1 =Teklif!E7, A2 =SUM(Teklif!D5:D6), A3 =Teklif!A8 and
// A4 =Teklif!A1, and the name "Toplam" for Teklif!$E$7. "Teklif" has C5 selected.
inline bool writeLinkedTemplate(const QString& path, const QString& picture)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) return false;
    // The order of adding fixes the part names: "Teklif" becomes sheet1.xml and "Özet" sheet2.xml,
    // and the tests read them by these names.
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    lxw_worksheet* sum = workbook_add_worksheet(wb, "Özet");
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    worksheet_write_string(ws, 0, 0, "Teklif No", nullptr);
    const char* captions[] = {"Grup", "Sıra", "Stok", "Tutar"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 4, lxw_col_t(c), captions[c], nullptr);
    for (int c = 0; c < 4; ++c) worksheet_write_blank(ws, 5, lxw_col_t(c), border);
    worksheet_write_string(ws, 6, 0, "Toplam", nullptr);
    // The sum ends on the detail row itself, so rows inserted there must stretch it.
    worksheet_write_formula(ws, 6, 4, "=SUM(D5:D6)", nullptr);
    worksheet_merge_range(ws, 7, 0, 7, 3, "Son satır", nullptr);
    // A comment is stored twice, as text with its cell in one part and as a box with row numbers
    // in a VML drawing. Both have to follow the moved cell.
    worksheet_write_comment(ws, 7, 0, "Not");
    // Names its own sheet on purpose: such a reference must move like a bare one.
    worksheet_write_formula(ws, 7, 4, "=Teklif!E7*2", nullptr);
    worksheet_write_string(ws, 12, 0, "Kod", nullptr);
    worksheet_write_string(ws, 12, 1, "Adet", nullptr);
    worksheet_write_string(ws, 13, 0, "K1", nullptr);
    worksheet_write_number(ws, 13, 1, 4, nullptr);
    worksheet_write_string(ws, 14, 0, "K2", nullptr);
    worksheet_write_number(ws, 14, 1, 5, nullptr);
    lxw_table_options table = {};
    table.name = const_cast<char*>("Kalemler");
    // Rows 12 to 14 and columns 0 to 1, which is A13:B15. The range is kept in a part of its own,
    // apart from the cells.
    worksheet_add_table(ws, 12, 0, 14, 1, &table);
    // The picture file has to exist already, since the writer opens it here.
    worksheet_insert_image(ws, 19, 1, picture.toUtf8().constData());
    // C5 and not A1, so that a test can see the selection being reset.
    worksheet_set_selection(ws, 4, 2, 4, 2);
    // The list ends with 0. The value 11 puts the break between rows 11 and 12.
    lxw_row_t breaks[] = {11, 0};
    worksheet_set_h_pagebreaks(ws, breaks);
    worksheet_write_formula(sum, 0, 0, "=Teklif!E7", nullptr);
    worksheet_write_formula(sum, 1, 0, "=SUM(Teklif!D5:D6)", nullptr);
    worksheet_write_formula(sum, 2, 0, "=Teklif!A8", nullptr);
    // A1 lies above the detail row: the one reference on this sheet that must not change.
    worksheet_write_formula(sum, 3, 0, "=Teklif!A1", nullptr);
    // Brings the second sheet to the front, which a filled workbook has to undo.
    worksheet_activate(sum);
    workbook_define_name(wb, "Toplam", "=Teklif!$E$7");
    return workbook_close(wb) == LXW_NO_ERROR;
}

// A template whose rows are referred to in the ways a spreadsheet program also writes:
// sheet "Teklif" (filled) with A5 "Kod", B5 "Adet", D5 1; the detail row 6 (bordered);
// A7 "Toplam", B7 =SUM(B5:B6), D7 3; B8 100, B9 200; E1 =[1]Teklif!B8 (another workbook,
// whose cached B8 is 77); the shared formulas H6:H7 =D5, =D6, J1:J2 =A1, =A2, F8:F9 =B8*2, =B9*2;
// a pivot table at K20:K21 summing "Adet" over Teklif!A5:B7 (a cache refreshed on loading).
// Sheet "Özet": A1 =SUM(Teklif!8:9), A2 =SUM(Teklif!$B:$B), A3 =SUM(Teklif:'Sayfa 3'!B8),
// A4 =SUM(Özet:'Sayfa 3'!B8) (cached 7), A5 =[1]Teklif!B8, D1:D3 the shared =Teklif!D5*2 … D7*2 with
// cached values 2, 0, 6, E1:E2 the shared =Teklif!A1, =Teklif!A2. Sheet "Sayfa 3": B8 7,
// B11 1000. The name "Alt" is Teklif!$8:$9; an unused second pivot cache reads 'Sayfa 3'!A1:B9.
inline bool writeReferencingTemplate(const QString& path)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    lxw_worksheet* sum = workbook_add_worksheet(wb, "Özet");
    lxw_worksheet* third = workbook_add_worksheet(wb, "Sayfa 3");
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    worksheet_write_string(ws, 0, 0, "Teklif No", nullptr);
    // The number is stored as the formula's cached result. The other workbook's rows do not move,
    // so this formula and its 77 must outlast the fill.
    worksheet_write_formula_num(ws, 0, 4, "=[1]Teklif!B8", nullptr, 77);
    worksheet_write_string(ws, 4, 0, "Kod", nullptr);
    worksheet_write_string(ws, 4, 1, "Adet", nullptr);
    worksheet_write_number(ws, 4, 3, 1, nullptr);
    for (int c = 0; c < 4; ++c) worksheet_write_blank(ws, 5, lxw_col_t(c), border);
    worksheet_write_string(ws, 6, 0, "Toplam", nullptr);
    worksheet_write_formula(ws, 6, 1, "=SUM(B5:B6)", nullptr);
    worksheet_write_number(ws, 6, 3, 3, nullptr);
    worksheet_write_string(ws, 7, 0, "K8", nullptr);
    worksheet_write_number(ws, 7, 1, 100, nullptr);
    worksheet_write_number(ws, 8, 1, 200, nullptr);
    // The pairs from here to J2 are written as plain formulas and turned into shared ones by edit
    // further down. It looks for these exact texts, so a formula changed here must be changed
    // there as well.
    worksheet_write_formula(ws, 5, 7, "=D5", nullptr);
    worksheet_write_formula(ws, 6, 7, "=D6", nullptr);
    worksheet_write_formula(ws, 7, 5, "=B8*2", nullptr);
    worksheet_write_formula(ws, 8, 5, "=B9*2", nullptr);
    worksheet_write_formula(ws, 0, 9, "=A1", nullptr);
    worksheet_write_formula(ws, 1, 9, "=A2", nullptr);
    worksheet_write_formula(sum, 0, 0, "=SUM(Teklif!8:9)", nullptr);
    worksheet_write_formula(sum, 1, 0, "=SUM(Teklif!$B:$B)", nullptr);
    // What a span covers depends on the order of the sheets: Teklif, Özet, Sayfa 3. This one
    // includes the filled sheet and must move.
    worksheet_write_formula(sum, 2, 0, "=SUM(Teklif:'Sayfa 3'!B8)", nullptr);
    // This span starts after Teklif, so it must stay and keep its cached 7, the value of B8 on
    // "Sayfa 3".
    worksheet_write_formula_num(sum, 3, 0, "=SUM(Özet:'Sayfa 3'!B8)", nullptr, 7);
    worksheet_write_formula_num(sum, 4, 0, "=[1]Teklif!B8", nullptr, 77);
    // The cached values fit the cells as written: D5 is 1 and gives 2, D6 is empty and gives 0, D7
    // is 3 and gives 6.
    for (int r = 0; r < 3; ++r)
        worksheet_write_formula_num(sum, lxw_row_t(r), 3, QStringLiteral("=Teklif!D%1*2").arg(r + 5).toUtf8().constData(), nullptr,
                                    r == 0 ? 2 : r == 1 ? 0 : 6);
    worksheet_write_formula(sum, 0, 4, "=Teklif!A1", nullptr);
    worksheet_write_formula(sum, 1, 4, "=Teklif!A2", nullptr);
    worksheet_write_number(third, 7, 1, 7, nullptr);
    // Lets the sum over the span show whether it moved: at B8 it is 100 + 7, and after three
    // inserted rows it reads B11 on each sheet, 100 + 1000.
    worksheet_write_number(third, 10, 1, 1000, nullptr);
    workbook_define_name(wb, "Alt", "=Teklif!$8:$9");
    if (workbook_close(wb) != LXW_NO_ERROR) return false;

    // What the writer has no calls for, put in as a spreadsheet program saves it.
    try {
        // Can only be done after workbook_close, when the package is complete on disk.
        vx::ZipParts zip(path);
        // Replaces every occurrence of each text in one part, in the order given. A text that is
        // not found throws, so different output from the writer makes the template fail instead of
        // leaving a plain formula where a test expects a shared one.
        const auto edit = [&](const QString& part, const QList<std::pair<QString, QString>>& changes) {
            QString xml = QString::fromUtf8(zip.read(part, false));
            for (const auto& [from, to] : changes) {
                if (!xml.contains(from)) throw vx::ZipPartsError((part + ": " + from).toStdString());
                xml.replace(from, to);
            }
            zip.write(part, xml.toUtf8());
        };
        // The r prefix has to be declared with the main namespace, because the external link below
        // uses r:id.
        const QString main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
        const QString rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        const QString type = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
        // In a shared group only the first cell holds the formula, with the range and the group's
        // number si; the others hold just the number. H7 thus gets its D6 from D5 moved down by
        // one row. The numbers count per sheet, so sheet2 below starts at 0 again.
        edit("xl/worksheets/sheet1.xml", {{"<f>D5</f>", "<f t=\"shared\" ref=\"H6:H7\" si=\"0\">D5</f>"},
                                          {"<f>D6</f>", "<f t=\"shared\" si=\"0\"/>"},
                                          {"<f>A1</f>", "<f t=\"shared\" ref=\"J1:J2\" si=\"1\">A1</f>"},
                                          {"<f>A2</f>", "<f t=\"shared\" si=\"1\"/>"},
                                          {"<f>B8*2</f>", "<f t=\"shared\" ref=\"F8:F9\" si=\"2\">B8*2</f>"},
                                          {"<f>B9*2</f>", "<f t=\"shared\" si=\"2\"/>"}});
        edit("xl/worksheets/sheet2.xml", {{"<f>Teklif!D5*2</f>", "<f t=\"shared\" ref=\"D1:D3\" si=\"0\">Teklif!D5*2</f>"},
                                          {"<f>Teklif!D6*2</f>", "<f t=\"shared\" si=\"0\"/>"},
                                          {"<f>Teklif!D7*2</f>", "<f t=\"shared\" si=\"0\"/>"},
                                          {"<f>Teklif!A1</f>", "<f t=\"shared\" ref=\"E1:E2\" si=\"1\">Teklif!A1</f>"},
                                          {"<f>Teklif!A2</f>", "<f t=\"shared\" si=\"1\"/>"}});
        // The link carries a copy of B8 from the other workbook, with the same 77 as the formulas'
        // cached value. The [1] in those formulas means the first entry in the workbook's list of
        // external references.
        zip.write("xl/externalLinks/externalLink1.xml",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<externalLink " + main +
                   "><externalBook r:id=\"rId1\"><sheetNames><sheetName val=\"Teklif\"/></sheetNames><sheetDataSet>"
                   "<sheetData sheetId=\"0\"><row r=\"8\"><cell r=\"B8\"><v>77</v></cell></row></sheetData></sheetDataSet>"
                   "</externalBook></externalLink>")
                      .toUtf8());
        // Gives rId1 in the link its target. The mode External marks it as a file outside the
        // package, and none is written here.
        zip.write("xl/externalLinks/_rels/externalLink1.xml.rels",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                   rel + "externalLinkPath\" Target=\"fiyatlar.xlsx\" TargetMode=\"External\"/></Relationships>")
                      .toUtf8());
        // Both caches share this text and differ only in their source. No records are stored, and
        // refreshOnLoad makes the program read the source range when it opens the file, so the
        // pivot sum comes from the filled rows.
        const auto cache = [&](const QString& source) {
            return ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<pivotCacheDefinition " + main +
                    " refreshOnLoad=\"1\" saveData=\"0\" createdVersion=\"3\" refreshedVersion=\"3\" minRefreshableVersion=\"3\" "
                    "recordCount=\"0\"><cacheSource type=\"worksheet\">" + source +
                    "</cacheSource><cacheFields count=\"2\"><cacheField name=\"Kod\" numFmtId=\"0\"><sharedItems/></cacheField>"
                    "<cacheField name=\"Adet\" numFmtId=\"0\"><sharedItems containsSemiMixedTypes=\"0\" containsString=\"0\" "
                    "containsNumber=\"1\" containsInteger=\"1\" minValue=\"0\" maxValue=\"0\"/></cacheField></cacheFields>"
                    "</pivotCacheDefinition>")
                .toUtf8();
        };
        zip.write("xl/pivotCache/pivotCacheDefinition1.xml", cache("<worksheetSource ref=\"A5:B7\" sheet=\"Teklif\"/>"));
        // No relationship, content type or workbook entry names this one. It serves to show that a
        // source on another sheet keeps its range.
        zip.write("xl/pivotCache/pivotCacheDefinition2.xml", cache("<worksheetSource ref=\"A1:B9\" sheet=\"Sayfa 3\"/>"));
        // The cacheId must match the entry put into workbook.xml below. Fields count from 0, so
        // fld 1 is "Adet", the second field of the cache. The location covers two cells, the title
        // in K20 and the sum in K21.
        zip.write("xl/pivotTables/pivotTable1.xml",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<pivotTableDefinition " + main +
                   " name=\"Özet1\" cacheId=\"1\" dataCaption=\"Değerler\" applyNumberFormats=\"0\" applyBorderFormats=\"0\" "
                   "applyFontFormats=\"0\" applyPatternFormats=\"0\" applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" "
                   "updatedVersion=\"3\" minRefreshableVersion=\"3\" createdVersion=\"3\" useAutoFormatting=\"1\" "
                   "itemPrintTitles=\"1\" indent=\"0\" outline=\"1\" outlineData=\"1\"><location ref=\"K20:K21\" "
                   "firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"0\"/><pivotFields count=\"2\"><pivotField showAll=\"0\"/>"
                   "<pivotField dataField=\"1\" showAll=\"0\"/></pivotFields><rowItems count=\"1\"><i/></rowItems>"
                   "<colItems count=\"1\"><i/></colItems><dataFields count=\"1\"><dataField name=\"Toplam Adet\" fld=\"1\" "
                   "baseField=\"0\" baseItem=\"0\"/></dataFields></pivotTableDefinition>")
                      .toUtf8());
        // Ties the pivot table to its cache. The sheet's relationships below lead to the table,
        // and the workbook's lead to the same cache.
        zip.write("xl/pivotTables/_rels/pivotTable1.xml.rels",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                   rel + "pivotCacheDefinition\" Target=\"../pivotCache/pivotCacheDefinition1.xml\"/></Relationships>")
                      .toUtf8());
        // Written whole and not edited, since this sheet has no picture, comment or table that
        // would bring relationships of its own. Adding one above would mean merging them here.
        zip.write("xl/worksheets/_rels/sheet1.xml.rels",
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                   rel + "pivotTable\" Target=\"../pivotTables/pivotTable1.xml\"/></Relationships>")
                      .toUtf8());
        // The ids 90 and 91 keep clear of the low ones the writer gives out; workbook.xml refers
        // to both.
        edit("xl/_rels/workbook.xml.rels",
             {{"</Relationships>", "<Relationship Id=\"rId90\" Type=\"" + rel + "externalLink\" Target=\"externalLinks/externalLink1.xml\"/>"
                                   "<Relationship Id=\"rId91\" Type=\"" + rel +
                                   "pivotCacheDefinition\" Target=\"pivotCache/pivotCacheDefinition1.xml\"/></Relationships>"}});
        // The schema fixes the order of these elements: external references come right after the
        // sheets and before the defined names, pivot caches near the end.
        edit("xl/workbook.xml", {{"</sheets>", "</sheets><externalReferences><externalReference r:id=\"rId90\"/></externalReferences>"},
                                 {"</workbook>", "<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId91\"/></pivotCaches></workbook>"}});
        // Each new part needs its content type here, or a spreadsheet program does not know what
        // it is.
        edit("[Content_Types].xml",
             {{"</Types>", "<Override PartName=\"/xl/externalLinks/externalLink1.xml\" ContentType=\"" + type + "externalLink+xml\"/>"
                           "<Override PartName=\"/xl/pivotCache/pivotCacheDefinition1.xml\" ContentType=\"" + type +
                           "pivotCacheDefinition+xml\"/><Override PartName=\"/xl/pivotTables/pivotTable1.xml\" ContentType=\"" + type +
                           "pivotTable+xml\"/></Types>"}});
        zip.close();
    } catch (const vx::ZipPartsError&) {
        // A text that edit did not find ends here too, so the caller's check on the result covers
        // it.
        return false;
    }
    return true;
}

} // namespace vx::testing
