/*
 * Gives line grids the account name through a lookup, builds their layout from a stored list and
 * copies stored rows into their data fields, with small helpers that check a code and parse a
 * typed number.
 */
#include "ledger/hesapsatirlari.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"

#include <algorithm>

namespace vx {

void hesapAdiAlaniEkle(DataSet& Satirlar, QueryDataSet& Hesaplar)
{
    Hesaplar.SQL = QStringLiteral("select HESAPKODU, HESAPADI from MHHESAPPLANVIEW");
    Hesaplar.Open();
    // Hesaplar is handed over by address, so it has to stay alive and open while Satirlar looks
    // names up.
    Field& ad = Satirlar.addLookupField(QStringLiteral("HESAPADI"), u'V', 100, QStringLiteral("HESAPKODU"), &Hesaplar,
                                       QStringLiteral("HESAPKODU"), QStringLiteral("HESAPADI"));
    ad.DisplayLabel = QStringLiteral("Hesap Adı");
    ad.ReadOnly = true;
}

void satirIzgarasiYap(DataGrid& Izgara, const QString& Liste, int AdGenisligi, Database& db)
{
    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, Liste, title, columns, db);
    if (shape.columns.isEmpty()) return;
    int at = 0;
    while (at < shape.columns.size() &&
           shape.columns[at].fieldName.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) != 0)
        ++at;
    GridColumnDef ad;
    ad.caption = QStringLiteral("Hesap Adı");
    ad.fieldName = ad.source = QStringLiteral("HESAPADI");
    ad.typeCode = QStringLiteral("V");
    ad.width = AdGenisligi;
    // With HESAPKODU at index 2 the name goes to 3; if the code has no column, at equals the
    // column count and min puts the name last.
    shape.columns.insert(std::min(at + 1, int(shape.columns.size())), ad);
    Izgara.setGridDef(shape);
}

void satirlariDoldur(DataSet& Satirlar, Query& Kayitlar)
{
    while (Kayitlar.next()) {
        Satirlar.Append();
        for (int i = 0; i < Satirlar.fieldCount(); ++i) {
            Field& f = Satirlar.field(i);
            // Values are fetched by field name, so Kayitlar must select a column for each data
            // field of Satirlar.
            if (f.isData()) f.setValue(Kayitlar.value(f.FieldName));
        }
        Satirlar.Post();
    }
}

bool codeInTable(const QString& table, const QString& field, const QString& code)
{
    QString sonuc;
    u4KodKontrol(table, field, QString(), QString(), QString(), QStringLiteral("0"), code, sonuc);
    return sonuc != QLatin1String("0");
}

double satirSayisi(const QVariant& v)
{
    bool ok = false;
    const double d = v.toString().replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

} // namespace vx
