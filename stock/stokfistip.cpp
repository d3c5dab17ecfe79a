/*
 * Holds the fixed table of stock document kinds and answers questions about them. The finders scan
 * that table by code or by kind text, and the rest builds on them: the fisturu functions fetch a
 * text by its code, gCal turns a kind's rule into a direction, and ticariFisTuru tests the kind's
 * code against a short list. The table is built on first use and stays constant, so the pointers
 * the finders return remain valid while the program runs.
 */
#include "stock/stokfistip.h"

#include "core/db/turkish.h"

#include <QStringList>

namespace vx {

namespace {

// The name goes through fromUtf8 because it holds Turkish letters; the other texts are plain ASCII
// codes. A kind that leaves out the trailing arguments gets empty form columns.
StokFisTipi tip(const char* kod, const char* adi, GcKurali gc, const char* menu = "", const char* ekran = "",
                const char* modul = "", const char* liste = "", const char* baski = "")
{
    return {QString::fromLatin1(kod), QString::fromUtf8(adi),  QString::fromLatin1(menu),  QString::fromLatin1(ekran),
            QString::fromLatin1(modul), QString::fromLatin1(liste), QString::fromLatin1(baski), gc};
}

} // namespace

const std::vector<StokFisTipi>& stokFisTipleri()
{
    using enum GcKurali;
    static const std::vector<StokFisTipi> t = {
        tip("01", "Üretim işlem", GcOld, "0403", "0051", "M_URETIM_FISLERI", "L_UREISLEMDET", "F_UREISLEM"),
        tip("02", "Üretime çıkış", Cikis),
        tip("03", "Alış", Giris, "0701", "0050", "M_FAT_ALIS", "L_FATDET", "F_FAT1"),
        tip("04", "Satış", Cikis, "0702", "0050", "M_FAT_SATIS", "L_FATDET", "F_FAT1"),
        tip("05", "İç sarf", Cikis, "0405", "0052", "M_MALZEME_SARF_FISI", "L_SARFFISIDET", "F_SARFFISI"),
        tip("06", "Fire", Cikis),
        tip("07", "İade alınan", Giris, "0703", "0050", "M_FAT_IADEAL", "L_FATDET", "F_FAT1"),
        tip("08", "İade verilen", Cikis, "0704", "0050", "M_FAT_IADEVER", "L_FATDET", "F_FAT1"),
        tip("09", "Konsinye giriş", Giris, "0705", "0050", "M_FAT_KONSGIR", "L_FATDET", "F_FAT1"),
        tip("10", "Konsinye çıkış", Cikis, "0706", "0050", "M_KONSCIK", "L_FATDET", "F_FAT1"),
        tip("11", "Numune giriş", Giris),
        tip("12", "Numune çıkış", Cikis),
        tip("13", "Sayım", Degismez, "0915", "0059", "M_SAYIM_FISLERI", "L_FATDET", "F_SAYIM"),
        tip("14", "Depo Transfer", Cikis, "0911", "0048", "M_DEPO_TRANSFER", "L_DEPOTRANSDET", "F_DEPOTRANS"),
        tip("15", "Raf Transfer", Cikis, "0912", "0044", "M_RAF_TRANSFER", "L_RAFTRANSDET", "F_FAT1"),
    };
    return t;
}

const StokFisTipi* stokFisTipiKod(const QString& kod)
{
    for (const StokFisTipi& t : stokFisTipleri())
        if (t.kod == kod) return &t;
    return nullptr;
}

// The match is exact, case included: "Satış" is found, "SATIŞ" gives nullptr. gCal and
// ticariFisTuru inherit this strictness.
const StokFisTipi* stokFisTipiAdi(const QString& fisTuru)
{
    for (const StokFisTipi& t : stokFisTipleri())
        if (t.fisTuru == fisTuru) return &t;
    return nullptr;
}

const StokFisTipi* stokFisTipiHarfsiz(const QString& fisTuru)
{
    for (const StokFisTipi& t : stokFisTipleri())
        if (turkishCompare(t.fisTuru, fisTuru) == 0) return &t;
    return nullptr;
}

namespace fisturu {
// These functions dereference the result unchecked, so the codes named here must stay in the
// table.
QString uretimIslem() { return stokFisTipiKod(QStringLiteral("01"))->fisTuru; }
QString alis() { return stokFisTipiKod(QStringLiteral("03"))->fisTuru; }
QString satis() { return stokFisTipiKod(QStringLiteral("04"))->fisTuru; }
QString icSarf() { return stokFisTipiKod(QStringLiteral("05"))->fisTuru; }
QString sayim() { return stokFisTipiKod(QStringLiteral("13"))->fisTuru; }
QString depoTransfer() { return stokFisTipiKod(QStringLiteral("14"))->fisTuru; }
QString rafTransfer() { return stokFisTipiKod(QStringLiteral("15"))->fisTuru; }
} // namespace fisturu

QString gCal(const QString& fisTuru, const QString& gc, const QString& gcOld)
{
    const StokFisTipi* t = stokFisTipiAdi(fisTuru);
    if (!t) return gc;
    switch (t->gc) {
    case GcKurali::Giris: return QStringLiteral("G");
    case GcKurali::Cikis: return QStringLiteral("C");
    // GCOLD is trimmed before the test: " G " gives "G", while an empty text gives "C".
    case GcKurali::GcOld: return gcOld.trimmed() == QLatin1String("G") ? QStringLiteral("G") : QStringLiteral("C");
    // Leaves the switch for the final return, which hands back the direction passed in.
    case GcKurali::Degismez: break;
    }
    return gc;
}

bool ticariFisTuru(const QString& fisTuru)
{
    static const QStringList kodlar = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("07"),
                                       QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10")};
    // A text that is no kind gives a null pointer and so false.
    const StokFisTipi* t = stokFisTipiAdi(fisTuru);
    return t && kodlar.contains(t->kod);
}

} // namespace vx
