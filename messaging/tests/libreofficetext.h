#pragma once
// Reading Word documents back in the tests, through LibreOffice.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

// The document converted by LibreOffice with `filter` into the folder `folder` of `tmp`;
// answers the converted file's path (extension `suffix`).
inline QString libreOfficeConvert(const QString& docx, const QTemporaryDir& tmp, const QString& folder, const QString& filter,
                                  const QString& suffix)
{
    const QString out = tmp.filePath(folder);
    QDir().mkpath(out);
    QProcess p;
    // A profile of its own, so that parallel tests do not wait on each other's lock.
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(tmp.filePath(QStringLiteral("lo-profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), out, docx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QDir(out).filePath(QFileInfo(docx).completeBaseName() + u'.' + suffix);
}

// LibreOffice's plain text of a document (text boxes left out); empty when it could not convert it.
inline QString libreOfficeText(const QString& docx, const QTemporaryDir& tmp)
{
    QFile f(libreOfficeConvert(docx, tmp, QStringLiteral("lo"), QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove(u'\r');
    return text;
}

// The document as LibreOffice saves it again in Word's format (its own structure: a table
// grid, split runs, its styles part), written over `docx`; false when it could not.
inline bool libreOfficeResave(const QString& docx, const QTemporaryDir& tmp)
{
    const QString saved =
        libreOfficeConvert(docx, tmp, QStringLiteral("lo-docx"), QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx"));
    if (!QFile::exists(saved)) return false;
    QFile::remove(docx);
    return QFile::rename(saved, docx);
}

// The document as LibreOffice prints it, text boxes included: its PDF read by pdftotext.
inline QString libreOfficePrintedText(const QString& docx, const QTemporaryDir& tmp)
{
    const QString pdf = libreOfficeConvert(docx, tmp, QStringLiteral("lo-pdf"), QStringLiteral("pdf"), QStringLiteral("pdf"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}
