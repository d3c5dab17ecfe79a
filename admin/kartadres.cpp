/*
 * Edits address rows on a code card, with kartadres as the live master table. The opener narrows
 * the rows to one account when a code is given and passes the form that code and its owner. From
 * then on the dataset hooks fill a new row, check it before the save and log it before a delete.
 * Closing tells the owning account card to reload its addresses.
 */
#include "admin/kartadres.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/accountcardowner.h"

namespace vx {

const FormDeclaration& Tfkartadres::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkartadres"),
                                   .table = QStringLiteral("KARTADRES"),
                                   .module = QStringLiteral("M_TNM_KARTADRES"),
                                   .screen = QStringLiteral("0140"),
                                   .caption = QStringLiteral("Adresler"),
                                   .returnField = QStringLiteral("ADRESKOD"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("311310")},
                                   .newRecordTables = {QStringLiteral("KARTADRES")}};
    return d;
}

Tfkartadres::Tfkartadres(QWidget* parent)
    : TfKodKarti(parent, declaration()), kartadres(nullptr, QStringLiteral("KARTADRES"))
{
    useLiveMaster(kartadres);
}

void Tfkartadres::MasterShow()
{
    kartTablosuHazirla(kartadres);
    // The card reads the addresses the list shows, not those of every account.
    kartadres.Filter = SabitFiltre;
    // The filter may contain :KODU, whose value travels separately, so the two are copied
    // together, and before the base MasterShow works with the table.
    kartadres.FilterParams = SabitParametreler;
    TForm1::MasterShow();
}

void Tfkartadres::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    // Empty when the form was opened without an account; saveQuestions then refuses the row until
    // KODU is filled.
    kartadres.FieldByName("KODU").setValue(CariKod);
}

// The district check may offer a new district ("Yeni Kayıt?"): it runs before the save's
// transaction, never while it holds its locks.
void Tfkartadres::saveQuestions()
{
    TfKodKarti::saveQuestions();
    if (kartadres.FieldByName("KODU").asString().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Eksik bilgi"));
        Abort();
    }
    QString sonuc;
    // The district is looked up within the row's own city. Only the answer "0" stops the save;
    // sonuc left empty lets it go on.
    u4KodKontrol(QStringLiteral("SEMT"), QStringLiteral("SEMT"), QStringLiteral("SEHIR=:SEHIR"),
                 kartadres.FieldByName("SEHIR").asString(), QString(), QStringLiteral("0"), kartadres.FieldByName("SEMT").asString(),
                 sonuc);
    if (sonuc == QLatin1String("0")) Abort();
}

void Tfkartadres::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    // A table without AKTAR2 is passed over; where the field exists, edits empty it as well as new
    // rows.
    if (Field* f = kartadres.FindField(QStringLiteral("AKTAR2"))) f->setValue(QString());
}

void Tfkartadres::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    // Both keys are read while the row still exists. The log takes its condition as plain text
    // without parameters, so the values are quoted by the dialect.
    const QString kodu = kartadres.FieldByName("KODU").asString(), adres = kartadres.FieldByName("ADRESKOD").asString();
    u4LogBilgiEkle(QStringLiteral("KARTADRES"), QStringLiteral("D"),
                   QStringLiteral("KODU=") + codeDb().dialect().quoteLiteral(kodu) + QStringLiteral(" AND ADRESKOD=")
                       + codeDb().dialect().quoteLiteral(adres),
                   QString(), QStringLiteral(",Müş.K: ") + kodu + QStringLiteral(",Ad.No: ") + adres);
}

bool Tfkartadres::FormClose()
{
    if (!TfKodKarti::FormClose()) return false;
    // Sahip turns null when the owner is destroyed first, and the cast gives null for an owner of
    // another kind; both skip the refresh.
    if (auto* card = dynamic_cast<AccountCardLists*>(Sahip.data())) card->adresler_refresh();
    return true;
}

Tfkartadres* kartadresAc(FormOptions o, const QString& cariKod)
{
    if (!cariKod.isEmpty()) {
        // A filter "X=1" becomes "X=1 AND KODU=:KODU", while an empty one gets the condition
        // without "AND". The account code is bound, not pasted into the text.
        if (!o.filtre.trimmed().isEmpty()) o.filtre += QStringLiteral(" AND");
        o.filtre += QStringLiteral(" KODU=:KODU");
        o.parametreler.emplace_back(QStringLiteral("KODU"), cariKod);
    }
    // The owner is told on close; the card stays a window of the main window.
    QWidget* sahip = o.owner;
    o.owner = nullptr;
    return openForm<Tfkartadres>(o, [&](Tfkartadres& f) {
        f.CariKod = cariKod;
        f.Sahip = sahip;
    });
}

void declareKartadres()
{
    // "<address>;<account>": an address code typed for an account.
    declareForm<Tfkartadres>([](const QString&, const QString& k, const QString&, QWidget* owner) -> QWidget* {
        // "1;120" gives address 1 of account 120; text without ";" is taken whole as the account
        // and leaves the address code empty.
        const auto [adres, cari] = k.contains(u';') ? splitPair(k) : qMakePair(QString(), k);
        return kartadresAc({.yeni = true, .kod = adres, .owner = owner}, cari);
    });
}

} // namespace vx
