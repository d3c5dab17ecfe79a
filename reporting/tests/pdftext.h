#pragma once
// Reading printed PDF files back in the tests, through poppler's pdftotext and pdfinfo.
#include "reporting/reportengine.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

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

// A word of a page and where it stands, in points from the page's top left corner.
struct PdfWord {
    QString text;
    double x = 0, y = 0, right = 0;
    int page = 0;
};

// Every word of the file, in reading order (pdftotext's bounding boxes).
inline QList<PdfWord> pdfWords(const QString& file)
{
    QList<PdfWord> out;
    QXmlStreamReader r(pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    int page = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("page")) ++page;
        if (r.name() != QLatin1String("word")) continue;
        PdfWord w;
        w.page = page;
        w.x = r.attributes().value(QLatin1String("xMin")).toDouble();
        w.y = r.attributes().value(QLatin1String("yMin")).toDouble();
        w.right = r.attributes().value(QLatin1String("xMax")).toDouble();
        w.text = r.readElementText();
        out << w;
    }
    return out;
}

// The word `text` of the file, the first one or the nth (from 0); a word with no text when
// there is none.
inline PdfWord pdfWord(const QString& file, const QString& text, int nth = 0)
{
    for (const PdfWord& w : pdfWords(file))
        if (w.text == text && nth-- == 0) return w;
    return {};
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
