/*
 * Keeps the bank, credit-card and bank-loan cards, all stored in the one table BANKA and told
 * apart by column BK. bankaAc is the way in: it narrows the list to one kind and sets that kind,
 * the code of a new card and the rights key on the form, which MasterShow and the save steps then
 * rely on. A save first runs saveQuestions, where the user may still be asked something, and then
 * dSetBeforePost, which stamps the kind. declareBanka connects the menu entries and the form
 * registry to bankaAc.
 */
#include "finance/banka.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "finance/bankaekstre.h"
#include "finance/bankaozet.h"
#include "finance/financeshared.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace vx {

namespace {

// The ledger accounts and cost centres of a card, in the order they are checked.
const char* const kSuffixes[] = {"", "52", "53", "55", "56", "41", "92", "93"};

} // namespace

// Built once, on the first call, and shared afterwards. The constructor hands it to the base,
// while declareBanka works on a copy, so the menu openings added there do not show up here.
const FormDeclaration& Tfbanka::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfbanka"),
                                   .table = QStringLiteral("BANKA"),
                                   .module = QStringLiteral("M_BANKA_KARTLARI"),
                                   .screen = QStringLiteral("0074"),
                                   .caption = QStringLiteral("Banka Hesap Kartları"),
                                   .returnField = QStringLiteral("BKODU"),
                                   .newRecordTables = {QStringLiteral("BANKA")}};
    return d;
}

Tfbanka::Tfbanka(QWidget* parent) : TfKodKarti(parent, declaration()), banka(nullptr, QStringLiteral("BANKA"))
{
    // Table, column and message of the guard that keeps a card from being deleted while BANKAH
    // still has movements under its BKODU.
    deleteGuards = {{QStringLiteral("BANKAH"), QStringLiteral("BKODU"), QStringLiteral("Banka kartı hareket kayıtları var!")}};
    useLiveMaster(banka);
}

QString Tfbanka::text(const char* field) const
{
    return banka.FieldByName(QLatin1String(field)).asString();
}

// Whatever is neither "K" nor "R", an empty kind included, gets the bank card key, in line with
// bankaAc, which turns an empty kind into "B".
QString bankaModulKodu(const QString& Tur)
{
    if (Tur == QLatin1String("K")) return QStringLiteral("M_KREDI_KART");
    if (Tur == QLatin1String("R")) return QStringLiteral("M_BNKREDI_KART");
    return QStringLiteral("M_BANKA_KARTLARI");
}

void Tfbanka::MasterShow()
{
    kartTablosuHazirla(banka);
    // Credit cards have a screen of their own, while bank and loan cards share "0074". Tur must be
    // set by now, and the assignment has to stay ahead of the base's MasterShow, which comes after
    // it.
    EkranKodu = Tur == QLatin1String("K") ? QStringLiteral("0072") : QStringLiteral("0074");
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    // The page is made on the first show and kept; without the test a second show would add it
    // again.
    if (!TabGiris2) TabGiris2 = addEntryPage("TabGiris2", "Diğer");
    TForm1::MasterShow();
    QString ekleme, zorunlu; // only the first screen's fields are required
    u4EkranYap(this, QStringLiteral("0073"), &dSource, TabGiris2, ekleme, zorunlu, false);
    // The screen's own caption gives way to the form's.
    setWindowTitle(Tur == QLatin1String("R") ? QStringLiteral("Kredi Hesap Bilgileri") : QStringLiteral("Banka Hesap Kartları"));

    // mHesapOzeti stands for both menu entries: while it is null neither exists, so they are added
    // together and once.
    if (!mHesapOzeti) {
        mBankaEkstre = addOperation(ppMenu, "Banka Ekstre", QKeySequence(Qt::Key_F5), [this] {
            if (banka.Active() && !banka.IsEmpty()) bankasekstreAc(text("BKODU"));
        });
        mBankaEkstre->setObjectName(QStringLiteral("mBankaEkstre"));
        mHesapOzeti = addOperation(ppMenu, "&Hesap Özeti", QKeySequence(Qt::Key_F8), [this] { rbozet_al(); });
        mHesapOzeti->setObjectName(QStringLiteral("mHesapOzeti"));
        showOperationsButton(*this);
    }
    // A code handed over by the opener is written into BKODU last, when the screens exist. A blank
    // one leaves the record as it is.
    if (!YeniKod.trimmed().isEmpty()) onDegerYaz(*this, {{QStringLiteral("BKODU"), YeniKod}});
}

void Tfbanka::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    banka.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    // The list that bankaAc opens is filtered on BK, so a card without its kind would not appear
    // in it.
    banka.FieldByName(QStringLiteral("BK")).setValue(Tur);
}

// The code checks may offer a new card: they run before the save's transaction. Every
// account's existence comes first (the dictionary's checks of BANKA, run by the base), then
// their levels, then the cost centres.
void Tfbanka::saveQuestions()
{
    TfKodKarti::saveQuestions();
    // Joins base and suffix into a column name: "MUHKODU" with "52" gives MUHKODU52, and the empty
    // first suffix gives MUHKODU itself. A suffix added to kSuffixes therefore needs both a
    // MUHKODU and a MASMERKOD column in BANKA.
    const auto column = [](const char* base, const char* suffix) { return QLatin1String(base) + QLatin1String(suffix); };
    // The first account refused ends the save, so later accounts and the cost centres are not
    // looked at. Two separate loops keep all accounts ahead of the first cost centre.
    for (const char* s : kSuffixes)
        if (!u4HesapKodKontrol(banka.FieldByName(column("MUHKODU", s)).asString(), true)) Abort();
    for (const char* s : kSuffixes)
        requireExistingCode(QStringLiteral("MHMASRAF"), QStringLiteral("MASMERKOD"),
                            banka.FieldByName(column("MASMERKOD", s)).asString());
}

void Tfbanka::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    // Set again at each save, so that a card stays in the kind of the form it is saved from,
    // whatever the field held before.
    banka.FieldByName(QStringLiteral("BK")).setValue(Tur);
    banka.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
}

void Tfbanka::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    // The log entry is put together before the delete, while the record's fields can still be
    // read. The code is quoted by the database dialect because it becomes part of a condition
    // text, where an apostrophe in it would otherwise end the literal early.
    const QString kod = text("BKODU");
    u4LogBilgiEkle(QStringLiteral("BANKA"), QStringLiteral("D"),
                   QStringLiteral("BKODU=") + codeDb().dialect().quoteLiteral(kod), QString(),
                   QStringLiteral("Banka Kod: ") + kod + QStringLiteral(",Banka Adı: ") + text("BADI")
                       + QStringLiteral(",Hesap No: ") + text("HESAPNO"));
}

void Tfbanka::rbozet_al()
{
    // Without an open table, a current record or a code there is nothing to sum up, and the call
    // ends without a message.
    if (!banka.Active() || banka.IsEmpty()) return;
    const QString kod = text("BKODU");
    if (kod.trimmed().isEmpty()) return;
    const BankaOzeti o = bankaOzetiHesapla(codeDb(), kod, text("DOVKOD"));
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("bozet");
    r.DizaynKodu = QStringLiteral("R_BOZET");
    r.Parametreler = bankaOzetiParametreleri(o, kod, text("HESAPNO"), text("DOVKOD"));
    r.Owner = this;
    raporYazdirSeam()(r);
}

Tfbanka* bankaAc(const QString& Tur, bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre,
                 const QString& YeniKod, const QString& ListeGizle, const Params& Parametreler)
{
    const QString kind = Tur.isEmpty() ? QStringLiteral("B") : Tur;
    // The kind is added behind the caller's condition: "BADI='X'" becomes "BADI='X' AND BK=:BK",
    // and a blank condition leaves just " BK=:BK". Its value travels as a bound parameter next to
    // the caller's own, so SabitFiltre must not use the name BK for something else.
    QString filtre = SabitFiltre;
    if (!filtre.trimmed().isEmpty()) filtre += QStringLiteral(" AND");
    filtre += QStringLiteral(" BK=:BK");
    Params degerler = Parametreler;
    degerler.emplace_back(QStringLiteral("BK"), kind);
    return openForm<Tfbanka>({.sorgu = SorguModu,
                              .yeni = YeniKayitModu,
                              .filtre = filtre,
                              .parametreler = degerler,
                              .liste = ListeGizle},
                             [&](Tfbanka& f) {
                                 // These three belong to the opening itself: MasterShow reads Tur
                                 // and YeniKod, so they have to be set before the form is shown.
                                 f.Tur = kind;
                                 f.YeniKod = YeniKod;
                                 f.ModulKodu = bankaModulKodu(kind);
                             });
}

void declareBanka()
{
    // The menu's bank, credit-card and credit accounts (their kind), through the query-filter screen.
    FormDeclaration d = Tfbanka::declaration();
    // Makes one menu opening from menu code, rights key and kind. The key repeats what
    // bankaModulKodu returns for that kind, so a change to one must be made in the other too.
    const auto kind = [](const char* code, const char* module, const char* tur) {
        return MenuOpening{QLatin1String(code), QLatin1String(module),
                           {.sorgu = true, .tur = QLatin1String(tur)}};
    };
    d.menuOpenings = {kind("161103", "M_BANKA_KARTLARI", "B"), kind("161203", "M_KREDI_KART", "K"),
                      kind("161303", "M_BNKREDI_KART", "R")};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 // tur the kind ("B" when none), kod the code of a new card.
                                 return bankaAc(o.tur, o.sorgu, o.yeni, o.filtre, o.kod, o.liste, o.parametreler);
                             },
                             [](const QString&, const QString& kod, const QString&, QWidget*) -> QWidget* {
                                 // Opens straight in new-record mode without the query dialog;
                                 // MasterShow then writes kod into the new card.
                                 return bankaAc(QStringLiteral("B"), false, true, QString(), kod, QString());
                             }});
}

} // namespace vx
