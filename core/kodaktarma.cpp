/*
 * Builds the list of code kinds from a fixed table followed by one query on YOKOD. A fixed kind
 * has a table of its own and needs no condition, while the lists from YOKOD all live in OKOD and
 * are told apart by a condition on FALAN.
 */
#include "core/kodaktarma.h"

#include "core/db/query.h"

namespace vx {

QList<KodTuru> kodDegistirmeListesi(Database& db, const QString& kullanici)
{
    QList<KodTuru> list = {
        {"Cari Kod", "KART", "KODU", ""},
        {"Semt Kod", "SEMT", "SEMT", ""},
        {"Sehir Kod", "SEHIR", "SEHIR", ""},
        {"Masraf Merkezi Kod", "KASAMASRAF", "MASKOD", ""},
        {"Kasa Kod", "KASAM", "KASAKOD", ""},
        {"Stok Kod", "STOK", "STOKKOD", ""},
        {"Depo Kod", "DEPO", "DEPOKOD", ""},
        {"Stok Raf Kod", "STOKRAF", "RAFKODU", ""},
        {"Personel Kod", "PERS", "PKODU", ""},
        {"Banka Kod", "BANKA", "BKODU", ""},
        {"Reçete Kod", "RECM", "RECETEKOD", ""},
        {"Root Bölge Kodları", "ROOT_BOLGE", "BOLGEKODU", ""},
    };
    if (kullanici == QLatin1String("99")) list << KodTuru{"Kullanıcı Kodu", "KULLAN", "KNO", ""};
    list << KodTuru{};
    // The row with SIRA '00' supplies the heading of its group and is left out as a list itself.
    Query q(db, QStringLiteral("select (select ACIKLAMA from YOKOD X where X.GRUP=Y.GRUP and SIRA='00') as BASLIK, "
                               "Y.FALAN, Y.ACIKLAMA from YOKOD Y where SIRA<>'00' order by 1, 3"));
    q.exec();
    // The condition travels as SQL text without bound values, so FALAN is quoted here.
    while (q.next())
        list << KodTuru{q.text(QStringLiteral("BASLIK")) + QStringLiteral(" -> ") + q.text(QStringLiteral("ACIKLAMA")),
                        QStringLiteral("OKOD"), QStringLiteral("OKOD"),
                        QStringLiteral("FALAN=") + db.dialect().quoteLiteral(q.text(QStringLiteral("FALAN")))};
    return list;
}

} // namespace vx
