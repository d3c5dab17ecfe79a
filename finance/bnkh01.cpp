/*
 * Enters, checks and deletes single bank movements, or credit-card movements when KrediKartiModu
 * is 1. A save runs in a fixed order: saveQuestions refuses bad input and fills derived fields,
 * dSetBeforePost logs a change and writes the mirrored rows, and dSetAfterPost logs an insert.
 * YeniKayit tells these steps which of the two logs is due, and KarsiDovKod carries the counter
 * account's currency from the questions to the post. A delete likewise asks its questions first
 * and removes the mirrors before the row goes.
 */
#include "finance/bnkh01.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/bankkinds.h"
#include "finance/bankmirror.h"
#include "finance/financeshared.h"
#include "framework/guarded.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vx {

namespace {

// The outer brackets matter: bnkh01Ac puts "not" before this text, and it has to cover all six
// kinds.
const QString kCardKinds = QStringLiteral(
    "(ISLEMTUR='42' or ISLEMTUR='43' or ISLEMTUR='44' or ISLEMTUR='45' or ISLEMTUR='46' or ISLEMTUR='47')");

// The cast keeps a large number whole: QString::number of the double 1234567 gives "1.23457e+06",
// which would name another row.
QString refCondition(double brefno)
{
    return QStringLiteral("BREFNO=") + QString::number(qint64(brefno));
}

} // namespace

const FormDeclaration& Tfbnkh01::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfbnkh01"),
                                   .table = QStringLiteral("BANKAH"),
                                   .module = QStringLiteral("M_BANKA_HAREKET"),
                                   .screen = QStringLiteral("0075"),
                                   .caption = QStringLiteral("Banka Hareketleri"),
                                   .returnField = QStringLiteral("BREFNO")};
    return d;
}

Tfbnkh01::Tfbnkh01(QWidget* parent) : TfKodKarti(parent, declaration()), bankah(nullptr, QStringLiteral("BANKAH"))
{
    useLiveMaster(bankah);
}

Tfbnkh01::~Tfbnkh01() = default;

QString Tfbnkh01::text(const char* field) const
{
    return bankah.FieldByName(QLatin1String(field)).asString();
}

double Tfbnkh01::number(const char* field) const
{
    return bankah.FieldByName(QLatin1String(field)).asFloat();
}

void Tfbnkh01::set(const char* field, const QVariant& v)
{
    bankah.FieldByName(QLatin1String(field)).setValue(v);
}

void Tfbnkh01::MasterShow()
{
    Database& db = codeDb();
    kartTablosuHazirla(bankah);
    if (!bankah.FindField(QStringLiteral("FIRMA"))) {
        Field& kur = bankah.addCalcField(QStringLiteral("XDOVKUR"), u'F', 20);
        kur.DisplayLabel = QStringLiteral("Kur");
        kur.DisplayFormat = QStringLiteral(",0.") + QString(qMax(session().DovizTutarOndalik, 1), u'#');
        addNameColumns(bankah, db, 150, true, [](DataSet& d) {
            // The rate is derived, not stored: 3200 local for an amount of 100 gives 32. A zero or
            // negative value on either side shows 0, which also avoids a division by zero.
            const double tutar = d.FieldByName(QStringLiteral("TUTAR")).asFloat();
            const double tl = d.FieldByName(QStringLiteral("TUTARTL")).asFloat();
            d.FieldByName(QStringLiteral("XDOVKUR")).setValue(tutar > 0 && tl > 0 ? tl / tutar : 0.0);
        });
    }
    for (const char* f : {"BREFNO", "KHBREFNO", "BFISNO", "KKREFNO", "BHREFNO", "PRJNO", "MHFISNO", "MSREFNO"})
        if (Field* x = bankah.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    bankah.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { bankahTUTARChange(); };
    // The module and screen codes depend on the mode and are in place before the base show runs.
    if (KrediKartiModu == 1) {
        ModulKodu = QStringLiteral("M_BANKA_KKHAREKET");
        EkranKodu = QStringLiteral("0076");
    } else {
        ModulKodu = QStringLiteral("M_BANKA_HAREKET");
        EkranKodu = declaration().screen;
    }
    TForm1::MasterShow();

    const QString tl = QStringLiteral("Tutar (") + session().DovizKodlari[0] + u')';
    for (QLabel* l : GirisPaneli->findChildren<QLabel*>())
        if (l->text() == QLatin1String("TutarTL")) l->setText(tl);
    pointAuthorityLookups(*this, true);
    wholeNumberEdits(*this, {"BREFNO", "PRJNO"});
    // The menu entries are made on the first show only; CariKart1 is the mark that they exist.
    if (!CariKart1) {
        CariKart1 = addOperation(ppMenu, "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
        CariKart1->setObjectName(QStringLiteral("CariKart1"));
        BankaKart1 = addOperation(ppMenu, "Banka Kart", QKeySequence(Qt::Key_F9), [this] { BankaKart1Click(); });
        BankaKart1->setObjectName(QStringLiteral("BankaKart1"));
        showOperationsButton(*this);
    }
}

void Tfbnkh01::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    YeniKayit = true;
    // The movement gets its number now, not at the save, because the mirrored rows will refer to
    // it by BREFNO.
    const Session& s = session();
    set("BREFNO", u4NumaraAl(QStringLiteral("BREFNO"), QStringLiteral("BANKAH"), QStringLiteral("BREFNO")));
    set("DOVKOD", s.DovizKodlari[0]);
    set("KHDOVKOD", s.DovizKodlari[0]);
    const QString yetki = firstAuthorityCode();
    if (!yetki.isEmpty()) set("YETKIKODU", yetki);
}

void Tfbnkh01::dSetBeforeEdit()
{
    TfKodKarti::dSetBeforeEdit();
    YeniKayit = false;
}

// A row in another currency takes the day's rate only while it is new: a stored row keeps
// the local amount the user gave it.
void Tfbnkh01::bankahTUTARChange()
{
    // An amount of 100 at a daily rate of 32 sets TUTARTL to 3200; in the session's first currency
    // the two amounts stay equal. The rate is looked up with the currency and date the row has at
    // that moment.
    if (text("DOVKOD") == session().DovizKodlari[0]) {
        set("TUTARTL", number("TUTAR"));
    } else if (bankah.State() == DataSetState::Insert) {
        set("TUTARTL", number("TUTAR") * u4GunlukKurOku(text("DOVKOD"), bankah.FieldByName(QStringLiteral("TARIH")).asDateTime()));
    }
}

// Steps 1 to 14 read, may offer a new card and set the row's own fields: they run before
// the save's transaction.
void Tfbnkh01::saveQuestions()
{
    TfKodKarti::saveQuestions();
    // Only movements entered on their own can be saved here: another KA, or a BFISNO above 0,
    // marks a row that belongs to a different source.
    if (text("KA") != QLatin1String("B")) refuseSave(QStringLiteral("Kaynak farklı"));
    if (number("BFISNO") > 0) refuseSave(QStringLiteral("Kaynak farklı (Banka Hareket Fişi)"));
    const QString tur = text("ISLEMTUR");
    const BankKind kind = bankKind(tur);
    // The book is filled in before the completeness check below, which refuses a blank HESTUR; for
    // a kind without a book the row's own value has to pass.
    if (!kind.book.isEmpty() && !isOneOf(tur, {"42", "43"})) set("HESTUR", kind.book);
    refuseForeignBankKinds(tur);

    const auto blank = [this](const char* f) { return text(f).trimmed().isEmpty(); };
    if (blank("BKODU") || blank("DOVKOD") || number("TUTAR") == 0 || number("TUTARTL") == 0
        || bankah.FieldByName(QStringLiteral("TARIH")).isNull() || blank("ISLEMTUR") || blank("HESTUR") || blank("KA"))
        refuseSave(QStringLiteral("Eksik bilgi girdiniz"));
    if (!u4DonemKontrol(bankah.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();

    checkBankAccountColumn(tur, text("KODU"));
    // These four are the kinds for which writeCounterRow has an entry, so the two lists have to
    // change together.
    const bool transfer = isOneOf(tur, {"33", "34", "45", "46"});
    if (transfer) {
        if (blank("KHBKODU")) refuseSave(QStringLiteral("Karşı banka hesap kodu giriniz"));
        if (text("KHBKODU").trimmed() == text("BKODU").trimmed()) refuseSave(QStringLiteral("Banka kodları aynı olamaz"));
    } else if (!blank("KHBKODU")) {
        refuseSave(QStringLiteral("Karşı banka hesap kodu girmeyiniz"));
    }
    checkBankExpenseColumn(tur, text("MASKOD"));
    if (tur == QLatin1String("41") && blank("MASKOD")) refuseSave(QStringLiteral("Masraf kodu giriniz"));
    checkExpenseCode(text("MASKOD"));

    checkBankCurrency(text("BKODU"), text("DOVKOD"));
    // "45" and "46" carry one amount, so both accounts are checked against the same currency. For
    // "33" and "34" the counter account may have another one, which is dealt with further down.
    if (isOneOf(tur, {"45", "46"})) checkBankCurrency(text("KHBKODU"), text("DOVKOD"));
    const auto accountKind = [](const QString& code) {
        return dbDeri().connection()
            .scalar(QStringLiteral("SELECT BK FROM BANKA WHERE BKODU=:BKODU"), {{QStringLiteral("BKODU"), code}})
            .toString();
    };
    if (isOneOf(tur, {"45", "46"}) && accountKind(text("KHBKODU")) != QLatin1String("B"))
        refuseSave(text("KHBKODU") + QStringLiteral(" Banka hesabı kullanınız"));
    if (tur == QLatin1String("45") && accountKind(text("BKODU")) != QLatin1String("K"))
        refuseSave(text("BKODU") + QStringLiteral(" Kredi kartı hesabı kullanınız"));

    // This is the list of bankKindPostsCash again: a kind that posts cash needs a cash box, and
    // the others must not name one.
    if (isOneOf(tur, {"31", "32", "41", "44"})) {
        if (blank("KASAKOD")) refuseSave(QStringLiteral("Kasa kodu giriniz"));
        if (!u4KasaYetkiKontrol(text("KASAKOD"), true)) Abort();
    } else if (!blank("KASAKOD")) {
        refuseSave(QStringLiteral("Kasa kodu girmeyiniz"));
    }
    if (!u4ProjeNoKontrol(number("PRJNO"))) Abort();
    if (!u4MuhFisKontrol(QStringLiteral("B"), number("MHFISNO"))) Abort();

    KarsiDovKod.clear();
    if (isOneOf(tur, {"33", "34"})) {
        KarsiDovKod = dbDeri().connection()
                          .scalar(QStringLiteral("SELECT DOVKOD FROM BANKA WHERE BKODU=:BKODU"),
                                  {{QStringLiteral("BKODU"), text("KHBKODU")}})
                          .toString();
        // With two currencies the user has to give the other side's amount, at least 1; with one
        // currency it is copied, so a transfer of 500 gets KHTUTAR 500. The remaining kinds get 0,
        // which for "45" and "46" makes writeCounterRow repeat TUTAR and DOVKOD.
        if (KarsiDovKod != text("DOVKOD")) {
            if (number("KHTUTAR") < 1) refuseSave(QStringLiteral("Lütfen virman döviz tutarını giriniz"));
        } else {
            set("KHTUTAR", number("TUTAR"));
        }
    } else {
        set("KHTUTAR", 0);
    }
    // BA has to be right before the post, because the cash row is written with it.
    if (!kind.side.isEmpty()) set("BA", kind.side);
}

// Steps 15 to 20, inside the save's transaction: the mirrored rows go and come again with
// the row, and a mirror that cannot be written takes the whole save back.
void Tfbnkh01::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    const QString tur = text("ISLEMTUR");
    // The default text is there before the mirrors copy the description.
    if (text("ACIKLAMA").trimmed().isEmpty()) set("ACIKLAMA", bankKind(tur).defaultText);
    // The change is logged before the post, while the table still holds the earlier row.
    if (!YeniKayit) u4LogKaydet(QStringLiteral("BANKAH"), refCondition(number("BREFNO")), QString(), QStringLiteral("U"));
    // The movement is read with its old KHBREFNO, by which the earlier counter row is deleted;
    // only then does the new number replace it. Setting the field first would leave the old
    // counter row in BANKAH.
    const double counter = mirrorBankMovement(bankMovementOf(bankah), BankSource::Slip);
    set("KHBREFNO", counter);
    if (isOneOf(tur, {"33", "34"})) set("KHDOVKOD", KarsiDovKod);
    set("AKTAR2", QString());
}

void Tfbnkh01::dSetAfterPost()
{
    TfKodKarti::dSetAfterPost();
    // A new row is logged once it is in the table. YeniKayit is cleared afterwards, so a further
    // save of the row counts as a change.
    if (YeniKayit) u4LogKaydet(QStringLiteral("BANKAH"), refCondition(number("BREFNO")), QString(), QStringLiteral("I"));
    YeniKayit = false;
}

void Tfbnkh01::deleteQuestions()
{
    TfKodKarti::deleteQuestions();
    // The checks on KA, BFISNO, TARIH and MHFISNO are those of saveQuestions, so a row they keep
    // from being saved cannot be deleted either.
    if (text("KA") != QLatin1String("B")) refuseSave(QStringLiteral("Kaynak farklı"));
    if (number("BFISNO") > 0) refuseSave(QStringLiteral("Kaynak farklı (Banka Hareket Fişi)"));
    if (!u4DonemKontrol(bankah.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4MuhFisKontrol(QStringLiteral("B"), number("MHFISNO"))) Abort();
}

void Tfbnkh01::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    const double brefno = number("BREFNO");
    u4LogKaydet(QStringLiteral("BANKAH"), refCondition(brefno), QString(), QStringLiteral("D"));
    // The mirrors are removed while the record is still current, because its BREFNO and KHBREFNO
    // are the only way to find them.
    removeBankMirrors(bankMovementOf(bankah));
    u4LogBilgiEkle(QStringLiteral("BANKAH"), QStringLiteral("D"), QStringLiteral("OLDBREFNO=") + QString::number(qint64(brefno)),
                   QString(),
                   QStringLiteral("Ban.Kod: ") + text("BKODU") + QStringLiteral(",Tarih: ")
                       + bankah.FieldByName(QStringLiteral("TARIH")).asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))
                       + QStringLiteral(",Tutar: ") + text("TUTAR"));
}

void Tfbnkh01::CariKart1Click()
{
    openAccountCard(text("KODU"), this);
}

void Tfbnkh01::BankaKart1Click()
{
    openBankCard(text("BKODU"));
}

Tfbnkh01* bnkh01Ac(const FormOptions& o)
{
    // A missing "KrediKartiModu" converts to 0 and opens the bank movements.
    const int KrediKartiModu = o.ek.value(QStringLiteral("KrediKartiModu")).toInt();
    const QString where = joinConditions(joinConditions(o.filtre, u4YetkiFiltre(QString())), u4KasaFiltre(QString()));
    QString filtre;
    // With a condition "X" the card mode gives "X AND (...)" and the other mode "X AND not (...)";
    // without one the AND is left out, as it would have nothing on its left.
    if (KrediKartiModu == 1)
        filtre = where.trimmed().isEmpty() ? kCardKinds : where + QStringLiteral(" AND ") + kCardKinds;
    else
        filtre = (where.trimmed().isEmpty() ? QStringLiteral(" not ") : where + QStringLiteral(" AND not ")) + kCardKinds;
    return openForm<Tfbnkh01>({.filtre = filtre, .parametreler = o.parametreler}, [&](Tfbnkh01& f) {
        f.KrediKartiModu = KrediKartiModu;
        if (KrediKartiModu == 1) {
            f.ModulKodu = QStringLiteral("M_BANKA_KKHAREKET");
            f.EkranKodu = QStringLiteral("0076");
        }
    });
}

void declareBnkh01()
{
    // The menu's bank movements, or with "KrediKartiModu" 1 the credit-card movements.
    FormDeclaration d = Tfbnkh01::declaration();
    // d is a copy, so the menu openings are not added to the shared static declaration.
    d.menuOpenings = {opening(QStringLiteral("161102"), QStringLiteral("M_BANKA_HAREKET"), {{QStringLiteral("KrediKartiModu"), 0}}),
                      opening(QStringLiteral("161202"), QStringLiteral("M_BANKA_KKHAREKET"), {{QStringLiteral("KrediKartiModu"), 1}})};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* { return bnkh01Ac(o); },
                             {}});
}

} // namespace vx
