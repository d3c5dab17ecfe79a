#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

// LibreOffice's text of a workbook's first sheet (or the sheet numbered from 1), one list per
// line; empty when it could not convert the file (a damaged file would need a repair).
inline QList<QStringList> libreOfficeCsv(const QString& xlsx, const QTemporaryDir& tmp, int sheet = 1)
{
    const QString out = tmp.filePath("lo");
    QDir().mkpath(out);
    QProcess p;
    // A profile of its own, so that parallel tests do not wait on each other's lock.
    p.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(tmp.filePath("lo-profile")).toString(), "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false" +
                            (sheet == 1 ? QString() : ",false,false," + QString::number(sheet)),
                        "--outdir", out, xlsx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // A sheet named in the options is written as <name>-<sheet>.csv.
    const QString base = QFileInfo(xlsx).completeBaseName();
    const QStringList named = QDir(out).entryList({base + "-*.csv"}, QDir::Files);
    QFile f(QDir(out).filePath(sheet == 1 ? base + ".csv" : named.value(0)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> lines;
    // A small reader for the converter's CSV: quoted fields may hold commas and breaks.
    const QString text = QString::fromUtf8(f.readAll());
    QStringList line;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') field += c, ++i;
            else if (c == u'"') quoted = false;
            else field += c;
        } else if (c == u'"') quoted = true;
        else if (c == u',') line << field, field.clear();
        else if (c == u'\n') line << field, field.clear(), lines << line, line.clear();
        else if (c != u'\r') field += c;
    }
    if (!field.isEmpty() || !line.isEmpty()) lines << (line << field);
    return lines;
}
