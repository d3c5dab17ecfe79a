#include "stock/stokdegerleme.h"

#include <QStringList>

namespace vx {

namespace {

void aralik(QStringList& out, Params& params, const QString& column, const QString& name, const QString& from,
            const QString& to)
{
    if (!from.trimmed().isEmpty()) {
        out << QStringLiteral("%1 >= :%2A").arg(column, name);
        params.emplace_back(name + u'A', from.trimmed());
    }
    if (!to.trimmed().isEmpty()) {
        out << QStringLiteral("%1 <= :%2B").arg(column, name);
        params.emplace_back(name + u'B', to.trimmed());
    }
}

void esit(QStringList& out, Params& params, const QString& column, const QString& name, const QString& value)
{
    if (value.trimmed().isEmpty()) return;
    out << QStringLiteral("%1 = :%2").arg(column, name);
    params.emplace_back(name, value.trimmed());
}

QString ve(const QStringList& k)
{
    QString s;
    for (const QString& c : k) s += QStringLiteral(" AND ") + c;
    return s;
}

} // namespace

QString stokKartKosullari(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    aralik(k, params, QStringLiteral("A.STOKKOD"), QStringLiteral("SKOD"), s.stokKod1, s.stokKod2);
    aralik(k, params, QStringLiteral("A.OK1"), QStringLiteral("OK1"), s.ozelKod1[0], s.ozelKod1[1]);
    aralik(k, params, QStringLiteral("A.OK2"), QStringLiteral("OK2"), s.ozelKod2[0], s.ozelKod2[1]);
    aralik(k, params, QStringLiteral("A.OK3"), QStringLiteral("OK3"), s.ozelKod3[0], s.ozelKod3[1]);
    aralik(k, params, QStringLiteral("A.OK4"), QStringLiteral("OK4"), s.ozelKod4[0], s.ozelKod4[1]);
    esit(k, params, QStringLiteral("A.SGRUP1"), QStringLiteral("SGRUP1"), s.grup);
    esit(k, params, QStringLiteral("A.STOKTIPI"), QStringLiteral("STOKTIPI"), s.kartTipi);
    esit(k, params, QStringLiteral("A.SATICIKOD"), QStringLiteral("SATICIKOD"), s.tedarikci);
    return ve(k);
}

QString stokSatirKosulu(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    if (s.depo.trimmed().isEmpty()) k << QStringLiteral("COALESCE(B.DEPOKODK, '') = ''");
    aralik(k, params, QStringLiteral("B.OZELKOD"), QStringLiteral("HOZEL"), s.hOzelKod1, s.hOzelKod2);
    return k.join(QStringLiteral(" AND "));
}

QString stokDepoRafKosulu(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    esit(k, params, QStringLiteral("B.DEPOKOD"), QStringLiteral("DEPOKOD"), s.depo);
    esit(k, params, QStringLiteral("B.RAFKODU"), QStringLiteral("RAFKODU"), s.raf);
    return ve(k);
}

} // namespace vx
