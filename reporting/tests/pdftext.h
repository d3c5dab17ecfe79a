#pragma once
// Reading printed PDF files back in the tests, through poppler's pdftotext and pdfinfo.
#include "reporting/reportengine.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace vx::testing {

inline QString pdfTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page; `layout` keeps the words where they stand on the page.
inline QString pdfText(const QString& file, bool layout = true)
{
    return pdfTool(QStringLiteral("pdftotext"), layout ? QStringList{QStringLiteral("-layout"), file, QStringLiteral("-")}
                                                        : QStringList{file, QStringLiteral("-")});
}

// A line of pdfinfo by its key without the colon ("Pages", "Page size": "595 x 842 pts (A4)").
inline QString pdfInfo(const QString& file, const QString& key)
{
    for (const QString& l : pdfTool(QStringLiteral("pdfinfo"), {file}).split(u'\n'))
        if (l.startsWith(key + u':')) return l.mid(key.size() + 1).simplified();
    return QString();
}

inline QString pdfPageSize(const QString& file)
{
    return pdfInfo(file, QStringLiteral("Page size"));
}

// The lines that carry anything, each with its runs of blanks made one.
inline QStringList pdfLines(const QString& file)
{
    QStringList out;
    for (const QString& l : pdfText(file).split(u'\n'))
        if (!l.trimmed().isEmpty()) out << l.simplified();
    return out;
}

// While the result lives, what is handed to the report engine is printed into `file` as PDF
// in place of its own output; `seen` looks at each request first.
inline auto printIntoPdf(const QString& file, std::function<void(const RaporYazdirIstegi&)> seen = {})
{
    return raporYazdirSeam().scoped([file, seen](const RaporYazdirIstegi& r) {
        if (seen) seen(r);
        RaporYazdirIstegi pdf = r;
        pdf.Cikti = RaporCikti::Pdf;
        pdf.Dosya = file;
        raporYazdir(pdf);
    });
}

} // namespace vx::testing
