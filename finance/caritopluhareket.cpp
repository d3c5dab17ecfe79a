/*
 * Edits a voucher of several account movements and writes its lines as CARIHAR rows, with a KASAH
 * row beside each cash line. The voucher type FisTuru decides which of BORC and ALACAK a line may
 * carry; typing an accepted amount into one clears the other and recomputes TUTAR and TUTARTL. A
 * save runs saveQuestions first, which may talk to the user, then dSetBeforePost, which deletes
 * the stored rows and inserts the lines again inside the transaction. A delete is split the same
 * way between deleteQuestions and dSetBeforeDelete.
 */
#include "finance/caritopluhareket.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kasa.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/bankkinds.h"
#include "finance/financeshared.h"
#include "framework/bellektablosu.h"
#include "framework/openform.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

namespace vx {

namespace {

const QString kLayout = QStringLiteral("F_CARIHARTOPLU");

// The side and the kind of value a type gives a new line; the transfer and the opening
// voucher take the side from the column typed into.
struct LineDefaults {
    // In ba, B is debit and A is credit; icinsi N marks a cash line, which must name a cash box
    // and gets a KASAH row, F a line without one.
    const char *type, *ba, *icinsi;
};
const LineDefaults kDefaults[] = {{"71", "A", "N"}, {"72", "B", "N"}, {"73", "B", "F"},
                                  {"74", "A", "F"}, {"75", "", "F"},  {"76", "", "F"}};

} // namespace

bool borcAlacakEsit(double Borc, double Alacak)
{
    // Both sums are rounded before they are compared, because sums of doubles drift: with 2
    // decimals, 0.1 + 0.2 equals 0.3 here although the raw doubles differ.
    const int ond = session().TutarOndalik;
    return u4Yuvarla(ond, Borc) == u4Yuvarla(ond, Alacak);
}

const FormDeclaration& Tfcaritopluhareket::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfcaritopluhareket"),
                                   .table = QStringLiteral("CARIHARM"),
                                   .module = QStringLiteral("M_CARI_HARFIS"),
                                   .screen = QStringLiteral("0306"),
                                   .caption = QStringLiteral("Cari Hareket Fişi"),
                                   .returnField = QStringLiteral("CFISNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("1602")}};
    return d;
}

Tfcaritopluhareket::Tfcaritopluhareket(QWidget* parent)
    : MoneyVoucherForm(parent, declaration(),
                       {QStringLiteral("CARIHARM"), QStringLiteral("CFISNO"), QStringLiteral("CARIHARCFISNO"),
                        QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), QStringLiteral("L_CARIHARTOPLU"), kLayout,
                        QStringLiteral("Hareket girilmemiş")}),
      cariharm(fism), carihar(fish)
{
    setWindowTitle(declaration().caption);
}

void Tfcaritopluhareket::MasterShow()
{
    // The field count is taken before the base call, which leaves the header with its fields; a
    // later showing finds them present and does not attach the handler a second time.
    const bool first = cariharm.fieldCount() == 0;
    MoneyVoucherForm::MasterShow();
    if (first) cariharm.FieldByName(QStringLiteral("EVRAKNO")).OnChange = [this](Field&) { cariharCEVRAKChange(); };
    satirAramalari(*cxGrid1, {{"KODU", "KART", "KODU", "CKP='K' or CKP='B' or CKP='S'"}});
}

QString Tfcaritopluhareket::fisKartKodu() const
{
    return satirMetni("KODU");
}

// The account's name, read for the rows shown only.
void Tfcaritopluhareket::addLineDisplayFields()
{
    addNameColumns(carihar, dbDeri().connection(), 50, false);
}

// A trailing "-" of a number typed short is left as typed, trimmed; "-" alone means none.
void Tfcaritopluhareket::cariharCEVRAKChange()
{
    Field& f = cariharm.FieldByName(QStringLiteral("EVRAKNO"));
    const QString trimmed = f.asString().trimmed();
    // With a field size of 15, " AB- " is stored as "AB-" and "-" as null; text without a trailing
    // dash, or as long as the field, returns here untouched.
    if (!(trimmed.size() < f.Size && trimmed.endsWith(u'-'))) return;
    const QString value = trimmed == QLatin1String("-") ? QString() : trimmed;
    // Only a changed value is written, so if the assignment fires OnChange again, that round finds
    // nothing left to trim and ends.
    if (value != f.asString()) f.setValue(value.isEmpty() ? QVariant() : QVariant(value));
}

void Tfcaritopluhareket::lineNewRecord()
{
    // The flag goes back to its earlier value on every way out, so an exception from the number
    // draw cannot leave it set.
    QScopedValueRollback yukleniyor(Yukleniyor, true);
    // This number serves the line while it is being edited; dSetBeforePost gives each line it
    // stores a newly drawn one.
    satirDegeri("CREFNO", u4NumaraAl(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO")));
    satirDegeri("DOVKOD", session().DovizKodlari[0]);
    satirDegeri("HTARIH", session().OturumTarihi);
    satirDegeri("KA", QStringLiteral("C"));
    for (const char* f : {"TUTAR", "TUTARTL", "BORC", "ALACAK"}) satirDegeri(f, 0);
    for (const LineDefaults& d : kDefaults)
        if (FisTuru == QLatin1String(d.type)) {
            satirDegeri("BA", QLatin1String(d.ba));
            satirDegeri("ICINSI", QLatin1String(d.icinsi));
        }
    satirDegeri("CFISNO", fisNo());
    // Of the defaults only 71 and 72 give N, so a collection or payment line starts with a cash
    // box and the other types leave KASAKOD alone.
    if (satirMetni("ICINSI") == QLatin1String("N")) satirDegeri("KASAKOD", firstCashBox());
}

// A debit on a collection or a credit note, a credit on a payment or a debit note, goes
// back to 0 without a word.
void Tfcaritopluhareket::lineFieldChanged(const QString& field)
{
    const bool sided = isOneOf(FisTuru, {"75", "76"});
    if (field == QLatin1String("BORC") && satirSayiDegeri("BORC") > 0) {
        if (isOneOf(FisTuru, {"71", "74"})) return satirDegeri("BORC", 0);
        if (sided) satirDegeri("BA", QStringLiteral("B"));
        // On a type 73 voucher, 100 typed into BORC sets ALACAK to 0 and TUTAR to 100, then goes
        // on to the conversion at the end. The zero cannot bounce back and clear BORC, because
        // both amount branches need a value above 0.
        satirDegeri("ALACAK", 0);
        satirDegeri("TUTAR", satirSayiDegeri("BORC"));
    } else if (field == QLatin1String("ALACAK") && satirSayiDegeri("ALACAK") > 0) {
        if (isOneOf(FisTuru, {"72", "73"})) return satirDegeri("ALACAK", 0);
        if (sided) satirDegeri("BA", QStringLiteral("A"));
        satirDegeri("BORC", 0);
        satirDegeri("TUTAR", satirSayiDegeri("ALACAK"));
    } else if (field == QLatin1String("DOVKOD")) {
        if (lineBlank("DOVKOD")) return;
        lineCodeCheck("DOVKOD", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
        // Blank is tested a second time because the code check may leave the field empty, and the
        // conversion below needs a currency.
        if (lineBlank("DOVKOD")) return;
    } else {
        if (field == QLatin1String("KODU")) lineCodeCheck("KODU", QStringLiteral("KART"), QStringLiteral("KODU"));
        else commonLineCodeCheck(field);
        return;
    }
    // The local amount is taken now, at the line's own date.
    satirDegeri("TUTARTL", u4DovizCevir(satirMetni("DOVKOD"), session().DovizKodlari[0], true,
                                    carihar.FieldByName(QStringLiteral("HTARIH")).asDateTime(), satirSayiDegeri("TUTAR"), 0, 0, 0,
                                    0));
}

void Tfcaritopluhareket::lineBeforePost()
{
    u4BosAlanKontrol(carihar);
    if (lineBlank("KODU")) refuseSave(QStringLiteral("Cari Kod boş geçilemez."));
    if (lineBlank("DOVKOD")) refuseSave(QStringLiteral("Döviz Kodu boş geçilemez."));
    // TUTAR starts at 0 and is filled from a positive BORC or ALACAK, so a line on which neither
    // was typed stops here.
    if (!(satirSayiDegeri("TUTAR") > 0)) refuseSave(QStringLiteral("Borç ya da Alacak sıfırdan büyük olmalıdır."));
    if (satirMetni("ICINSI") != QLatin1String("N")) {
        // A line that is not cash may not keep a cash box, for instance one left from before its
        // kind was changed. The field is written only when there is something to clear.
        if (!satirMetni("KASAKOD").isEmpty()) satirDegeri("KASAKOD", QVariant());
        return;
    }
    if (lineBlank("KASAKOD")) refuseSave(QStringLiteral("Kasa kodu giriniz"));
    if (!u4KasaYetkiKontrol(satirMetni("KASAKOD"), true)) Abort();
}

// Steps 1 to 6 read and may offer a new card: before the save's transaction.
void Tfcaritopluhareket::saveQuestions()
{
    MoneyVoucherForm::saveQuestions();
    double borc = 0, alacak = 0;
    // The sums are read by row index from 0, which leaves the cursor alone; the loop further down
    // moves it with setRecNo from 1, because satirMetni reads the current line.
    for (int r = 0; r < carihar.RecordCount(); ++r) {
        borc += carihar.rowValue(r, carihar.FieldByName(QStringLiteral("BORC"))).toDouble();
        alacak += carihar.rowValue(r, carihar.FieldByName(QStringLiteral("ALACAK"))).toDouble();
    }
    // Only the transfer voucher has to balance. The opening voucher 76 also takes both sides, but
    // its sums may differ.
    if (FisTuru == QLatin1String("75") && !borcAlacakEsit(borc, alacak))
        refuseSave(QStringLiteral("Borç ve Alacak Toplamı Eşit Olmalıdır."));
    for (int r = 1; r <= carihar.RecordCount(); ++r) {
        carihar.setRecNo(r);
        onceForCode("KART", satirMetni("KODU"),
                    [this] { koduDenetle(QStringLiteral("KART"), QStringLiteral("KODU"), satirMetni("KODU")); });
        const QString maskod = satirMetni("MASKOD");
        // An expense code stays only on a debit line of kind N or F: a 72 line (B, N) has its code
        // checked, a 71 line (A, N) has it cleared below.
        const bool kept = satirMetni("BA") == QLatin1String("B") && isOneOf(satirMetni("ICINSI"), {"N", "F"});
        if (!maskod.trimmed().isEmpty()) {
            if (kept) {
                onceForCode("KASAMASRAF", maskod, [&] { checkExpenseCode(maskod); });
            } else {
                QScopedValueRollback yukleniyor(Yukleniyor, true);
                carihar.Edit();
                satirDegeri("MASKOD", QVariant());
                carihar.Post();
            }
        }
        onceForCode("MHFISNO", QString::number(satirSayiDegeri("MHFISNO"), 'f', 0), [this] {
            if (!u4MuhFisKontrol(QStringLiteral("C"), satirSayiDegeri("MHFISNO"))) Abort();
        });
    }
}

// Steps 7 to 9 inside the save's transaction. A cash row that cannot be written takes the
// whole voucher back with it.
void Tfcaritopluhareket::dSetBeforePost()
{
    MoneyVoucherForm::dSetBeforePost();
    Database& db = *cariharm.Connection;
    const double no = fisNo();
    const Params voucher{{QStringLiteral("CFISNO"), no}};
    // Cash rows are found through the CARIHAR rows they belong to, so they must go first. With
    // CARIHAR deleted before them the subquery would find nothing and the old cash rows would
    // stay.
    db.exec(QStringLiteral("DELETE FROM KASAH WHERE CREFNO IN (SELECT CREFNO FROM CARIHAR WHERE CFISNO=:CFISNO)"), voucher);
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE CFISNO=:CFISNO"), voucher);
    QList<QVariantMap> lines;
    // Lines without an account code are dropped before the numbers are counted, so as many are
    // drawn as rows are written.
    for (const QVariantMap& line : bellekSatirlari(fish))
        if (!line.value(QStringLiteral("KODU")).toString().trimmed().isEmpty()) lines << line;
    // The deletes above have already run, so a voucher left without usable lines loses its stored
    // rows too.
    if (lines.isEmpty()) return;
    // One draw covers all lines and the loop counts up from it: with first = 501, three lines get
    // 501, 502 and 503.
    const double first =
        drawNumbers(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), int(lines.size()), db);
    const int cashRows = int(std::count_if(lines.cbegin(), lines.cend(), [](const QVariantMap& line) {
        return line.value(QStringLiteral("ICINSI")).toString() == QLatin1String("N");
    }));
    // Sized to the N lines, the only ones that reach u4KasaHareketEkle below. The object is not
    // passed on; it stays in scope until the loop is over.
    const NumberBlock cashNumbers(QStringLiteral("KREFNO"), QStringLiteral("KASAH"), QStringLiteral("KREFNO"), cashRows, db);
    // The header's date and YETKIKODU go into every CARIHAR row; the HTARIH a line was given while
    // typing is not stored, so a changed voucher date reaches all lines.
    const QVariant tarih = cariharm.FieldByName(QStringLiteral("TARIH")).value();
    const QString yetki = baslikMetni("YETKIKODU");
    int n = 0;
    // One savepoint for all the lines' cash rows rather than one each.
    JoinedWrite cash(db, QStringLiteral("cariharmSatirlari"));
    for (const QVariantMap& line : lines) {
        const double crefno = first + n++;
        const auto v = [&line](const char* c) { return line.value(QLatin1String(c)); };
        QString dovkod = v("DOVKOD").toString();
        if (dovkod.trimmed().isEmpty()) dovkod = session().DovizKodlari[0];
        Params p{{QStringLiteral("CREFNO"), crefno},
                 {QStringLiteral("HTARIH"), tarih},
                 {QStringLiteral("DOVKOD"), dovkod},
                 {QStringLiteral("CFISNO"), no},
                 {QStringLiteral("YETKIKODU"), yetki}};
        for (const char* c : {"KODU", "BA", "TUTAR", "TUTARTL", "ICINSI", "OZELKOD", "CEVRAK", "CACIKLAMA", "KA", "KASAKOD",
                              "MHFISNO", "MASKOD", "PRJNO"})
            p.emplace_back(QLatin1String(c), v(c));
        // CVADE joins the insert only when it has a value; otherwise the statement does not name
        // the column.
        if (!v("CVADE").isNull() && v("CVADE").isValid()) p.emplace_back(QStringLiteral("CVADE"), v("CVADE"));
        insertRow(db, QStringLiteral("CARIHAR"), p);
        if (v("ICINSI").toString() != QLatin1String("N")) continue;
        // The line's earlier rows went with the voucher's above; its new number has none.
        const int krefno = u4KasaHareketEkle(
            v("KASAKOD").toString(), QStringLiteral("C"), v("KODU").toString(), crefno, tarih.toDateTime(),
            v("BA").toString(), v("TUTAR").toDouble(), v("TUTARTL").toDouble(), dovkod, v("ICINSI").toString(),
            v("CEVRAK").toString(), v("CACIKLAMA").toString(), v("MASKOD").toString(), QString(), QStringLiteral("E"),
            v("PRJNO").toDouble(), v("OZELKOD").toString(), QString(), v("YETKIKODU").toString(), QString());
        if (krefno == 0) throw DbError(QStringLiteral("Kasa kaydı yapılamadı"));
    }
    // Reached only when each cash line got a number other than 0 for its row; the throw above
    // leaves before it.
    cash.done();
}

void Tfcaritopluhareket::deleteQuestions()
{
    MoneyVoucherForm::deleteQuestions();
    // The period and the MHFISNO of each line are checked before anything is removed, so a refusal
    // leaves the voucher whole.
    if (!u4DonemKontrol(cariharm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    for (int r = 1; r <= carihar.RecordCount(); ++r) {
        carihar.setRecNo(r);
        if (!u4MuhFisKontrol(QStringLiteral("C"), satirSayiDegeri("MHFISNO"))) Abort();
    }
}

void Tfcaritopluhareket::dSetBeforeDelete()
{
    MoneyVoucherForm::dSetBeforeDelete();
    for (const QVariantMap& line : bellekSatirlari(fish)) {
        // The cash rows are removed line by line, by the CREFNO the line was loaded with; the
        // CARIHAR rows follow in a single statement by voucher number.
        u4KasaHareketSil(QStringLiteral("C"), line.value(QStringLiteral("CREFNO")).toDouble());
        lineDeleted(line, QStringLiteral("Kodu: "), "KODU", "HTARIH");
    }
    cariharm.Connection->exec(QStringLiteral("DELETE FROM CARIHAR WHERE CFISNO=:CFISNO"),
                              {{QStringLiteral("CFISNO"), fisNo()}});
}

Tfcaritopluhareket* caritopluhareketAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                       const QString& ListeGizle, QWidget* Sahip)
{
    return openForm<Tfcaritopluhareket>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Sahip});
}

void declareCaritopluhareket()
{
    declareForm<Tfcaritopluhareket>();
}

} // namespace vx
