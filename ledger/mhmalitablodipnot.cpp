/*
 * Supplies the two fixed footnote forms, for the balance sheet and the income statement, and
 * stores either one under a template number. Each form is a constant array of UTF-8 rows that
 * satirlar joins into one QString with CRLF line ends. Callers can take the text alone or use the
 * Yaz functions, which build the same text and pass it to mhMaliTabloDipnotYaz. There is no
 * mutable shared state, so the calls can come in any order, but storing a form needs a FISNO that
 * the caller already has.
 */
#include "ledger/mhmalitablodipnot.h"

#include "ledger/mhmalitablo.h"

namespace vx {

namespace {

// The balance-sheet footnote form, one line a row: items 1 to 30, the amounts as points
// ending in "TL" at one column, tables of five rows to fill in.
const char* const kBilancoDipnotu[] = {
    "1. Kayıtlı sermaye sistemini kabul etmiş bulunan ortaklıklarda kayıtlı",
    "   sermaye tavanı",
    "   Kayıtlı sermaye tavanı ............................... TL",
    "2. Yıl içinde yapılan sermaye artırımlarında kullanılan iç kaynaklar ve",
    "   bunların kaynak türleri itibariyle tutarları",
    "   Kullanılan iç kaynaklar toplamı ...................... TL",
    "3. Sermayeyi temsil eden imtiyazlı hisse senetlerinin nevileri ve",
    "   bunlara tanınan imtiyazların niteliği",
    "   İmtiyazlı hisse senetlerinin nominal tutarı .......... TL",
    "4. Varlıkların değerlemesinde kullanılan ölçüler, stok maliyetinin",
    "   hesaplanmasında uygulanan yöntemler ve bunlarda dönem içinde yapılan",
    "   değişikliklerin mali tablolara etkisi",
    "   Değişikliklerin etkisi ............................... TL",
    "5. Varlıklar üzerinde mevcut ipotek ve teminat tutarları ile bunların",
    "   kimin lehine verildiği",
    "   İpotek ve teminatlar toplamı ......................... TL",
    "6. Varlıkların toplam sigorta tutarı ve sigorta ettirilen",
    "   varlıkların türleri",
    "   Sigorta tutarı ....................................... TL",
    "7. Bilanço tarihi itibariyle işletmenin elindeki döviz varlıkları ve",
    "   bunların Türk Lirası karşılıkları",
    "   Döviz Cinsi        Miktarı         TL Kuru          Toplam Tutar",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "8. Döviz cinsinden alacaklar ve bunların bilanço günündeki kurlardan",
    "   Türk Lirası karşılıkları",
    "   Döviz Cinsi        Miktarı         TL Kuru          Toplam Tutar",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "9. Döviz cinsinden borçlar ve bunların bilanço günündeki kurlardan",
    "   Türk Lirası karşılıkları",
    "   Döviz Cinsi        Miktarı         TL Kuru          Toplam Tutar",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "10.Tedavüldeki tahvil ve finansman bonolarından banka garantili",
    "   olanların tutarı",
    "   Banka garantili tutar ................................ TL",
    "11.Alacaklar için alınmış ipotek ve diğer teminatların",
    "   toplam tutarı",
    "   Alınan teminatlar toplamı ............................ TL",
    "12.Pasifte yer almayan taahhütlerin ve şarta bağlı yükümlülüklerin",
    "   toplam tutarı",
    "   Taahhütler toplamı ................................... TL",
    "13.Çıkarılmış bulunan hisse senetlerinin cinsleri, tertipleri ve",
    "   nominal değerleri",
    "   Cinsi           Tertibi        Adedi          Nominal Tutar",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "14.Ortaklar, bağlı ortaklıklar ve iştiraklerden olan alacaklar ile",
    "   bunlara olan borçların ayrı ayrı toplamları",
    "   Alacaklar toplamı .................................... TL",
    "   Borçlar toplamı ...................................... TL",
    "15.Sermayenin yüzde 10 veya daha fazlasına sahip ortakların adları ve",
    "   sermaye payları",
    "   Ortağın Adı     Payı (%)       Pay Tutarı     Açıklama",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "16.Sermayesinin yüzde 10 veya daha fazlasına iştirak edilen işletmelerin",
    "   adları ve iştirak tutarları",
    "   İşletmenin Adı  Payı (%)       İştirak Tutarı Açıklama",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "17.Personelden alacakların bilanço günündeki toplam",
    "   tutarı",
    "   Personelden alacaklar ................................ TL",
    "18.Duran varlıklara uygulanan amortisman yöntemleri ve dönem içinde",
    "   bunlarda yapılan değişiklikler",
    "   Değişikliğin etkisi .................................. TL",
    "19.Grup şirketleri ile yapılan işlemlerden doğan ticari alacak ve",
    "   borçların şirketler itibariyle tutarları",
    "   Şirketin Adı    Alacak         Borç           Açıklama",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "   ............    ...........    ...........    ............",
    "20.Dönem içinde maliyete eklenen (aktifleştirilen) finansman",
    "   giderlerinin tutarı",
    "   Aktifleştirilen finansman giderleri .................. TL",
    "21.Önceki dönemlere ilişkin düzeltmeler ve bunların mali tablolara",
    "   etkisi",
    "   : .......................................................",
    "   : .......................................................",
    "22.Bilanço tarihinden sonra ortaya çıkan ve açıklama gerektiren önemli",
    "   olaylar",
    "   : .......................................................",
    "   : .......................................................",
    "23.Şarta bağlı zararlar ve kazançlar ile bunların tahmini",
    "   tutarları",
    "   : .......................................................",
    "   : .......................................................",
    "24.Bilanço günü itibariyle ayrılmış kıdem tazminatı karşılığı ile",
    "   ayrılması gereken tutar",
    "   Ayrılan karşılık ..................................... TL",
    "   Ayrılması gereken tutar .............................. TL",
    "25.Dönem içinde elden çıkarılan maddi duran varlıkların maliyet ve",
    "   birikmiş amortisman tutarları",
    "   Maliyet bedeli ....................................... TL",
    "   Birikmiş amortisman .................................. TL",
    "26.Dönem içinde yapılan yeniden değerleme artışlarının",
    "   tutarı",
    "   Değer artışı ......................................... TL",
    "27.Dönem içinde çalıştırılan ortalama personel sayısı ve",
    "   personelin görev grupları",
    "   Ortalama personel sayısı ....................................... kişi",
    "28.İşletmenin başkaları lehine verdiği teminat, rehin ve ipoteklerin",
    "   toplam tutarı",
    "   Verilen teminatlar toplamı ........................... TL",
    "29.Mali tabloların açık, yorumlanabilir ve anlaşılabilir olması",
    "   bakımından açıklanması gereken diğer hususlar",
    "   : .......................................................",
    "   : .......................................................",
    "30.Bilançonun onaylanarak kesinleştiği tarih : ... / ... / ...",
};

// The income-statement footnote form: items 1 to 13, an empty line between them.
const char* const kGelirTablosuDipnotu[] = {
    "1. Dönemin bütün amortisman giderleri ile itfa ve tükenme payları",
    "   (normal ve azalan bakiyeler yöntemiyle ayrılanlar ayrı ayrı)",
    "   Toplam tutar                                              :                  TL",
    "",
    "2. Dönemin bütün faiz, kira ve benzeri finansman giderleri",
    "   (maliyete eklenenler dahil)",
    "   Toplam tutar                                              :                  TL",
    "",
    "3. Dönemin finansman giderlerinin ortaklar, bağlı ortaklıklar ve",
    "   iştiraklere yönelik kısmı",
    "   Toplam tutar                                              :                  TL",
    "",
    "4. Ortaklara, bağlı ortaklıklara ve iştiraklere yapılan satışlar",
    "   ile bunlardan yapılan alışlar",
    "   Toplam tutar                                              :                  TL",
    "",
    "5. Ortaklardan, bağlı ortaklıklardan ve iştiraklerden alınan faiz,",
    "   kira ve benzerleri",
    "   Toplam tutar                                              :                  TL",
    "",
    "6. Yönetim kurulu başkan ve üyeleri ile genel müdür ve yardımcılarına",
    "   sağlanan ücret ve benzeri menfaatler",
    "   Toplam tutar                                              :                  TL",
    "",
    "7. Amortisman hesaplama yöntemlerinde dönem içinde yapılan",
    "   değişiklikler ve bunların dönem sonucuna etkisi",
    "   Etkisi                                                    :                  TL",
    "",
    "8. Stok maliyet hesaplama yöntemleri ve bunlarda dönem içinde",
    "   yapılan değişikliklerin dönem sonucuna etkisi",
    "   Etkisi                                                    :                  TL",
    "",
    "9. Fiziki stok sayımı yapılamayan stokların tutarı ve sayımın",
    "   yapılamama gerekçesi",
    "   Stok tutarı                                               :                  TL",
    "",
    "10.Ana faaliyet konuları itibariyle satışların miktar ve tutarları",
    "   ile bunlardaki önemli değişiklikler",
    "   Toplam tutar                                              :                  TL",
    "",
    "11.Ana faaliyet dışında kalan önemli gelir ve giderler ile",
    "   bunların kaynakları",
    "   Toplam tutar                                              :                  TL",
    "",
    "12.Önceki dönemlere ait gelir ve giderlerin tutarları ve",
    "   bunların niteliği",
    "   Toplam tutar                                              :                  TL",
    "",
    "13.Adi ve imtiyazlı hisse senetleri için ayrı ayrı gösterilmek koşuluyla,",
    "   hisse başına kar ve dağıtılan kar payı oranları",
    "   Hisse başına kar                                          :                  TL",
};

// Taking the array by reference lets the compiler deduce N, so the tables need no row count and no
// end marker. Passed as a plain pointer, the length would be lost and the range loop would not
// compile. Rows can therefore be added or removed in a table without touching this code. Mind the
// commas there: without one, the compiler joins two neighbouring literals, and the two rows
// silently become one line with N one lower.
template <std::size_t N>
QString satirlar(const char* const (&s)[N])
{
    // Starts empty and grows row by row. An array cannot have zero elements in standard C++, so
    // the loop runs at least once and the result holds at least one line end.
    QString t;
    // Every row gets its CRLF here, the last one too, so the rows in the tables must not carry
    // their own. The 51 rows of the income-statement form give 51 line ends, or 102 characters on
    // top of the row texts; an empty row adds just its line end and shows as a blank line.
    // Decoding as UTF-8 matters for the Turkish letters: "Kayıtlı" is 9 bytes but 7 characters,
    // because each "ı" takes two bytes. The literals must therefore be compiled as UTF-8, or the
    // text comes out garbled.
    for (const char* l : s) t += QString::fromUtf8(l) + QStringLiteral("\r\n");
    // The text still ends in CRLF at this point. Code that splits it on "\r\n" gets one empty part
    // after the last row, 52 parts for 51 rows, while text appended to it starts on a new line.
    return t;
}

} // namespace

// Gives the text without storing it, for callers that want to show or edit the form first. The
// table itself has internal linkage, so other source files reach it only through this function or
// mhBilancoDipnotuYaz.
QString mhBilancoDipnotu()
{
    // The text is built anew on each call and returned by value, so a caller may change its copy
    // without affecting later calls. Columns are lined up with spaces inside the rows, so they
    // stay straight only in a fixed-width font.
    return satirlar(kBilancoDipnotu);
}

// Counterpart of mhBilancoDipnotu for the income statement, with the same line ends and the same
// fresh copy on each call. The blank lines between items come from rows in the table, not from the
// joining code, so a new item needs its own separator row.
QString mhGelirTablosuDipnotu()
{
    // N is deduced separately for this table, so satirlar is instantiated once for each distinct
    // row count and the two forms can differ in length.
    return satirlar(kGelirTablosuDipnotu);
}

// Stores the unfilled balance-sheet form under FISNO, the kind of number mhMaliTabloBaslikEkle
// returns when it adds a template header. FISNO is passed on as it is: nothing here checks that it
// exists or that it belongs to a balance sheet, so the caller has to pair the right form with the
// right template.
void mhBilancoDipnotuYaz(double FISNO)
{
    // The text goes first and the number second. Nothing is caught or reported here, so an
    // exception from the write reaches the caller, and no transaction is opened at this level.
    mhMaliTabloDipnotYaz(mhBilancoDipnotu(), FISNO);
}

// Does the same for the income-statement form. The two Yaz functions differ only in the text they
// pass, so calling the wrong one still compiles and puts the other statement's items under FISNO.
void mhGelirTablosuDipnotuYaz(double FISNO)
{
    // Uses the public text function rather than the table, so the stored form is identical to what
    // mhGelirTablosuDipnotu gives a caller; keep it that way if the text ever gets further
    // processing.
    mhMaliTabloDipnotYaz(mhGelirTablosuDipnotu(), FISNO);
}

} // namespace vx
