#include "stockdocs/belgeyaris.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/recordcycle.h"
#include "core/u4kontrol.h"
#include "core/u4numara.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace vx {

namespace {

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
        if (b.sayilmaz && b.sayilmaz(r)) continue;
        toplam[{kod, satirlar.rowValue(r, raf).toString()}] +=
            satirlar.rowValue(r, mik).toDouble() * satirlar.rowValue(r, car).toDouble();
    }
    if (cikis) {
        const TableDef stok = readTableDef(db, QStringLiteral("STOK"));
        std::sort(stoklar.begin(), stoklar.end());
        for (const QString& kod : stoklar) satiriTut(db, stok, QStringLiteral("STOKKOD"), kod);
        const QByteArray haric = b.haricSutun.toLatin1();
        for (const auto& [anahtar, miktar] : toplam)
            if (stokBakiyeEksiyeDuser(db, anahtar.first, b.depokod, anahtar.second, b.fisno, miktar, haric.constData()))
                throw SaveRefused(QStringLiteral("Stok Kod: ") + anahtar.first + QStringLiteral("\r\nEksi bakiye veriyor."));
    }
    if (evrak && u4EvrakNoKontrol(db, b.evrakno, b.fisturu, b.tablo, QStringLiteral("FISNO"), b.fisno))
        throw SaveRefused(QStringLiteral("Aynı evrak no mevcut"));
}

} // namespace vx
