#pragma once
// A quotation template as a spreadsheet program saves it, written with libxlsxwriter:
//   A1 "Teklif No" (bold), D1 "boş"; A3:D3 merged "Açıklama satırı"; row 5 captions;
//   row 6 the detail row: A6 "Toplam", B6:D6 bordered; A7:D7 merged "Son satır", E7 =D6*2.
#include <QString>

#include <xlsxwriter.h>

namespace vx::testing {

inline bool writeQuotationTemplate(const QString& path)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    worksheet_write_string(ws, 0, 0, "Teklif No", bold);
    worksheet_write_string(ws, 0, 3, "boş", nullptr);
    worksheet_merge_range(ws, 2, 0, 2, 3, "Açıklama satırı", nullptr);
    const char* captions[] = {"Grup", "Sıra", "Stok", "Tutar"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 4, lxw_col_t(c), captions[c], bold);
    worksheet_write_string(ws, 5, 0, "Toplam", border);
    for (int c = 1; c < 4; ++c) worksheet_write_blank(ws, 5, lxw_col_t(c), border);
    worksheet_merge_range(ws, 6, 0, 6, 3, "Son satır", nullptr);
    worksheet_write_formula(ws, 6, 4, "=D6*2", nullptr);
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
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Teklif");
    lxw_worksheet* sum = workbook_add_worksheet(wb, "Özet");
    lxw_format* border = workbook_add_format(wb);
    format_set_border(border, LXW_BORDER_THIN);
    worksheet_write_string(ws, 0, 0, "Teklif No", nullptr);
    const char* captions[] = {"Grup", "Sıra", "Stok", "Tutar"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 4, lxw_col_t(c), captions[c], nullptr);
    for (int c = 0; c < 4; ++c) worksheet_write_blank(ws, 5, lxw_col_t(c), border);
    worksheet_write_string(ws, 6, 0, "Toplam", nullptr);
    worksheet_write_formula(ws, 6, 4, "=SUM(D5:D6)", nullptr);
    worksheet_merge_range(ws, 7, 0, 7, 3, "Son satır", nullptr);
    worksheet_write_comment(ws, 7, 0, "Not");
    worksheet_write_formula(ws, 7, 4, "=Teklif!E7*2", nullptr);
    worksheet_write_string(ws, 12, 0, "Kod", nullptr);
    worksheet_write_string(ws, 12, 1, "Adet", nullptr);
    worksheet_write_string(ws, 13, 0, "K1", nullptr);
    worksheet_write_number(ws, 13, 1, 4, nullptr);
    worksheet_write_string(ws, 14, 0, "K2", nullptr);
    worksheet_write_number(ws, 14, 1, 5, nullptr);
    lxw_table_options table = {};
    table.name = const_cast<char*>("Kalemler");
    worksheet_add_table(ws, 12, 0, 14, 1, &table);
    worksheet_insert_image(ws, 19, 1, picture.toUtf8().constData());
    worksheet_set_selection(ws, 4, 2, 4, 2);
    lxw_row_t breaks[] = {11, 0};
    worksheet_set_h_pagebreaks(ws, breaks);
    worksheet_write_formula(sum, 0, 0, "=Teklif!E7", nullptr);
    worksheet_write_formula(sum, 1, 0, "=SUM(Teklif!D5:D6)", nullptr);
    worksheet_write_formula(sum, 2, 0, "=Teklif!A8", nullptr);
    worksheet_write_formula(sum, 3, 0, "=Teklif!A1", nullptr);
    worksheet_activate(sum);
    workbook_define_name(wb, "Toplam", "=Teklif!$E$7");
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace vx::testing
