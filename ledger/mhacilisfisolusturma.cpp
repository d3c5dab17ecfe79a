/*
 * Turns a voucher of another firm's database into the opening voucher being entered, with debit
 * and credit swapped. The dialog takes the firm name and voucher number; devirFisiOku() connects
 * through devirBaglantisi() and copies the header and lines into memory, and acilisFisiYaz()
 * writes them to the voucher on screen. Reading finishes before writing starts, so a refused read
 * leaves the target voucher as it was.
 */
#include "ledger/mhacilisfisolusturma.h"

#include "core/firmlist.h"
#include "framework/plainform.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "ledger/mhfisgirisi.h"
#include "reporting/modalform.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace vx {

namespace {

Tfmhacilisfisolusturma* fmhacilisfisolusturma = nullptr;

// Copies the current row into a map. The keys are upper-cased because PostgreSQL returns unquoted
// names in lower case, while the lookups in acilisFisiYaz() use upper case and QVariantMap is
// case-sensitive.
QVariantMap satirOku(const Query& q)
{
    QVariantMap v;
    for (int i = 0; i < q.columnCount(); ++i) v.insert(q.columnName(i).toUpper(), q.value(i));
    return v;
}

bool isEnter(const QKeyEvent* e)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

ConnectionInfo devirBaglantisi(const ConnectionInfo& Simdiki, const QString& Ad)
{
    const QString ad = Ad.trimmed();
    // Any engine other than PostgreSQL is handled as a file database, whose firms are files in one
    // folder.
    const bool gomulu = Simdiki.engine != Engine::PostgreSQL;
    // On PostgreSQL the server text is host and port, for example "localhost:5432".
    const QString sunucu = gomulu ? QStringLiteral("SQLITE") : QStringLiteral("%1:%2").arg(Simdiki.host).arg(Simdiki.port);
    // The firm list's rules: a plain name that stays inside the data folder.
    if (const QString red = firmLineRefusal(QString(), ad, sunucu); !red.isEmpty()) throw DbError(red);
    // The folder of the current database file; a server connection has none and passes an empty
    // string.
    const QString klasor = gomulu ? QFileInfo(Simdiki.database).absolutePath() : QString();
    ConnectionInfo ci = firmConnection(ad, sunucu, klasor);
    // firmConnection() is given only name, server and folder, so the timeout has to be carried
    // over separately.
    ci.connectTimeoutSec = Simdiki.connectTimeoutSec;
    if (gomulu) {
        // Only read, and never a new empty file for a mistyped name.
        if (!QFileInfo(ci.database).isFile()) throw DbError(QStringLiteral("Firma veritabanı bulunamadı: %1").arg(ad));
        ci.readOnly = true;
    }
    return ci;
}

DevirFisiSonucu devirFisiOku(const ConnectionInfo& Simdiki, const QString& Ad, double FisNo)
{
    DevirFisiSonucu s;
    if (Ad.trimmed().isEmpty()) {
        s.red = QStringLiteral("Kapanış Fişinin alınacağı firmanın adı boş geçilemez.");
        return s;
    }
    // Written as a negated comparison so that zero, negative numbers and NaN are all refused.
    if (!(FisNo > 0)) {
        s.red = QStringLiteral("Kapanış Fişinin numarası boş geçilemez.");
        return s;
    }
    // Declared outside the try block so that the connection outlives it for the queries below;
    // every return closes it through the unique_ptr.
    std::unique_ptr<Database> devir;
    try {
        devir = std::make_unique<Database>(devirBaglantisi(Simdiki, Ad));
        devir->open();
    } catch (const DbError& e) {
        // A refused name or a missing firm file also throws DbError from devirBaglantisi() and
        // ends up here, so the appended message tells the cases apart.
        s.red = QStringLiteral("SQL server'a bağlanılamadı. Lütfen şifrenizi kontrol ediniz\r\n") + e.message();
        return s;
    }
    try {
        {
            // The inner block ends the header query before the line query starts.
            Query m(*devir, QStringLiteral("select * from MHFISM where FISNO=:FISNO"));
            m.bind(QStringLiteral("FISNO"), FisNo);
            m.exec();
            if (!m.next()) {
                s.red = QStringLiteral("Belirtilen kapalı fiş numarası bulunamadı.");
                return s;
            }
            s.fis.baslik = satirOku(m);
        }
        // REFNO settles the order of lines that share a SATIRNO.
        Query h(*devir, QStringLiteral("select * from MHFISH where FISNO=:FISNO order by SATIRNO, REFNO"));
        h.bind(QStringLiteral("FISNO"), FisNo);
        h.exec();
        while (h.next()) s.fis.satirlar.push_back(satirOku(h));
    } catch (const DbError&) {
        s.red = QStringLiteral("Devir Firma bilgilerini kontrol ediniz.");
        // The header may already be filled when reading the lines fails, so the result is emptied
        // to keep half a voucher from going out with a refusal.
        s.fis = DevirFisi();
    }
    return s;
}

void acilisFisiYaz(MuhasebeFisi& Fis, const DevirFisi& Kaynak)
{
    DataSet& m = Fis.fisBasligi();
    const QVariantMap& b = Kaynak.baslik;
    const auto baslik = [&m](const char* f, const QVariant& v) { m.FieldByName(QLatin1String(f)).setValue(v); };
    const QDateTime tarih = session().OturumTarihi;
    // The date is the session's, not that of the source voucher; the lines below get the same one.
    baslik("TARIH", tarih);
    baslik("DOVKOD", b.value(QStringLiteral("DOVKOD")));
    baslik("DOVKUR", b.value(QStringLiteral("DOVKUR")));
    // Debit and credit totals trade places: a source with TBORCTL 500 and TALACAKTL 300 gives 300
    // and 500 here. The two balance fields are crossed the same way.
    baslik("TBORCTL", b.value(QStringLiteral("TALACAKTL")));
    baslik("TALACAKTL", b.value(QStringLiteral("TBORCTL")));
    baslik("TBORCTLBAKIYE", b.value(QStringLiteral("TALACAKTLBAKIYE")));
    baslik("TALACAKTLBAKIYE", b.value(QStringLiteral("TBORCTLBAKIYE")));

    DataSet& h = Fis.fisSatirlari();
    Fis.satirKurallari(true);
    Fis.dropUntouchedFirstLine();
    // A line still being edited is posted before the new ones are appended.
    if (h.State() == DataSetState::Edit || h.State() == DataSetState::Insert) h.Post();
    h.DisableControls();
    // Turns the line rules and the attached controls back on when the function ends, also when a
    // field or Post() throws midway.
    struct Son {
        MuhasebeFisi& f;
        DataSet& h;
        ~Son()
        {
            f.satirKurallari(true);
            h.EnableControls();
        }
    } son{Fis, h};
    // Every new line is tied to the number of the voucher on screen, not to the source's number.
    const QVariant fisNo = m.FieldByName(QStringLiteral("FISNO")).value();
    for (const QVariantMap& s : Kaynak.satirlar) {
        // The new-line defaults (a fresh REFNO among them), then the mirrored values.
        Fis.satirKurallari(true);
        h.Append();
        // The rules stay off through Post(), and the next pass turns them on again before its own
        // Append().
        Fis.satirKurallari(false);
        const auto satir = [&h](const char* f, const QVariant& v) { h.FieldByName(QLatin1String(f)).setValue(v); };
        const auto kopya = [&](const char* f, const char* kaynak) { satir(f, s.value(QLatin1String(kaynak))); };
        satir("FISNO", fisNo);
        satir("TARIH", tarih);
        kopya("HESAPKODU", "HESAPKODU");
        kopya("ACIKLAMA", "ACIKLAMA");
        kopya("DOVKOD", "DOVKOD");
        kopya("DOVKUR", "DOVKUR");
        // The sides cross in both the currency and the TL amounts: a source line with BORC 100 and
        // ALACAK 0 becomes BORC 0 and ALACAK 100.
        kopya("BORC", "ALACAK");
        kopya("BORCTL", "ALACAKTL");
        kopya("ALACAK", "BORC");
        kopya("ALACAKTL", "BORCTL");
        kopya("SATIRNO", "SATIRNO");
        kopya("MIKTAR", "MIKTAR");
        // A blank cost centre is not copied, so the field keeps what the new line started with.
        if (!s.value(QStringLiteral("MASMERKOD")).toString().trimmed().isEmpty()) kopya("MASMERKOD", "MASMERKOD");
        h.Post();
    }
}

Tfmhacilisfisolusturma::Tfmhacilisfisolusturma(MuhasebeFisi& Fis_, double FisNo_, QWidget* parent)
    : QDialog(parent), Fis(Fis_), FisNo(FisNo_)
{
    setObjectName(QStringLiteral("fmhacilisfisolusturma"));
    setWindowTitle(QStringLiteral("Açılış Fişi Oluşturma"));
    auto* bar = tamamCikisBar(this, ToolButton2, ToolButton4, "ToolButton2", "ToolButton4",
                              QStringLiteral("        Tamam       "));
    ToolButton4->setText(QStringLiteral("      Çıkış       "));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(200);
    aCalcEdit2 = new TaCalcEdit(panel);
    aCalcEdit2->setObjectName(QStringLiteral("aCalcEdit2"));
    aCalcEdit2->setFixedWidth(120);
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Devir Firması"), Edit1);
    addCaptionRow(grid, row, QStringLiteral("Devir Firması Kapanış Fiş Ref.No"), aCalcEdit2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    stackBarOverPanel(*this, bar, panel);
    resize(460, 150);
    // An event filter sees a key before the field does, which lets Enter run the transfer from
    // either edit.
    Edit1->installEventFilter(this);
    aCalcEdit2->installEventFilter(this);
    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
}

void Tfmhacilisfisolusturma::FormShow()
{
    setListColour(*this);
}

void Tfmhacilisfisolusturma::ToolButton2Click()
{
    const DevirFisiSonucu s = devirFisiOku(dbDeri().connection().info(), Edit1->text(), aCalcEdit2->value());
    // A refusal shows its reason and leaves the dialog open, so the name or number can be
    // corrected and tried again.
    if (!s.red.isEmpty()) return u4Uyari(s.red);
    acilisFisiYaz(Fis, s.fis);
    u4Uyari(QStringLiteral("Açılış Fişi Oluşturuldu."));
    accept();
}

void Tfmhacilisfisolusturma::ToolButton4Click()
{
    reject();
}

// Returns true when the key was used, which tells keyPressEvent() not to pass it on.
bool Tfmhacilisfisolusturma::FormKeyPress(QKeyEvent* e)
{
    if (!isEnter(e)) return false;
    ToolButton2Click();
    return true;
}

void Tfmhacilisfisolusturma::keyPressEvent(QKeyEvent* e)
{
    bool used = false;
    runGuarded([&] { used = FormKeyPress(e); });
    // Unused keys go on to QDialog, which among other things closes the dialog on Escape.
    if (!used) QDialog::keyPressEvent(e);
}

// Enter in either field runs "Tamam" (Edit1KeyPress, aCalcEdit2KeyPress).
bool Tfmhacilisfisolusturma::eventFilter(QObject* o, QEvent* e)
{
    if ((o == Edit1 || o == aCalcEdit2) && e->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e))) {
        runGuarded([this] { ToolButton2Click(); });
        // Stops the event here, so the same Enter does not reach keyPressEvent() and start a
        // second transfer.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void mhacilisfisolusturmaAc(MuhasebeFisi& Fis, double FisNo)
{
    // The form lives on the stack and is gone when this function returns.
    Tfmhacilisfisolusturma form(Fis, FisNo);
    form.FormShow();
    showModal(QStringLiteral("Tfmhacilisfisolusturma"), form, fmhacilisfisolusturma);
}

} // namespace vx
