/*
 * Enters, saves and deletes a voucher of several bank movements, whose lines are kept in memory
 * until the voucher is saved. While typing, lineNewRecord fills a line, lineFieldChanged turns an
 * amount into side, kind and local value, and lineBeforePost checks it. On saving, saveQuestions
 * goes over the lines again before the transaction starts; dSetBeforePost then deletes the stored
 * lines with their cash and account rows and writes them all anew inside it. Deletion has the same
 * two stages in deleteQuestions and dSetBeforeDelete. BREFNO, the number of a line, ties a BANKAH
 * row to its rows in KASAH and CARIHAR.
 */
#include "finance/banka_haraketfisi.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/bankkinds.h"
#include "finance/bankmirror.h"
#include "finance/financeshared.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/openform.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

namespace vx {

namespace {

const QString kLayout = QStringLiteral("F_BANKAHARTOPLU");

// The kind, book and side a voucher type gives a new line; none for the types whose line
// takes them from the column typed into.
struct LineDefaults {
    const char *type, *kind, *hestur, *ba;
};
// A new line on voucher type "81", for instance, starts with kind "35", book "BCHS" and side "B".
// Types "80" and "83" are absent on purpose of the lookup: lineFieldChanged gives their lines a
// kind once an amount is typed.
const LineDefaults kDefaults[] = {{"81", "35", "BCHS", "B"}, {"82", "36", "ACHS", "A"}, {"84", "39", "ACHS", "A"},
                                  {"85", "40", "BCHS", "B"}};

} // namespace

const FormDeclaration& Tfbanka_haraketfisi::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfbanka_haraketfisi"),
                                   .table = QStringLiteral("BANKAHARM"),
                                   .module = QStringLiteral("M_BANKA_HAR_FIS"),
                                   .screen = QStringLiteral("0071"),
                                   .caption = QStringLiteral("Banka Hareket Fişi"),
                                   .returnField = QStringLiteral("BFISNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("161101")}};
    return d;
}

// bankaharm and bankah are references to the base's fism and fish, not datasets of their own, so a
// change through either name is seen through the other.
Tfbanka_haraketfisi::Tfbanka_haraketfisi(QWidget* parent)
    : MoneyVoucherForm(parent, declaration(),
                       {QStringLiteral("BANKAHARM"), QStringLiteral("BFISNO"), QStringLiteral("BANKAHARFISNO"),
                        QStringLiteral("BANKAH"), QStringLiteral("BREFNO"), QStringLiteral("L_BANKAHFIS"), kLayout,
                        QStringLiteral("Hareket giriniz.")}),
      bankaharm(fism), bankah(fish)
{
    setWindowTitle(QStringLiteral("Banka Haraket Fişi"));
}

void Tfbanka_haraketfisi::MasterShow()
{
    MoneyVoucherForm::MasterShow();
    // KODU is looked up among the KART rows with CKP='K'; BKODU and KHBKODU are both looked up in
    // BANKA.
    satirAramalari(*cxGrid1,
                   {{"KODU", "KART", "KODU", "CKP='K'"}, {"BKODU", "BANKA", "BKODU"}, {"KHBKODU", "BANKA", "BKODU"}});
    // BankaKarti1 is filled by the call, so a second show finds it set and adds no second entry.
    if (!BankaKarti1)
        islemleriEkle({{&BankaKarti1, "BankaKarti1", "Banka Kartı", QKeySequence(Qt::Key_F9), [this] { BankaKarti1Click(); }}});
}

// The printed voucher names the current line's bank code as its account's.
QString Tfbanka_haraketfisi::fisKartKodu() const
{
    return satirMetni("BKODU");
}

void Tfbanka_haraketfisi::lineNewRecord()
{
    // Yukleniyor is true while the defaults are written and gets its former value back on every
    // way out, an exception while drawing the number included.
    QScopedValueRollback yukleniyor(Yukleniyor, true);
    for (const LineDefaults& d : kDefaults)
        if (FisTuru == QLatin1String(d.type)) {
            satirDegeri("ISLEMTUR", QLatin1String(d.kind));
            satirDegeri("HESTUR", QLatin1String(d.hestur));
            satirDegeri("BA", QLatin1String(d.ba));
        }
    satirDegeri("KA", QStringLiteral("B"));
    // The line gets its number on creation, not on saving. dSetBeforePost stores it unchanged and
    // passes it on to the mirror rows, and deletion finds them by it.
    satirDegeri("BREFNO", u4NumaraAl(QStringLiteral("BREFNO"), QStringLiteral("BANKAH"), QStringLiteral("BREFNO")));
    satirDegeri("DOVKOD", session().DovizKodlari[0]);
    satirDegeri("TARIH", bankaharm.FieldByName(QStringLiteral("TARIH")).value());
    // The amounts start at zero rather than null; eksikSatir refuses the line until TUTAR and
    // TUTARTL are filled.
    for (const char* f : {"TUTAR", "TUTARTL", "BORC", "ALACAK"}) satirDegeri(f, 0);
    satirDegeri("YETKIKODU", baslikMetni("YETKIKODU"));
    satirDegeri("BFISNO", fisNo());
    // Type "80" leads to kinds "31" and "32", which must name a cash box, so the line starts with
    // one.
    if (FisTuru == QLatin1String("80")) satirDegeri("KASAKOD", firstCashBox());
}

// An amount goes into the column its type accepts; the kind follows the column on the
// types that have both.
void Tfbanka_haraketfisi::lineFieldChanged(const QString& field)
{
    const auto kind = [this](const char* k, const char* hestur, const char* ba) {
        satirDegeri("ISLEMTUR", QLatin1String(k));
        satirDegeri("HESTUR", QLatin1String(hestur));
        satirDegeri("BA", QLatin1String(ba));
    };
    // Only a positive amount picks the side. Typing 250 into BORC on type "80" gives kind "31",
    // "BCHS" and "B", clears ALACAK and sets TUTAR to 250. Clearing the other column cannot bounce
    // back: a change to zero fails both amount tests and ends in commonLineCodeCheck.
    if (field == QLatin1String("BORC") && satirSayiDegeri("BORC") > 0) {
        // These two types have side "A" in kDefaults, so a debit is set back to zero and the rest
        // of the line stays untouched.
        if (isOneOf(FisTuru, {"82", "84"})) {
            u4Uyari(QStringLiteral("Borç Girmeyiniz."));
            satirDegeri("BORC", 0);
            return;
        }
        if (FisTuru == QLatin1String("80")) kind("31", "BCHS", "B");
        if (FisTuru == QLatin1String("83")) kind("37", "BCHS", "B");
        satirDegeri("ALACAK", 0);
        satirDegeri("TUTAR", satirSayiDegeri("BORC"));
    } else if (field == QLatin1String("ALACAK") && satirSayiDegeri("ALACAK") > 0) {
        // The mirror case: "81" and "85" have side "B" and take no credit.
        if (isOneOf(FisTuru, {"81", "85"})) {
            u4Uyari(QStringLiteral("Alacak Girmeyiniz."));
            satirDegeri("ALACAK", 0);
            return;
        }
        if (FisTuru == QLatin1String("80")) kind("32", "ACHS", "A");
        if (FisTuru == QLatin1String("83")) kind("38", "ACHS", "A");
        satirDegeri("BORC", 0);
        satirDegeri("TUTAR", satirSayiDegeri("ALACAK"));
    } else if (field != QLatin1String("DOVKOD")) {
        // Other fields get the common code check and stop here. Only an accepted amount or a new
        // currency goes on to the conversion below.
        commonLineCodeCheck(field);
        return;
    }
    // TUTARTL is worked out afresh from TUTAR, from the line's currency into the session's first
    // one, at the line's own date. A value typed into TUTARTL is therefore replaced when the
    // amount or the currency changes later.
    satirDegeri("TUTARTL", u4DovizCevir(satirMetni("DOVKOD"), session().DovizKodlari[0], true,
                                    bankah.FieldByName(QStringLiteral("TARIH")).asDateTime(), satirSayiDegeri("TUTAR"), 0, 0, 0, 0));
}

// The bank code is not part of this test; both callers check it beforehand with a message of its
// own.
bool Tfbanka_haraketfisi::eksikSatir() const
{
    return lineBlank("DOVKOD") || satirSayiDegeri("TUTAR") == 0 || satirSayiDegeri("TUTARTL") == 0
           || bankah.FieldByName(QStringLiteral("TARIH")).isNull() || lineBlank("ISLEMTUR") || lineBlank("HESTUR")
           || lineBlank("KA");
}

// Steps 1 to 8 of a line; each refusal keeps the line in edit.
void Tfbanka_haraketfisi::lineBeforePost()
{
    const QString tur = satirMetni("ISLEMTUR");
    if (lineBlank("BKODU")) refuseSave(QStringLiteral("Banka Kodu boş geçilemez."));
    refuseForeignBankKinds(tur);
    // Comes ahead of the period check, which needs the line's date: eksikSatir has refused a null
    // TARIH by then.
    if (eksikSatir()) refuseSave(QStringLiteral("Eksik bilgi girdiniz"));
    if (!u4DonemKontrol(bankah.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(satirMetni("YETKIKODU"), true)) Abort();
    checkBankAccountColumn(tur, satirMetni("KODU"));
    checkBankExpenseColumn(tur, satirMetni("MASKOD"));
    checkExpenseCode(satirMetni("MASKOD"));
    checkBankCurrency(satirMetni("BKODU"), satirMetni("DOVKOD"));
    // These kinds must name a cash box the user has rights to; with other kinds a filled cash code
    // is refused, so no line carries a box it does not use.
    if (isOneOf(tur, {"31", "32", "41", "44"})) {
        if (lineBlank("KASAKOD")) refuseSave(QStringLiteral("Kasa kodu giriniz"));
        if (!u4KasaYetkiKontrol(satirMetni("KASAKOD"), true)) Abort();
    } else if (!lineBlank("KASAKOD")) {
        refuseSave(QStringLiteral("Kasa kodu girmeyiniz"));
    }
}

// Steps 1 to 5 read and may offer a new card: before the save's transaction.
void Tfbanka_haraketfisi::saveQuestions()
{
    MoneyVoucherForm::saveQuestions();
    // Record numbers start at 1. satirMetni and its relatives read the current line, so the cursor
    // has to move with the loop, and a refusal leaves it on the line at fault.
    for (int r = 1; r <= bankah.RecordCount(); ++r) {
        bankah.setRecNo(r);
        const QString tur = satirMetni("ISLEMTUR");
        if (lineBlank("BKODU")) refuseSave(QStringLiteral("Banka Kodu boş geçilemez."));
        // The check is keyed by table and code, so that a bank repeated on many lines need not be
        // looked up for each of them.
        onceForCode("BANKA", satirMetni("BKODU"), [this] {
            if (!kodVarMi(QStringLiteral("BANKA"), QStringLiteral("BKODU"), satirMetni("BKODU")))
                refuseSave(QStringLiteral("Banka Kodu bulunamadı."));
        });
        if (eksikSatir()) refuseSave(QStringLiteral("Eksik bilgi girdiniz"));
        checkBankAccountColumn(tur, satirMetni("KODU"));
        checkBankExpenseColumn(tur, satirMetni("MASKOD"));
        // An expense code is optional here: a blank one is not looked up, while one that
        // KASAMASRAF lacks stops the save.
        if (!lineBlank("MASKOD"))
            onceForCode("KASAMASRAF", satirMetni("MASKOD"), [this] {
                if (!kodVarMi(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), satirMetni("MASKOD")))
                    refuseSave(QStringLiteral("Kayıt İşlemi başarısız"));
            });
        // Together with the line's own check this refuses "41" and "44" on a voucher.
        if (isOneOf(tur, {"31", "32"})) {
            if (lineBlank("KASAKOD")) refuseSave(QStringLiteral("Kasa kodu giriniz"));
            onceForCode("KASAM", satirMetni("KASAKOD"), [this] {
                if (!u4KasaYetkiKontrol(satirMetni("KASAKOD"), true)) refuseSave(QStringLiteral("Kayıt İşlemi başarısız."));
            });
        } else if (!lineBlank("KASAKOD")) {
            refuseSave(QStringLiteral("Kasa kodu girmeyiniz"));
        }
        // The number is the key and is written out in full: 1234567 becomes "1234567". The default
        // format would give "1.23457e+06", the same key for neighbouring numbers, and some of them
        // would go unchecked.
        onceForCode("MHFISNO", QString::number(satirSayiDegeri("MHFISNO"), 'f', 0), [this] {
            if (!u4MuhFisKontrol(QStringLiteral("B"), satirSayiDegeri("MHFISNO"))) Abort();
        });
    }
}

// Steps 6 to 8 inside the save's transaction: the lines and their mirrors are written
// again; a mirror that cannot be written takes the whole voucher back.
void Tfbanka_haraketfisi::dSetBeforePost()
{
    MoneyVoucherForm::dSetBeforePost();
    Database& db = *bankaharm.Connection;
    const double no = fisNo();
    const Params voucher{{QStringLiteral("BFISNO"), no}};
    // The cash and account rows are found through the voucher's BANKAH rows, so those must be
    // deleted last. "BREFNO > 0" leaves CARIHAR rows with number zero alone, even if a bank line
    // should carry a zero itself.
    db.exec(QStringLiteral("DELETE FROM KASAH WHERE BREFNO IN (SELECT BREFNO FROM BANKAH WHERE BFISNO=:BFISNO)"), voucher);
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE BREFNO > 0 AND BREFNO IN (SELECT BREFNO FROM BANKAH WHERE "
                           "BFISNO=:BFISNO)"),
            voucher);
    db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BFISNO=:BFISNO"), voucher);
    const QVariant tarih = bankaharm.FieldByName(QStringLiteral("TARIH")).value();
    const QString yetki = baslikMetni("YETKIKODU");
    const std::vector<QVariantMap> lines = bellekSatirlari(fish);
    int cashRows = 0;
    // Uses the same blank-code test as the write loop below, so the count covers just the lines
    // that are written. With five lines, one of them without a bank code and two of the rest of a
    // cash kind, it comes to 2.
    for (const QVariantMap& line : lines)
        if (!line.value(QStringLiteral("BKODU")).toString().trimmed().isEmpty()
            && bankKindPostsCash(line.value(QStringLiteral("ISLEMTUR")).toString()))
            ++cashRows;
    // Asks for the KASAH numbers in one go for cashRows rows. The block is not passed on to the
    // mirror calls, so it has to stay in scope until the loop is over.
    const NumberBlock cashNumbers(QStringLiteral("KREFNO"), QStringLiteral("KASAH"), QStringLiteral("KREFNO"), cashRows, db);
    // One savepoint for all the lines' mirrors rather than one each.
    JoinedWrite mirrors(db, QStringLiteral("bankaharmSatirlari"));
    // Each line is a copy, so the values set below go into the database but do not alter the lines
    // held in memory.
    for (QVariantMap line : lines) {
        if (line.value(QStringLiteral("BKODU")).toString().trimmed().isEmpty()) continue;
        // Date, voucher number and rights code come from the header and overwrite the line's own,
        // so a header changed after the lines were typed still applies to all of them.
        line[QStringLiteral("TARIH")] = tarih;
        line[QStringLiteral("BFISNO")] = no;
        if (line.value(QStringLiteral("DOVKOD")).toString().trimmed().isEmpty())
            line[QStringLiteral("DOVKOD")] = session().DovizKodlari[0];
        line[QStringLiteral("YETKIKODU")] = yetki;
        // The voucher's stored lines went with its number above; a new line's number is its own.
        const double brefno = line.value(QStringLiteral("BREFNO")).toDouble();
        Params p;
        // Each name is both the key in the line and the column in BANKAH. A key the line lacks
        // yields an invalid QVariant, not an error, so a misspelt name would go unnoticed here.
        for (const char* c : {"BREFNO", "BKODU",   "TARIH",   "KODU",    "BA",      "TUTAR",  "TUTARTL",
                              "DOVKOD", "HESTUR",  "OZELKOD", "EVRAK",   "ACIKLAMA", "KA",    "ISLEMTUR",
                              "BFISNO", "KASAKOD", "KHBKODU", "MHFISNO", "MASKOD",  "PRJNO", "YETKIKODU"})
            p.emplace_back(QLatin1String(c), line.value(QLatin1String(c)));
        p.emplace_back(QStringLiteral("BHREFNO"), 0);
        insertRow(db, QStringLiteral("BANKAH"), p);
        // Carries over what the mirror rows are made from. HESTUR, KA, KHBKODU and MHFISNO are
        // among the columns stored in BANKAH but not handed on.
        BankMovement h;
        h.BREFNO = brefno;
        h.BKODU = line.value(QStringLiteral("BKODU")).toString();
        h.TARIH = tarih.toDateTime();
        h.BA = line.value(QStringLiteral("BA")).toString();
        h.TUTAR = line.value(QStringLiteral("TUTAR")).toDouble();
        h.TUTARTL = line.value(QStringLiteral("TUTARTL")).toDouble();
        h.DOVKOD = line.value(QStringLiteral("DOVKOD")).toString();
        h.ISLEMTUR = line.value(QStringLiteral("ISLEMTUR")).toString();
        h.EVRAK = line.value(QStringLiteral("EVRAK")).toString();
        h.ACIKLAMA = line.value(QStringLiteral("ACIKLAMA")).toString();
        h.KODU = line.value(QStringLiteral("KODU")).toString();
        h.KASAKOD = line.value(QStringLiteral("KASAKOD")).toString();
        h.MASKOD = line.value(QStringLiteral("MASKOD")).toString();
        h.OZELKOD = line.value(QStringLiteral("OZELKOD")).toString();
        h.PRJNO = line.value(QStringLiteral("PRJNO")).toDouble();
        h.YETKIKODU = yetki;
        h.mirrorsDeleted = true; // with the voucher's lines above
        mirrorBankMovement(h, BankSource::Voucher);
    }
    // Reached only after all lines and their mirrors have been written; an exception in the loop
    // leaves the block without this call.
    mirrors.done();
}

void Tfbanka_haraketfisi::deleteQuestions()
{
    MoneyVoucherForm::deleteQuestions();
    // All lines are checked for their period and accounting voucher before the first one is
    // deleted, so a refusal on the last line finds the voucher still whole.
    for (int r = 1; r <= bankah.RecordCount(); ++r) {
        bankah.setRecNo(r);
        donemVeFisKontrolu(bankah.FieldByName(QStringLiteral("TARIH")).asDateTime(), QStringLiteral("B"), satirSayiDegeri("MHFISNO"));
    }
}

void Tfbanka_haraketfisi::dSetBeforeDelete()
{
    MoneyVoucherForm::dSetBeforeDelete();
    Database& db = *bankaharm.Connection;
    for (const QVariantMap& line : bellekSatirlari(fish)) {
        // The line's number is all that is filled in to remove its mirrors. mirrorsDeleted keeps
        // its default, since unlike in dSetBeforePost nothing has deleted them beforehand.
        BankMovement h;
        h.BREFNO = line.value(QStringLiteral("BREFNO")).toDouble();
        removeBankMirrors(h);
        db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BREFNO=:BREFNO"), {{QStringLiteral("BREFNO"), h.BREFNO}});
        // Logs each line from its copy in memory, which is still there after the BANKAH row has
        // gone.
        lineDeleted(line, QStringLiteral("Ban.Kod: "), "BKODU", "TARIH");
    }
}

void Tfbanka_haraketfisi::BankaKarti1Click()
{
    openBankCard(satirMetni("BKODU"));
}

// The new-record flag comes first here, whereas bankaAc takes the query flag first. Both are bool,
// so swapped arguments compile without a warning.
Tfbanka_haraketfisi* banka_haraketfisiAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                         const QString& ListeGizle, QWidget* Sahip)
{
    return openForm<Tfbanka_haraketfisi>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Sahip});
}

void declareBankaHaraketFisi()
{
    // The menu code and the query-first opening are already in declaration(), so no openings need
    // to be added as declareBanka does.
    declareForm<Tfbanka_haraketfisi>();
}

} // namespace vx
