#include "framework/u4dosyaui.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace vx {

void u4DosyaAc(const QString& Klasor, const QString& DosyaAdi, QWidget*)
{
    const QString folder = Klasor.trimmed();
    const QString name = DosyaAdi.trimmed();
    const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
    if (name.isEmpty() || !QFileInfo::exists(path)) {
        u4Uyari(QStringLiteral("Dosya açılamıyor"));
        return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) return;

    // Like the system's open-with dialog, cancelling it is no failure.
    QString program;
    if (!dialogHost().input(QStringLiteral("Birlikte Aç"), QStringLiteral("Dosyayı açacak program"), program, false))
        return;
    program = program.trimmed();
    if (program.isEmpty() || !QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()}))
        u4Uyari(QStringLiteral("Dosya açılamıyor"));
}

} // namespace vx
