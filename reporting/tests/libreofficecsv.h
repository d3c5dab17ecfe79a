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

// LibreOffice's text of a workbook's first sheet, one list per line; empty when it could not
// convert the file (a damaged file would need a repair).
inline QList<QStringList> libreOfficeCsv(const QString& xlsx, const QTemporaryDir& tmp)
{
    const QString out = tmp.filePath("lo");
    QDir().mkpath(out);
    QProcess p;
    // A profile of its own, so that parallel tests do not wait on each other's lock.
    p.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(tmp.filePath("lo-profile")).toString(), "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false", "--outdir", out, xlsx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(QDir(out).filePath(QFileInfo(xlsx).completeBaseName() + ".csv"));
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
