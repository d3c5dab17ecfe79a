/*
 * Refills an in-memory dataset from a query, hands its rows back as maps and posts a pending line,
 * with small helpers for a refused save, a typed count and a code check. A refill cancels an open
 * edit, so what was typed there is lost, while bekleyenSatiriKaydet posts it.
 */
#include "framework/bellektablosu.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QScopedValueRollback>

#include <cmath>

namespace vx {

bool duzenleniyor(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

void bekleyenSatiriKaydet(DataSet& d)
{
    if (duzenleniyor(d)) d.Post();
}

void bekleyenSatiriKaydet(DataSet& d, bool& yukleniyor)
{
    // The flag returns to its earlier value even if Post throws.
    QScopedValueRollback yaziliyor(yukleniyor, true);
    bekleyenSatiriKaydet(d);
}

KontrollerKapali::KontrollerKapali(DataSet& d) : m_d(d)
{
    m_d.DisableControls();
}

KontrollerKapali::~KontrollerKapali()
{
    m_d.EnableControls();
}

void bellekTablosunuDoldur(DataSet& d, Query& kayitlar)
{
    KontrollerKapali kapali(d);
    // An open edit has to end before its row is cleared.
    if (duzenleniyor(d)) d.Cancel();
    d.clearRows();
    while (kayitlar.next()) {
        d.Append();
        for (int i = 0; i < d.fieldCount(); ++i) {
            Field& f = d.field(i);
            if (!f.isData()) continue;
            f.setValue(kayitlar.value(f.FieldName));
        }
        d.Post();
    }
    d.First();
}

std::vector<QVariantMap> bellekSatirlari(const DataSet& d)
{
    std::vector<QVariantMap> out;
    for (int r = 0; r < d.RecordCount(); ++r) {
        QVariantMap s;
        for (int i = 0; i < d.fieldCount(); ++i) {
            const Field& f = d.field(i);
            // Keys are upper case, so readers must ask in upper case.
            if (f.isData()) s.insert(f.FieldName.toUpper(), d.rowValue(r, i));
        }
        out.push_back(std::move(s));
    }
    return out;
}

void reddet(const QString& text)
{
    u4Uyari(text);
    Abort();
}

int tamSayi(const QVariant& v)
{
    if (v.isNull()) return 0;
    bool ok = false;
    // "12,5" is read as 12.5 and rounds to 13; "abc" gives 0.
    const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? int(std::lround(d)) : 0;
}

bool kodListede(const QString& tablo, const QString& alan, const QString& kosul, const QString& kosulDegeri,
                const QString& kod)
{
    QString sonuc;
    u4KodKontrol(tablo, alan, kosul, kosulDegeri, QString(), QStringLiteral("0"), kod, sonuc);
    // Any answer but "0" counts as found, an empty one too.
    return sonuc != QLatin1String("0");
}

} // namespace vx
