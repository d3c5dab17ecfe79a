/*
 * Builds the SQL for a customer's account, systems, slips and life-limited parts, keeps the sort
 * state of a slip list, and prepares the data and the request of a report. The statement functions
 * only return text with named parameters; the caller binds the values and opens the query.
 * ArzSiralama checks a clicked column against the slip table before storing it, and its ORDER BY
 * text goes into the slip statements as it stands. For the report, rows are first copied into
 * memory sets, and istek() then passes on pointers to those sets with the two note switches.
 */
#include "service/carikartserliste.h"
#include "service/servicewindow.h"

#include "core/db/database.h"

namespace vx {

QString carikartserKartSQL()
{
    return QStringLiteral("SELECT * from KART where KODU=:KODU");
}

QString carikartserTekniktSQL()
{
    // Subselects instead of joins keep a system in the list when its account or stock card is
    // missing; the looked-up columns are then NULL. A NULL GBITTAR fails the comparison and falls
    // to 'H'.
    return QStringLiteral("SELECT\n"
                          "(select FIRMA from KART where KART.KODU=TEKNIKT.KODU\n"
                          ") as XFIRMA,\n"
                          "(select MARKA from STOK where STOK.STOKKOD=TEKNIKT.STOKKOD) as XMARKA,\n"
                          "(select UKODU from STOK where STOK.STOKKOD=TEKNIKT.STOKKOD) as XUKODU,\n"
                          "(select UALTKODU from STOK where STOK.STOKKOD=TEKNIKT.STOKKOD) as XUALTKODU,\n"
                          "(CASE WHEN TEKNIKT.GBITTAR>:JBUGUN THEN 'E' ELSE 'H' END) as GARANTI,\n"
                          "TEKNIKT.* FROM TEKNIKT WHERE KODU=:KODU\n"
                          "ORDER BY SISNO");
}

// `siralama` is appended as SQL text, so it must be built by the program and never be user input.
// The slip table has no alias here, so its columns are named bare or with ARZ. FSISNO has to be
// bound only when `sistemFiltresi` is set.
QString carikartserArzSQL(const QString& siralama, bool sistemFiltresi)
{
    // The first reading: of the lowest reading number, then its lowest line.
    return QStringLiteral("select (select FIRMA from KART where KART.KODU=ARZ.KODU) as XFIRMA,"
                          "(select H.NUM1 FROM NUMARATORM M, NUMARATORH H WHERE M.FISNO=H.FISNO and M.KODU=ARZ.KODU "
                          "and H.SISNO=ARZ.SISNO and COALESCE(H.NUM1,0)>0 and M.TARIH=ARZ.GTARIH "
                          "ORDER BY M.FISNO, H.REFNO LIMIT 1) as XGNUM1,"
                          "(select UKODU from TEKNIKT where KODU=ARZ.KODU and ARZ.SISNO=SISNO ) as XUKODUT ,"
                          "ARZ.* from ARZ where KODU=:KODU")
           + (sistemFiltresi ? QStringLiteral(" and SISNO=:FSISNO") : QString()) + QStringLiteral(" ORDER BY ")
           + siralama;
}

QString carikartserOtakipSQL(Database& db, bool degisecek, bool sistemFiltresi)
{
    // Every column of the part, then the card's own: one name, one column.
    const QStringList own = db.columnNames(QStringLiteral("OTAKIP"));
    QString columns = QStringLiteral("A.*");
    // A.* already brings KODU and SISNO, for example, so B's columns of those names are skipped;
    // twice the same name would make a lookup by field name ambiguous.
    for (const QString& c : db.columnNames(QStringLiteral("TEKNIKT")))
        if (!own.contains(c)) columns += QStringLiteral(",B.") + c;
    // Two separate reasons make a part due, as "and" binds tighter than "or". With DEGISIMNO
    // 10000, a NUMSON2 of 10001 is due and 10000 is not. The outer brackets keep the "or" together
    // when the text is appended after another "and".
    const QString due = QStringLiteral("(   COALESCE(A.DEGISIMNO,0)>0  and A.DEGISIMNO<A.NUMSON2\n"
                                       "     or A.DEGISIMTAR IS NOT NULL and A.DEGISIMTAR<:JBUGUN )");
    // The condition is used in the DEGIS column in any case, so JBUGUN must be bound even when
    // `degisecek` is false. A part without a system card drops out through the inner join.
    return QStringLiteral("select (CASE WHEN ") + due + QStringLiteral(" THEN 'X' ELSE '' END) as DEGIS,") + columns
           + QStringLiteral("\nfrom OTAKIP A, TEKNIKT B\n"
                            "where  A.KODU=:KODU \n"
                            "and A.KODU=B.KODU\n"
                            "and A.SISNO=B.SISNO")
           + (degisecek ? QStringLiteral("\nand ") + due : QString())
           + (sistemFiltresi ? QStringLiteral("\nand A.SISNO=:FSISNO") : QString())
           + QStringLiteral("\norder by A.SISNO, A.OMURKOD");
}

QString carikartserSikayetSQL()
{
    return QStringLiteral("select * from SIKAYET where KODU=:KODU order by REFNO");
}

QString seriNoTekniktSQL()
{
    return QStringLiteral("SELECT * FROM TEKNIKT WHERE KODU=:KODU and SISNO=:SISNO");
}

QString seriNoKartSQL()
{
    return QStringLiteral("SELECT K.* from KART K, TEKNIKT T where K.KODU=T.KODU and T.SERINO=:SERINO "
                          "order by K.KODU, T.SISNO");
}

QString seriNoArzSQL(const QString& siralama)
{
    // Both tables have KODU and SISNO, so the order items must carry the alias A; bare names would
    // be ambiguous.
    return QStringLiteral("select A.* from ARZ A, TEKNIKT T where A.KODU=T.KODU and A.SISNO=T.SISNO and "
                          "T.SERINO=:SERINO ORDER BY ")
           + siralama;
}

bool ArzSiralama::baslikTikla(Database& db, const QString& kolon)
{
    // QString::toUpper ignores the locale, so "sisno" becomes SISNO without a dotted capital. On
    // false the stored order is unchanged.
    const QString k = kolon.trimmed().toUpper();
    if (k.isEmpty() || !db.columnNames(QStringLiteral("ARZ")).contains(k)) return false;
    if (k == Kolon.toUpper()) {
        Yon = Yon == QLatin1String("desc") ? QString() : QStringLiteral("desc");
    } else {
        Kolon = k;
        Yon.clear();
    }
    return true;
}

QString ArzSiralama::orderBy(const QString& alias) const
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    const QString yon = Yon == QLatin1String("desc") ? QStringLiteral(" desc") : QString();
    const QString kolon = a + Kolon;
    // The CASE key is 0 for NULL and 1 otherwise and runs in the column's direction, which
    // overrides the engine's own placing of NULLs. With alias A the start state gives "CASE WHEN
    // A.GTARIH IS NULL THEN 0 ELSE 1 END desc, A.GTARIH desc, A.AFIS desc".
    QString s = QStringLiteral("CASE WHEN ") + kolon + QStringLiteral(" IS NULL THEN 0 ELSE 1 END") + yon + QStringLiteral(", ")
                + kolon + yon;
    // AFIS settles the order of rows with equal values; it is left out when it is the sort column
    // already.
    if (Kolon.compare(QLatin1String("AFIS"), Qt::CaseInsensitive) != 0) s += QStringLiteral(", ") + a + QStringLiteral("AFIS") + yon;
    return s;
}

QString sistemFiltresi(Database& db, bool isaretli, const QString& sisno)
{
    if (!isaretli) return QString();
    return QStringLiteral("SISNO=") + db.dialect().quoteLiteral(sisno);
}

namespace {

// The fields of `kaynak` (and GAR when asked) into the empty memory set, then the rows.
void copyRows(const DataSet& kaynak, DataSet& hedef, int tekSatir, const QDateTime* garantiGunu)
{
    // GAR is added behind the copied fields, so index i means the same field in source and target.
    copyFieldDefs(kaynak, hedef);
    if (garantiGunu) hedef.addField(QStringLiteral("GAR"), u'V', 1);
    hedef.Open();
    if (!kaynak.Active()) return;
    const Field* gbittar = kaynak.FindField(QStringLiteral("GBITTAR"));
    auto copy = [&](int r) {
        DataSet::Row row(hedef.fieldCount());
        for (int i = 0; i < kaynak.fieldCount(); ++i) row[i] = kaynak.rowValue(r, i);
        // The last slot of the row belongs to GAR. A source without GBITTAR passes a null on,
        // which gives "H".
        if (garantiGunu) row[kaynak.fieldCount()] = raporGaranti(gbittar ? kaynak.rowValue(r, *gbittar) : QVariant(), *garantiGunu);
        hedef.appendRow(row);
    };
    // A negative `tekSatir` copies all rows, and an index past the end copies none: of 3 rows, 2
    // takes the last and 3 leaves the set empty.
    if (tekSatir >= 0) {
        if (tekSatir < kaynak.RecordCount()) copy(tekSatir);
    } else {
        const int n = kaynak.RecordCount();
        for (int r = 0; r < n; ++r) copy(r);
    }
    hedef.First();
}

} // namespace

void bellegeKopyala(const DataSet& kaynak, DataSet& hedef, int tekSatir)
{
    copyRows(kaynak, hedef, tekSatir, nullptr);
}

void raporSistemleri(const DataSet& teknikt, DataSet& tmpteknikt, int tekSatir, const QDateTime& bugun)
{
    copyRows(teknikt, tmpteknikt, tekSatir, &bugun);
}

QString raporGaranti(const QVariant& GBITTAR, const QDateTime& bugun)
{
    // A null and an unreadable date both end as an invalid QDateTime. The time of day counts: a
    // GBITTAR equal to `bugun` is "E", but midnight is "H" against a later hour of the same day.
    const QDateTime t = GBITTAR.isNull() ? QDateTime() : GBITTAR.toDateTime();
    return !t.isValid() || t < bugun ? QStringLiteral("H") : QStringLiteral("E");
}

RaporYazdirIstegi SistemServisRaporu::istek() const
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Sistem ve Servis Raporu");
    r.DizaynKodu = kSistemServisRaporu;
    // The struct does not own the sets, so they must outlive the use of the request; a member that
    // was not set goes in as null.
    r.Veriler = {{QStringLiteral("frxDBkart"), kart},           {QStringLiteral("frxDBnotyazcari"), notyazcari},
                 {QStringLiteral("frxDBsistem"), tmpteknikt},   {QStringLiteral("frxDBservis"), tmparz},
                 {QStringLiteral("frxDBnotyazarz"), notyazarz}, {QStringLiteral("frxDBnumarator"), numarator}};
    r.Parametreler = {{QStringLiteral("CARINOTLARI"), CariNotlari}, {QStringLiteral("SERVISNOTLARI"), ServisNotlari}};
    return r;
}

QString sistemServisPdfKonusu(const QString& firmaAdi)
{
    return firmaAdi + QStringLiteral("Sistem ve Servis Raporu");
}

QString sistemServisMailKonusu(const QString& firmaAdi)
{
    return firmaAdi + QStringLiteral(" Sistem ve Servis Raporu");
}

} // namespace vx
