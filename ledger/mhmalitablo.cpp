#include "ledger/mhmalitablo.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"

#include <vector>

namespace vx {

namespace {

// One seeded line; HESKARAKTER is "Borç" on every seeded line.
struct Satir {
    int sira;
    const char* turu;
    const char* kod;
    const char* aciklama;
    const char* hesap1;
    const char* islem;
    const char* tutar;
    const char* gosterim;
    const char* formul;
};

constexpr const char* E = "Eklenecek";
constexpr const char* C = "Çıkarılacak";
constexpr const char* B = "Bakiye";

// "SATIŞLARIN MALİYETİ TABLOSU", side "Aktif".
const Satir kSatislarinMaliyeti[] = {
    {1, "Açıklama", "1", "ÜRETİM MALİYETİ", "", E, B, "2.Sütun", ""},
    {2, "Grup", "1.1", "A- DİREKT İLK MADDE VE MALZEME GİDERLERİ", "", E, B, "2.Sütun", ""},
    {3, "Hesap", "1.1.01", "    1. DİREKT İLK MADDE VE MALZEME GİDERLERİ", "710", E, B, "1.Sütun", ""},
    {4, "Hesap", "1.1.02", "    2. DİREKT İLK MADDE VE MALZEME FİYAT FARKI", "712", E, B, "1.Sütun", ""},
    {5, "Hesap", "1.1.03", "    3. DİREKT İLK MADDE VE MALZEME MİKTAR FARKI", "713", E, B, "1.Sütun", ""},
    {6, "Grup", "1.2", "B- DİREKT İŞÇİLİK GİDERLERİ", "", E, B, "2.Sütun", ""},
    {7, "Hesap", "1.2.01", "    1. DİREKT İŞÇİLİK GİDERLERİ", "720", E, B, "1.Sütun", ""},
    {8, "Hesap", "1.2.02", "    2. DİREKT İŞÇİLİK ÜCRET FARKLARI", "722", E, B, "1.Sütun", ""},
    {9, "Hesap", "1.2.03", "    3. DİREKT İŞÇİLİK SÜRE (ZAMAN) FARKLARI", "723", E, B, "1.Sütun", ""},
    {10, "Grup", "1.3", "C- GENEL ÜRETİM GİDERLERİ", "", E, B, "2.Sütun", ""},
    {11, "Hesap", "1.3.01", "    1. GENEL ÜRETİM GİDERLERİ", "730", E, B, "1.Sütun", ""},
    {12, "Hesap", "1.3.02", "    2. GENEL ÜRETİM GİDERLERİ BÜTÇE FARKLARI", "732", E, B, "1.Sütun", ""},
    {13, "Hesap", "1.3.03", "    3. GENEL ÜRETİM GİDERLERİ VERİMLİLİK FARKLARI", "733", E, B, "1.Sütun", ""},
    {14, "Hesap", "1.3.04", "    4. GENEL ÜRETİM GİDERLERİ KAPASİTE FARKLARI", "734", E, B, "1.Sütun", ""},
    {15, "Grup", "1.4", "D- YARI MAMUL KULLANIMI", "", E, B, "2.Sütun", ""},
    {16, "Hesap", "1.4.01", "    1. DÖNEM BAŞI STOK (+)", "151", E, "Dönem Başı Bakiye", "1.Sütun", ""},
    {17, "Hesap", "1.4.02", "    2. DÖNEM SONU STOK (-)", "151", C, "Dönem Sonu Bakiye", "1.Sütun", ""},
    {18, "Formül", "", "    ÜRETİLEN MAMÜL MALİYETİ", "", E, B, "1.Sütun", "[1.1]+[1.2]+[1.3]+[1.4]"},
    {19, "Grup", "1.5", "E- MAMÜL STOKLARINDA DEĞİŞİM", "", E, B, "2.Sütun", ""},
    {20, "Hesap", "1.5.01", "    1. DÖNEM BAŞI STOK (+)", "152", E, "Dönem Başı Bakiye", "1.Sütun", ""},
    {21, "Hesap", "1.5.02", "    2. DÖNEM SONU STOK (-)", "152", C, "Dönem Sonu Bakiye", "1.Sütun", ""},
    {22, "Ara Toplam", "", " I - SATILAN MAMÜL MALİYETİ", "", E, B, "1.Sütun", ""},
    {23, "Grup", "2", "TİCARİ FAALİYET", "", E, B, "2.Sütun", ""},
    {24, "Hesap", "2.1", "    1. DÖNEM BAŞI TİCARİ MALLAR STOĞU (+)", "153", E, "Dönem Başı Bakiye", "1.Sütun", ""},
    {25, "Hesap", "2.2", "    2. DÖNEM İÇİ ALIŞLAR (+)", "153", E, "Dönem İçi Borç", "1.Sütun", ""},
    {26, "Hesap", "2.3", "    3. DÖNEM SONU TİCARİ MALLAR (-)", "153", C, "Dönem Sonu Bakiye", "1.Sütun", ""},
    {27, "Formül", "", " II  - SATILAN TİCARİ MALLAR MALİYETİ", "", E, B, "1.Sütun", "[2]"},
    {28, "Hesap", "3", " III - SATILAN HİZMET MALİYETİ", "622", E, B, "1.Sütun", ""},
    {29, "Genel Toplam", "", "SATIŞLARI MALİYETİ (I+II+III)", "", E, B, "2.Sütun", ""},
};

// The income statement: each group line is followed by its account lines ("<group>.01"...,
// texts "    1. ..."), the formula lines stand between the groups.
struct GelirKalemi {
    const char* hesap;
    const char* ad;
};
struct GelirGrubu {
    const char* turu; // "Grup", "Formül" or "Hesap"
    const char* kod;
    const char* aciklama;
    const char* tutar; // of the group's account lines
    std::vector<GelirKalemi> kalemler;
    const char* formul;
};

const std::vector<GelirGrubu>& gelirTablosu()
{
    static const std::vector<GelirGrubu> t{
        {"Grup", "1", "A- BRÜT SATIŞLAR", "Alacak",
         {{"600", "YURTİÇİ SATIŞLAR"}, {"601", "YURTDIŞI SATIŞLAR"}, {"602", "DİĞER GELİRLER"}}, ""},
        {"Grup", "2", "B- SATIŞ İNDİRİMLERİ (-)", "Borç",
         {{"610", "SATIŞTAN İADELER (-)"}, {"611", "SATIŞ İSKONTOLARI (-)"}, {"612", "DİĞER İNDİRİMLER (-)"}}, ""},
        {"Formül", "", "NET SATIŞLAR", "", {}, "[1]-[2]"},
        {"Grup", "3", "C- SATIŞLARIN MALİYETİ (-)", "Borç",
         {{"620", "SATILAN MAMULLER MALİYETİ (-)"},
          {"621", "SATILAN TİCARİ MALLAR MALİYETİ (-)"},
          {"622", "SATILAN HİZMET MALİYETİ (-)"},
          {"623", "DİĞER SATIŞLARIN MALİYETİ (-)"}},
         ""},
        {"Formül", "", "BRÜT SATIŞ KARI VEYA ZARARI", "", {}, "[1]-[2]-[3]"},
        {"Grup", "4", "D- FAALİYET GİDERLERİ (-)", "Borç",
         {{"630", "ARAŞTIRMA VE GELİŞTİRME GİDERLERİ (-)"},
          {"631", "PAZARLAMA, SATIŞ VE DAĞITIM GİDERLERİ (-)"},
          {"632", "GENEL YÖNETİM GİDERLERİ (-)"}},
         ""},
        {"Formül", "", "FAALİYET KARI VEYA ZARARI", "", {}, "[1]-[2]-[3]-[4]"},
        {"Grup", "5", "E- DİĞER FAALİYETLERDEN OLAĞAN GELİR VEYA KARLAR", "Alacak",
         {{"640", "İŞTİRAKLERDEN TEMETTÜ GELİRLERİ"},
          {"641", "BAĞLI ORTAKLIKLARDAN TEMETTÜ GELİRLERİ"},
          {"642", "FAİZ GELİRLERİ"},
          {"643", "KOMİSYON GELİRLERİ"},
          {"644", "KONUSU KALMAYAN KARŞILIKLAR"},
          {"645", "MENKUL KIYMET SATIŞ KARLARI"},
          {"646", "KAMBİYO KARLARI"},
          {"647", "REESKONT FAİZ GELİRLERİ"},
          {"649", "DİĞER OLAĞAN GELİR VE KARLAR"}},
         ""},
        {"Grup", "6", "F- DİĞER FAALİYETLERDEN GİDER VE ZARARLAR (-)", "Borç",
         {{"653", "KOMİSYON GİDERLERİ (-)"},
          {"654", "KARŞILIK GİDERLERİ (-)"},
          {"655", "MENKUL KIYMET SATIŞ ZARARLARI (-)"},
          {"656", "KAMBİYO ZARARLARI (-)"},
          {"657", "REESKONT FAİZ GİDERLERİ (-)"},
          {"659", "DİĞER OLAĞAN GİDER VE ZARARLAR (-)"}},
         ""},
        {"Grup", "7", "G- FİNANSMAN GİDERLERİ (-)", "Borç",
         {{"660", "KISA VADELİ BORÇLANMA GİDERLERİ (-)"}, {"661", "UZUN VADELİ BORÇLANMA GİDERLERİ (-)"}}, ""},
        {"Formül", "", "OLAĞAN KAR VEYA ZARAR", "", {}, "[1]-[2]-[3]-[4]+[5]-[6]-[7]"},
        {"Grup", "8", "H- OLAĞANDIŞI GELİR VE KARLAR", "Alacak",
         {{"671", "ÖNCEKİ DÖNEM GELİR VE KARLARI"}, {"679", "DİĞER OLAĞANDIŞI GELİR VE KARLAR"}}, ""},
        {"Grup", "9", "I- OLAĞANDIŞI GİDER VE ZARARLAR (-)", "Bakiye",
         {{"680", "ÇALIŞMAYAN KISIM GİDER VE ZARARLARI (-)"},
          {"681", "ÖNCEKİ DÖNEM GİDER VE ZARARLARI (-)"},
          {"689", "DİĞER OLAĞANDIŞI GİDER VE ZARARLAR (-)"}},
         ""},
        {"Formül", "", "DÖNEM KARI VEYA ZARARI", "", {}, "[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]"},
        {"Hesap", "10", "K- DÖNEM KARI, VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)", "", {{"691", ""}}, ""},
        {"Formül", "", "DÖNEM NET KARI VEYA ZARARI", "", {}, "[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]-[10]"},
    };
    return t;
}

QString u8(const char* s) { return QString::fromUtf8(s); }

const QString kAktif = QStringLiteral("Aktif");
const QString kBorc = QStringLiteral("Borç");

void satirlariYaz(double fisno, const Satir* first, const Satir* last)
{
    for (const Satir* s = first; s != last; ++s)
        mhMaliTabloSatirEkle(s->sira, u8(s->turu), u8(s->kod), fisno, u8(s->aciklama), u8(s->hesap1), QString(),
                             u8(s->islem), kBorc, u8(s->tutar), u8(s->gosterim), u8(s->formul), kAktif);
}

// The summary hides every account line inside a group and the gross-profit formula.
void gelirTablosuYaz(double fisno, bool ozet)
{
    const QString gizli = QStringLiteral("Gösterilmesin");
    int sira = 0;
    for (const GelirGrubu& g : gelirTablosu()) {
        if (u8(g.turu) == QLatin1String("Hesap")) {
            mhMaliTabloSatirEkle(++sira, u8(g.turu), u8(g.kod), fisno, u8(g.aciklama), u8(g.kalemler.front().hesap),
                                 QString(), u8(E), kBorc, u8(B), QStringLiteral("2.Sütun"), QString(), kAktif);
            continue;
        }
        const bool brut = u8(g.formul) == QLatin1String("[1]-[2]-[3]");
        mhMaliTabloSatirEkle(++sira, u8(g.turu), u8(g.kod), fisno, u8(g.aciklama), QString(), QString(), u8(E), kBorc,
                             u8(B), ozet && brut ? gizli : QStringLiteral("2.Sütun"), u8(g.formul), kAktif);
        int n = 0;
        for (const GelirKalemi& k : g.kalemler) {
            ++n;
            mhMaliTabloSatirEkle(++sira, QStringLiteral("Hesap"), u8(g.kod) + QStringLiteral(".%1").arg(n, 2, 10, QChar(u'0')),
                                 fisno, QStringLiteral("    %1. ").arg(n) + u8(k.ad), u8(k.hesap), QString(), u8(E), kBorc,
                                 u8(g.tutar), ozet ? gizli : QStringLiteral("1.Sütun"), QString(), kAktif);
        }
    }
}

} // namespace

double mhMaliTabloBaslikEkle(const QString& Tur, const QString& RaporAdi, const QString& Aciklama)
{
    Database& db = dbDeri().connection();
    const double fisno = u4NumaraAl(QStringLiteral("MHMALIMFISNO"), QStringLiteral("MHMALIM"), QStringLiteral("FISNO"));
    db.exec(QStringLiteral("insert into MHMALIM (FISNO,FISTURU,RAPORADI,ACIKLAMA) values (:FISNO,:FISTURU,:RAPORADI,:ACIKLAMA)"),
            {{QStringLiteral("FISNO"), fisno},
             {QStringLiteral("FISTURU"), Tur},
             {QStringLiteral("RAPORADI"), RaporAdi},
             {QStringLiteral("ACIKLAMA"), Aciklama}});
    return fisno;
}

void mhMaliTabloSatirEkle(int SIRA, const QString& SATIRTURU, const QString& RAPORKODU, double FISNO,
                          const QString& ACIKLAMA, const QString& HESAPKODU1, const QString& HESAPKODU2,
                          const QString& ISLEMTURU, const QString& HESKARAKTER, const QString& TUTARTURU,
                          const QString& GOSTERIM, const QString& FORMUL, const QString& GRUPKODU)
{
    const double refno = u4NumaraAl(QStringLiteral("MHMALIHREFNO"), QStringLiteral("MHMALIH"), QStringLiteral("REFNO"));
    dbDeri().connection().exec(
        QStringLiteral("insert into MHMALIH (REFNO,FISNO,SIRA,SATIRTURU,RAPORKODU,ACIKLAMA,HESAPKODU1,HESAPKODU2,"
                       "ISLEMTURU,HESKARAKTER,TUTARTURU,GOSTERIM,FORMUL,GRUPKODU) values (:REFNO,:FISNO,:SIRA,"
                       ":SATIRTURU,:RAPORKODU,:ACIKLAMA,:HESAPKODU1,:HESAPKODU2,:ISLEMTURU,:HESKARAKTER,:TUTARTURU,"
                       ":GOSTERIM,:FORMUL,:GRUPKODU)"),
        {{QStringLiteral("REFNO"), refno},
         {QStringLiteral("FISNO"), FISNO},
         {QStringLiteral("SIRA"), SIRA},
         {QStringLiteral("SATIRTURU"), SATIRTURU},
         {QStringLiteral("RAPORKODU"), RAPORKODU},
         {QStringLiteral("ACIKLAMA"), ACIKLAMA},
         {QStringLiteral("HESAPKODU1"), HESAPKODU1},
         {QStringLiteral("HESAPKODU2"), HESAPKODU2},
         {QStringLiteral("ISLEMTURU"), ISLEMTURU},
         {QStringLiteral("HESKARAKTER"), HESKARAKTER},
         {QStringLiteral("TUTARTURU"), TUTARTURU},
         {QStringLiteral("GOSTERIM"), GOSTERIM},
         {QStringLiteral("FORMUL"), FORMUL},
         {QStringLiteral("GRUPKODU"), GRUPKODU}});
}

void mhMaliTabloDipnotYaz(const QString& Dipnot, double FISNO)
{
    dbDeri().connection().exec(QStringLiteral("update MHMALIM set DIPNOT=:DIPNOT where FISNO=:FISNO"),
                               {{QStringLiteral("DIPNOT"), Dipnot}, {QStringLiteral("FISNO"), FISNO}});
}

void mhStandartMaliTablolariYap(const QString& Tur)
{
    Database& db = dbDeri().connection();
    Transaction tr(db);
    if (Tur == QLatin1String("GL")) {
        gelirTablosuYaz(mhMaliTabloBaslikEkle(Tur, QStringLiteral("GELİR TABLOSU"),
                                              QStringLiteral("AYRINTILI GELİR TABLOSU RAPORU")), false);
        gelirTablosuYaz(mhMaliTabloBaslikEkle(Tur, QStringLiteral("GELİR TABLOSU-2"),
                                              QStringLiteral("ÖZET GELİR TABLOSU RAPORU")), true);
    } else if (Tur == QLatin1String("SM")) {
        const QString ad = QStringLiteral("SATIŞLARIN MALİYETİ TABLOSU");
        satirlariYaz(mhMaliTabloBaslikEkle(Tur, ad, ad), std::begin(kSatislarinMaliyeti), std::end(kSatislarinMaliyeti));
    } else {
        return;
    }
    tr.commit();
}

} // namespace vx
