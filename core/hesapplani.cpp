/*
 * Derives the parent and main code of a dotted account code from its text alone, and uses them
 * both to fill blank levels in existing rows and to seed a new chart from a table compiled into
 * the program. mhHesapPlaniDoldur runs the level filling first, in a transaction that commits by
 * itself, then opens a second one for the seeding. The single-row insert works on the connection
 * dbDeri() gives, so the seeded rows belong to that second transaction. Nothing is remembered here
 * between calls: the rows in the database decide what is still to be done.
 */
#include "core/hesapplani.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"

namespace vx {

namespace {


// One seeded account; both pointers refer to string literals, so nothing is owned or freed. The
// two fields are decoded differently, the code with fromLatin1 and the name with fromUtf8, so a
// code must stay plain ASCII while a name may hold Turkish letters. Names are not unique ("120"
// and "220" are both ALICILAR), so an account is identified by its code. An entry added to the
// table reaches only firms whose chart is still empty, because a chart with rows is not seeded
// again.
struct Hesap {
    const char* kod;
    const char* ad; // UTF-8
};

// The main accounts in code order; long names are abbreviated with points.
const Hesap kHesaplar[] = {
    {"100", "KASA HESABI"},
    {"101", "ALINAN ÇEKLER"},
    {"102", "BANKALAR"},
    {"103", "VERİLEN ÇEKLER ve ÖDEME EMİRLERİ(-)"},
    {"108", "DİĞER HAZIR DEĞERLER"},
    {"110", "HİSSE SENETLERİ"},
    {"111", "ÖZEL KESİM TAHV.SEN.VE BONOLAR"},
    {"112", "KAMU KES.TAHV.SEN.VE BONOLARI"},
    {"118", "DİĞER MENKUL KIYMETLER"},
    {"119", "MENKUL KIYMET.DEĞ.DÜŞ.KARŞ.(-)"},
    {"120", "ALICILAR"},
    {"121", "ALACAK SENETLERİ"},
    {"122", "ALACAK SENETLERİ REESKONTU(-)"},
    {"126", "VERİLEN DEPOZİTO VE TEMİNATLAR"},
    {"127", "DİĞER TİCARİ ALACAKLAR"},
    {"128", "ŞÜPHELİ TİCARİ ALACAKLAR"},
    {"129", "ŞÜP.TİC.ALACAKLAR KARŞILIĞI(-)"},
    {"131", "ORTAKLARDAN ALACAKLAR"},
    {"132", "İŞTİRAKLERDEN ALACAKLAR"},
    {"133", "BAĞLI ORTAKLIKLARDAN ALACAKLAR"},
    {"135", "PERSONELDEN ALACAKLAR"},
    {"136", "DİĞER ÇEŞİTLİ ALACAKLAR"},
    {"137", "DİĞER ALAC.SENET.REESKONTU(-)"},
    {"138", "ŞÜPHELİ DİĞER ALACAKLAR"},
    {"139", "ŞÜP.DİĞER ALACAKLAR KARŞ.(-)"},
    {"150", "İLK MADDE VE MALZEME"},
    {"151", "YARI MAMULLER-ÜRETİM"},
    {"152", "MAMULLER"},
    {"153", "TİCARİ MALLAR"},
    {"157", "DİĞER STOKLAR"},
    {"158", "STOK DEĞER DÜŞÜKLÜĞÜ KARŞ.(-)"},
    {"159", "VERİLEN SİPARİŞ AVANSLARI"},
    {"170", "YILLARA YAYGIN İNŞ.VE ONR.MALY"},
    {"179", "TAŞERONLARA VERİLEN AVANSLAR"},
    {"180", "GELECEK AYLARA AİT GİDERLER"},
    {"181", "GELİR TAHAKKUKLARI"},
    {"190", "DEVREDEN KDV"},
    {"191", "İNDİRİLECEK KDV"},
    {"192", "DİĞER KDV"},
    {"193", "PEŞİN ÖDENEN VERGİ VE FONLAR"},
    {"195", "İŞ AVANSLARI"},
    {"196", "PERSONEL AVANSLARI"},
    {"197", "SAYIM VE TESELLÜM NOKSANLARI"},
    {"198", "DİĞER ÇEŞİTLİ DÖNEN VARLIKLAR"},
    {"199", "DİĞER DÖNEN VARLIK.KARŞ.(-)"},
    {"220", "ALICILAR"},
    {"221", "ALACAK SENETLERİ"},
    {"222", "ALACAK SENETLERİ REESKONTU(-)"},
    {"226", "VERİLEN DEPOZİTO VE TEMİNATLAR"},
    {"227", "DIGER TICARI ALACAKLAR"},
    {"229", "ŞÜP.ALACAKLAR KARŞILIĞI(-)"},
    {"231", "ORTAKLARDAN ALACAKLAR"},
    {"232", "İŞTİRAKLERDEN ALACAKLAR"},
    {"233", "BAĞLI ORTAKLIKLARDAN ALACAKLAR"},
    {"235", "PERSONELDEN ALACAKLAR"},
    {"236", "DİĞER ÇEŞİTLİ ALACAKLAR"},
    {"237", "DİĞER ALAC.SENET.REESKONTU(-)"},
    {"239", "ŞÜP.DİĞER ALACAKLAR KARŞ.(-)"},
    {"240", "BAĞLI MENKUL KIYMETLER"},
    {"241", "BAĞLI MEN.KIY.DEĞ.DÜŞ.KARŞ.(-)"},
    {"242", "İŞTİRAKLER"},
    {"243", "İŞTİRAKLERE SERM.TAAHHÜTL.(-)"},
    {"244", "İŞTİRAK.SERM.PAY.DEĞ.DÜŞ.K.(-)"},
    {"245", "BAĞLI ORTAKLIKLAR"},
    {"246", "BAĞLI ORTAKLIK.SERM.TAAHH.(-)"},
    {"247", "BAĞLI ORT.SERM.PAY.DEĞ.DÜŞ.(-)"},
    {"248", "DİĞER MALİ DURAN VARLIKLAR"},
    {"249", "DİĞ.MALİ DUR.VARL.KARŞ.(-)"},
    {"250", "ARAZİ VE ARSALAR"},
    {"251", "YERALTI VE YERÜSTÜ DÜZENLERİ"},
    {"252", "BİNALAR"},
    {"253", "TESİS, MAKİNE VE CİHAZLAR"},
    {"254", "TAŞITLAR"},
    {"255", "DEMİRBAŞLAR"},
    {"256", "DİĞER MADDİ DURAN VARLIKLAR"},
    {"257", "BİRİKMİŞ AMORTİSMANLAR(-)"},
    {"258", "YAPILMAKTA OLAN YATIRIMLAR"},
    {"259", "VERİLEN AVANSLAR"},
    {"260", "HAKLAR"},
    {"261", "ŞEREFİYE"},
    {"262", "KURULUŞ VE ÖRGÜTLENME GİD."},
    {"263", "ARAŞTIRMA VE GELİŞTİRME GİD."},
    {"264", "ÖZEL MALİYETLER"},
    {"267", "DİĞ.MADDİ OLMAYAN DURAN VARL."},
    {"268", "BİRİKMİŞ AMORTİSMANLAR(-)"},
    {"269", "VERİLEN AVANSLAR"},
    {"271", "ARAMA GİDERLERİ"},
    {"272", "HAZIRLIK VE GELİŞTİRME GİD."},
    {"277", "DİĞ.ÖZEL TÜKENMEYE TABİ VARL."},
    {"278", "BİRİKMİŞ TÜKENME PAYLARI(-)"},
    {"279", "VERİLEN AVANSLAR"},
    {"280", "GELECEK YILLARA AİT GİDERLER"},
    {"281", "GELİR TAHAKKUKLARI"},
    {"291", "GEL.YIL.İNDR.KAT.DEĞER VERGİSİ"},
    {"292", "DİĞER KDV"},
    {"293", "GEL.YILLAR İHTİYACI STOKLAR"},
    {"294", "ELDEN ÇIK.STOK.VE MAD.DUR.VARL"},
    {"295", "PEŞİN ÖDENEN VERGİ VE FONLAR"},
    {"297", "DİĞER ÇEŞİTLİ DURAN VARLIKLAR"},
    {"298", "STOK DEĞER DÜŞÜKLÜĞÜ KARŞ.(-)"},
    {"299", "BİRİKMİŞ AMORTİSMANLAR(-)"},
    {"300", "BANKA KREDİLERİ"},
    {"303", "UZUN VAD.KRD.ANAP.TAKS.VE FAİZ"},
    {"304", "TAHVİL ANAP.BORÇ.TAKS.VE FAİZ."},
    {"305", "ÇIKARILMIŞ BONOLAR VE SENETLER"},
    {"306", "ÇIKARILMIŞ DİĞ.MENKUL KIYMET."},
    {"308", "MENKUL KIYM.İHRAÇ FARKI(-)"},
    {"309", "DİĞER MALİ BORÇLAR"},
    {"320", "SATICILAR"},
    {"321", "BORÇ SENETLERİ"},
    {"322", "BORÇ SENETLERİ REESKONTU(-)"},
    {"326", "ALINAN DEPOZİTO VE TEMİNATLAR"},
    {"329", "DİĞER TİCARİ BORÇLAR"},
    {"331", "ORTAKLARA BORÇLAR"},
    {"332", "İŞTİRAKLERE BORÇLAR"},
    {"333", "BAĞLI ORTAKLIKLARA BORÇLAR"},
    {"335", "PERSONELE BORÇLAR"},
    {"336", "DİĞER ÇEŞİTLİ BORÇLAR"},
    {"337", "DİĞER BORÇ SENETLERİ REESK.(-)"},
    {"340", "ALINAN SİPARİŞ AVANSLARI"},
    {"349", "ALINAN DİĞER AVANSLAR"},
    {"350", "YILLARA YAY.İNŞ.ONR.HAKE.BEDL."},
    {"360", "ÖDENECEK VERGİ VE FONLAR"},
    {"361", "ÖDENECEK SOSYAL GÜV.KESİNTİL."},
    {"368", "VAD.GEÇ.ERT.TAKS.VERGİ VE YÜK."},
    {"369", "ÖDENECEK DİĞER YÜKÜMLÜLÜKLER"},
    {"370", "DÖN.KARI VERGİ VE YAS.YÜK.KRŞ."},
    {"371", "DÖN.KAR.PEŞ.ÖD.VER.VE YÜK.(-)"},
    {"372", "KIDEM TAZMİNATI KARŞILIĞI"},
    {"373", "MALİYET GİDERLERİ KARŞILIĞI"},
    {"379", "DİĞER BORÇ VE GİDER KARŞILIK."},
    {"380", "GELECEK AYLARA AİT GELİRLER"},
    {"381", "GİDER TAHAKKUKLARI"},
    {"391", "HESAPLANAN KDV"},
    {"392", "DİĞER KDV"},
    {"393", "MERKEZ VE ŞUBELER CARİ HESABI"},
    {"397", "SAYIM VE TESELLÜM FAZLALARI"},
    {"399", "DİĞER ÇEŞİTLİ YAB.KAYNAKLAR"},
    {"400", "BANKA KREDİLERİ"},
    {"405", "ÇIKARILMIŞ TAHVİLLER"},
    {"407", "ÇIKARILMIŞ DİĞ.MENKUL KIYMET."},
    {"408", "MENKUL KIYM.İHRAÇ FARKI(-)"},
    {"409", "DİĞER MALİ BORÇLAR"},
    {"420", "SATICILAR"},
    {"421", "BORÇ SENETLERİ"},
    {"422", "BORÇ SENETLERİ REESKONTU(-)"},
    {"426", "ALINAN DEPOZİTO VE TEMİNATLAR"},
    {"429", "DİĞER TİCARİ BORÇLAR"},
    {"431", "ORTAKLARA BORÇLAR"},
    {"432", "İŞTİRAKLERE BORÇLAR"},
    {"433", "BAĞLI ORTAKLIKLARA BORÇLAR"},
    {"436", "DİĞER ÇEŞİTLİ BORÇLAR"},
    {"437", "DİĞER BORÇ SENETLERİ REESK.(-)"},
    {"438", "KAMUYA ERT.VEYA TAKS.BORÇLAR"},
    {"440", "ALINAN SİPARİŞ AVANSLARI"},
    {"449", "ALINAN DİĞER AVANSLAR"},
    {"472", "KIDEM TAZMİNATI KARŞILIĞI"},
    {"479", "DİĞER BORÇ VE GİDER KARŞILIK."},
    {"480", "GELECEK YILLARA AİT GELİRLER"},
    {"481", "GİDER TAHAKKUKLARI"},
    {"492", "GEL.YIL.ERT./TERKİN EDİL.KDV"},
    {"493", "TESİSE KATILMA PAYLARI"},
    {"499", "DİĞ.ÇEŞİTLİ UZUN VAD.YAB.KAYN."},
    {"500", "SERMAYE"},
    {"501", "ÖDENMEMİŞ SERMAYE(-)"},
    {"520", "HİSSE SENEDİ İHRAÇ PRİMLERİ"},
    {"521", "HİSSE SENEDİ İPTAL KARLARI"},
    {"522", "M.D.V.YENİDEN DEĞERL.ARTIŞLARI"},
    {"523", "İŞTİRAK.YENİDEN DEĞ.ARTIŞLARI"},
    {"529", "DİĞER SERMAYE YEDEKLERİ"},
    {"540", "YASAL YEDEKLER"},
    {"541", "STATÜ YEDEKLERİ"},
    {"542", "OLAĞANÜSTÜ YEDEKLER"},
    {"548", "DİĞER KAR YEDEKLERİ"},
    {"549", "ÖZEL FONLAR"},
    {"570", "GEÇMİŞ YILLAR KARLARI"},
    {"580", "GEÇMİŞ YILLAR ZARARLARI(-)"},
    {"590", "DÖNEM NET KARI"},
    {"591", "DÖNEM NET ZARARI(-)"},
    {"600", "YURTİÇİ SATIŞLAR"},
    {"601", "YURTDIŞI SATIŞLAR"},
    {"602", "DİĞER GELİRLER"},
    {"610", "SATIŞTAN İADELER(-)"},
    {"611", "SATIŞ İSKONTOLARI(-)"},
    {"612", "DİĞER İNDİRİMLER(-)"},
    {"620", "SATILAN MAMULLER MALİYETİ(-)"},
    {"621", "SATILAN TİC.MALLAR MALİYETİ(-)"},
    {"622", "SATILAN HİZMET MALİYETİ(-)"},
    {"623", "DİĞER SATIŞLARIN MALİYETİ(-)"},
    {"630", "ARAŞT.VE GELİŞTİRME GİD.(-)"},
    {"631", "PAZ.SATIŞ VE DAĞITIM GİD.(-)"},
    {"632", "GENEL YÖNETİM GİDERLERİ(-)"},
    {"640", "İŞTİRAKLERDEN TEMETTÜ GEL."},
    {"641", "BAĞLI ORT.TEMETTÜ GELİRLERİ"},
    {"642", "FAİZ GELİRLERİ"},
    {"643", "KOMİSYON GELİRLERİ"},
    {"644", "KONUSU KALMAYAN KARŞILIKLAR"},
    {"645", "MENKUL KIYMET SATIŞ KARLARI"},
    {"646", "KAMBİYO KARLARI"},
    {"647", "REESKONT FAİZ GELİRLERİ"},
    {"649", "DİĞER OLAĞAN GELİR VE KARLAR"},
    {"653", "KOMİSYON GİDERLERİ(-)"},
    {"654", "KARŞILIK GİDERLERİ(-)"},
    {"655", "MENKUL KIY.SATIŞ ZARARLARI(-)"},
    {"656", "KAMBİYO ZARARLARI(-)"},
    {"657", "REESKONT FAİZ GİDERLERİ(-)"},
    {"659", "DİĞ.OLAĞAN GİDER VE ZARAR.(-)"},
    {"660", "KISA VADELİ BORÇLANMA GİD.(-)"},
    {"661", "UZUN VADELİ BORÇLANMA GİD.(-)"},
    {"671", "ÖNCEKİ DÖNEM GELİR VE KARLARI"},
    {"679", "DİĞER OLAĞANDIŞI GELİR VE KAR."},
    {"680", "ÇALIŞMAYAN KISIM GİD.ZARAR.(-)"},
    {"681", "ÖNCEKİ DÖN.GİDER VE ZARAR.(-)"},
    {"689", "DİĞ.OLAĞANDIŞI GİD.VE ZAR.(-)"},
    {"690", "DÖNEM KARI VEYA ZARARI"},
    {"691", "DÖN.KARI VERGİ VE YAS.YÜK.KRŞ."},
    {"692", "DÖNEM NET KARI VEYA ZARARI"},
    {"700", "MALİYET MUH.BAĞLANTI HESABI"},
    {"701", "MALİYET MUH.YANSITMA HESABI"},
    {"710", "DİREKT İLK MADDE VE MALZ.GİD."},
    {"711", "DİR.İLK MAD.VE MALZ.YANS.HS."},
    {"712", "DİR.İLK MAD.MALZ.FİYAT FARKI"},
    {"713", "DİR.İLK MAD.MALZ.MİKTAR FARKI"},
    {"720", "DİREKT İŞÇİLİK GİDERLERİ"},
    {"721", "DİR.İŞÇİLİK GİD.YANSITMA HS."},
    {"722", "DİREKT İŞÇİLİK ÜCRET FARKLARI"},
    {"723", "DİREKT İŞÇİLİK SÜRE FARKLARI"},
    {"730", "GENEL ÜRETİM GİDERLERİ"},
    {"731", "GENEL ÜRETİM GİD.YANSITMA HS."},
    {"732", "GENEL ÜRETİM GİD.BÜTÇE FARK."},
    {"733", "GEN.ÜRET.GİD.VERİMLİLİK FARK."},
    {"734", "GEN.ÜRET.GİD.KAPASİTE FARK."},
    {"740", "HİZMET ÜRETİM MALİYETİ"},
    {"741", "HİZMET ÜRETİM MAL.YANSITMA HS."},
    {"742", "HİZMET ÜRETİM MALİYETİ FARK."},
    {"750", "ARAŞTIRMA VE GELİŞTİRME GİD."},
    {"751", "ARŞ.GEL.GİD.YANSITMA HESABI"},
    {"752", "ARŞ.GEL.GİDER FARKLARI"},
    {"760", "PAZ.SATIŞ VE DAĞITIM GİDERLERİ"},
    {"761", "PAZ.SAT.DAĞ.GİD.YANSITMA HS."},
    {"762", "PAZ.SAT.DAĞ.GİDER FARKLARI"},
    {"770", "GENEL YÖNETİM GİDERLERİ"},
    {"771", "GENEL YÖNETİM GİD.YANSITMA HS."},
    {"772", "GENEL YÖNETİM GİDER FARKLARI"},
    {"780", "FİNANSMAN GİDERLERİ"},
    {"781", "FİNANSMAN GİD.YANSITMA HESABI"},
    {"782", "FİNANSMAN GİDERLERİ FARKLARI"},
    {"790", "İLK MADDE VE MALZEME GİDERLERİ"},
    {"791", "İŞÇİ ÜCRET VE GİDERLERİ"},
    {"792", "MEMUR ÜCRET VE GİDERLERİ"},
    {"793", "DIŞ.SAĞLANAN FAYDA VE HİZMET."},
    {"794", "ÇEŞİTLİ GİDERLER"},
    {"795", "VERGİ, RESİM VE HARÇLAR"},
    {"796", "AMORTİSMANLAR VE TÜKENME PAYL."},
    {"797", "FİNANSMAN GİDERLERİ"},
    {"798", "GİDER ÇEŞİTLERİ YANSITMA HS."},
    {"799", "ÜRETİM MALİYETİ"},
};

// Every value is a named placeholder, so an account name with an apostrophe or a percent sign
// needs no escaping. The names after the colons must match the keys bound in mhHesapPlaniSatirEkle
// letter for letter.
const QString kSatirEkle =
    QStringLiteral("insert into MHHESAPPLAN (HESAPKODU,HESAPADI,AKTIF,HESAPTURU,HESAPTIPI,USTHESAPKODU,ANAHESAPKODU) "
                   "values (:HESAPKODU,:HESAPADI,:AKTIF,:HESAPTURU,:HESAPTIPI,:USTHESAPKODU,:ANAHESAPKODU)");

// Names one table with dotted codes and the three columns the level filling needs. The names are
// pasted into the SQL text, since a table or column cannot be bound as a value; they must
// therefore stay constants of the program and never come from input.
struct LevelColumns {
    const char* table;
    const char* code;
    const char* parent;
    const char* main;
};
// Another table with dotted codes joins the level filling by one more entry here; the loop has
// nothing that is special to either table. The names go into the SQL unquoted, so PostgreSQL folds
// them to lower case.
const LevelColumns kLevelTables[] = {{"MHHESAPPLAN", "HESAPKODU", "USTHESAPKODU", "ANAHESAPKODU"},
                                     {"MHMASRAF", "MASMERKOD", "USTMASKODU", "ANAMASKODU"}};

} // namespace

// Opens no transaction of its own, so a caller that inserts several rows decides whether they
// stand or fall together. The two level codes are not parameters, which keeps a caller from
// storing levels that disagree with the code: "120.01.005" is stored with the parent "120.01" and
// the main code "120". Whether a parent row exists is not checked here.
void mhHesapPlaniSatirEkle(const QString& HESAPKODU, const QString& HESAPADI, const QString& AKTIF,
                           const QString& HESAPTURU, const QString& HESAPTIPI)
{
    dbDeri().connection().exec(kSatirEkle, {{QStringLiteral("HESAPKODU"), HESAPKODU},
                             {QStringLiteral("HESAPADI"), HESAPADI},
                             {QStringLiteral("AKTIF"), AKTIF},
                             {QStringLiteral("HESAPTURU"), HESAPTURU},
                             {QStringLiteral("HESAPTIPI"), HESAPTIPI},
                             {QStringLiteral("USTHESAPKODU"), parentCode(HESAPKODU)},
                             {QStringLiteral("ANAHESAPKODU"), mainCode(HESAPKODU)}});
}

// Cuts at the last point, so each call climbs one level: "120.01.005" gives "120.01", that gives
// "120", and "120" gives itself. A loop that climbs the tree must stop when the result equals its
// input, not when it is empty.
QString parentCode(const QString& code)
{
    const qsizetype dot = code.lastIndexOf(u'.');
    return dot < 0 ? code : code.left(dot);
}

// Cuts at the first point and so reaches the top in one step: "120.01.005" gives "120" directly.
// For a code with a single point it agrees with parentCode. An empty code has no point and comes
// back empty.
QString mainCode(const QString& code)
{
    const qsizetype dot = code.indexOf(u'.');
    return dot < 0 ? code : code.left(dot);
}

// Works in two passes for each table: it first collects the codes of the rows with a blank level,
// then updates them one code at a time. A second run finds only rows that came in blank since, or
// whose derived level is itself empty, such as a row with an empty code.
void mhKodSeviyeleriDoldur()
{
    Database& db = dbDeri().connection();
    // Covers both tables, so an error in the second one leaves the scope before the commit and the
    // first table's updates do not stand alone.
    Transaction tr(db);
    for (const LevelColumns& t : kLevelTables) {
        const QString table = QString::fromLatin1(t.table), code = QString::fromLatin1(t.code),
                      parent = QString::fromLatin1(t.parent), main = QString::fromLatin1(t.main);
        // The check must come before the select, because a statement on a table that does not
        // exist would raise an error and end the run for the other table too.
        if (!db.tableExists(table)) continue;
        // The codes are copied out and the query ends with the inner block, so no cursor is open
        // on the table while the updates below change the very columns its condition tests.
        QStringList codes;
        {
            // COALESCE makes NULL and the empty string count alike. One blank level is enough to
            // select a row, and the update then writes both, so a parent code that was already
            // filled is replaced by the derived one when only the main code was missing.
            Query q(db, QStringLiteral("select %1 from %2 where COALESCE(%3,'')='' or COALESCE(%4,'')=''")
                            .arg(code, table, parent, main));
            q.exec();
            while (q.next()) codes << q.value(0).toString();
        }
        // The arguments stand in another order than in the select above: here %1 is the table and
        // %4 the code column, there %1 is the code column and %2 the table. For the chart the text
        // becomes "update MHHESAPPLAN set USTHESAPKODU=:UST, ANAHESAPKODU=:ANA where
        // HESAPKODU=:KOD". It is built once for each table and only the bound values change.
        const QString update = QStringLiteral("update %1 set %2=:UST, %3=:ANA where %4=:KOD").arg(table, parent, main, code);
        for (const QString& k : codes)
            db.exec(update, {{QStringLiteral("UST"), parentCode(k)}, {QStringLiteral("ANA"), mainCode(k)},
                             {QStringLiteral("KOD"), k}});
    }
    tr.commit();
}

// Can be run at every start: with a filled chart it costs the level filling and one select.
void mhHesapPlaniDoldur()
{
    // Stands outside the transaction below, so the levels it fills stay even when the seeding
    // fails or is not needed. The seeded rows do not need it, as they are inserted with their
    // levels.
    mhKodSeviyeleriDoldur();
    Database& db = dbDeri().connection();
    Transaction tr(db);
    // An invalid value means that the select found no row. Reading one code is enough to decide,
    // so the table is not counted. The early return skips the commit, which loses nothing because
    // this transaction has written nothing yet.
    if (db.scalar(QStringLiteral("select HESAPKODU from MHHESAPPLAN LIMIT 1")).isValid()) return;
    for (const Hesap& h : kHesaplar) {
        const QString kod = QString::fromLatin1(h.kod);
        // Only "100" gets the type "0" and the kind "01"; the other entries get "2" and "99". A
        // second account of that sort needs this test changed as well as the table, since the
        // table does not carry these two values.
        const bool kasa = kod == QLatin1String("100");
        // No code in the table has a point, so each seeded row is its own parent and its own main
        // account: "320" is stored with "320" in all three code columns.
        mhHesapPlaniSatirEkle(kod, QString::fromUtf8(h.ad), QStringLiteral("E"),
                              kasa ? QStringLiteral("0") : QStringLiteral("2"),
                              kasa ? QStringLiteral("01") : QStringLiteral("99"));
    }
    // Reached only after the last insert. An error in any of them leaves the function earlier, and
    // the next run then meets an empty chart and starts again from the first entry.
    tr.commit();
}

} // namespace vx
