/*
 * Keeps the warehouse cards on the general code card form, with the DEPO table as live master. The
 * declaration ties the form to its table, screen and return field, and declareDepo registers how a
 * code typed in a lookup opens a new card. The location kind travels with that request through the
 * form options into Yer, from where KodOnDegeri writes it to the new row.
 */
#include "admin/depo.h"

#include "admin/sordepodurum.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace vx {

namespace {
// Writes the value only when the dataset has the field, so a table without that column is passed
// over silently.
void setIfField(DataSet& d, const char* name, const QVariant& v)
{
    if (Field* f = d.FindField(QString::fromLatin1(name))) f->setValue(v);
}
} // namespace

const FormDeclaration& TfDepo::declaration()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid for the base class, which receives it in the constructor.
    static const FormDeclaration d{.formClass = QStringLiteral("TfDepo"),
                                   .table = QStringLiteral("DEPO"),
                                   .module = QStringLiteral("M_DEPO_KARTLARI"),
                                   .screen = QStringLiteral("0405"),
                                   .returnField = QStringLiteral("DEPOKOD"),
                                   .menuCodes = {QStringLiteral("0908")},
                                   .newRecordTables = {QStringLiteral("DEPO")}};
    return d;
}

TfDepo::TfDepo(QWidget* parent) : TfKodKarti(parent, declaration()), depo(nullptr, QStringLiteral("DEPO"))
{
    setWindowTitle(QStringLiteral("Depo Kart Bilgileri"));
    // Table, field and message: a warehouse whose DEPOKOD occurs in STOKHAR is refused deletion
    // with this text.
    deleteGuards = {{QStringLiteral("STOKHAR"), QStringLiteral("DEPOKOD"),
                     QStringLiteral("Depo kodu ile ilgili stok kayıtları var!")}};
    useLiveMaster(depo);
}

void TfDepo::MasterShow()
{
    kartTablosuHazirla(depo);
    // The handler is attached to the field object, so the table must be prepared first.
    if (Field* f = depo.FindField(QStringLiteral("DEPOKOD"))) f->OnChange = [this](Field& k) { DEPOKODChange(k); };
    TForm1::MasterShow();

    mDepoDurum = ppMenu->addAction(QStringLiteral("Depo Durum Raporu"));
    mDepoDurum->setObjectName(QStringLiteral("mDepoDurum"));
    mDepoDurum->setShortcut(QKeySequence(Qt::Key_F4));
    connect(mDepoDurum, &QAction::triggered, this, guarded([this] { mDepoDurumClick(); }));
    if (btnDropDown->isHidden()) placeOperationsButton();
}

void TfDepo::KodOnDegeri(const QString& kod)
{
    QList<QPair<QString, QString>> fields{{QStringLiteral("DEPOKOD"), kod}};
    // An empty kind is left out, so the prefill does not write a blank over YER.
    if (!Yer.isEmpty()) fields << qMakePair(QStringLiteral("YER"), Yer);
    onDegerYaz(*this, fields);
}

void TfDepo::mDepoDurumClick()
{
    // With a closed or empty table the report opens with an empty code.
    const QString kod = depo.Active() && !depo.IsEmpty() ? depo.FieldByName("DEPOKOD").asString() : QString();
    sordepodurumAc(kod);
}

void TfDepo::DEPOKODChange(Field& f)
{
    // A warehouse code must not be taken; the check shows its own message.
    QString sonuc;
    // The check reports through sonuc: "1" means the code is refused, and Abort then stops the
    // change.
    u4KodKontrol(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), QString(), QString(), QString(), QStringLiteral("1"),
                 f.asString(), sonuc);
    if (sonuc == QLatin1String("1")) Abort();
}

void TfDepo::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    // The next number is drawn before setIfField looks for the field, so u4NumaraAl runs even when
    // DEPOSIRA is not in the dataset.
    setIfField(depo, "DEPOSIRA", u4NumaraAl(QStringLiteral("DEPOSIRA"), QStringLiteral("DEPO"), QStringLiteral("DEPOSIRA")));
}

TfDepo* depoAc(const FormOptions& options)
{
    // A request without "Yer" gives an empty string, which KodOnDegeri treats as no kind.
    return openForm<TfDepo>(options, [&](TfDepo& f) { f.Yer = options.ek.value(QStringLiteral("Yer")).toString(); });
}

void declareDepo()
{
    // A typed code's location kind is the sixth character of the lookup's condition.
    declareForm<TfDepo>([](const QString& c, const QString& k, const QString&, QWidget*) -> QWidget* {
        // For a condition such as YER='2' the character at index 5 is the 2. Only one character is
        // taken, and a condition shorter than six gives no kind.
        const QString yer = c.length() >= 6 ? c.mid(5, 1) : QString();
        return depoAc({.yeni = true, .kod = k, .ek = {{QStringLiteral("Yer"), yer}}});
    });
}

} // namespace vx
