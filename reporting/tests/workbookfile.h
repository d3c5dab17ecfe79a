#pragma once
// Workbooks written with libxlsxwriter; the .xls twin converted by LibreOffice.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vx::testing {

// A sheet: its name and its rows from row 1; a cell is a number, a text or empty (invalid).
using BookRow = std::vector<QVariant>;
using BookSheet = std::pair<QString, std::vector<BookRow>>;

// Inline strings (constant memory) or shared strings, as spreadsheet programs write them.
inline bool writeBook(const QString& path, const std::vector<BookSheet>& sheets, bool inlineStrings = false)
{
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!wb) return false;
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.toUtf8().constData());
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (!v.isValid()) continue;
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

// The workbook saved again as .xls by LibreOffice headless; empty when it could not convert.
inline QString convertToXls(const QString& xlsx, const QTemporaryDir& tmp)
{
    const QString out = tmp.filePath("xls");
    QDir().mkpath(out);
    QProcess p;
    p.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(tmp.filePath("lo-profile")).toString(), "--headless",
                        "--convert-to", "xls", "--outdir", out, xlsx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    const QString xls = QDir(out).filePath(QFileInfo(xlsx).completeBaseName() + ".xls");
    return QFileInfo(xls).isFile() ? xls : QString();
}

} // namespace vx::testing
