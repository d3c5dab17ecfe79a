/*
 * Archives a quotation as a numbered revision, and puts an archived revision back in place of the
 * live quotation. The swap first checks the form and the update right and asks for a note; it then
 * archives the present content, overwrites the header and replaces the lines from the history
 * tables. Its writes share one transaction, and the form reads again only after the commit. The
 * copied columns are matched by name at run time, so the statements follow whatever columns the
 * live and history tables share.
 */
#include "core/u4teklifrevizyon.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4log.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

// The business columns a history table shares with its table (the history's own left out).
QStringList sharedColumns(Database& db, const QString& table, const QString& history)
{
    const QStringList own = db.columnNames(table);
    QStringList out;
    // A name that begins with LOG counts as the history's own, so a business column named that way
    // would not be restored. Names compare case-sensitively, and the result keeps the history
    // table's column order.
    for (const QString& c : db.columnNames(history))
        if (!c.startsWith(QLatin1String("LOG")) && own.contains(c)) out << c;
    return out;
}

} // namespace

Seam<TeklifYetkiModuluFn>& teklifYetkiModuluSeam()
{
    // Built on the first call, so an installer that runs during another file's static
    // initialisation still finds it ready.
    static Seam<TeklifYetkiModuluFn> seam("teklifYetkiModulu");
    return seam;
}

bool teklifYetkisi(const QString& FisTuru, const QString& Hak)
{
    // The seam turns the kind into a module name, and the sub-right is looked up under that
    // module. The last argument lets the check show its own refusal, so callers just return.
    return u4AltYetkiKontrol(teklifYetkiModuluSeam()(FisTuru), Hak, true);
}

bool teklifRevizyonYerDegistir(Database& Db, TeklifRevizyonFormu* Form, double LogRefNo)
{
    if (!Form || !Form->acik()) {
        u4Uyari(QStringLiteral("Bu revizyonun bağlı olduğu teklif ekranı açık olmalı"));
        return false;
    }
    // The swap rewrites the stored rows and then has the form read them again, so it starts only
    // when no record is being edited.
    if (Form->duzenleniyor()) {
        u4Uyari(QStringLiteral("Önce bu revizyonun bağlı olduğu teklifi kaydetmelisiniz"));
        return false;
    }
    // The overwrite needs the quotation's update right; the note is asked before anything is written.
    const double fisNo = Form->fisNo();
    // The kind comes from the stored row, not from the form, and decides which module's UPD right
    // counts.
    const QString tur = Db.scalar(QStringLiteral("select FISTURU from TEKLIF where FISNO=:FISNO"),
                                  {{QStringLiteral("FISNO"), fisNo}})
                            .toString();
    if (!teklifYetkisi(tur, QStringLiteral("UPD"))) return false;
    QString note;
    // Asking here also means that no transaction is held open while the user types.
    if (!askRevisionNote(note)) return false;
    const Dialect& d = Db.dialect();
    try {
        // The Transaction inside teklifRevizyonYaz joins this one, so its commit makes nothing
        // permanent until the commit below.
        Transaction tx(Db);
        const Params key{{QStringLiteral("FISNO"), fisNo}};
        const Params ref{{QStringLiteral("REF"), LogRefNo}};
        // 1. The quotation as it is becomes a revision.
        if (!teklifRevizyonYaz(Db, fisNo, note)) throw DbError(QStringLiteral("Revizyon kaydedilemedi"));
        // 2. The header from the revision.
        QStringList sets;
        // FISNO is left out because the where clause finds the row by it. The other shared columns
        // are all replaced, including values teklifRevizyonYaz has just set, where the history
        // holds those columns too.
        for (const QString& c : sharedColumns(Db, QStringLiteral("TEKLIF"), QStringLiteral("TEKLIF_LOG")))
            if (c != QLatin1String("FISNO"))
                sets << QStringLiteral("%1=(select %1 from TEKLIF_LOG where LOGREFNO=:REF)").arg(d.quoteIdent(c));
        // A copy, because the delete of the lines below binds FISNO alone.
        Params both = key;
        both.emplace_back(QStringLiteral("REF"), LogRefNo);
        // Exactly one row must change; otherwise the throw undoes the archive copy as well.
        if (Db.exec(QStringLiteral("update TEKLIF set ") + sets.join(u',') + QStringLiteral(" where FISNO=:FISNO"), both) != 1)
            throw DbError(QStringLiteral("Teklif bulunamadı"));
        // 3. The lines: the revision's own, package components made again below.
        Db.exec(QStringLiteral("delete from TEKHAR where FISNO=:FISNO"), key);
        QStringList cols;
        for (const QString& c : sharedColumns(Db, QStringLiteral("TEKHAR"), QStringLiteral("TEKHAR_LOG"))) cols << d.quoteIdent(c);
        // COALESCE lets a line with a null REFNOK count as an ordinary one. Copying the component
        // lines too would double them once the packages are opened.
        Db.exec(QStringLiteral("insert into TEKHAR (%1) select %1 from TEKHAR_LOG where LOGREFNOUST=:REF "
                               "and COALESCE(REFNOK,0)=0")
                    .arg(cols.join(u',')),
                ref);
        // Must follow the insert, since it derives the component lines from the package lines now
        // on the quotation.
        u4TeklifPaketAc(fisNo);
        // 4. The revision put back leaves the history.
        Db.exec(QStringLiteral("delete from TEKLIF_LOG where LOGREFNO=:REF"), ref);
        // The archived lines hang on their header through LOGREFNOUST, so the same number clears
        // both tables and leaves no lines without a header.
        Db.exec(QStringLiteral("delete from TEKHAR_LOG where LOGREFNOUST=:REF"), ref);
        tx.commit();
    } catch (const DbError& e) {
        // The failures thrown above are DbErrors too and end here. The transaction object is
        // already destroyed at this point, so the message does not keep it open.
        u4Uyari(QStringLiteral("İşlem sırasında bir hata oluştu\r\n") + e.message());
        return false;
    }
    Form->yenile();
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    return true;
}

bool teklifRevizyonTutulur(Database& Db)
{
    return Db.scalar(QStringLiteral("select LOGDOSYA from YDOSYAL where DOSYA=:DOSYA"), {{QStringLiteral("DOSYA"), QStringLiteral("TEKLIF")}})
               .toString()
           == QLatin1String("E");
}

QString sonrakiRevizyonNo(const QString& RevNo)
{
    const QString t = RevNo.trimmed();
    if (t.isEmpty()) return QStringLiteral("1");
    bool ok = false;
    // The whole text must be a number: "7" gives "8", "007" also gives "8", while "3A" or a number
    // too large for 64 bits gives an empty text.
    const long long n = t.toLongLong(&ok);
    return ok ? QString::number(n + 1) : QString();
}

bool teklifRevizyonYaz(Database& Db, double FisNo, const QString& Not)
{
    Transaction tx(Db);
    const Params key{{QStringLiteral("FISNO"), FisNo}};
    const QString revNo = Db.scalar(QStringLiteral("select REVNO from TEKLIF where FISNO=:FISNO"), key).toString();
    // Runs before the update so that the archive keeps the old date, number and preparer. The 'f'
    // format with no decimals matters in the condition: the default format would write 1234567 as
    // 1.23457e+06.
    if (!writeRevisionCopies(Db, QStringLiteral("TEKLIF"), QStringLiteral("FISNO=") + QString::number(FisNo, 'f', 0),
                             QString(), QStringLiteral("R"), 0, Not))
        return false;
    QString pkodu;
    u4PersKodu(pkodu);
    // TARIH takes the session's working date at midnight, not the clock's time. The new REVNO is
    // worked out from the number read before the row was touched.
    Db.exec(QStringLiteral("update TEKLIF set TARIH=:TARIH,HAZIRLAYAN='',HAZIRLAYA2=:HAZIRLAYA2,KONTROLEDEN='',"
                           "REVIZYON='E',REVNO=:REVNO,ONAYKODU=:ONAYKODU where FISNO=:FISNO"),
            {{QStringLiteral("TARIH"), QDateTime(session().OturumTarihi.date(), QTime(0, 0))},
             {QStringLiteral("HAZIRLAYA2"), pkodu},
             {QStringLiteral("REVNO"), sonrakiRevizyonNo(revNo)},
             {QStringLiteral("ONAYKODU"), u4ParamOku(QStringLiteral("TEKONAY"))},
             {QStringLiteral("FISNO"), FisNo}});
    tx.commit();
    return true;
}

} // namespace vx
