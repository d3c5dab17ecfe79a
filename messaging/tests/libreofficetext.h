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

// LibreOffice's plain text of a document (text boxes left out); empty when it could not convert it.
inline QString libreOfficeText(const QString& docx, const QTemporaryDir& tmp)
{
    const QString out = tmp.filePath(QStringLiteral("lo"));
    QDir().mkpath(out);
    QProcess p;
    // A profile of its own, so that parallel tests do not wait on each other's lock.
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(tmp.filePath(QStringLiteral("lo-profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
             QStringLiteral("--outdir"), out, docx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(QDir(out).filePath(QFileInfo(docx).completeBaseName() + QStringLiteral(".txt")));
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
    const QString out = tmp.filePath(QStringLiteral("lo-docx"));
    QDir().mkpath(out);
    QProcess p;
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(tmp.filePath(QStringLiteral("lo-profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx:MS Word 2007 XML"),
             QStringLiteral("--outdir"), out, docx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString saved = QDir(out).filePath(QFileInfo(docx).completeBaseName() + QStringLiteral(".docx"));
    if (!QFile::exists(saved)) return false;
    QFile::remove(docx);
    return QFile::rename(saved, docx);
}

// The document as LibreOffice prints it, text boxes included: its PDF read by pdftotext.
inline QString libreOfficePrintedText(const QString& docx, const QTemporaryDir& tmp)
{
    const QString out = tmp.filePath(QStringLiteral("lo-pdf"));
    QDir().mkpath(out);
    QProcess p;
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(tmp.filePath(QStringLiteral("lo-profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out, docx});
    EXPECT_TRUE(p.waitForFinished(120000)) << "soffice did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QDir(out).filePath(QFileInfo(docx).completeBaseName() + QStringLiteral(".pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}
