/*
 * Guards the saving of a stock document against other sessions saving at the same time, and writes
 * the counter rows of lines that name a second depot. The race check first holds the rows that
 * competing saves share, then reads balances and document numbers, and refuses by throwing
 * SaveRefused. What it holds lasts no longer than the transaction, so it belongs inside the one
 * that writes the document. The counter rows are not updated but deleted and built again from
 * their source lines.
 */
#include "stockdocs/belgeyaris.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/recordcycle.h"
#include "core/u4kontrol.h"
#include "core/u4numara.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stockdocs/satirkurallari.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace vx {

namespace {

// Only the one column is filled in the row handed to the touch statement. A column the definition
// does not know ends this without a statement.
void satiriTut(Database& db, const TableDef& def, const QString& sutun, const QVariant& deger)
{
    const int i = def.indexOf(sutun);
    if (i < 0) return;
    dml::RowValues r(def.fields.size());
    r[i] = deger;
    dml::run(db, dml::touchRow(db.dialect(), def, r));
}

} // namespace

void belgeYarisKontrolu(Database& db, const DataSet& satirlar, const BelgeYarisi& b)
{
    const bool evrak = b.evrakKontrol && !b.evrakno.trimmed().isEmpty();
    if (evrak) {
        const TableDef tip = readTableDef(db, QStringLiteral("STKFISTIP"));
        const QVariant kod = db.scalar(QStringLiteral("select FISNO from STKFISTIP where FISKOD=:FISKOD"),
                                       {{QStringLiteral("FISKOD"), b.fisturu}});
        // Holding the document type's row makes saves of the same type wait for each other, so the
        // number check at the end cannot miss one still under way. It needs a key of a single
        // column, as only one value was read.
        if (kod.isValid() && tip.keyFields.size() == 1) satiriTut(db, tip, tip.keyFields[0], kod);
    }
    const bool cikis = b.gc != QLatin1String("G");
    std::map<std::pair<QString, QString>, double> toplam;
    QStringList stoklar;
    const Field& sk = satirlar.FieldByName(QStringLiteral("STOKKOD"));
    const Field& raf = satirlar.FieldByName(QStringLiteral("RAFKODU"));
    const Field& mik = satirlar.FieldByName(QStringLiteral("MIKTAR"));
    const Field& car = satirlar.FieldByName(QStringLiteral("BCARPAN"));
    for (int r = 0; r < satirlar.rowsAtHand(); ++r) {
        const QString kod = satirlar.rowValue(r, sk).toString();
        if (!stoklar.contains(kod)) stoklar << kod;
        // Comes after the code was listed: a line that is not counted still has its item held.
        if (b.sayilmaz && b.sayilmaz(r)) continue;
        // Summed per item and shelf, because lines that each fit the stock may exceed it together:
        // 3 x 12 and 5 x 1 of one item on one shelf are checked as 41.
        toplam[{kod, satirlar.rowValue(r, raf).toString()}] +=
            satirlar.rowValue(r, mik).toDouble() * satirlar.rowValue(r, car).toDouble();
    }
    if (cikis) {
        // All items held by one statement, in the server's order of their codes. SQLite's write
        // transaction excludes every other writer already.
        if (db.dialect().locksRows())
            kodlarlaOku(db, QStringLiteral("SELECT STOKKOD FROM STOK WHERE STOKKOD IN ("), stoklar, {},
                        [](const Query&) {}, QStringLiteral(" ORDER BY STOKKOD") + db.dialect().lockRowsSuffix(), kTekParca);
        // Kept in a local because the loop hands out a pointer into it.
        const QByteArray haric = b.haricSutun.toLatin1();
        for (const auto& [anahtar, miktar] : toplam)
            if (stokBakiyeEksiyeDuser(db, anahtar.first, b.depokod, anahtar.second, b.fisno, miktar, haric.constData()))
                throw SaveRefused(QStringLiteral("Stok Kod: ") + anahtar.first + QStringLiteral("\r\nEksi bakiye veriyor."));
    }
    if (evrak && u4EvrakNoKontrol(db, b.evrakno, b.fisturu, b.tablo, QStringLiteral("FISNO"), b.fisno))
        throw SaveRefused(QStringLiteral("Aynı evrak no mevcut"));
}

void uyarVeDur(const QString& metin)
{
    u4Uyari(metin);
    Abort();
}

void kodVarOlmali(const QString& tablo, const QString& alan, const QString& kod, const QString& kosul,
                  const QString& kosulDegeri)
{
    // An empty code passes without a lookup; whether it may be empty is for the caller to decide.
    if (kod.trimmed().isEmpty()) return;
    QString sonuc;
    u4KodKontrol(tablo, alan, kosul, kosulDegeri, QString(), QStringLiteral("0"), kod, sonuc);
    if (sonuc == QLatin1String("0")) Abort();
}

// Fixed notation without decimals: 1234567 stays "1234567", where the default format would give
// "1.23457e+06".
QString fisNoMetni(double fisno)
{
    return QString::number(fisno, 'f', 0);
}

// `sutun` becomes part of the statements as text, so it must be a column name from the code; the
// document number is bound.
void karsiSatirlariYaz(Database& db, const QString& sutun, double fisno, bool rafVeAciklama)
{
    JoinedWrite write(db, QStringLiteral("karsiharupd"));
    const Params p{{QStringLiteral("FISNO"), fisno}};
    const QString kosul = sutun + QStringLiteral(" = :FISNO");
    // The serial numbers go first, since they are found through the STOKHAR rows that the next
    // statement deletes.
    db.exec(QStringLiteral("DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE ") + kosul
                + QStringLiteral(" AND REFNOK <> 0)"),
            p);
    db.exec(QStringLiteral("DELETE FROM STOKHAR WHERE ") + kosul + QStringLiteral(" AND REFNOK <> 0"), p);
    const TableDef def = readTableDef(db, QStringLiteral("STOKHAR"));
    QVector<dml::RowValues> satirlar;
    {
        // Source lines only: no REFNOK, and a counter depot given. The order by REFNO makes the
        // new numbers follow the order of the sources.
        Query q(db, QStringLiteral("SELECT * FROM STOKHAR WHERE ") + kosul
                        + QStringLiteral(" AND COALESCE(REFNOK,0) = 0 AND COALESCE(DEPOKODK,'') <> '' ORDER BY REFNO"));
        q.bind(p);
        q.exec();
        while (q.next()) {
            dml::RowValues r(def.fields.size());
            for (int i = 0; i < def.fields.size(); ++i) r[i] = q.value(def.fields[i].name);
            satirlar << r;
        }
    }
    if (satirlar.isEmpty()) {
        // The deletions above are part of this write, so it has to be completed even when there is
        // nothing to mirror.
        write.done();
        return;
    }
    const auto at = [&](const char* a) { return def.indexOf(QLatin1String(a)); };
    const int iRef = at("REFNO"), iRefk = at("REFNOK"), iDep = at("DEPOKOD"), iDepk = at("DEPOKODK"), iRaf = at("RAFKODU"),
              iRafk = at("RAFKODUK"), iGc = at("GC"), iAcik = at("ACIKLAMA"), iDov = at("DOVKOD");
    // One draw covers all rows: with 500 as the first number, three rows get 500, 501 and 502.
    const double ilk = drawNumbers(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"),
                                   int(satirlar.size()), db);
    QVector<std::pair<double, double>> seriler; // new REFNO, mirrored REFNO
    for (int k = 0; k < satirlar.size(); ++k) {
        dml::RowValues& r = satirlar[k];
        // A copy of the source, as the swaps below overwrite the values they still have to read.
        const dml::RowValues eski = r;
        const double yeni = ilk + k;
        r[iRef] = yeni;
        r[iRefk] = eski[iRef];
        r[iDep] = eski[iDepk];
        r[iDepk] = eski[iDep];
        // An issue "C" from depot A to B becomes a receipt "G" in B with A as its counter depot; a
        // "G" source becomes "C".
        const bool giris = eski[iGc].toString() != QLatin1String("G");
        r[iGc] = giris ? QStringLiteral("G") : QStringLiteral("C");
        if (rafVeAciklama) {
            r[iRaf] = eski[iRafk];
            r[iRafk] = eski[iRaf];
            r[iAcik] = (eski[iDepk].toString() + (giris ? QStringLiteral(" Giriş fişi") : QStringLiteral(" Çıkış fişi"))
                        + eski[iAcik].toString())
                           .left(100);
        }
        if (eski[iDov].toString().trimmed().isEmpty()) r[iDov] = session().DovizKodlari[0];
        seriler << std::pair{yeni, eski[iRef].toDouble()};
    }
    for (const dml::Statement& s : dml::insertRows(db.dialect(), def, satirlar)) dml::run(db, s);
    // Runs after the insert, so the new rows exist when the serial numbers of each source line are
    // copied to its mirror.
    for (const auto& [yeni, kaynak] : seriler)
        db.exec(QStringLiteral("insert into STOKHAR_SNO (STHARREFNO,SERINO) select :YENI,SERINO from STOKHAR_SNO "
                               "where STHARREFNO=:STHARREFNO"),
                {{QStringLiteral("YENI"), yeni}, {QStringLiteral("STHARREFNO"), kaynak}});
    write.done();
}

} // namespace vx
