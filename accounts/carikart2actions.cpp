/*
 * Carries out the account card's actions: notes, statement and analysis forms, Word and text
 * output, the activity report, and messages by SMS, fax and e-mail. The handlers take the account
 * from currentCode and pass it, with data or options, to a form or output routine. Word and text
 * output read the card again through storedCard, so a changed card has to be saved first. SMS and
 * e-mail share accountRecipients, which adds the account's contacts.
 */
#include "accounts/carikart2.h"

#include "accounts/carikart2_carihar2.h"
#include "accounts/sorcekstre.h"
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/worddocument.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4not.h"
#include "reporting/formyazdir.h"
#include "reporting/txtdokum.h"

#include <QToolButton>

namespace vx {

// Builds three parallel lists: one index is one recipient's code, name and number. The account's
// own numbers come in as values, those of its contacts are read from KART by USTKODU. For account
// C1 with numbers 111 and 222 and one contact with 333, the codes are C1, empty, empty and the
// numbers 111, 222, 333.
AccountRecipients accountRecipients(Database& db, const QString& Kodu, const QString& Firma, const QString& Birinci,
                            const QString& Ikinci, const QString& BirinciAlan, const QString& IkinciAlan)
{
    AccountRecipients a;
    const auto add = [&a](const QString& kod, const QString& ad, const QString& numara) {
        a.Kodlar << kod;
        a.Adlar << ad;
        a.Numaralar << numara;
    };
    // Added even when Birinci is empty, so the lists come back with at least one entry.
    add(Kodu, Firma, Birinci);
    // The account's code goes with its first usable number.
    if (!Ikinci.isEmpty()) add(Birinci.isEmpty() ? Kodu : QString(), Firma, Ikinci);
    // Column names cannot be bound as parameters, so they go into the SQL text and have to be
    // names fixed in the code. value(0) and value(1) below depend on this column order.
    Query q(db, QStringLiteral("select %1,%2,FIRMA from KART where USTKODU=:KODU").arg(BirinciAlan, IkinciAlan));
    q.bind(QStringLiteral("KODU"), Kodu);
    q.exec();
    while (q.next()) {
        const QString first = q.value(0).toString(), second = q.value(1).toString(), firma = q.value(2).toString();
        // A contact with both numbers gives two entries, one with neither gives none.
        if (!first.isEmpty()) add(QString(), firma, first);
        if (!second.isEmpty()) add(QString(), firma, second);
    }
    return a;
}

// Runs at the end of buildSubLists, because pageButton needs the Aktivite page to have its layout
// already.
void Tfcarikart2::buildActionButtons()
{
    QWidget* page = altListe(QStringLiteral("Aktivite"));
    sbAktiviteRaporu = pageButton(page, "sbAktiviteRaporu", "Aktivite Raporu");
    sbSMS = pageButton(page, "sbSMS", "SMS");
    sbFaks = pageButton(page, "sbFaks", "Faks");
    sbEMail = pageButton(page, "sbEMail", "E-Mail");
    const std::pair<QToolButton*, void (Tfcarikart2::*)()> clicks[] = {{sbAktiviteRaporu, &Tfcarikart2::AktiviteRaporuClick},
                                                                       {sbSMS, &Tfcarikart2::SMSClick},
                                                                       {sbFaks, &Tfcarikart2::FaksClick},
                                                                       {sbEMail, &Tfcarikart2::EMailClick}};
    // The lambda keeps its own copy of the member pointer, because clicks is a local array and is
    // gone by the time a button is pressed.
    for (const auto& [b, handler] : clicks)
        connect(b, &QToolButton::clicked, this, guarded([this, handler = handler] { (this->*handler)(); }));
}

void Tfcarikart2::Notlar1Click()
{
    const QString kodu = currentCode();
    if (dSet.State() == DataSetState::Insert || kodu.isEmpty()) return;
    u4notAc(QStringLiteral("Cari Kart"), kodu, kodu, QString());
    // Counts the notes again, so the mark beside the code follows what was added or removed.
    dSourceDataChange();
}

void Tfcarikart2::Ekstre1Click()
{
    const QString kodu = currentCode();
    if (!kodu.isEmpty()) sorcekstreAc(kodu);
}

void Tfcarikart2::Hareketler1Click()
{
    carikart2_carihar2Ac(currentCode());
}

void Tfcarikart2::ServisRapor1Click()
{
    openDeclaredForm(QStringLiteral("Tfcarikartser"),
                     {.kod = currentCode(), .ek = {{QStringLiteral("ModulKodu"), ModulKodu}}});
}

void Tfcarikart2::irsaliyeListesi1Click()
{
    openDeclaredForm(QStringLiteral("TfIrsAnaliz"), {.kod = currentCode()});
}

void Tfcarikart2::ServisPersoneli1Click()
{
    openDeclaredForm(QStringLiteral("Tfpers"), {.filtre = QStringLiteral("YSKODU=:YSKODU"),
                                               .parametreler = {{QStringLiteral("YSKODU"), currentCode()}},
                                               .liste = QStringLiteral("0"),
                                               .ek = {{QStringLiteral("KartTipi"), QStringLiteral("S")}}});
}

// Reads the card as KART holds it into a dataset the caller owns. Returns null with a warning
// while a new card or changed fields are unsaved, and null without one when there is no code. A
// card in Edit state with nothing changed passes.
std::unique_ptr<QueryDataSet> Tfcarikart2::storedCard()
{
    if (dSet.State() == DataSetState::Insert || (dSet.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return nullptr;
    }
    const QString kodu = currentCode();
    if (kodu.isEmpty()) return nullptr;
    // The entry page keeps the card open for editing: the outputs read it as stored.
    auto kayit = std::make_unique<QueryDataSet>(Baglanti, QStringLiteral("select * from KART where KODU=:KODU"));
    kayit->Parameters = {{QStringLiteral("KODU"), kodu}};
    kayit->Open();
    return kayit;
}

void Tfcarikart2::WordDkm1Click()
{
    const std::unique_ptr<QueryDataSet> kayit = storedCard();
    if (!kayit) return;
    const QString kodu = currentCode();
    // named holds a raw pointer to kayit, so kayit has to live until the output call returns.
    const NamedDataSetList named{{QStringLiteral("KART"), kayit.get()}};
    WordDokumAlSeam()(kayit.get(), kayit.get(), kayit.get(), QStringLiteral("KODU"), kodu, kodu, kodu, 0, this, &named,
                      QString(), false, kayit->FieldByName(QStringLiteral("EMAIL")).asString());
    belge_refresh();
}

void Tfcarikart2::xtDkm1Click()
{
    const std::unique_ptr<QueryDataSet> kayit = storedCard();
    if (!kayit) return;
    const PrintOwner owner{this, {{QStringLiteral("KART"), kayit.get()}}};
    TxtDokumAl(QStringLiteral("F_KARTTXT"), QString(), kayit.get(), kayit.get(), nullptr, QString(), QString(),
               currentCode() + QStringLiteral(".txt"), &owner, false, true);
}

void Tfcarikart2::xtFormDizayn1Click()
{
    // F_KARTTXT is also the design xtDkm1Click prints with, so the two codes have to stay the
    // same. The live dSet is passed here, so the design opens even while the card has unsaved
    // changes.
    rapharm_maslisAc(QStringLiteral("F_KARTTXT"), QStringLiteral("F"), &dSet, &dSet, nullptr, QString(), QString(), this, 3,
                     currentCode() + QStringLiteral(".txt"), QString(), 0, false);
}

void Tfcarikart2::AktiviteRaporuClick()
{
    const QString kodu = currentCode();
    if (kodu.isEmpty()) return;
    const auto query = [this](std::unique_ptr<QueryDataSet>& q, const QString& sql, const char* param, const QString& v) {
        if (!q) q = std::make_unique<QueryDataSet>(Baglanti);
        q->Close();
        // q refers to the member itself and is filled by now, so this is true for frxDB2 alone.
        // FindField keeps a second click from adding TARIH twice.
        if (q == frxDB2 && !q->FindField(QStringLiteral("TARIH")))
            q->addField(QStringLiteral("TARIH"), u'D'); // a date on every engine (SQLite gives text)
        q->SQL = sql;
        q->Parameters = {{QLatin1String(param), v}};
        q->Open();
    };
    query(frxDB1, QStringLiteral("select * from KART where KODU=:KODU"), "KODU", kodu);
    query(frxDB3, QStringLiteral("select * from NOTYAZ where YAZIKODU=:YAZIKODU"), "YAZIKODU", kodu);
    // Unlike gorusmeler_refresh, this keeps rows with AKTTUR 'S'. The permission filter extends
    // the where clause, so it has to be added before the order by.
    QString sql = QStringLiteral("select * from GORUSMELER where KODU=:KODU");
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.trimmed().isEmpty()) sql += QStringLiteral(" and ") + yetki;
    query(frxDB2, sql + QStringLiteral(" order by TARIH desc,GORUSNO desc"), "KODU", kodu);

    RaporYazdirIstegi r;
    r.RaporAdi = QString::fromLatin1(kKartAktiviteRaporAdi);
    r.DizaynKodu = QString::fromLatin1(kKartAktiviteRapor);
    r.Veriler = {{QStringLiteral("frxDB1"), frxDB1.get()}, {QStringLiteral("frxDB2"), frxDB2.get()},
                 {QStringLiteral("frxDB3"), frxDB3.get()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfcarikart2::SMSClick()
{
    const AccountRecipients a = accountRecipients(*Baglanti, currentCode(), text("FIRMA"), text("CEPTEL"), text("CEPTEL2"),
                                          QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL2"));
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Numaralar"), a.Numaralar},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

void Tfcarikart2::EMailClick()
{
    // Numaralar holds e-mail addresses here. The columns named at the end are read for the
    // contacts and have to match the fields read for the account.
    const AccountRecipients a = accountRecipients(*Baglanti, currentCode(), text("FIRMA"), text("EMAIL"), text("EMAIL2"),
                                          QStringLiteral("EMAIL"), QStringLiteral("EMAIL2"));
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Adresler"), a.Numaralar},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")}}});
}

// Goes to the account alone: the lists have one entry each and contacts are not added.
void Tfcarikart2::FaksClick()
{
    openDeclaredForm(QStringLiteral("Tfsendfax"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{currentCode()}},
                             {QStringLiteral("Adlar"), QStringList{text("FIRMA")}},
                             {QStringLiteral("Numaralar"), QStringList{text("FAX")}},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

} // namespace vx
