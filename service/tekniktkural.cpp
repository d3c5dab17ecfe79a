/*
 * Holds the rules and SQL of the system card that need no window: prefill values, warranty end,
 * the serial number check, the queries of the lists and counts, and the copying of a card. Apart
 * from constant lists the functions keep nothing between calls, and those that need the database
 * take it as an argument. The SQL functions only return text with named parameters, which the
 * caller has to bind. tekniktKopyala reports its outcome as a KopyaSonucu, which kopyaMesaji turns
 * into the user's text.
 */
#include "service/tekniktkural.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/prefill.h"

namespace vx {

// The length of this list sets how many values tekniktOnDegerleri returns, so a name added here
// lengthens that result too.
const QStringList& tekniktOnDegerAlanlari()
{
    static const QStringList fields{QStringLiteral("KODU"),    QStringLiteral("SISNO"),   QStringLiteral("ADRES1"),
                                    QStringLiteral("SEMT"),    QStringLiteral("SEHIR"),   QStringLiteral("TELEFON"),
                                    QStringLiteral("ALANKOD"), QStringLiteral("USTSISNO")};
    return fields;
}

// The result has exactly eight values whatever the text holds, so it can be indexed without a size
// check: two parts gain six null strings, and ten parts lose the last two.
QStringList tekniktOnDegerleri(const QString& text)
{
    QStringList values = splitPrefill(text);
    while (values.size() < tekniktOnDegerAlanlari().size()) values << QString();
    return values.mid(0, tekniktOnDegerAlanlari().size());
}

// Returns an invalid date when the term is not a whole number above zero ("", "1.5", "0") or when
// both dates are missing. Otherwise the years are added and the time of day stays: 15.03.2024 with
// "2" gives 15.03.2026, and 29.02.2024 with "1" gives 28.02.2025, as Qt falls back to the month's
// last day.
QDateTime garantiBitisi(const QDateTime& FATTAR, const QDateTime& MONTARIH, const QString& SISGARSURE)
{
    bool whole = false;
    const int years = SISGARSURE.trimmed().toInt(&whole);
    if (!whole || years <= 0) return {};
    // The invoice date wins; the installation date only stands in for a missing one.
    const QDateTime start = FATTAR.isValid() ? FATTAR : MONTARIH;
    if (!start.isValid()) return {};
    return QDateTime(start.date().addYears(years), start.time());
}

// The two settings choose the scope. CIFTSERI2 "E" compares cards of the same UKODU, MARKA and
// MOD, whatever CIFTSERI says; CIFTSERI2 "H" with CIFTSERI "E" compares all cards; any other pair
// checks nothing. An empty result thus means either no clash or no check.
std::optional<SeriNoCakisma> seriNoCakisan(Database& db, const SeriNoKarti& kart, const QString& CIFTSERI,
                                           const QString& CIFTSERI2)
{
    const QString serino = kart.SERINO.trimmed();
    // An empty number or a lone dot counts as no serial number, so many cards may have it.
    if (serino.isEmpty() || serino == QLatin1String(".")) return std::nullopt;
    const bool sameModel = CIFTSERI2 == QLatin1String("E");
    if (!sameModel && !(CIFTSERI2 == QLatin1String("H") && CIFTSERI == QLatin1String("E"))) return std::nullopt;
    // The card's own key is left out, so saving an existing card does not clash with itself: for
    // C1/2 the cards C1/3 and C2/2 are compared, C1/2 is not.
    QString sql = QStringLiteral("select KODU,SISNO,SERINO from TEKNIKT where\n"
                                 "((KODU<>:KODU) OR (KODU=:KODU AND SISNO<>:SISNO)) AND\n");
    if (sameModel)
        sql += QStringLiteral("COALESCE(UKODU,'')=:UKODU AND COALESCE(MARKA,'')=:MARKA AND COALESCE(MOD,'')=:MOD AND\n");
    // One clash is enough for the message; the order makes it the one with the lowest key.
    sql += QStringLiteral("SERINO=:SERINO\nORDER BY KODU,SISNO LIMIT 1");
    Query q(db, sql);
    q.bind({{QStringLiteral("KODU"), kart.KODU},
            {QStringLiteral("SISNO"), kart.SISNO},
            {QStringLiteral("SERINO"), kart.SERINO}});
    // These three parameters occur in the SQL only for the same-model check, so they are bound
    // under the same condition.
    if (sameModel)
        // Blank, not NULL: an empty code matches a card whose code is empty or missing.
        for (const auto& [name, v] : {std::pair{"UKODU", &kart.UKODU}, {"MARKA", &kart.MARKA}, {"MOD", &kart.MOD}})
            q.bind(QLatin1String(name), v->isNull() ? QStringLiteral("") : *v);
    q.exec();
    if (!q.next()) return std::nullopt;
    return SeriNoCakisma{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QString seriNoMesaji(const SeriNoCakisma& c)
{
    return c.KODU + u' ' + c.SISNO + QStringLiteral(" \r\n") + c.SERINO + QStringLiteral(" \r\nSerino mevcut");
}

// The caller binds KODU, SISNO and JBUGUN. DEGIS marks a part whose change number is passed or
// whose change date lies before JBUGUN. With DEGISIMNO 50000 and NUMSON2 52000 the mark is X and
// KALANKOPYA is -2000; with DEGISIMNO 0 or NULL, KALANKOPYA is 0 and only the date can set the
// mark.
QString otakipSQL(Database& db)
{
    const Dialect& d = db.dialect();
    // One sum of the system's sales of the part's life code, used twice.
    const QString satis = QStringLiteral("(select sum(A.MIKTAR)\n"
                                         "from STOKHAR A where A.KODU=:KODU and A.SISNO=:SISNO AND A.FISTURU='Satış'\n"
                                         "and O.OMURKOD=(SELECT X.OMURKOD FROM STOK X WHERE X.STOKKOD=A.STOKKOD))");
    // The larger of the last reading and the change number, less what the sold parts and the
    // starting number cover. Reading 52000, change number 50000, two sold, ORTOMUR 20000 and
    // DEVIRNO 10000 give 52000 - (40000 + 10000) = 2000. Without sales the sum is NULL, and the
    // outer COALESCE makes the product 0.
    const QString farknum = d.greater(QStringLiteral("COALESCE(O.NUMSON2,0)"), QStringLiteral("COALESCE(O.DEGISIMNO,0)"))
                            + QStringLiteral("\n-\n(COALESCE(") + satis
                            + QStringLiteral(" * COALESCE(O.ORTOMUR,0),0) + COALESCE(O.DEVIRNO,0))");
    // Every column of the part, then the card's own: one name, one column.
    const QStringList own = db.columnNames(QStringLiteral("OTAKIP"));
    QString columns = QStringLiteral(",O.*");
    // KODU and SISNO, for example, are in both tables and are taken from OTAKIP. As the names are
    // read from the database, a new column of either table joins the list by itself.
    for (const QString& c : db.columnNames(QStringLiteral("TEKNIKT")))
        if (!own.contains(c)) columns += QStringLiteral(",T.") + c;
    return QStringLiteral("select\n"
                          "(CASE WHEN (COALESCE(O.DEGISIMNO,0)>0 AND COALESCE(O.DEGISIMNO,0)<COALESCE(O.NUMSON2,0)) OR\n"
                          "(O.DEGISIMTAR IS NOT NULL AND O.DEGISIMTAR<:JBUGUN) THEN 'X' ELSE '' END) AS DEGIS,\n"
                          "(CASE COALESCE(O.DEGISIMNO,0) WHEN 0 THEN 0\n"
                          "\telse O.DEGISIMNO-O.NUMSON2\n"
                          "\tend) as KALANKOPYA\n,")
           + d.truncToInt(satis) + QStringLiteral(" as SATADET\n,") + d.truncToInt(farknum)
           + QStringLiteral(" AS FARKNUM\n") + columns
           + QStringLiteral(" from OTAKIP O, TEKNIKT T\n"
                            "where O.KODU=:KODU and O.SISNO=:SISNO\n"
                            "AND T.KODU=:KODU and T.SISNO=:SISNO\n"
                            "ORDER BY O.OMURKOD");
}

// BTAKIPMGH ties the system to a BTAKIPMNO, and the visits are found through that number, so every
// visit under it is listed, oldest first.
QString btakipSQL()
{
    return QStringLiteral("select B.*,H.KODU,H.ACIKLAMA as KAPSAMACIKLAMA,H.TUTAR,H.DOVKOD from BTAKIPH B, BTAKIPMGH H\n"
                          "where H.KODU=:KODU AND H.SISNO=:SISNO\n"
                          "AND B.BTAKIPMNO=H.BTAKIPMNO\n"
                          "ORDER BY B.BAKTAR,B.BTAKIPHNO");
}

// NUM1 is the system's reading from the same day as the movement; among several, the highest FISNO
// and then the highest REFNO wins. Being a subquery and not a join, it leaves a movement without a
// reading in the list, with NULL.
QString dstokSQL()
{
    return QStringLiteral("select A.TARIH,A.STOKKOD,\n"
                          "(select OMURADET from STOK WHERE STOKKOD=A.STOKKOD) AS OMURADET,\n"
                          "(select CINSI from STOK where STOK.STOKKOD=A.STOKKOD) AS XSTOKADI,\n"
                          "(SELECT H.NUM1 FROM NUMARATORM M, NUMARATORH H\n"
                          "WHERE M.FISNO=H.FISNO AND M.TARIH=A.TARIH AND M.KODU=A.KODU AND H.SISNO=A.SISNO\n"
                          "ORDER BY M.FISNO DESC, H.REFNO DESC LIMIT 1) AS NUM1\n"
                          "from STOKHAR A where A.KODU=:KODU and A.SISNO=:SISNO\n"
                          "ORDER BY A.TARIH DESC, A.REFNO DESC");
}

// STOK is joined here because the life code is a condition: a movement drops out when its item has
// another OMURKOD or no STOK row.
QString ostokSQL()
{
    return QStringLiteral("select A.TARIH,A.STOKKOD,B.OMURADET,\n"
                          "(SELECT R.NUM1 FROM ARZ R WHERE R.KODU=:KODU AND R.GTARIH=A.TARIH ORDER BY R.AFIS DESC LIMIT 1)"
                          " AS NUM1\n"
                          "from STOKHAR A,STOK B where A.KODU=:KODU and A.SISNO=:SISNO\n"
                          "\tand B.STOKKOD=A.STOKKOD AND B.OMURKOD =:OMURKOD\n"
                          "ORDER BY A.TARIH DESC, A.REFNO DESC");
}

// Both ends of the term count, so a contract ending on TARIH is still included, while one with a
// missing date is not. A NULL in KAPALI means open. Each matching BTAKIPMGH row adds one, so the
// result tells whether there is a contract better than how many.
QString sozlesmeSayisiSQL()
{
    return QStringLiteral("select count(*) as CNT from BTAKIPM  B, BTAKIPMGH H\n"
                          "where B.KODU=:KODU and H.SISNO=:SISNO\n"
                          "AND B.BTAKIPMNO=H.BTAKIPMNO \n"
                          "and B.BASTAR<=:TARIH and B.BITTAR>=:TARIH\n"
                          "and COALESCE(B.KAPALI,'')<>'E'");
}

QString notSayisiSQL()
{
    return QStringLiteral("select count(*) as CNT from NOTYAZT where YAZIKODU=:YAZIKODU AND SISNO=:SISNO");
}

// The same names serve as select list, insert columns and parameter names in tekniktKopyala. A
// column of TEKNIKT that is not listed here is not copied, and KODU and SISNO must stay, since the
// new key is written through them.
const QStringList& tekniktKopyaAlanlari()
{
    // YETKIKODU goes with the copy: a copy without it would show to users the source hides from.
    static const QStringList fields =
        QStringLiteral("KODU,SISNO,USTSISNO,SISTEM,UKODU,MARKA,MOD,SERINO,SERINO2,SERINO3,IC_FIR,SATFIR,TESFIR,KARTLAR,"
                       "DM_FIR,DM_FNO,DM_FTA,IC_TAR,YAKTIP,TESTIP,GD_MARKA,GD_HACIM,GD_BAS,KAPASITE,FATTAR,FATNO,GBELGE,"
                       "MONTARIH,GBITTAR,SOZBAST,SOZBITT,DURUM,UCRET,DOVKOD,ACIKLAMA1,ACIKLAMA2,ACIKLAMA3,SGTARIH,PKODU,"
                       "ADSOYAD,ADRES1,SEMT,SEHIR,TELEFON,ALANKOD,HIZCARP,TEKOKOD1,TEKOKOD2,TEKOKOD3,URETTAR,KULKODU,BAYI,"
                       "STOKKOD,YETKIKODU")
            .split(u',');
    return fields;
}

// The target key is checked before the target account, so SistemMevcut is reported when both would
// fail. Copying a card onto its own key also ends there, as the source itself is found.
KopyaSonucu tekniktKopyala(Database& db, const QString& kodu, const QString& sisno, const QString& hedefKodu,
                           const QString& hedefSisno)
{
    const Params hedef{{QStringLiteral("KODU"), hedefKodu}, {QStringLiteral("SISNO"), hedefSisno}};
    if (!db.scalar(QStringLiteral("select KODU from TEKNIKT where KODU=:KODU and SISNO=:SISNO"), hedef).isNull())
        return KopyaSonucu::SistemMevcut;
    if (db.scalar(QStringLiteral("select KODU from KART where KODU=:KODU"), {{QStringLiteral("KODU"), hedefKodu}}).isNull())
        return KopyaSonucu::CariYok;
    const QStringList& fields = tekniktKopyaAlanlari();
    Query src(db, QStringLiteral("select ") + fields.join(u',')
                      + QStringLiteral(" from TEKNIKT where KODU=:KODU and SISNO=:SISNO"));
    src.bind({{QStringLiteral("KODU"), kodu}, {QStringLiteral("SISNO"), sisno}});
    src.exec();
    if (!src.next()) return KopyaSonucu::Tamam; // the source went meanwhile: nothing to copy
    Params values;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& f = fields[i];
        // Values are read by position, so the select and this loop must use the same list. Only
        // the key is replaced; the rest, serial numbers included, goes over as it is.
        values.emplace_back(f, f == QLatin1String("KODU")    ? QVariant(hedefKodu)
                               : f == QLatin1String("SISNO") ? QVariant(hedefSisno)
                                                             : src.value(i));
    }
    Transaction t(db);
    db.exec(QStringLiteral("insert into TEKNIKT (") + fields.join(u',') + QStringLiteral(") values (:")
                + fields.join(QStringLiteral(",:")) + u')',
            values);
    // The commit is reached only if the insert did not throw.
    t.commit();
    return KopyaSonucu::Tamam;
}

QString kopyaMesaji(KopyaSonucu s)
{
    switch (s) {
    case KopyaSonucu::SistemMevcut: return QStringLiteral("Sistem mevcuttur");
    case KopyaSonucu::CariYok: return QStringLiteral("Cari kod bulunamadı");
    // Success leaves the switch for the text below, which also gives the function a return value
    // on every path.
    case KopyaSonucu::Tamam: break;
    }
    return QStringLiteral("İşlem tamamlanmıştır");
}

} // namespace vx
