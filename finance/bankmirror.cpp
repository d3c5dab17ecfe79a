/*
 * Keeps the rows that a bank movement causes elsewhere in step with it: an account row, cash rows
 * and the counter row of a transfer. Old rows are deleted and new ones inserted rather than
 * updated, so a changed kind leaves no stale row. BREFNO ties the account and cash rows to the
 * movement, and KHBREFNO ties the counter row. mirrorBankMovement runs the writers inside one
 * JoinedWrite, and removeBankMirrors deletes the same three sets.
 */
#include "finance/bankmirror.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/session.h"
#include "core/u4kasa.h"
#include "core/u4numara.h"

namespace vx {

namespace {

bool oneOf(const QString& kind, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (kind == QLatin1String(k)) return true;
    return false;
}

// A blank currency is stored as the session's first code, the one for which the bank slip needs no
// rate.
QString localIfEmpty(const QString& dovkod)
{
    return dovkod.trimmed().isEmpty() ? session().DovizKodlari[0] : dovkod;
}

QDateTime dateOnly(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(0, 0));
}

// Rule 1: the account row of a transfer to or from a current account.
void writeAccountRow(Database& db, const BankMovement& h)
{
    // The delete comes before the kind is looked at: a movement changed from "35" to "31" must
    // lose its old account row though it gets no new one.
    if (!h.mirrorsDeleted)
        db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE BREFNO = :BREFNO"), {{QStringLiteral("BREFNO"), h.BREFNO}});
    if (!oneOf(h.ISLEMTUR, {"35", "36"})) return;
    const double crefno = u4NumaraAl(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
    // The account takes the side opposite to the bank's: "35" is "B" in the bank and "A" here,
    // "36" the reverse. The description starts with the bank code in brackets and is cut to 255
    // characters, prefix included.
    db.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO,HTARIH,CVADE,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,BREFNO,CEVRAK,"
                           "CACIKLAMA,KA,OZELKOD,MASKOD,PRJNO) VALUES (:CREFNO,:HTARIH,:CVADE,:KODU,:BA,:TUTAR,:TUTARTL,"
                           ":DOVKOD,:ICINSI,:BREFNO,:CEVRAK,:CACIKLAMA,:KA,:OZELKOD,:MASKOD,:PRJNO)"),
            {{QStringLiteral("CREFNO"), crefno},
             {QStringLiteral("HTARIH"), dateOnly(h.TARIH)},
             {QStringLiteral("CVADE"), dateOnly(h.TARIH)},
             {QStringLiteral("KODU"), h.KODU},
             {QStringLiteral("BA"), h.ISLEMTUR == QLatin1String("35") ? QStringLiteral("A") : QStringLiteral("B")},
             {QStringLiteral("TUTAR"), h.TUTAR},
             {QStringLiteral("TUTARTL"), h.TUTARTL},
             {QStringLiteral("DOVKOD"), localIfEmpty(h.DOVKOD)},
             {QStringLiteral("ICINSI"), QStringLiteral("F")},
             {QStringLiteral("BREFNO"), h.BREFNO},
             {QStringLiteral("CEVRAK"), h.EVRAK},
             {QStringLiteral("CACIKLAMA"), (u'(' + h.BKODU.trimmed() + u')' + h.ACIKLAMA).left(255)},
             {QStringLiteral("KA"), QStringLiteral("B")},
             {QStringLiteral("OZELKOD"), h.OZELKOD},
             {QStringLiteral("MASKOD"), h.MASKOD},
             {QStringLiteral("PRJNO"), h.PRJNO}});
}

// Rules 2 and 3: the cash rows of a deposit, a withdrawal or a payment through the bank.
void writeCashRows(const BankMovement& h, BankSource source)
{
    if (!bankKindPostsCash(h.ISLEMTUR)) {
        // The movement may have had a cash kind at its earlier save, so its rows are deleted even
        // though none will follow.
        if (!h.mirrorsDeleted) u4KasaHareketSil(QStringLiteral("B"), h.BREFNO);
        return;
    }
    // The slip's expense code is held back here; for "41" it goes on the second row below.
    const QString maskod = source == BankSource::Voucher ? h.MASKOD : QString();
    const int krefno = u4KasaHareketEkle(h.KASAKOD, QStringLiteral("B"), h.BKODU, h.BREFNO, h.TARIH, h.BA, h.TUTAR,
                                         h.TUTARTL, h.DOVKOD, QStringLiteral("N"), h.EVRAK, h.ACIKLAMA, maskod, QString(),
                                         h.mirrorsDeleted ? QStringLiteral("E") : QString(), h.PRJNO, h.OZELKOD, QString(),
                                         h.YETKIKODU, QString());
    // 0 means that no cash row was written; raising here keeps the account row from staying behind
    // alone.
    if (krefno == 0) throw DbError(QStringLiteral("Kasa kaydı yapılamadı"));
    if (h.ISLEMTUR != QLatin1String("41") || source != BankSource::Slip) return;
    // The slip's "41" gets a second row of the same amount on side "B", against the "A" of the
    // movement itself. This one names no bank account but carries the expense code.
    u4KasaHareketEkle(h.KASAKOD, QStringLiteral("B"), QString(), h.BREFNO, h.TARIH, QStringLiteral("B"), h.TUTAR, h.TUTARTL,
                      h.DOVKOD, QStringLiteral("N"), h.EVRAK,
                      h.ACIKLAMA + QStringLiteral(" (Otm.Ödm ") + h.MASKOD + QStringLiteral(" )"), h.MASKOD, QString(),
                      QStringLiteral("E"), h.PRJNO, h.OZELKOD, QString(), h.YETKIKODU, QString());
}

// Rule 4: the counter row of a transfer between two accounts; answers its number.
double writeCounterRow(Database& db, const BankMovement& h)
{
    if (h.KHBREFNO != 0)
        db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BREFNO = :BREFNO"), {{QStringLiteral("BREFNO"), h.KHBREFNO}});
    // Each entry gives a kind and the number, book and side of its counter row. "33" and "34"
    // answer each other with the values bankKind gives them; "45" and "46" keep their number, but
    // their counter row goes to the checking book on the side opposite to the entered one.
    static const struct {
        const char *kind, *counter, *hestur, *ba;
    } kCounter[] = {{"33", "34", "BCHS", "B"}, {"34", "33", "ACHS", "A"}, {"45", "45", "ACHS", "A"}, {"46", "46", "BCHS", "B"}};
    for (const auto& c : kCounter) {
        if (h.ISLEMTUR != QLatin1String(c.kind)) continue;
        // Drawn at the save: the entered row, numbered when it was created, keeps the smaller number.
        const double brefno = u4NumaraAl(QStringLiteral("BREFNO"), QStringLiteral("BANKAH"), QStringLiteral("BREFNO"));
        // A KHTUTAR other than 0 is the amount on the counter side. A "33" of 32000 in local
        // currency with KHTUTAR 1000 into a dollar account writes 1000 in that account's currency
        // and keeps 32000 as the new row's KHTUTAR. With KHTUTAR 0 the row repeats TUTAR and
        // DOVKOD.
        const bool own = h.KHTUTAR != 0;
        const QString counterCurrency =
            db.scalar(QStringLiteral("SELECT DOVKOD FROM BANKA WHERE BKODU = :BKODU"), {{QStringLiteral("BKODU"), h.KHBKODU}})
                .toString();
        db.exec(QStringLiteral("INSERT INTO BANKAH (BREFNO,KHBREFNO,TARIH,BKODU,KHBKODU,TUTAR,DOVKOD,TUTARTL,ISLEMTUR,"
                               "HESTUR,BA,ACIKLAMA,EVRAK,OZELKOD,PRJNO,KA,KHTUTAR,KHDOVKOD,BHREFNO) VALUES (:BREFNO,"
                               ":KHBREFNO,:TARIH,:BKODU,:KHBKODU,:TUTAR,:DOVKOD,:TUTARTL,:ISLEMTUR,:HESTUR,:BA,:ACIKLAMA,"
                               ":EVRAK,:OZELKOD,:PRJNO,:KA,:KHTUTAR,:KHDOVKOD,:BHREFNO)"),
                {{QStringLiteral("BREFNO"), brefno},
                 {QStringLiteral("KHBREFNO"), h.BREFNO},
                 {QStringLiteral("TARIH"), dateOnly(h.TARIH)},
                 {QStringLiteral("BKODU"), h.KHBKODU},
                 {QStringLiteral("KHBKODU"), h.BKODU},
                 {QStringLiteral("TUTAR"), own ? h.KHTUTAR : h.TUTAR},
                 {QStringLiteral("DOVKOD"), localIfEmpty(own ? counterCurrency : h.DOVKOD)},
                 {QStringLiteral("TUTARTL"), h.TUTARTL},
                 {QStringLiteral("ISLEMTUR"), QLatin1String(c.counter)},
                 {QStringLiteral("HESTUR"), QLatin1String(c.hestur)},
                 {QStringLiteral("BA"), QLatin1String(c.ba)},
                 {QStringLiteral("ACIKLAMA"), h.ACIKLAMA},
                 {QStringLiteral("EVRAK"), h.EVRAK},
                 {QStringLiteral("OZELKOD"), h.OZELKOD},
                 {QStringLiteral("PRJNO"), h.PRJNO},
                 {QStringLiteral("KA"), QStringLiteral("B")},
                 {QStringLiteral("KHTUTAR"), h.TUTAR},
                 {QStringLiteral("KHDOVKOD"), h.DOVKOD},
                 {QStringLiteral("BHREFNO"), 0}});
        return brefno;
    }
    return 0;
}

} // namespace

bool bankKindPostsCash(const QString& islemTur)
{
    return oneOf(islemTur, {"31", "32", "41", "44"});
}

// mirrorsDeleted is not read from the row and stays false, so a movement built here has its old
// rows deleted when it is mirrored.
BankMovement bankMovementOf(const DataSet& row)
{
    const auto s = [&row](const char* f) { return row.FieldByName(QLatin1String(f)).asString(); };
    const auto n = [&row](const char* f) { return row.FieldByName(QLatin1String(f)).asFloat(); };
    BankMovement h;
    h.BREFNO = n("BREFNO");
    h.BKODU = s("BKODU");
    h.TARIH = row.FieldByName(QStringLiteral("TARIH")).asDateTime();
    h.BA = s("BA");
    h.TUTAR = n("TUTAR");
    h.TUTARTL = n("TUTARTL");
    h.DOVKOD = s("DOVKOD");
    h.ISLEMTUR = s("ISLEMTUR");
    h.EVRAK = s("EVRAK");
    h.ACIKLAMA = s("ACIKLAMA");
    h.KODU = s("KODU");
    h.KASAKOD = s("KASAKOD");
    h.KHBKODU = s("KHBKODU");
    h.KHBREFNO = n("KHBREFNO");
    h.KHTUTAR = n("KHTUTAR");
    h.MASKOD = s("MASKOD");
    h.OZELKOD = s("OZELKOD");
    h.PRJNO = n("PRJNO");
    h.YETKIKODU = s("YETKIKODU");
    return h;
}

// The caller has to store the answer in the movement's KHBREFNO, because the next save and the
// delete find the counter row by it. A voucher's movement gets no counter row and answers 0.
double mirrorBankMovement(const BankMovement& h, BankSource source)
{
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("mirrorBankMovement"));
    writeAccountRow(db, h);
    writeCashRows(h, source);
    const double counter = source == BankSource::Slip ? writeCounterRow(db, h) : 0;
    // This is reached only when every writer has succeeded; an exception leaves the function
    // without it.
    write.done();
    return counter;
}

void removeBankMirrors(const BankMovement& h)
{
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("removeBankMirrors"));
    db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE BREFNO = :BREFNO"), {{QStringLiteral("BREFNO"), h.BREFNO}});
    u4KasaHareketSil(QStringLiteral("B"), h.BREFNO);
    if (h.KHBREFNO != 0)
        db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BREFNO = :BREFNO"), {{QStringLiteral("BREFNO"), h.KHBREFNO}});
    write.done();
}

} // namespace vx
