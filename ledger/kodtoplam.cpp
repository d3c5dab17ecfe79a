/*
 * Totals debit and credit per account code over a date range and rolls them up the code tree.
 * kodToplamlari makes three reads: the lines grouped by code, the tree's table to pass each code's
 * sum to its parent and main code, and the tree's view for the rows to return. Codes left over
 * from the first read can follow as extra rows. The small date and rounding helpers serve other
 * ledger screens too.
 */
#include "ledger/kodtoplam.h"

#include "core/db/query.h"
#include "core/session.h"
#include "ledger/codetree.h"

#include <QHash>

#include <cmath>

namespace vx {

Params tarihAraligi(const QDate& ilk, const QDate& son)
{
    return {{QStringLiteral("TARIH1"), QDateTime(ilk, QTime(0, 0))},
            {QStringLiteral("TARIH2"), QDateTime(son.addDays(1), QTime(0, 0))}};
}

QDate calismaYiliBasi()
{
    return QDate(session().OturumTarihi.date().year(), 1, 1);
}

QDate calismaYiliSonu()
{
    return QDate(session().OturumTarihi.date().year(), 12, 31);
}

bool sifirTutar(double v)
{
    // Rounds to whole cents first, so the residue of adding doubles counts as zero: 0.004 gives 0
    // and is zero, 0.006 gives 1 and is not.
    return std::llround(v * 100) == 0;
}

std::vector<KodSatiri> kodToplamlari(Database& db, const CodeTree& tree, const KodSorgusu& s)
{
    // The lines once, per posting code.
    QHash<QString, KodTutar> kendi;
    {
        QString sql = QStringLiteral("select %1 as KOD, sum(BORCTL) as B, sum(ALACAKTL) as A, count(*) as N from MHFISH"
                                     " where TARIH >= :TARIH1 and TARIH < :TARIH2")
                          .arg(tree.lineColumn);
        // Without COALESCE a line whose FISTURU is null would drop out as well, since null <> '55'
        // is not true in SQL.
        if (!s.ozelFisler) sql += QStringLiteral(" and COALESCE(FISTURU,'') <> '55'");
        sql += QStringLiteral(" group by %1").arg(tree.lineColumn);
        Query q(db, sql);
        q.bind(tarihAraligi(s.tarih1, s.tarih2));
        q.exec();
        while (q.next())
            kendi.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt()});
    }
    // Every code of the tree adds to its main code and to its parent.
    QHash<QString, KodTutar> anaya, uste;
    QHash<QString, KodTutar> tanimsiz = kendi; // what is left once the tree's codes are taken out
    {
        Query q(db, QStringLiteral("select %1, %2, %3 from %4").arg(tree.code, tree.parent, tree.main, tree.table));
        q.exec();
        while (q.next()) {
            tanimsiz.remove(q.value(0).toString());
            const auto it = kendi.constFind(q.value(0).toString());
            if (it == kendi.constEnd()) continue;
            // Only the code's own lines are passed on, never a sum already rolled up, so the order
            // of the rows does not matter. With 100 on a code whose parent is P and main code is
            // M, P and M each gain 100 once, in separate tables.
            uste[q.value(1).toString()].ekle(*it);
            anaya[q.value(2).toString()].ekle(*it);
        }
    }
    QString sql = QStringLiteral("select %1, %2, ANA, ARA, ALT, %3, %4 from %5")
                      .arg(tree.code, tree.name, tree.parent, tree.main, tree.view);
    Params p;
    if (!s.kod1.isEmpty() || !s.kod2.isEmpty()) {
        sql += QStringLiteral(" where %1 >= :KOD1 and %1 <= :KOD2").arg(tree.code);
        p = {{QStringLiteral("KOD1"), s.kod1}, {QStringLiteral("KOD2"), s.kod2}};
    }
    sql += QStringLiteral(" order by %1").arg(tree.code);
    Query q(db, sql);
    q.bind(p);
    q.exec();
    std::vector<KodSatiri> out;
    while (q.next()) {
        KodSatiri r;
        r.kod = q.value(0).toString();
        r.ad = q.value(1).toString();
        r.ana = !q.value(2).toString().isEmpty();
        r.ara = !q.value(3).toString().isEmpty();
        r.alt = !q.value(4).toString().isEmpty();
        r.ust = q.value(5).toString();
        r.anaKod = q.value(6).toString();
        // A row with several marks takes the sums of the highest level. An unmarked row keeps only
        // its line count, which shows that lines exist on it while its amounts stay 0.
        if (r.ana) r.toplam = anaya.value(r.kod);
        else if (r.ara) r.toplam = uste.value(r.kod);
        else if (r.alt) r.toplam = kendi.value(r.kod);
        else r.toplam.adet = kendi.value(r.kod).adet;
        out.push_back(std::move(r));
    }
    if (s.tanimsizlar) {
        QStringList kodlar = tanimsiz.keys();
        // A QHash returns its keys in no fixed order.
        kodlar.sort();
        const bool aralik = !s.kod1.isEmpty() || !s.kod2.isEmpty();
        for (const QString& kod : kodlar) {
            if (aralik && (kod.compare(s.kod1, Qt::CaseInsensitive) < 0 || kod.compare(s.kod2, Qt::CaseInsensitive) > 0))
                continue;
            KodSatiri r;
            r.kod = kod;
            r.ad = kTanimsizKod;
            r.alt = true;
            r.toplam = tanimsiz.value(kod);
            out.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace vx
