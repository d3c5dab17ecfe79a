/*
 * Picks a fax back end by its kind string, hands outgoing faxes to it and carries the server's
 * answers back into FAXSRV. Two of the kinds report that no connection exists; the third exchanges
 * files with the server in a shared folder. There, send drops the document and then the control
 * file, refreshStates later turns answer files into DURUM values, and remove clears what is left.
 * The reference number is the link between a table row and its files, so file names are built from
 * faxRefText.
 */
#include "messaging/faxbackend.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/ui/u4fmsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx {

namespace {

// The two back ends of the Windows fax software: their automation objects do not exist on
// this platform, so they never connect.
class WindowsFaxBackend : public FaxBackend {
public:
    explicit WindowsFaxBackend(bool msfax) : m_msfax(msfax) {}
    QString kind() const override { return m_msfax ? QStringLiteral("MSFAX") : QStringLiteral("WINFAX"); }
    bool connect(bool) override
    {
        u4Uyari(m_msfax ? QStringLiteral("Faks sunucusuna bağlantı sağlanamadı")
                        : QStringLiteral("FaxServer bağlantısı sağlanamadı"));
        return false;
    }
    bool send(const FaxJob&) override { return false; }
    void refreshStates(Database&, const QString&) override
    {
        u4Uyari(QStringLiteral("Faks sunucusuna bağlantı sağlanamadı"));
    }
    void remove(double) override
    {
        if (m_msfax) u4Uyari(QStringLiteral("Faks sunucusuna bağlantı sağlanamadı"));
    }
    // Decides whether the fax window offers an inbox. Opening it ends in receivedFaxes, which
    // empties the list and reports failure.
    bool hasInbox() const override { return m_msfax; }
    bool receivedFaxes(QList<ReceivedFax>& faxes) override
    {
        faxes.clear();
        u4Uyari(QStringLiteral("FaxServer bağlantısı sağlanamadı"));
        return false;
    }
    bool copyReceived(const QString&, const QString&) override
    {
        u4Uyari(QStringLiteral("FaxServer bağlantısı sağlanamadı"));
        return false;
    }

private:
    // True for MSFAX, false for WINFAX; selects the kind string, the connect message and whether
    // an inbox exists.
    bool m_msfax;
};

// " C:\fax " becomes "C:/fax/", so a file name can be appended directly. An empty folder stays
// empty instead of turning into "/", because the other methods take an empty folder as "not set".
QString withSeparator(QString folder)
{
    folder = folder.trimmed();
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

} // namespace

// With area code 0216, in-city prefix "9" and out-of-city prefix "8": "0216 5551234" gives
// "95551234", "02125551234" gives "902125551234", "03125551234" gives "803125551234", and the
// extension "1234" stays as it is. The length test comes last because it would also catch the two
// in-city cases.
QString faxDialString(const QString& number, const QString& areaCode, const QString& inCity, const QString& outCity)
{
    const QString n = number.trimmed();
    if (n.isEmpty() || areaCode.isEmpty()) return n;
    if (n.startsWith(areaCode)) return inCity + n.mid(areaCode.size()).trimmed();
    const bool sameCity = (n.startsWith(QLatin1String("0212")) && areaCode == QLatin1String("0216"))
                          || (n.startsWith(QLatin1String("0216")) && areaCode == QLatin1String("0212"));
    if (sameCity) return inCity + n;
    if (n.size() > 4) return outCity + n;
    return n;
}

// "9,(0212) 555-1234" comes out as "9,02125551234"; input without a permitted character comes out
// empty.
QString faxControlDial(const QString& dial)
{
    QString out;
    for (const QChar c : dial)
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u',' || c == u'w') out += c;
    return out;
}

QString receivedFaxFileName(const QString& id, const QDateTime& at)
{
    return id + u'_' + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".tiff");
}

// Fixed notation keeps long numbers out of exponent form: 1234567 stays "1234567", where the
// default format would give "1.23457e+06" and break the file names.
QString faxRefText(double refNo)
{
    return QString::number(refNo, 'f', 0);
}

Seam<std::unique_ptr<FaxBackend>(const QString& kind)>& faxBackendSeam()
{
    static Seam<std::unique_ptr<FaxBackend>(const QString&)> seam(
        "faxBackend", [](const QString& kind) -> std::unique_ptr<FaxBackend> {
            // The comparison is exact, so callers trim the parameter first. An unknown kind gives
            // a null pointer, which they must test for.
            if (kind == QLatin1String("GFIFAX")) return std::make_unique<GfiFaxBackend>();
            if (kind == QLatin1String("MSFAX")) return std::make_unique<WindowsFaxBackend>(true);
            if (kind == QLatin1String("WINFAX")) return std::make_unique<WindowsFaxBackend>(false);
            return nullptr;
        });
    return seam;
}

std::unique_ptr<FaxBackend> faxBackend(const QString& kind)
{
    return faxBackendSeam()(kind);
}

GfiFaxBackend::GfiFaxBackend() : m_folder(withSeparator(u4ParamOku(QStringLiteral("PAZFAXPATH"))))
{
}

QString GfiFaxBackend::file(double refNo, const QString& ext) const
{
    return m_folder + u'f' + faxRefText(refNo) + ext;
}

// Checks that a folder is configured, not that it exists; an unreachable folder shows up when send
// copies the document.
bool GfiFaxBackend::connect(bool)
{
    if (!m_folder.isEmpty()) return true;
    u4Uyari(QStringLiteral("Parametrelerdeki \"Faks Sunucusu Dizini\" girilmemiş"));
    return false;
}

// Reference 57 with "letter.pdf" and dial "0212" gives "::0212", "::p=h" and "::a=f57.pdf". The
// last line must name the copy that send creates, so both take the extension from suffix().
QStringList GfiFaxBackend::controlLines(const FaxJob& job)
{
    const QString ext = QFileInfo(job.document).suffix();
    return {QStringLiteral("::") + faxControlDial(job.dial), QStringLiteral("::p=h"),
            QStringLiteral("::a=f") + faxRefText(job.refNo) + (ext.isEmpty() ? QString() : u'.' + ext)};
}

bool GfiFaxBackend::send(const FaxJob& job)
{
    const QString ext = QFileInfo(job.document).suffix();
    const QString copy = file(job.refNo, ext.isEmpty() ? QString() : u'.' + ext);
    // QFile::copy refuses to overwrite, so a copy left by an earlier attempt under the same number
    // has to go first.
    if (QFile::exists(copy)) QFile::remove(copy);
    if (!QFile::copy(job.document, copy)) {
        u4Uyari(QStringLiteral("\"") + job.document + QStringLiteral("\" dosyası faks dizinine kopyalanamıyor"));
        return false;
    }
    // The control file comes second, so the attachment it names is already in the folder when it
    // appears.
    const QString control = file(job.refNo, QStringLiteral(".txt"));
    if (QFile::exists(control)) QFile::remove(control);
    QFile f(control);
    const QByteArray text = (controlLines(job).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit();
    // The flush brings a write error out here, while it can still be reported, and the size test
    // catches a short write. A partial control file is removed again.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush()) {
        f.remove();
        u4Uyari(QStringLiteral("Dosya oluşturulamıyor"));
        return false;
    }
    return true;
}

void GfiFaxBackend::refreshStates(Database& db, const QString& kno)
{
    if (m_folder.isEmpty()) return;
    Query q(db, QStringLiteral("SELECT REFNO, DURUM FROM FAXSRV WHERE KNO = :KNO AND DURUM <> :DURUM"));
    q.bind(QStringLiteral("KNO"), kno);
    q.bind(QStringLiteral("DURUM"), int(FaxSent));
    q.exec();
    // Changes are collected first, so no UPDATE runs between two fetches of the open query.
    QList<std::pair<double, int>> changes;
    while (q.next()) {
        const double ref = q.value(0).toDouble();
        if (ref <= 0) continue;
        // When both answers exist, ".ok" wins. The ".err" file stays in the folder, so the state
        // test below keeps a fax already marked failed from being updated at each refresh.
        const QString ok = file(ref, QStringLiteral(".ok"));
        // The answer file is taken once: a fax is sent when its ".ok" could be removed.
        if (QFile::exists(ok) && QFile::remove(ok)) changes.push_back({ref, int(FaxSent)});
        else if (QFile::exists(file(ref, QStringLiteral(".err"))) && q.value(1).toInt() != int(FaxFailed))
            changes.push_back({ref, int(FaxFailed)});
    }
    for (const auto& [ref, state] : changes)
        db.exec(QStringLiteral("UPDATE FAXSRV SET DURUM = :DURUM WHERE REFNO = :REFNO"),
                {{QStringLiteral("DURUM"), state}, {QStringLiteral("REFNO"), ref}});
}

void GfiFaxBackend::remove(double refNo)
{
    if (m_folder.isEmpty()) return;
    for (const char* ext : {".ok", ".err", ".txt"}) {
        const QString f = file(refNo, QLatin1String(ext));
        if (QFile::exists(f)) QFile::remove(f);
    }
}

} // namespace vx
