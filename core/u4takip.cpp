/*
 * Recomputes stored columns that depend on other tables: deliveries of orders, met quantities of
 * requests, and contract dates and states of installed systems. It also builds tracking
 * references, cheque state names and a cheque sub-select. Each update works inside a JoinedWrite
 * and calls done() only after its last statement, so an exception on the way skips that call. In
 * the order and request updates the quantity is stored first and KAPALI is then worked out from
 * the stored value, so the statements cannot change places.
 */
#include "core/u4takip.h"

#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/params.h"
#include "core/session.h"

#include <QRegularExpression>

namespace vx {

namespace {

// The document field is put into the statements, so only the two known names pass.
QString documentField(const QString& field)
{
    if (field == QLatin1String("FISNO") || field == QLatin1String("IFISNO")) return field;
    throw DbError(QStringLiteral("Geçersiz belge alanı: ") + field);
}

// Lines of the document. "F = n" is the same as "COALESCE(F,0) = n" for any n but 0 and
// can use the column's index; number 0 keeps the long form, which also finds empty ones.
QString ofDocument(const QString& field, double number)
{
    return number != 0 ? field + QStringLiteral("=:FISNO") : QStringLiteral("COALESCE(") + field + QStringLiteral(",0)=:FISNO");
}

// Adds the condition that keeps the document's own lines out of a sum over STOKHAR S. The COALESCE
// matters for lines with an empty field: NULL<>12 is not true and would drop them, while 0<>12
// keeps them counted.
QString leftOut(const QString& field, bool haric)
{
    return haric ? QStringLiteral(" AND COALESCE(S.") + field + QStringLiteral(",0)<>:FISNO") : QString();
}

// Gives a date-time or a null value. Text is parsed, and text that is no date becomes null, so no
// invalid date is bound to a column.
QVariant dateValue(const QVariant& v)
{
    if (v.isNull()) return QVariant();
    const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    return dt.isValid() ? QVariant(dt) : QVariant();
}

} // namespace

// Works from the bottom up: delivered quantity of the order lines, then their state, then the
// state of their orders. With Haric the document's rows must still be in STOKHAR, because they
// pick the order lines to update; only the sum passes over them.
void u4SiparisTeslimGuncelle(const QString& Alan, bool Haric, double FisNo)
{
    const QString f = documentField(Alan);
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("u4SiparisTeslimGuncelle"));
    // Only main lines of purchases and sales deliver; an invoice line that came from a
    // waybill has delivered already through the waybill.
    QString served = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE ") + ofDocument(f, FisNo);
    if (f == QLatin1String("FISNO")) served += QStringLiteral(" AND COALESCE(IFISNO,0)=0");
    // The sum is in base units: 2 boxes with a BCARPAN of 12 deliver 24. When no line is left to
    // count, SUM gives NULL, and TESLIMEDILEN becomes NULL too.
    db.exec(QStringLiteral("UPDATE SIPH SET TESLIMEDILEN=(SELECT SUM(S.MIKTAR*S.BCARPAN) FROM STOKHAR S"
                           " WHERE S.SIPHNO=SIPH.SIPHNO AND COALESCE(S.REFNOK,0)=0"
                           " AND (S.FISTURU=:FALIS OR S.FISTURU=:FSATIS)")
                + leftOut(f, Haric) + QStringLiteral(") WHERE SIPHNO IN (") + served + QStringLiteral(")"),
            {{QStringLiteral("FALIS"), QStringLiteral("Alış")},
             {QStringLiteral("FSATIS"), QStringLiteral("Satış")},
             {QStringLiteral("FISNO"), FisNo}});
    const QString touched = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE ") + f + QStringLiteral("=:FISNO");
    // For an ordered 10, a delivered 10 or more gives 'E' and 4 gives 'K'. A NULL quantity
    // satisfies neither comparison and falls to 'H'.
    db.exec(QStringLiteral("UPDATE SIPH SET KAPALI=(CASE WHEN TESLIMEDILEN>=MIKTAR THEN 'E'"
                           " WHEN TESLIMEDILEN>0 AND TESLIMEDILEN<MIKTAR THEN 'K' ELSE 'H' END)"
                           " WHERE SIPHNO IN (")
                + touched + QStringLiteral(")"),
            {{QStringLiteral("FISNO"), FisNo}});
    const auto anyLine = [](const char* state) {
        return QStringLiteral("EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO AND SIPH.KAPALI='%1')")
            .arg(QLatin1String(state));
    };
    // An order is 'K' when one of its lines is, or when 'E' and 'H' lines are mixed. It is 'E'
    // only with an 'E' line and no 'K' or 'H' line, and otherwise 'H'. It reads the line states
    // written just above.
    db.exec(QStringLiteral("UPDATE SIPM SET KAPALI=(CASE WHEN ") + anyLine("K") + QStringLiteral(" THEN 'K' WHEN ")
                + anyLine("E") + QStringLiteral(" AND ") + anyLine("H") + QStringLiteral(" THEN 'K' WHEN ")
                + anyLine("E") + QStringLiteral(" AND NOT ") + anyLine("H")
                + QStringLiteral(" THEN 'E' ELSE 'H' END) WHERE SIPNO IN (SELECT SIPNO FROM SIPH WHERE SIPHNO IN (")
                + touched + QStringLiteral("))"),
            {{QStringLiteral("FISNO"), FisNo}});
    write.done();
}

// Has the same shape as the order update, with a change of unit: 24 base units against a request
// kept in a unit of factor 12 are stored as 2. A unit that is not found, or whose factor is 0 or
// empty, divides by 1. With Haric the document's rows must still exist here too, since they name
// the requests.
void u4TalepKarsilamaGuncelle(const QString& Alan, bool Haric, double FisNo)
{
    const QString f = documentField(Alan);
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("u4TalepKarsilamaGuncelle"));
    // The lines count in base units; the request is kept in its own unit (its MIKTAR,
    // IPTALEDILEN and remainder are), so the sum is divided by that unit's factor.
    db.exec(QStringLiteral("UPDATE TALEP SET KARSILANAN=(SELECT SUM(S.MIKTAR*S.BCARPAN) FROM STOKHAR S"
                           " WHERE S.TALEPNO=TALEP.REFNO AND COALESCE(S.REFNOK,0)=0")
                + leftOut(f, Haric)
                + QStringLiteral(")/COALESCE((SELECT NULLIF(B.BCARPAN,0) FROM STOKBIRIM B WHERE B.STOKKOD=TALEP.STOKKOD"
                                 " AND B.BIRIM=TALEP.BIRIM),1) WHERE REFNO IN (SELECT TALEPNO FROM STOKHAR WHERE ")
                + ofDocument(f, FisNo) + QStringLiteral(")"),
            {{QStringLiteral("FISNO"), FisNo}});
    // An empty met quantity (no line counts) leaves the request open; an empty cancelled
    // quantity counts as none.
    const QString done = QStringLiteral("KARSILANAN+COALESCE(IPTALEDILEN,0)");
    // Cancelled quantity counts towards closing: for a request of 10 with 4 cancelled, 6 met makes
    // 10 and gives 'E', while 3 met makes 7 and gives 'K'.
    db.exec(QStringLiteral("UPDATE TALEP SET KAPALI=(CASE WHEN %1>=MIKTAR THEN 'E'"
                           " WHEN %1>0 AND %1<MIKTAR THEN 'K' ELSE 'H' END)"
                           " WHERE REFNO IN (SELECT TALEPNO FROM STOKHAR WHERE %2=:FISNO)")
                .arg(done, f),
            {{QStringLiteral("FISNO"), FisNo}});
    write.done();
}

// Gives each system of the account the dates and state of its open contract with the earliest
// start. The contract's own DURUM wins; a blank one is replaced by a state worked out from the end
// date.
void u4SistemSozlesmeGuncelle(const QString& Kodu)
{
    const QString running = u4ParamOku(QStringLiteral("SISBAKKOD"));
    const QString unpaid = u4ParamOku(QStringLiteral("SISUCRKOD"));
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("u4SistemSozlesmeGuncelle"));
    // The system numbers are collected first and the query ends with its block, so TEKNIKT is not
    // being read while its rows are updated.
    QStringList systems;
    {
        Query q(db, QStringLiteral("SELECT SISNO FROM TEKNIKT WHERE KODU=:KODU"));
        q.bind(QStringLiteral("KODU"), Kodu);
        q.exec();
        while (q.next()) systems << q.value(0).toString();
    }
    const QDate today = session().OturumTarihi.date();
    for (const QString& sisno : systems) {
        const Params key{{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), sisno}};
        // A contract is open unless KAPALI is 'E'; an empty KAPALI counts as open as well.
        Query c(db, QStringLiteral("SELECT B.BASTAR, B.BITTAR, B.DURUM FROM BTAKIPM B, BTAKIPMGH H"
                                   " WHERE B.KODU=:KODU AND H.SISNO=:SISNO AND B.BTAKIPMNO=H.BTAKIPMNO"
                                   " AND COALESCE(B.KAPALI,'')<>'E' ORDER BY B.BASTAR LIMIT 1"));
        c.bind(key);
        c.exec();
        // Without an open contract the dates are emptied, so none remain from a contract that has
        // since closed.
        if (!c.next()) {
            Params p = key;
            p.emplace_back(QStringLiteral("DURUM"), unpaid);
            db.exec(QStringLiteral("UPDATE TEKNIKT SET SOZBAST=NULL, SOZBITT=NULL, DURUM=:DURUM"
                                   " WHERE KODU=:KODU AND SISNO=:SISNO"),
                    p);
            continue;
        }
        const QVariant start = dateValue(c.value(QStringLiteral("BASTAR")));
        const QVariant end = dateValue(c.value(QStringLiteral("BITTAR")));
        QString state = c.text(QStringLiteral("DURUM"));
        // An end on the working date itself still counts as running. A missing or unreadable end
        // date gives the unpaid state.
        if (state.trimmed().isEmpty()) state = end.isValid() && end.toDateTime().date() >= today ? running : unpaid;
        Params p = key;
        p.emplace_back(QStringLiteral("DURUM"), state);
        QString sql = QStringLiteral("UPDATE TEKNIKT SET ");
        // The state can still be blank here when the parameter it came from is blank; the dates
        // then stay as they are. Placeholders and their values are added under the same condition,
        // so they match in both cases.
        if (!state.trimmed().isEmpty()) {
            sql += QStringLiteral("SOZBAST=:SOZBAST, SOZBITT=:SOZBITT, ");
            p.emplace_back(QStringLiteral("SOZBAST"), start);
            p.emplace_back(QStringLiteral("SOZBITT"), end);
        }
        db.exec(sql + QStringLiteral("DURUM=:DURUM WHERE KODU=:KODU AND SISNO=:SISNO"), p);
    }
    write.done();
}

void u4TakipRefNo(const QString& Kodu, QString& RefNo)
{
    // The stamp is twelve digits and fine to the second, so two calls for one account within the
    // same second give the same reference.
    RefNo = Kodu.trimmed() + QLatin1Char('_') + u4SunucuTarihSaat().toString(QStringLiteral("yyMMddHHmmss"));
}

QString u4TakipRefNo(const QString& Kodu)
{
    QString r;
    u4TakipRefNo(Kodu, r);
    return r;
}

void u4CekDurumAdi(const QString& Kod, QString& Ad)
{
    // Many of the names end in padding blanks and are returned with them, so a comparison has to
    // trim first.
    static const struct {
        const char* code;
        const char* name;
    } states[] = {
        {"51", "Portföye girdi     "}, {"52", "Ciro edildi        "}, {"53", "Banka tahsile ver. "},
        {"54", "Banka teminata ver."}, {"55", "Müş.iade edildi    "}, {"56", "Portföyden tahsil  "},
        {"57", "Bankada tahsil edi."}, {"58", "Portf. karşılıksız "}, {"59", "Bankada karşılıksız"},
        {"60", "Müş. portf.iade    "}, {"61", "Bankadan port.iade "}, {"62", "Müş. karşıl.iade   "},
        {"63", "Tahsil edilemiyor  "}, {"64", "Müşteriden iade    "}, {"65", "Bankada.müş. tahsil"},
        {"68", "Ciroda tahsil"},
    };
    // Clearing first leaves Ad empty for a code not in the table, such as "66". Kod and Ad must
    // therefore not be the same string.
    Ad.clear();
    for (const auto& s : states)
        if (Kod == QLatin1String(s.code)) Ad = QString::fromUtf8(s.name);
}

QString u4CekDurumAdi(const QString& Kod)
{
    QString r;
    u4CekDurumAdi(Kod, r);
    return r;
}

void u4CekSonHareketSql(const QString& Alan, const QString& Takma, QString& Sql)
{
    // Both names go into the SQL as text and cannot be bound, so a dot, blank, quote or leading
    // digit is refused.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& n : {Alan, Takma})
        if (!name.match(n).hasMatch()) throw DbError(QStringLiteral("Geçersiz alan adı: ") + n);
    // The latest movement is the one with the greatest EHREFNO. The parentheses let the text stand
    // as a column expression in a larger query, where it gives NULL for a cheque without
    // movements.
    Sql = QStringLiteral("(select ") + Alan + QStringLiteral(" from CEKH where CEKH.EREFNO=") + Takma
          + QStringLiteral(".EREFNO order by EHREFNO desc LIMIT 1)");
}

QString u4CekSonHareketSql(const QString& Alan, const QString& Takma)
{
    QString r;
    u4CekSonHareketSql(Alan, Takma, r);
    return r;
}

} // namespace vx
