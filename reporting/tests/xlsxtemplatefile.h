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

} // namespace vx::testing
