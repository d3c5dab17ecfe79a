/*
 * Hands a file to an outside program by trying one route after another: the desktop's handler
 * first, then an installed office suite, and last a program the user names. u4DosyaAc checks that
 * the file exists before the chain starts, and a false from one helper is what moves it on to the
 * next route.
 */
#include "framework/u4dosyaui.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vx {

bool openWithDesktop(const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) return true;
    // Without a screen no program can show the file.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return openWithOffice(path);
}

bool openWithOffice(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    // A program that is found but fails to start does not end the search: the second name is still
    // tried.
    for (const char* office : {"libreoffice", "soffice"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(office));
        if (!program.isEmpty() && QProcess::startDetached(program, {file})) return true;
    }
    return false;
}

void u4DosyaAc(const QString& Klasor, const QString& DosyaAdi, QWidget*)
{
    const QString folder = Klasor.trimmed();
    const QString name = DosyaAdi.trimmed();
    // With a blank Klasor the name stands alone, so DosyaAdi may then carry a full path.
    const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
    if (name.isEmpty() || !QFileInfo::exists(path)) {
        u4Uyari(QStringLiteral("Dosya açılamıyor"));
        return;
    }
    if (openWithDesktop(path)) return;

    // Like the system's open-with dialog, cancelling it is no failure.
    QString program;
    if (!dialogHost().input(QStringLiteral("Birlikte Aç"), QStringLiteral("Dosyayı açacak program"), program, false))
        return;
    program = program.trimmed();
    // A blank answer is reported like a failed start; only cancelling the prompt above stays
    // silent.
    if (program.isEmpty() || !QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()}))
        u4Uyari(QStringLiteral("Dosya açılamıyor"));
}

} // namespace vx
