/*
 * Seeds the standard financial statement templates: a header row in MHMALIM and its lines in
 * MHMALIH, tied together by FISNO. The constant tables hold the lines as narrow strings, and the
 * helpers below them convert these to MaliTabloSatiri records, filling in the columns a table
 * leaves out. mhMaliTabloSatirlariEkle then draws one run of REFNO values for the whole list and
 * inserts it with a single statement object. mhStandartMaliTablolariYap is the entry point: it
 * picks the tables by kind code, inserts each header first because its number keys everything that
 * follows, and commits once at the end.
 */
#include "ledger/mhmalitablo.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "ledger/mhmalitablodipnot.h"

#include <vector>

namespace vx {

namespace {

// One seeded line; HESKARAKTER is "Borç" on every line but the liabilities side ("Alacak").
struct Satir {
    int sira;
    // The kind of line, stored as text in SATIRTURU. Six values occur here: "Açıklama", "Grup",
    // "Hesap", "Formül", "Ara Toplam" and "Genel Toplam". The other columns follow from it: only
    // "Hesap" lines carry an account and only "Formül" lines carry a formula.
    const char* turu;
    // Dotted code that places a line under its group: "1.1.01" belongs to "1.1", which belongs to
    // "1". It is also what the bracketed parts of a formula name, so renumbering a group means
    // changing the formulas too. The formula and total lines leave it empty, which means no
    // formula can refer to them.
    const char* kod;
    // Caption of the line. The leading spaces are part of the stored text and indent the account
    // lines under their group.
    const char* aciklama;
    // Main account of a "Hesap" line, empty on the others. An account may stand on several lines:
    // 151 and 152 appear twice and 153 three times, each time with another value in tutar.
    const char* hesap1;
    // Either E or C, that is, whether the line is to be added or subtracted. C stands only on the
    // three closing stock lines; the rest, headings and formulas included, carry E.
    const char* islem;
    // Which amount of the account the line takes. Most lines use B; the stock lines name the
    // opening balance, the closing balance or the debits of the period. Group 2 shows the use:
    // with 100 opening stock of account 153, 500 of purchases and 150 closing stock, its three
    // lines stand for 100 + 500 - 150 = 450.
    const char* tutar;
    // The column the amount is shown in. In this table the account lines use "1.Sütun" and the
    // groups "2.Sütun", so details and group totals stand side by side.
    const char* gosterim;
    const char* formul;
};

// Short names for the three values that fill most rows. They are stored in the database as these
// exact words, so a changed spelling here would make new templates differ from the ones already
// stored.
constexpr const char* E = "Eklenecek";
// Used with the closing stock lines. Account 151 stands in group 1.4 once with E for the opening
// balance and once with C for the closing one, so the pair expresses opening minus closing stock,
// that is, what was used up.
constexpr const char* C = "Çıkarılacak";
// Besides filling the tables, this is the amount type that bilancoSatirlari gives to all
// balance-sheet lines and gelirTablosuYaz to the group and formula lines.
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

// One seeded balance-sheet line: "Hesap" lines carry a main account or a range of them.
struct BilancoSatiri {
    // Counted separately on each side, so assets and liabilities both start at 1 and a number is
    // unique only together with the side. Gaps are allowed: the summary tables jump from 4 to 9,
    // for instance, where the detailed table has more account lines.
    int sira;
    // The same words as in Satir, except that no balance-sheet line is a "Formül". Totals are
    // expressed through "Ara Toplam" and "Genel Toplam" lines, which is why this struct has no
    // formula field.
    const char* turu;
    // Dotted group code, which starts again at "1" on the liabilities side. "1.1" therefore names
    // cash assets on one side and short-term financial debt on the other; the side stored in
    // GRUPKODU tells them apart.
    const char* kod;
    // A "(-)" in the caption is only text for the reader. Nothing in this code looks at it: lines
    // so marked are written with the same operation as their neighbours.
    const char* aciklama;
    // A single main account, or the first one of a range when hesap2 is filled. Headings, groups
    // and totals leave it empty.
    const char* hesap1;
    // Last account of the range, used only by the summary tables; the detailed ones leave it empty
    // throughout. The pair "110" and "118" gathers the securities in one line, while 119 keeps its
    // own line so that the impairment stays visible beside the gross figure.
    const char* hesap2;
    // Amounts move one column to the right with each level: accounts in "1.Sütun", groups such as
    // "1.1" in "2.Sütun", main groups such as "1" in "3.Sütun". The summary tables also use
    // "Gösterilmesin" for account lines that are not to be shown. Such lines are still written to
    // the database with their accounts, so do not drop them as superfluous.
    const char* gosterim;
};

// "BİLANÇO TABLOSU", side "Aktif".
const BilancoSatiri kBilancoAktif[] = {
    {1, "Açıklama", "", "A K T İ F L E R", "", "", "1.Sütun"},
    {2, "Grup", "1", "I- DÖNEN VARLIKLAR", "", "", "3.Sütun"},
    {3, "Grup", "1.1", " A HAZIR DEĞERLER", "", "", "2.Sütun"},
    {4, "Hesap", "1.1.01", "   01. KASA", "100", "", "1.Sütun"},
    {5, "Hesap", "1.1.02", "   02. ALINAN ÇEKLER", "101", "", "1.Sütun"},
    {6, "Hesap", "1.1.03", "   03. BANKALAR", "102", "", "1.Sütun"},
    {7, "Hesap", "1.1.04", "   04. VERİLEN ÇEKLER VE ÖDEME EMİRLERİ (-)", "103", "", "1.Sütun"},
    {8, "Hesap", "1.1.05", "   05. DİĞER HAZIR DEĞERLER", "108", "", "1.Sütun"},
    {9, "Grup", "1.2", " B MENKUL KIYMETLER", "", "", "2.Sütun"},
    {10, "Hesap", "1.2.01", "   01. HİSSE SENETLERİ", "110", "", "1.Sütun"},
    {11, "Hesap", "1.2.02", "   02. ÖZEL KESİM TAHVİL, SENET VE BONOLARI", "111", "", "1.Sütun"},
    {12, "Hesap", "1.2.03", "   03. KAMU KESİMİ TAHVİL, SENET VE BONOLARI", "112", "", "1.Sütun"},
    {13, "Hesap", "1.2.04", "   04. DİĞER MENKUL KIYMETLER", "118", "", "1.Sütun"},
    {14, "Hesap", "1.2.05", "   05. MENKUL KIYMETLER DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "119", "", "1.Sütun"},
    {15, "Grup", "1.3", " C TİCARİ ALACAKLAR", "", "", "2.Sütun"},
    {16, "Hesap", "1.3.01", "   01. ALICILAR", "120", "", "1.Sütun"},
    {17, "Hesap", "1.3.02", "   02. ALACAK SENETLERİ", "121", "", "1.Sütun"},
    {18, "Hesap", "1.3.03", "   03. ALACAK SENETLERİ REESKONTU (-)", "122", "", "1.Sütun"},
    {19, "Hesap", "1.3.04", "   04. VERİLEN DEPOZİTO VE TEMİNATLAR", "126", "", "1.Sütun"},
    {20, "Hesap", "1.3.05", "   05. DİĞER TİCARİ ALACAKLAR", "127", "", "1.Sütun"},
    {21, "Hesap", "1.3.06", "   06. ŞÜPHELİ TİCARİ ALACAKLAR", "128", "", "1.Sütun"},
    {22, "Hesap", "1.3.07", "   07. ŞÜPHELİ TİCARİ ALACAKLAR KARŞILIĞI (-)", "129", "", "1.Sütun"},
    {23, "Grup", "1.4", " D DİĞER ALACAKLAR", "", "", "2.Sütun"},
    {24, "Hesap", "1.4.01", "   01. ORTAKLARDAN ALACAKLAR", "131", "", "1.Sütun"},
    {25, "Hesap", "1.4.02", "   02. İŞTİRAKLERDEN ALACAKLAR", "132", "", "1.Sütun"},
    {26, "Hesap", "1.4.03", "   03. BAĞLI ORTAKLIKLARDAN ALACAKLAR", "133", "", "1.Sütun"},
    {27, "Hesap", "1.4.04", "   04. PERSONELDEN ALACAKLAR", "135", "", "1.Sütun"},
    {28, "Hesap", "1.4.05", "   05. DİĞER ÇEŞİTLİ ALACAKLAR", "136", "", "1.Sütun"},
    {29, "Hesap", "1.4.06", "   06. DİĞER ALACAK SENETLERİ REESKONTU (-)", "137", "", "1.Sütun"},
    {30, "Hesap", "1.4.07", "   07. ŞÜPHELİ DİĞER ALACAKLAR", "138", "", "1.Sütun"},
    {31, "Hesap", "1.4.08", "   08. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)", "139", "", "1.Sütun"},
    {32, "Grup", "1.6", " E STOKLAR", "", "", "2.Sütun"},
    {33, "Hesap", "1.6.01", "   01. İLK MADDE VE MALZEME", "150", "", "1.Sütun"},
    {34, "Hesap", "1.6.02", "   02. YARI MAMULLER", "151", "", "1.Sütun"},
    {35, "Hesap", "1.6.03", "   03. MAMULLER", "152", "", "1.Sütun"},
    {36, "Hesap", "1.6.04", "   04. TİCARİ MALLAR", "153", "", "1.Sütun"},
    {37, "Hesap", "1.6.05", "   05. DİĞER STOKLAR", "157", "", "1.Sütun"},
    {38, "Hesap", "1.6.06", "   06. STOK DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "158", "", "1.Sütun"},
    {39, "Hesap", "1.6.07", "   07. VERİLEN SİPARİŞ AVANSLARI", "159", "", "1.Sütun"},
    {40, "Grup", "1.7", " F YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "", "", "2.Sütun"},
    {41, "Hesap", "1.7.01", "   01. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "170", "", "1.Sütun"},
    {42, "Hesap", "1.7.02", "   02. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "171", "", "1.Sütun"},
    {43, "Hesap", "1.7.03", "   03. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "172", "", "1.Sütun"},
    {44, "Hesap", "1.7.04", "   04. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "173", "", "1.Sütun"},
    {45, "Hesap", "1.7.05", "   05. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "174", "", "1.Sütun"},
    {46, "Hesap", "1.7.06", "   06. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "175", "", "1.Sütun"},
    {47, "Hesap", "1.7.07", "   07. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "176", "", "1.Sütun"},
    {48, "Hesap", "1.7.08", "   08. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "177", "", "1.Sütun"},
    {49, "Hesap", "1.7.09", "   09. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "178", "", "1.Sütun"},
    {50, "Hesap", "1.7.10", "   10. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "179", "", "1.Sütun"},
    {51, "Grup", "1.8", " G GELECEK AYLARA AİT GİDERLER VE GELİR TAHAKKUKLARI", "", "", "2.Sütun"},
    {52, "Hesap", "1.8.01", "   01. GELECEK AYLARA AİT GİDERLER", "180", "", "1.Sütun"},
    {53, "Hesap", "1.8.02", "   02. GELİR TAHAKKUKLARI", "181", "", "1.Sütun"},
    {54, "Grup", "1.9", " H DİĞER DÖNEN VARLIKLAR", "", "", "2.Sütun"},
    {55, "Hesap", "1.9.01", "   01. DEVREDEN KDV", "190", "", "1.Sütun"},
    {56, "Hesap", "1.9.02", "   02. İNDİRİLECEK KDV", "191", "", "1.Sütun"},
    {57, "Hesap", "1.9.03", "   03. DİĞER KDV", "192", "", "1.Sütun"},
    {58, "Hesap", "1.9.04", "   04. PEŞİN ÖDENEN VERGİLER VE FONLAR", "193", "", "1.Sütun"},
    {59, "Hesap", "1.9.05", "   05. İŞ AVANSLARI", "195", "", "1.Sütun"},
    {60, "Hesap", "1.9.06", "   06. PERSONEL AVANSLARI", "196", "", "1.Sütun"},
    {61, "Hesap", "1.9.07", "   07. SAYIM VE TESELLÜM NOKSANLARI", "197", "", "1.Sütun"},
    {62, "Hesap", "1.9.08", "   08. DİĞER ÇEŞİTLİ DÖNEN VARLIKLAR", "198", "", "1.Sütun"},
    {63, "Hesap", "1.9.09", "   09. DİĞER DÖNEN VARLIKLAR KARŞILIĞI (-)", "199", "", "1.Sütun"},
    {64, "Ara Toplam", "", "DÖNEN VARLIKLAR TOPLAMI", "", "", "2.Sütun"},
    {65, "Grup", "2", "II- DURAN VARLIKLAR", "", "", "3.Sütun"},
    {66, "Grup", "2.1", " A TİCARİ ALACAKLAR", "", "", "2.Sütun"},
    {67, "Hesap", "2.1.01", "   01. ALICILAR", "220", "", "1.Sütun"},
    {68, "Hesap", "2.1.02", "   02. ALACAK SENETLERİ", "221", "", "1.Sütun"},
    {69, "Hesap", "2.1.03", "   03. ALACAK SENETLERİ REESKONTU (-)", "222", "", "1.Sütun"},
    {70, "Hesap", "2.1.04", "   04. VERİLEN DEPOZİTO VE TEMİNATLAR", "226", "", "1.Sütun"},
    {71, "Hesap", "2.1.05", "   05. ŞÜPHELİ ALACAKLAR KARŞILIĞI (-)", "229", "", "1.Sütun"},
    {72, "Grup", "2.2", " B DİĞER ALACAKLAR", "", "", "2.Sütun"},
    {73, "Hesap", "2.2.01", "   01. ORTAKLARDAN ALACAKLAR", "231", "", "1.Sütun"},
    {74, "Hesap", "2.2.02", "   02. İŞTİRAKLERDEN ALACAKLAR", "232", "", "1.Sütun"},
    {75, "Hesap", "2.2.03", "   03. BAĞLI ORTAKLIKLARDAN ALACAKLAR", "233", "", "1.Sütun"},
    {76, "Hesap", "2.2.04", "   04. PERSONELDEN ALACAKLAR", "235", "", "1.Sütun"},
    {77, "Hesap", "2.2.05", "   05. DİĞER ÇEŞİTLİ ALACAKLAR", "236", "", "1.Sütun"},
    {78, "Hesap", "2.2.06", "   06. DİĞER ALACAK SENETLERİ REESKONTU (-)", "237", "", "1.Sütun"},
    {79, "Hesap", "2.2.07", "   07. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)", "239", "", "1.Sütun"},
    {80, "Grup", "2.3", " C MALİ DURAN VARLIKLAR", "", "", "2.Sütun"},
    {81, "Hesap", "2.3.01", "   01. BAĞLI MENKUL KIYMETLER", "240", "", "1.Sütun"},
    {82, "Hesap", "2.3.02", "   02. BAĞLI MENKUL KIYMETLER DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "241", "", "1.Sütun"},
    {83, "Hesap", "2.3.03", "   03. İŞTİRAKLER", "242", "", "1.Sütun"},
    {84, "Hesap", "2.3.04", "   04. İŞTİRAKLERE SERMAYE TAAHHÜTLERİ (-)", "243", "", "1.Sütun"},
    {85, "Hesap", "2.3.05", "   05. İŞTİRAKLER SERMAYE PAYLARI DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "244", "", "1.Sütun"},
    {86, "Hesap", "2.3.06", "   06. BAĞLI ORTAKLIKLAR", "245", "", "1.Sütun"},
    {87, "Hesap", "2.3.07", "   07. BAĞLI ORTAKLIKLARA SERMAYE TAAHHÜTLERİ (-)", "246", "", "1.Sütun"},
    {88, "Hesap", "2.3.08", "   08. BAĞLI ORTAKLIKLAR SERMAYE PAYLARI DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "247", "", "1.Sütun"},
    {89, "Hesap", "2.3.09", "   09. DİĞER MALİ DURAN VARLIKLAR", "248", "", "1.Sütun"},
    {90, "Hesap", "2.3.10", "   10. DİĞER MALİ DURAN VARLIKLAR KARŞILIĞI (-)", "249", "", "1.Sütun"},
    {91, "Grup", "2.4", " D MADDİ DURAN VARLIKLAR", "", "", "2.Sütun"},
    {92, "Hesap", "2.4.01", "   01. ARAZİ VE ARSALAR", "250", "", "1.Sütun"},
    {93, "Hesap", "2.4.02", "   02. YERALTI VE YERÜSTÜ DÜZENLERİ", "251", "", "1.Sütun"},
    {94, "Hesap", "2.4.03", "   03. BİNALAR", "252", "", "1.Sütun"},
    {95, "Hesap", "2.4.04", "   04. TESİS, MAKİNE VE CİHAZLAR", "253", "", "1.Sütun"},
    {96, "Hesap", "2.4.05", "   05. TAŞITLAR", "254", "", "1.Sütun"},
    {97, "Hesap", "2.4.06", "   06. DEMİRBAŞLAR", "255", "", "1.Sütun"},
    {98, "Hesap", "2.4.07", "   07. DİĞER MADDİ DURAN VARLIKLAR", "256", "", "1.Sütun"},
    {99, "Hesap", "2.4.08", "   08. BİRİKMİŞ AMORTİSMANLAR (-)", "257", "", "1.Sütun"},
    {100, "Hesap", "2.4.09", "   09. YAPILMAKTA OLAN YATIRIMLAR", "258", "", "1.Sütun"},
    {101, "Hesap", "2.4.10", "   10. VERİLEN AVANSLAR", "259", "", "1.Sütun"},
    {102, "Grup", "2.5", " E MADDİ OLMAYAN DURAN VARLIKLAR", "", "", "2.Sütun"},
    {103, "Hesap", "2.5.01", "   01. HAKLAR", "260", "", "1.Sütun"},
    {104, "Hesap", "2.5.02", "   02. ŞEREFİYE", "261", "", "1.Sütun"},
    {105, "Hesap", "2.5.03", "   03. KURULUŞ VE ÖRGÜTLENME GİDERLERİ", "262", "", "1.Sütun"},
    {106, "Hesap", "2.5.04", "   04. ARAŞTIRMA VE GELİŞTİRME GİDERLERİ", "263", "", "1.Sütun"},
    {107, "Hesap", "2.5.05", "   05. ÖZEL MALİYETLER", "264", "", "1.Sütun"},
    {108, "Hesap", "2.5.06", "   06. DİĞER MADDİ OLMAYAN DURAN VARLIKLAR", "267", "", "1.Sütun"},
    {109, "Hesap", "2.5.07", "   07. BİRİKMİŞ AMORTİSMANLAR (-)", "268", "", "1.Sütun"},
    {110, "Hesap", "2.5.08", "   08. VERİLEN AVANSLAR", "269", "", "1.Sütun"},
    {111, "Grup", "2.6", " F ÖZEL TÜKENMEYE TABİ VARLIKLAR", "", "", "2.Sütun"},
    {112, "Hesap", "2.6.01", "   01. ARAMA GİDERLERİ", "271", "", "1.Sütun"},
    {113, "Hesap", "2.6.02", "   02. HAZIRLIK VE GELİŞTİRME GİDERLERİ", "272", "", "1.Sütun"},
    {114, "Hesap", "2.6.03", "   03. DİĞER ÖZEL TÜKENMEYE TABİ VARLIKLAR", "277", "", "1.Sütun"},
    {115, "Hesap", "2.6.04", "   04. BİRİKMİŞ TÜKENME PAYLARI (-)", "278", "", "1.Sütun"},
    {116, "Hesap", "2.6.05", "   05. VERİLEN AVANSLAR", "279", "", "1.Sütun"},
    {117, "Grup", "2.7", " G GELECEK YILLARA AİT GİDERLER VE GELİR TAHAKKUKLARI", "", "", "2.Sütun"},
    {118, "Hesap", "2.7.01", "   01. GELECEK YILLARA AİT GİDERLER", "280", "", "1.Sütun"},
    {119, "Hesap", "2.7.02", "   02. GELİR TAHAKKUKLARI", "281", "", "1.Sütun"},
    {120, "Grup", "2.8", " H DİĞER DURAN VARLIKLAR", "", "", "2.Sütun"},
    {121, "Hesap", "2.8.01", "   01. GELECEK YILLARDA İNDİRİLECEK KDV", "291", "", "1.Sütun"},
    {122, "Hesap", "2.8.02", "   02. DİĞER KDV", "292", "", "1.Sütun"},
    {123, "Hesap", "2.8.03", "   03. GELECEK YILLAR İHTİYACI STOKLAR", "293", "", "1.Sütun"},
    {124, "Hesap", "2.8.04", "   04. ELDEN ÇIKARILACAK STOKLAR VE MADDİ DURAN VARLIKLAR", "294", "", "1.Sütun"},
    {125, "Hesap", "2.8.05", "   05. PEŞİN ÖDENEN VERGİLER VE FONLAR", "295", "", "1.Sütun"},
    {126, "Hesap", "2.8.06", "   06. DİĞER ÇEŞİTLİ DURAN VARLIKLAR", "297", "", "1.Sütun"},
    {127, "Hesap", "2.8.07", "   07. STOK DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "298", "", "1.Sütun"},
    {128, "Hesap", "2.8.08", "   08. BİRİKMİŞ AMORTİSMANLAR (-)", "299", "", "1.Sütun"},
    {129, "Ara Toplam", "", "DURAN VARLIKLAR TOPLAMI", "", "", "2.Sütun"},
    {130, "Açıklama", "", "==================================", "", "", "1.Sütun"},
    {131, "Genel Toplam", "", "AKTİFLER TOPLAMI", "", "", "3.Sütun"},
    {132, "Açıklama", "", "==================================", "", "", "1.Sütun"},
};

// "BİLANÇO TABLOSU", side "Pasif".
const BilancoSatiri kBilancoPasif[] = {
    {1, "Açıklama", "", "", "", "", "1.Sütun"},
    {2, "Açıklama", "", "P A S İ F L E R", "", "", "1.Sütun"},
    {3, "Grup", "1", "I- KISA VADELİ YABANCI KAYNAKLAR", "", "", "3.Sütun"},
    {4, "Grup", "1.1", " A MALİ BORÇLAR", "", "", "2.Sütun"},
    {5, "Hesap", "1.1.01", "   01. BANKA KREDİLERİ", "300", "", "1.Sütun"},
    {6, "Hesap", "1.1.02", "   02. UZUN VADELİ KREDİLERİN ANAPARA TAKSİTLERİ VE FAİZLERİ", "303", "", "1.Sütun"},
    {7, "Hesap", "1.1.03", "   03. TAHVİL ANAPARA BORÇ, TAKSİT VE FAİZLERİ", "304", "", "1.Sütun"},
    {8, "Hesap", "1.1.04", "   04. ÇIKARILMIŞ BONOLAR VE SENETLER", "305", "", "1.Sütun"},
    {9, "Hesap", "1.1.05", "   05. ÇIKARILMIŞ DİĞER MENKUL KIYMETLER", "306", "", "1.Sütun"},
    {10, "Hesap", "1.1.06", "   06. MENKUL KIYMETLER İHRAÇ FARKI (-)", "308", "", "1.Sütun"},
    {11, "Hesap", "1.1.07", "   07. DİĞER MALİ BORÇLAR", "309", "", "1.Sütun"},
    {12, "Grup", "1.2", " B TİCARİ BORÇLAR", "", "", "2.Sütun"},
    {13, "Hesap", "1.2.01", "   01. SATICILAR", "320", "", "1.Sütun"},
    {14, "Hesap", "1.2.02", "   02. BORÇ SENETLERİ", "321", "", "1.Sütun"},
    {15, "Hesap", "1.2.03", "   03. BORÇ SENETLERİ REESKONTU (-)", "322", "", "1.Sütun"},
    {16, "Hesap", "1.2.04", "   04. ALINAN DEPOZİTO VE TEMİNATLAR", "326", "", "1.Sütun"},
    {17, "Hesap", "1.2.05", "   05. DİĞER TİCARİ BORÇLAR", "329", "", "1.Sütun"},
    {18, "Grup", "1.3", " C DİĞER BORÇLAR", "", "", "2.Sütun"},
    {19, "Hesap", "1.3.01", "   01. ORTAKLARA BORÇLAR", "331", "", "1.Sütun"},
    {20, "Hesap", "1.3.02", "   02. İŞTİRAKLERE BORÇLAR", "332", "", "1.Sütun"},
    {21, "Hesap", "1.3.03", "   03. BAĞLI ORTAKLIKLARA BORÇLAR", "333", "", "1.Sütun"},
    {22, "Hesap", "1.3.04", "   04. PERSONELE BORÇLAR", "335", "", "1.Sütun"},
    {23, "Hesap", "1.3.05", "   05. DİĞER ÇEŞİTLİ BORÇLAR", "336", "", "1.Sütun"},
    {24, "Hesap", "1.3.06", "   06. DİĞER BORÇ SENETLERİ REESKONTU (-)", "337", "", "1.Sütun"},
    {25, "Grup", "1.4", " D ALINAN AVANSLAR", "", "", "2.Sütun"},
    {26, "Hesap", "1.4.01", "   01. ALINAN SİPARİŞ AVANSLARI", "340", "", "1.Sütun"},
    {27, "Hesap", "1.4.02", "   02. ALINAN DİĞER AVANSLAR", "349", "", "1.Sütun"},
    {28, "Grup", "1.5", " E YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ", "", "", "2.Sütun"},
    {29, "Hesap", "1.5.01", "   01. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "350", "", "1.Sütun"},
    {30, "Hesap", "1.5.02", "   02. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "351", "", "1.Sütun"},
    {31, "Hesap", "1.5.03", "   03. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "352", "", "1.Sütun"},
    {32, "Hesap", "1.5.04", "   04. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "353", "", "1.Sütun"},
    {33, "Hesap", "1.5.05", "   05. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "354", "", "1.Sütun"},
    {34, "Hesap", "1.5.06", "   06. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "355", "", "1.Sütun"},
    {35, "Hesap", "1.5.07", "   07. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "356", "", "1.Sütun"},
    {36, "Hesap", "1.5.08", "   08. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "357", "", "1.Sütun"},
    {37, "Hesap", "1.5.09", "   09. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞ BEDELLERİ", "358", "", "1.Sütun"},
    {38, "Grup", "1.6", " F ÖDENECEK VERGİ VE DİĞER YÜKÜMLÜLÜKLER", "", "", "2.Sütun"},
    {39, "Hesap", "1.6.01", "   01. ÖDENECEK VEGİ VE FONLAR", "360", "", "1.Sütun"},
    {40, "Hesap", "1.6.02", "   02. ÖDENECEK SOSYAL GÜVENLİK KESİNTİLERİ", "361", "", "1.Sütun"},
    {41, "Hesap", "1.6.03", "   03. VADESİ GEÇMİŞ, ERTELENMİŞ VEYA TAKSİTLENDİRİLMİŞ VERGİ VE DİĞER YÜKÜMLÜLÜKLER", "368", "", "1.Sütun"},
    {42, "Hesap", "1.6.04", "   04. ÖDENECEK DİĞER YÜKÜMLÜLÜKLER", "369", "", "1.Sütun"},
    {43, "Grup", "1.7", " G BORÇ VE GİDER KARŞILIKLARI", "", "", "2.Sütun"},
    {44, "Hesap", "1.7.01", "   01. DÖNEM KARI VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI", "370", "", "1.Sütun"},
    {45, "Hesap", "1.7.02", "   02. DÖNEM KARININ PEŞİN ÖDENEN VERGİ VE DİĞER YÜKÜMLÜLÜKLERİ (-)", "371", "", "1.Sütun"},
    {46, "Hesap", "1.7.03", "   03. KIDEM TAZMİNATI KARŞILIĞI", "372", "", "1.Sütun"},
    {47, "Hesap", "1.7.04", "   04. MALİYET GİDERLERİ KARŞILIĞI", "373", "", "1.Sütun"},
    {48, "Hesap", "1.7.05", "   05. DİĞER BORÇ VE GİDER KARŞILIKLARI", "379", "", "1.Sütun"},
    {49, "Grup", "1.8", " H GELECEK AYLARA AİT GELİRLER VE GİDER TAHAKKUKLARI", "", "", "2.Sütun"},
    {50, "Hesap", "1.8.01", "   01. GELECEK AYLARA AİT GELİRLER", "380", "", "1.Sütun"},
    {51, "Hesap", "1.8.02", "   02. GİDER TAHAKKUKLARI", "381", "", "1.Sütun"},
    {52, "Grup", "1.9", " J DİĞER KISA VADELİ YABANCI KAYNAKLAR", "", "", "2.Sütun"},
    {53, "Hesap", "1.9.01", "   01. HESAPLANAN KDV", "391", "", "1.Sütun"},
    {54, "Hesap", "1.9.02", "   02. DİĞER KDV", "392", "", "1.Sütun"},
    {55, "Hesap", "1.9.03", "   03. MERKEZ VE ŞUBELER CARİ HESABI", "393", "", "1.Sütun"},
    {56, "Hesap", "1.9.04", "   04. SAYIM VE TESELLÜM FAZLALARI", "397", "", "1.Sütun"},
    {57, "Hesap", "1.9.05", "   05. DİĞER ÇEŞİTLİ YABANCI KAYNAKLAR", "399", "", "1.Sütun"},
    {58, "Ara Toplam", "", "KISA VADELİ YABANCI KAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {59, "Grup", "2", "II- UZUN VADELİ YABANCI KAYNAKLAR", "", "", "3.Sütun"},
    {60, "Grup", "2.1", " A MALİ BORÇLAR", "", "", "2.Sütun"},
    {61, "Hesap", "2.1.01", "   01. BANKA KREDİLERİ", "400", "", "1.Sütun"},
    {62, "Hesap", "2.1.02", "   02. ÇIKARILMIŞ TAHVİLLER", "405", "", "1.Sütun"},
    {63, "Hesap", "2.1.03", "   03. ÇIKARILMIŞ DİĞER MENKUL KIYMETLER", "407", "", "1.Sütun"},
    {64, "Hesap", "2.1.04", "   04. MENKUL KIYMETLER İHRAÇ FARKI (-)", "408", "", "1.Sütun"},
    {65, "Hesap", "2.1.05", "   05. DİĞER MALİ BORÇLAR", "409", "", "1.Sütun"},
    {66, "Grup", "2.2", " B TİCARİ BORÇLAR", "", "", "2.Sütun"},
    {67, "Hesap", "2.2.01", "   01. SATICILAR", "420", "", "1.Sütun"},
    {68, "Hesap", "2.2.02", "   02. BORÇ SENETLERİ", "421", "", "1.Sütun"},
    {69, "Hesap", "2.2.03", "   03. BORÇ SENETLERİ REESKONTU (-)", "422", "", "1.Sütun"},
    {70, "Hesap", "2.2.04", "   04. ALINAN DEPOZİTO VE TEMİNATLAR", "426", "", "1.Sütun"},
    {71, "Hesap", "2.2.05", "   05. DİĞER TİCARİ BORÇLAR", "429", "", "1.Sütun"},
    {72, "Grup", "2.3", " C DİĞER BORÇLAR", "", "", "2.Sütun"},
    {73, "Hesap", "2.3.01", "   01. ORTAKLARA BORÇLAR", "431", "", "1.Sütun"},
    {74, "Hesap", "2.3.02", "   02. İŞTİRAKLERE BORÇLAR", "432", "", "1.Sütun"},
    {75, "Hesap", "2.3.03", "   03. BAĞLI ORTAKLIKLARA BORÇLAR", "433", "", "1.Sütun"},
    {76, "Hesap", "2.3.04", "   04. DİĞER ÇEŞİTLİ BORÇLAR", "436", "", "1.Sütun"},
    {77, "Hesap", "2.3.05", "   05. DİĞER BORÇ SENETLERİ REESKONTU (-)", "437", "", "1.Sütun"},
    {78, "Hesap", "2.3.06", "   06. KAMUYA OLAN ERTELENMİŞ VEYA TAKSİTLENDİRİLMİŞ BORÇLAR", "438", "", "1.Sütun"},
    {79, "Grup", "2.4", " D ALINAN AVANSLAR", "", "", "2.Sütun"},
    {80, "Hesap", "2.4.01", "   01. ALINAN SİPARİŞ AVANSLARI", "440", "", "1.Sütun"},
    {81, "Grup", "2.5", " E BORÇ VE GİDER KARŞILIKLARI", "", "", "2.Sütun"},
    {82, "Hesap", "2.5.01", "   01. KIDEM TAZMİNATI KARŞILIĞI", "472", "", "1.Sütun"},
    {83, "Hesap", "2.5.02", "   02. DİĞER BORÇ VE GİDER KARŞILIKLARI", "479", "", "1.Sütun"},
    {84, "Grup", "2.6", " F GELECEK YILLARA AİT GELİRLER VE GİDER TAHAKKUKLARI", "", "", "2.Sütun"},
    {85, "Hesap", "2.6.01", "   01. GELECEK YILLARA AİT GELİRLER", "480", "", "1.Sütun"},
    {86, "Hesap", "2.6.02", "   02. GİDER TAHAKKUKLARI", "481", "", "1.Sütun"},
    {87, "Grup", "2.7", " G DİĞER UZUN VADELİ YABANCI KAYNAKLAR", "", "", "2.Sütun"},
    {88, "Hesap", "2.7.01", "   01. GELECEK YILLARA ERTELENEN VEYA TERKİN EDİLECEK KDV", "492", "", "1.Sütun"},
    {89, "Hesap", "2.7.02", "   02. TESİSE KATILMA PAYLARI", "493", "", "1.Sütun"},
    {90, "Hesap", "2.7.03", "   03. DİĞER ÇEŞİTLİ UZUN VADELİ YABANCI KAYNAKLAR", "499", "", "1.Sütun"},
    {91, "Ara Toplam", "", "UZUN VADELİ YABANCI KAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {92, "Grup", "3", "III- ÖZKAYNAKLAR", "", "", "3.Sütun"},
    {93, "Grup", "3.1", " A ÖDENMİŞ SERMAYE", "", "", "2.Sütun"},
    {94, "Hesap", "3.1.01", "   01. SERMAYE", "500", "", "1.Sütun"},
    {95, "Hesap", "3.1.02", "   02. ÖDENMEMİŞ SERMAYE (-)", "501", "", "1.Sütun"},
    {96, "Grup", "3.2", " B SERMAYE YEDEKLERİ", "", "", "2.Sütun"},
    {97, "Hesap", "3.2.01", "   01. HİSSE SENETLERİ İHRAÇ PRİMLERİ", "520", "", "1.Sütun"},
    {98, "Hesap", "3.2.02", "   02. HİSSE SENEDİ İPTAL KARLARI", "521", "", "1.Sütun"},
    {99, "Hesap", "3.2.03", "   03. M.D.V. YENİDEN DEĞERLEME ARTIŞLARI", "522", "", "1.Sütun"},
    {100, "Hesap", "3.2.04", "   04. İŞTİRAKLER YENİDEN DEĞERLEME ARTIŞLARI", "523", "", "1.Sütun"},
    {101, "Hesap", "3.2.05", "   05. DİĞER SERMAYE YEDEKLERİ", "529", "", "1.Sütun"},
    {102, "Grup", "3.3", " C KAR YEDEKLERİ", "", "", "2.Sütun"},
    {103, "Hesap", "3.3.01", "   01. YASAL YEDEKLER", "540", "", "1.Sütun"},
    {104, "Hesap", "3.3.02", "   02. STATÜ YEDEKLERİ", "541", "", "1.Sütun"},
    {105, "Hesap", "3.3.03", "   03. OLAĞANÜSTÜ YEDEKLER", "542", "", "1.Sütun"},
    {106, "Hesap", "3.3.04", "   04. DİĞER KAR YEDEKLERİ", "548", "", "1.Sütun"},
    {107, "Hesap", "3.3.05", "   05. ÖZEL FONLAR", "549", "", "1.Sütun"},
    {108, "Grup", "3.4", " D GEÇMİŞ YILLAR KARLARI", "", "", "2.Sütun"},
    {109, "Grup", "3.5", " E GEÇMİŞ YILLAR ZARARLARI (-)", "", "", "2.Sütun"},
    {110, "Grup", "3.6", " F DÖNEM NET KARI (ZARARI)", "", "", "2.Sütun"},
    {111, "Hesap", "3.6.01", "   01. DÖNEM NET KARI", "590", "", "1.Sütun"},
    {112, "Hesap", "3.6.02", "   02. DÖNEM NET ZARARI (-)", "591", "", "1.Sütun"},
    {113, "Ara Toplam", "", "ÖZKAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {114, "Açıklama", "", "==================================", "", "", "1.Sütun"},
    {115, "Genel Toplam", "", "PASİFLER TOPLAMI", "", "", "3.Sütun"},
    {116, "Açıklama", "", "==================================", "", "", "1.Sütun"},
};

// "BİLANÇO TABLOSU-2", side "Aktif": one to four lines a group over ranges, numbered on from the group.
const BilancoSatiri kOzetBilancoAktif[] = {
    {1, "Açıklama", "", "A K T İ F L E R", "", "", "1.Sütun"},
    {2, "Grup", "1", "I- DÖNEN VARLIKLAR", "", "", "3.Sütun"},
    {3, "Grup", "1.1", " A HAZIR DEĞERLER", "", "", "2.Sütun"},
    {4, "Hesap", "1.1.01", "   01. HAZIR DEĞERLER TOPLAMI", "100", "109", "Gösterilmesin"},
    {9, "Grup", "1.2", " B MENKUL KIYMETLER", "", "", "2.Sütun"},
    {10, "Hesap", "1.2.01", "   01. MENKUL KIYMETLER (BRÜT)", "110", "118", "1.Sütun"},
    {11, "Hesap", "1.2.02", "   02. MENKUL KIYMETLER DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "119", "", "1.Sütun"},
    {15, "Grup", "1.3", " C TİCARİ ALACAKLAR", "", "", "2.Sütun"},
    {16, "Hesap", "1.3.01", "   01. TİCARİ ALACAKLAR TOPLAMI", "120", "129", "Gösterilmesin"},
    {23, "Grup", "1.4", " D DİĞER ALACAKLAR", "", "", "2.Sütun"},
    {24, "Hesap", "1.4.01", "   01. DİĞER ALACAKLAR (BRÜT)", "131", "138", "1.Sütun"},
    {25, "Hesap", "1.4.02", "   02. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)", "139", "139", "1.Sütun"},
    {32, "Grup", "1.6", " E STOKLAR", "", "", "2.Sütun"},
    {33, "Hesap", "1.6.01", "   01. STOKLAR (BRÜT)", "150", "157", "1.Sütun"},
    {34, "Hesap", "1.6.02", "   02. STOK DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)", "158", "", "1.Sütun"},
    {35, "Hesap", "1.6.03", "   03. VERİLEN SİPARİŞ AVANSLARI", "159", "", "1.Sütun"},
    {40, "Grup", "1.7", " F YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ", "", "", "2.Sütun"},
    {41, "Hesap", "1.7.01", "   01. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ TOPLAMI", "170", "179", "Gösterilmesin"},
    {51, "Grup", "1.8", " G GELECEK AYLARA AİT GİDERLER VE GELİR TAHAKKUKLARI", "", "", "2.Sütun"},
    {52, "Hesap", "1.8.01", "   01. GELECEK AYLARA AİT GİDERLER", "180", "", "Gösterilmesin"},
    {53, "Hesap", "1.8.02", "   02. GELİR TAHAKKUKLARI", "181", "", "Gösterilmesin"},
    {54, "Grup", "1.9", " H DİĞER DÖNEN VARLIKLAR", "", "", "2.Sütun"},
    {55, "Hesap", "1.9.01", "   01. DİĞER DÖNEN VARLIKLAR TOPLAMI", "190", "199", "Gösterilmesin"},
    {64, "Ara Toplam", "", "DÖNEN VARLIKLAR TOPLAMI", "", "", "2.Sütun"},
    {65, "Grup", "2", "II- DURAN VARLIKLAR", "", "", "3.Sütun"},
    {66, "Grup", "2.1", " A TİCARİ ALACAKLAR", "", "", "2.Sütun"},
    {67, "Hesap", "2.1.01", "   01. TİCARİ ALACAKLAR (BRÜT)", "220", "221", "1.Sütun"},
    {68, "Hesap", "2.1.02", "   02. ALACAK SENETLERİ REESKONTU (-)", "222", "", "1.Sütun"},
    {69, "Hesap", "2.1.03", "   03. ŞÜPHELİ ALACAKLAR KARŞILIĞI (-)", "229", "", "1.Sütun"},
    {72, "Grup", "2.2", " B DİĞER ALACAKLAR", "", "", "2.Sütun"},
    {73, "Hesap", "2.2.01", "   01. DİĞER ALACAKLAR (BRÜT)", "231", "236", "1.Sütun"},
    {74, "Hesap", "2.2.02", "   02. DİĞER ALACAK SENETLERİ REESKONTU (-)", "237", "", "1.Sütun"},
    {75, "Hesap", "2.2.03", "   03. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)", "239", "", "1.Sütun"},
    {80, "Grup", "2.3", " C MALİ DURAN VARLIKLAR", "", "", "2.Sütun"},
    {81, "Hesap", "2.3.01", "   01. MALİ DURAN VARLIKLAR TOPLAMI", "240", "249", "Gösterilmesin"},
    {91, "Grup", "2.4", " D MADDİ DURAN VARLIKLAR", "", "", "2.Sütun"},
    {92, "Hesap", "2.4.01", "   01. MADDİ DURAN VARLIKLAR (BRÜT)", "250", "256", "1.Sütun"},
    {93, "Hesap", "2.4.02", "   02. BİRİKMİŞ AMORTİSMANLAR (-)", "257", "", "1.Sütun"},
    {94, "Hesap", "2.4.03", "   03. YAPILMAKTA OLAN YATIRIMLAR", "258", "", "1.Sütun"},
    {95, "Hesap", "2.4.04", "   04. VERİLEN AVANSLAR", "259", "", "1.Sütun"},
    {101, "Grup", "2.5", " E MADDİ OLMAYAN DURAN VARLIKLAR", "", "", "2.Sütun"},
    {102, "Hesap", "2.5.01", "   01. MADDİ OLMAYAN DURAN VARLIKLAR (BRÜT)", "260", "267", "1.Sütun"},
    {103, "Hesap", "2.5.02", "   02. BİRİKMİŞ AMORTİSMANLAR (-)", "268", "", "1.Sütun"},
    {104, "Hesap", "2.5.03", "   03. VERİLEN AVANSLAR", "269", "", "1.Sütun"},
    {111, "Grup", "2.6", " F ÖZEL TÜKENMEYE TABİ VARLIKLAR", "", "", "2.Sütun"},
    {112, "Hesap", "2.6.01", "   01. ÖZEL TÜKENMEYE TABİ VARLIKLAR (BRÜT)", "271", "277", "1.Sütun"},
    {113, "Hesap", "2.6.02", "   02. BİRİKMİŞ TÜKENME PAYLARI (-)", "278", "", "1.Sütun"},
    {117, "Grup", "2.7", " G GELECEK YILLARA AİT GİDERLER VE GELİR TAHAKKUKLARI", "", "", "2.Sütun"},
    {118, "Hesap", "2.7.01", "   01. GELECEK YILLARA AİT GİDERLER VE GELİR TAHAKKUKLARI TOPLAMI", "280", "289", "Gösterilmesin"},
    {120, "Grup", "2.8", " H DİĞER DURAN VARLIKLAR", "", "", "2.Sütun"},
    {121, "Hesap", "2.8.01", "   01. DİĞER DURAN VARLIKLAR TOPLAMI", "290", "299", "1.Sütun"},
    {129, "Ara Toplam", "", "DURAN VARLIKLAR TOPLAMI", "", "", "2.Sütun"},
    {130, "Açıklama", "", "==================================", "", "", "1.Sütun"},
    {131, "Genel Toplam", "", "AKTİFLER TOPLAMI", "", "", "3.Sütun"},
    {132, "Açıklama", "", "==================================", "", "", "1.Sütun"},
};

// "BİLANÇO TABLOSU-2", side "Pasif".
const BilancoSatiri kOzetBilancoPasif[] = {
    {1, "Açıklama", "", "", "", "", "1.Sütun"},
    {2, "Açıklama", "", "P A S İ F L E R", "", "", "1.Sütun"},
    {3, "Grup", "1", "I- KISA VADELİ YABANCI KAYNAKLAR", "", "", "3.Sütun"},
    {4, "Grup", "1.1", " A MALİ BORÇLAR", "", "", "2.Sütun"},
    {5, "Hesap", "1.1.01", "   01. MALİ BORÇLAR TOPLAMI", "300", "309", "Gösterilmesin"},
    {12, "Grup", "1.2", " B TİCARİ BORÇLAR", "", "", "2.Sütun"},
    {13, "Hesap", "1.2.01", "   01. TİCARİ BORÇLAR (BRÜT)", "320", "321", "1.Sütun"},
    {14, "Hesap", "1.2.02", "   02. BORÇ SENETLERİ REESKONTU (-)", "322", "", "1.Sütun"},
    {15, "Hesap", "1.2.03", "   03. DİĞER TİCARİ BORÇLAR", "329", "", "1.Sütun"},
    {18, "Grup", "1.3", " C DİĞER BORÇLAR", "", "", "2.Sütun"},
    {19, "Hesap", "1.3.01", "   01. DİĞER BORÇLAR TOPLAMI", "331", "339", "Gösterilmesin"},
    {25, "Grup", "1.4", " D ALINAN AVANSLAR", "", "", "2.Sütun"},
    {26, "Hesap", "1.4.01", "   01. ALINAN AVANSLAR TOPLAMI", "340", "349", "Gösterilmesin"},
    {28, "Grup", "1.5", " E YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ", "", "", "2.Sütun"},
    {29, "Hesap", "1.5.01", "   01. YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ TOPLAMI", "350", "359", "Gösterilmesin"},
    {38, "Grup", "1.6", " F ÖDENECEK VERGİ VE DİĞER YÜKÜMLÜLÜKLER", "", "", "2.Sütun"},
    {39, "Hesap", "1.6.01", "   01. ÖDENECEK VERGİ VE DİĞER YÜKÜMLÜLÜKLER TOPLAMI", "360", "369", "Gösterilmesin"},
    {43, "Grup", "1.7", " G BORÇ VE GİDER KARŞILIKLARI", "", "", "2.Sütun"},
    {44, "Hesap", "1.7.01", "   01. BORÇ VE GİDER KARŞILIKLARI TOPLAMI", "370", "379", "Gösterilmesin"},
    {49, "Grup", "1.8", " H GELECEK AYLARA AİT GELİRLER VE GİDER TAHAKKUKLARI", "", "", "2.Sütun"},
    {50, "Hesap", "1.8.01", "   01. GELECEK AYLARA AİT GELİRLER VE GİDER TAHAKKUKLARI TOPLAMI", "380", "389", "Gösterilmesin"},
    {52, "Grup", "1.9", " J DİĞER KISA VADELİ YABANCI KAYNAKLAR", "", "", "2.Sütun"},
    {53, "Hesap", "1.9.01", "   01. DİĞER KISA VADELİ YABANCI KAYNAKLAR TOPLAMI", "390", "399", "Gösterilmesin"},
    {58, "Ara Toplam", "", "KISA VADELİ YABANCI KAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {59, "Grup", "2", "II- UZUN VADELİ YABANCI KAYNAKLAR", "", "", "3.Sütun"},
    {60, "Grup", "2.1", " A MALİ BORÇLAR", "", "", "2.Sütun"},
    {61, "Hesap", "2.1.01", "   01. MALİ BORÇLAR TOPLAMI", "400", "409", "Gösterilmesin"},
    {66, "Grup", "2.2", " B TİCARİ BORÇLAR", "", "", "2.Sütun"},
    {67, "Hesap", "2.2.01", "   01. TİCARİ BORÇLAR TOPLAMI", "420", "429", "Gösterilmesin"},
    {72, "Grup", "2.3", " C DİĞER BORÇLAR", "", "", "2.Sütun"},
    {73, "Hesap", "2.3.01", "   01. DİĞER BORÇLAR TOPLAMI", "430", "439", "Gösterilmesin"},
    {79, "Grup", "2.4", " D ALINAN AVANSLAR", "", "", "2.Sütun"},
    {80, "Hesap", "2.4.01", "   01. ALINAN AVANSLAR (BRÜT)", "", "", "Gösterilmesin"},
    {81, "Grup", "2.5", " E BORÇ VE GİDER KARŞILIKLARI", "", "", "2.Sütun"},
    {82, "Hesap", "2.5.01", "   01. BORÇ VE GİDER KARŞILIKLARI TOPLAMI", "470", "479", "Gösterilmesin"},
    {84, "Grup", "2.6", " F GELECEK YILLARA AİT GELİRLER VE GİDER TAHAKKUKLARI", "", "", "2.Sütun"},
    {85, "Hesap", "2.6.01", "   01. GELECEK YILLARA AİT GELİRLER", "480", "", "Gösterilmesin"},
    {87, "Grup", "2.7", " G DİĞER UZUN VADELİ YABANCI KAYNAKLAR", "", "", "2.Sütun"},
    {88, "Hesap", "2.7.01", "   01. DİĞER UZUN VADELİ YABANCI KAYNAKLAR TOPLAMI", "490", "499", "Gösterilmesin"},
    {91, "Ara Toplam", "", "UZUN VADELİ YABANCI KAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {92, "Grup", "3", "III- ÖZKAYNAKLAR", "", "", "3.Sütun"},
    {93, "Grup", "3.1", " A ÖDENMİŞ SERMAYE", "", "", "2.Sütun"},
    {94, "Hesap", "3.1.01", "   01. SERMAYE", "500", "", "1.Sütun"},
    {95, "Hesap", "3.1.02", "   02. ÖDENMEMİŞ SERMAYE (-)", "501", "", "1.Sütun"},
    {96, "Grup", "3.2", " B SERMAYE YEDEKLERİ", "", "", "2.Sütun"},
    {97, "Hesap", "3.2.01", "   01. SERMAYE YEDEKLERİ TOPLAMI", "520", "529", "Gösterilmesin"},
    {102, "Grup", "3.3", " C KAR YEDEKLERİ", "", "", "2.Sütun"},
    {103, "Hesap", "3.3.01", "   01. KAR YEDEKLERİ TOPLAMI", "540", "549", "1.Sütun"},
    {108, "Grup", "3.4", " D GEÇMİŞ YILLAR KARLARI", "", "", "2.Sütun"},
    {109, "Grup", "3.5", " E GEÇMİŞ YILLAR ZARARLARI (-)", "", "", "2.Sütun"},
    {110, "Grup", "3.6", " F DÖNEM NET KARI (ZARARI)", "", "", "2.Sütun"},
    {111, "Hesap", "3.6.01", "   01. DÖNEM NET KARI", "590", "", "Gösterilmesin"},
    {112, "Hesap", "3.6.02", "   02. DÖNEM NET ZARARI (-)", "591", "", "Gösterilmesin"},
    {113, "Ara Toplam", "", "ÖZKAYNAKLAR TOPLAMI", "", "", "2.Sütun"},
    {114, "Açıklama", "", "==================================", "", "", "1.Sütun"},
    {115, "Genel Toplam", "", "PASİFLER TOPLAMI", "", "", "3.Sütun"},
    {116, "Açıklama", "", "==================================", "", "", "1.Sütun"},
};

// The income statement: each group line is followed by its account lines ("<group>.01"...,
// texts "    1. ..."), the formula lines stand between the groups.
struct GelirKalemi {
    // Main account number, written to HESAPKODU1. The income statement uses no ranges, so the
    // second account stays empty.
    const char* hesap;
    // Bare caption without number or indent; gelirTablosuYaz puts both in front. It is empty for
    // account 691, because that entry takes its caption from the group itself.
    const char* ad;
};
// One entry produces one or more template lines: a "Grup" gives its own line plus one for each of
// its accounts, while a "Formül" or "Hesap" gives exactly one. The entries stand in printing
// order, since line numbers are counted while walking through them.
struct GelirGrubu {
    // Only "Hesap" is tested for in gelirTablosuYaz. The other two share one path and differ in
    // their data: a formula has no accounts and a group has no formula.
    const char* turu; // "Grup", "Formül" or "Hesap"
    // Group code, also used as the prefix of the account codes below it. It must stay in step with
    // the bracketed numbers in the formulas. Formula entries have none.
    const char* kod;
    // Complete caption with its letter, such as "A- ", stored unchanged. Account captions, in
    // contrast, are numbered by the code.
    const char* aciklama;
    // Not used for the group's own line, which always gets B. The income groups 1, 5 and 8 take
    // the credit amount, groups 2, 3, 4, 6 and 7 the debit amount, and group 9 the balance. It
    // stays empty on formula entries and on the single account entry, where it is not read.
    const char* tutar; // of the group's account lines
    // Accounts in printing order; the position decides the running number in code and caption, so
    // moving one renumbers those behind it. An entry of type "Hesap" must have at least one,
    // because its first element is read without a check.
    std::vector<GelirKalemi> kalemler;
    // Written out in full over the group codes, since formula lines have no code that a later
    // formula could name. With sales of 1000, deductions of 100 and cost of sales of 600,
    // "[1]-[2]" gives 900 and "[1]-[2]-[3]" gives 300. A new group therefore has to be added to
    // each formula below it.
    const char* formul;
};

// Gives the one description from which both the detailed and the summary income statement are
// made. gelirTablosuYaz decides what is hidden, so a change here reaches both templates alike.
const std::vector<GelirGrubu>& gelirTablosu()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The entries hold pointers to string literals, which live as long, and therefore
    // need no copies.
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

// Converts the tables' narrow literals, which are full of Turkish letters. It takes the bytes as
// UTF-8, so the source must be compiled with UTF-8 literals; otherwise the captions and the key
// words such as "Çıkarılacak" would reach the database garbled.
QString u8(const char* s) { return QString::fromUtf8(s); }

// The side stored in GRUPKODU. The income and cost statements have only one side and use this
// value for all their lines; in bilancoSatirlari it is also compared with to choose the account
// character.
const QString kAktif = QStringLiteral("Aktif");
// The default for HESKARAKTER. The same word also occurs as an amount type in the income table,
// where it lands in TUTARTURU, so the two uses must not be confused.
const QString kBorc = QStringLiteral("Borç");

// Writes the lines from first up to, but not including, last under the template fisno. It serves
// the one table made of Satir rows and supplies what that struct leaves out: no second account, a
// debit character and the "Aktif" side.
void satirlariYaz(double fisno, const Satir* first, const Satir* last)
{
    // The values in the braces below follow the field order of MaliTabloSatiri. Nearly all of them
    // are strings, so two swapped ones would still compile and merely end up in the wrong columns.
    std::vector<MaliTabloSatiri> v;
    for (const Satir* s = first; s != last; ++s)
        v.push_back({s->sira, u8(s->turu), u8(s->kod), u8(s->aciklama), u8(s->hesap1), QString(), u8(s->islem), kBorc,
                     u8(s->tutar), u8(s->gosterim), u8(s->formul), kAktif});
    // Handed over as one list so that all the lines get their REFNO values from a single draw.
    mhMaliTabloSatirlariEkle(fisno, v);
}

// Appends the lines of one side to v and leaves what is already there, which lets bilancoYaz
// collect both sides in one list. Taking the array by reference lets the compiler deduce its
// length N, so tables of different sizes need no count or end marker. The side decides the account
// character as well as GRUPKODU: "Aktif" gives "Borç" and any other value gives "Alacak".
template <std::size_t N>
void bilancoSatirlari(std::vector<MaliTabloSatiri>& v, const BilancoSatiri (&satirlar)[N], const QString& taraf)
{
    // Liabilities and equity are credit balances: shown positive on their side.
    const QString karakter = taraf == kAktif ? kBorc : QStringLiteral("Alacak");
    // The operation, the amount type and the empty formula are the same for all balance-sheet
    // lines, which is why the tables do not carry them. A contra account such as 257 is thus also
    // written as "Eklenecek"; its reduction has to come from the sign of its balance and not from
    // the operation.
    for (const BilancoSatiri& s : satirlar)
        v.push_back({s.sira, u8(s.turu), u8(s.kod), u8(s.aciklama), u8(s.hesap1), u8(s.hesap2), u8(E), karakter, u8(B),
                     u8(s.gosterim), QString(), taraf});
}

// Writes a complete balance sheet for a header that already exists: both sides and then the
// footnote. The two lengths A and P are deduced separately, because the sides differ in size: 132
// and 116 lines in the detailed version.
template <std::size_t A, std::size_t P>
void bilancoYaz(double fisno, const BilancoSatiri (&aktif)[A], const BilancoSatiri (&pasif)[P])
{
    // Shared by both sides, so that the detailed balance sheet becomes one list of 132 + 116 = 248
    // lines with consecutive REFNO values, assets first.
    std::vector<MaliTabloSatiri> v;
    bilancoSatirlari(v, aktif, kAktif);
    // SIRA starts again at 1 here. The lines remain distinguishable because the side given in this
    // call goes into GRUPKODU.
    bilancoSatirlari(v, pasif, QStringLiteral("Pasif"));
    mhMaliTabloSatirlariEkle(fisno, v);
    // Uses the same number as the lines, so the footnote belongs to this template. The detailed
    // and the summary balance sheet get it through this same call.
    mhBilancoDipnotuYaz(fisno);
}

// The summary hides every account line inside a group and the gross-profit formula.
void gelirTablosuYaz(double fisno, bool ozet)
{
    // Marks a line as not shown. The summary has the same lines, numbers and formulas as the
    // detailed version; only this value in GOSTERIM sets them apart.
    const QString gizli = QStringLiteral("Gösterilmesin");
    std::vector<MaliTabloSatiri> v;
    // One counter for groups, accounts and formulas together. It is raised before use, so the
    // first line is 1: group 1 gets 1, its three accounts 2 to 4, group 2 gets 5, and the last
    // formula ends at 51.
    int sira = 0;
    for (const GelirGrubu& g : gelirTablosu()) {
        // The tax provision is a single account without a group around it. It gets one line that
        // carries the group's own code "10" and account 691, so "[10]" in the last formula can
        // refer to it directly.
        if (u8(g.turu) == QLatin1String("Hesap")) {
            // Takes the first account only and ignores the entry's amount type and account
            // caption; B and the group's caption are used instead. The line stays in the second
            // column in the summary too, in line with the groups.
            v.push_back({++sira, u8(g.turu), u8(g.kod), u8(g.aciklama), u8(g.kalemler.front().hesap), QString(), u8(E),
                         kBorc, u8(B), QStringLiteral("2.Sütun"), QString(), kAktif});
            // Skips the account loop below, which would write account 691 a second time as
            // "10.01".
            continue;
        }
        // Recognises the gross profit line by the exact text of its formula. The operating profit
        // formula begins the same way but goes on with "-[4]", so it does not match. If the
        // formula in the table is changed, this text must change with it, or the summary will show
        // the line.
        const bool brut = u8(g.formul) == QLatin1String("[1]-[2]-[3]");
        // Serves both groups and formulas. A group passes its empty formula through, a formula its
        // empty code, and neither carries an account. Only the gross profit line can be hidden
        // here; the others keep the second column in both versions.
        v.push_back({++sira, u8(g.turu), u8(g.kod), u8(g.aciklama), QString(), QString(), u8(E), kBorc, u8(B),
                     ozet && brut ? gizli : QStringLiteral("2.Sütun"), u8(g.formul), kAktif});
        // Starts again for each group, unlike sira, because it numbers the accounts within the
        // group.
        int n = 0;
        // Formula entries have an empty list, so nothing more is written for them.
        for (const GelirKalemi& k : g.kalemler) {
            ++n;
            // The running number is padded to two digits in the code but not in the caption. The
            // first account of group 1 becomes code "1.01" with caption "    1. YURTİÇİ SATIŞLAR",
            // the ninth of group 5 becomes "5.09" with "    9. ". The names are joined on after
            // arg() has run, so a percent sign in a name would not be taken as a placeholder.
            v.push_back({++sira, QStringLiteral("Hesap"), u8(g.kod) + QStringLiteral(".%1").arg(n, 2, 10, QChar(u'0')),
                         QStringLiteral("    %1. ").arg(n) + u8(k.ad), u8(k.hesap), QString(), u8(E), kBorc, u8(g.tutar),
                         ozet ? gizli : QStringLiteral("1.Sütun"), QString(), kAktif});
        }
    }
    // All 51 lines go out in one call, for the summary as well, since its hidden lines are written
    // too.
    mhMaliTabloSatirlariEkle(fisno, v);
}

// Shared by the single and the block insert, so both fill the same columns. A new column has to be
// added in three places: the column list, the placeholders here and the bindings in satirYaz.
const QString kSatirEkle = QStringLiteral(
    "insert into MHMALIH (REFNO,FISNO,SIRA,SATIRTURU,RAPORKODU,ACIKLAMA,HESAPKODU1,HESAPKODU2,ISLEMTURU,HESKARAKTER,"
    "TUTARTURU,GOSTERIM,FORMUL,GRUPKODU) values (:REFNO,:FISNO,:SIRA,:SATIRTURU,:RAPORKODU,:ACIKLAMA,:HESAPKODU1,"
    ":HESAPKODU2,:ISLEMTURU,:HESKARAKTER,:TUTARTURU,:GOSTERIM,:FORMUL,:GRUPKODU)");

// Fills and runs the prepared insert for one line. The caller supplies the query built on
// kSatirEkle and a REFNO it has already drawn, so this function needs neither a connection nor a
// number source and can be called repeatedly on one query.
void satirYaz(Query& q, double refno, double fisno, const MaliTabloSatiri& s)
{
    // All fourteen placeholders are bound on each call, so no value of the previous line can
    // remain when the query is used again. The names must match the placeholders in kSatirEkle.
    q.bind({{QStringLiteral("REFNO"), refno},
            {QStringLiteral("FISNO"), fisno},
            {QStringLiteral("SIRA"), s.SIRA},
            {QStringLiteral("SATIRTURU"), s.SATIRTURU},
            {QStringLiteral("RAPORKODU"), s.RAPORKODU},
            {QStringLiteral("ACIKLAMA"), s.ACIKLAMA},
            {QStringLiteral("HESAPKODU1"), s.HESAPKODU1},
            {QStringLiteral("HESAPKODU2"), s.HESAPKODU2},
            {QStringLiteral("ISLEMTURU"), s.ISLEMTURU},
            {QStringLiteral("HESKARAKTER"), s.HESKARAKTER},
            {QStringLiteral("TUTARTURU"), s.TUTARTURU},
            {QStringLiteral("GOSTERIM"), s.GOSTERIM},
            {QStringLiteral("FORMUL"), s.FORMUL},
            {QStringLiteral("GRUPKODU"), s.GRUPKODU}});
    q.exec();
}

} // namespace

// Creates an empty template of the given kind and returns its number. Callers need that number for
// the lines and the footnote, so this call has to come first. Name and description are stored as
// given, and nothing here checks whether the kind already has a template of that name.
double mhMaliTabloBaslikEkle(const QString& Tur, const QString& RaporAdi, const QString& Aciklama)
{
    Database& db = dbDeri().connection();
    // The number is drawn before the insert because it is both a column value and the return
    // value; there is no need to read the row back.
    const double fisno = u4NumaraAl(QStringLiteral("MHMALIMFISNO"), QStringLiteral("MHMALIM"), QStringLiteral("FISNO"));
    // The footnote column is not part of this insert. mhMaliTabloDipnotYaz sets it later through
    // an update on the same FISNO.
    db.exec(QStringLiteral("insert into MHMALIM (FISNO,FISTURU,RAPORADI,ACIKLAMA) values (:FISNO,:FISTURU,:RAPORADI,:ACIKLAMA)"),
            {{QStringLiteral("FISNO"), fisno},
             {QStringLiteral("FISTURU"), Tur},
             {QStringLiteral("RAPORADI"), RaporAdi},
             {QStringLiteral("ACIKLAMA"), Aciklama}});
    return fisno;
}

// Adds one line with its own REFNO. Mind the parameter order: FISNO stands fourth, between the
// code and the caption, whereas the record built below has no such field. Nine string parameters
// follow one another after it, so a mix-up would not be caught by the compiler. For a whole list,
// mhMaliTabloSatirlariEkle needs only one draw and one query.
void mhMaliTabloSatirEkle(int SIRA, const QString& SATIRTURU, const QString& RAPORKODU, double FISNO,
                          const QString& ACIKLAMA, const QString& HESAPKODU1, const QString& HESAPKODU2,
                          const QString& ISLEMTURU, const QString& HESKARAKTER, const QString& TUTARTURU,
                          const QString& GOSTERIM, const QString& FORMUL, const QString& GRUPKODU)
{
    // Takes its number under the same name, table and column as the block version, so lines added
    // either way share one numbering.
    const double refno = u4NumaraAl(QStringLiteral("MHMALIHREFNO"), QStringLiteral("MHMALIH"), QStringLiteral("REFNO"));
    Query q(dbDeri().connection(), kSatirEkle);
    // The braces build a MaliTabloSatiri in its field order. The template number travels
    // separately as an argument of satirYaz, since the record does not hold it.
    satirYaz(q, refno, FISNO,
             {SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, HESAPKODU2, ISLEMTURU, HESKARAKTER, TUTARTURU, GOSTERIM,
              FORMUL, GRUPKODU});
}

// Inserts the lines in list order under FISNO. The header should already exist, because the lines
// are tied to it by that number alone. No transaction is opened here: a failure halfway leaves it
// to the caller's transaction whether the earlier lines stay.
void mhMaliTabloSatirlariEkle(double FISNO, const std::vector<MaliTabloSatiri>& Satirlar)
{
    // Leaves before any number is drawn, so an empty list touches neither the number source nor
    // the table.
    if (Satirlar.empty()) return;
    Database& db = dbDeri().connection();
    // Asks for as many numbers as there are lines, in one call instead of one for each line. The
    // result is used as the first of a consecutive run.
    const double ilk = drawNumbers(QStringLiteral("MHMALIHREFNO"), QStringLiteral("MHMALIH"), QStringLiteral("REFNO"),
                                   int(Satirlar.size()), db);
    // Built once outside the loop, so the statement text is passed in a single time and only the
    // values change between lines.
    Query q(db, kSatirEkle);
    // Line i gets the first number plus i: with 501 drawn for three lines they become 501, 502 and
    // 503. REFNO order thus follows list order. A double holds whole numbers exactly up to 2^53,
    // so the addition does not round.
    for (size_t i = 0; i < Satirlar.size(); ++i) satirYaz(q, ilk + double(i), FISNO, Satirlar[i]);
}

// Replaces the whole footnote of a template instead of adding to it. As an update it needs the
// header row to exist; with an unknown FISNO no row matches and nothing is stored.
void mhMaliTabloDipnotYaz(const QString& Dipnot, double FISNO)
{
    dbDeri().connection().exec(QStringLiteral("update MHMALIM set DIPNOT=:DIPNOT where FISNO=:FISNO"),
                               {{QStringLiteral("DIPNOT"), Dipnot}, {QStringLiteral("FISNO"), FISNO}});
}

// Creates the standard templates of one kind: a detailed and a summary one for "BL" and "GL", a
// single one for "SM". It only inserts and never looks for existing templates, so a second call
// for the same kind adds a second set next to the first. Callers that want one set must check
// beforehand.
void mhStandartMaliTablolariYap(const QString& Tur)
{
    Database& db = dbDeri().connection();
    // Opened before the first insert so that headers, lines and footnotes belong together. The
    // helpers take their connection from the same dbDeri().connection() call, which is what brings
    // their inserts into this transaction; a helper working on another connection would fall
    // outside it.
    Transaction tr(db);
    if (Tur == QLatin1String("BL")) {
        // The header call is an argument, so it finishes before bilancoYaz starts, and its return
        // value is the number under which both sides are written.
        bilancoYaz(mhMaliTabloBaslikEkle(Tur, QStringLiteral("BİLANÇO TABLOSU"),
                                         QStringLiteral("AYRINTILI BİLANÇO TABLOSU RAPORU")),
                   kBilancoAktif, kBilancoPasif);
        // The summary is a template of its own with its own number. It uses separate tables
        // because it merges accounts into ranges, unlike the income statement, where the summary
        // only hides lines of the shared table.
        bilancoYaz(mhMaliTabloBaslikEkle(Tur, QStringLiteral("BİLANÇO TABLOSU-2"),
                                         QStringLiteral("ÖZET BİLANÇO TABLOSU RAPORU")),
                   kOzetBilancoAktif, kOzetBilancoPasif);
    } else if (Tur == QLatin1String("GL")) {
        // The detailed version comes first and so draws its number first. The statement screen
        // preselects the smallest FISNO of the kind, which makes this order matter as long as
        // numbers are given out in ascending order.
        for (const bool ozet : {false, true}) {
            // Only the header texts depend on the version here; both calls return the number that
            // the lines and the footnote below are tied to.
            const double fisno = ozet ? mhMaliTabloBaslikEkle(Tur, QStringLiteral("GELİR TABLOSU-2"),
                                                              QStringLiteral("ÖZET GELİR TABLOSU RAPORU"))
                                      : mhMaliTabloBaslikEkle(Tur, QStringLiteral("GELİR TABLOSU"),
                                                              QStringLiteral("AYRINTILI GELİR TABLOSU RAPORU"));
            // The flag chooses the display column alone. Both passes write the same 51 lines, so
            // formulas find their groups in the summary too.
            gelirTablosuYaz(fisno, ozet);
            // Runs after the header exists and gives both versions their footnote, each under its
            // own number.
            mhGelirTablosuDipnotuYaz(fisno);
        }
    } else if (Tur == QLatin1String("SM")) {
        // Serves as both name and description, since this kind has no summary version to be told
        // apart from.
        const QString ad = QStringLiteral("SATIŞLARIN MALİYETİ TABLOSU");
        // std::begin and std::end take the length from the array itself, so lines added to the
        // table are picked up without changing this call.
        satirlariYaz(mhMaliTabloBaslikEkle(Tur, ad, ad), std::begin(kSatislarinMaliyeti), std::end(kSatislarinMaliyeti));
    } else {
        // An unknown kind writes nothing and reports nothing. No insert has run at this point, so
        // leaving without a commit loses no data.
        return;
    }
    // Reached only when all the templates of the kind are complete. An exception in any helper
    // above skips this line, so a half-written set is never committed from here.
    tr.commit();
}

} // namespace vx
