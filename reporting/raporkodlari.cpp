/*
 * Turns a report code into a configured query: one static table holds, per code, the main table,
 * the joins, a fixed condition and option bits. mrsYapilandir looks the code up, rewrites the
 * condition markers into the SQL of the query's own database dialect and fills the ReportQuery it
 * is given. The other public functions read the same table through the same lookup or list its
 * codes, so a report is added or changed by editing its row. An unknown code is an ordinary
 * answer, false or an empty string, while a refused caller condition throws DbError.
 */
#include "reporting/mrsmodel.h"

#include "core/db/database.h"
#include "core/db/dberror.h"

#include <QRegularExpression>

#include <vector>

namespace vx {

namespace {

// Each option is its own bit, so a row combines them with | and the code tests one with &.
// R_SERINOKONT, for instance, carries 2 | 4 | 8 = 14, and 14 & 4 is nonzero, so it is grouped. A
// new option needs the next unused power of two, 32.
enum : unsigned {
    // Without this bit the caller's condition is ignored silently. The rows that carry it have an
    // empty fixed condition, so the replacement loses nothing; a row with both would drop its own
    // condition whenever the caller passes one.
    kEkWhere = 1,     // the caller's extra WHERE becomes the fixed condition
    kServisKarti = 2, // a row's KODU opens the customer service card
    kGrupla = 4,      // grouped by every plain column
    kDetayListe = 8,  // the installed systems sharing a serial number, under the list
    // Only mrsRaporSunulur looks at this bit: mrsYapilandir configures such a code like any other,
    // and mrsRaporKodlari lists it too.
    kSunulmaz = 16,   // configured, but no menu entry or form opens it
};

// One row of the table. The strings are UTF-8 literals, some with Turkish letters inside SQL
// values such as 'Alınan', so they have to be read with QString::fromUtf8 and the source has to
// stay UTF-8 for the comparisons to match the stored data.
struct ReportCode {
    const char* code;
    const char* mainTable;
    // Tables read beside the main one without a join entry; empty for most reports. The link to
    // the main table then has to stand in the fixed condition, as ARZ_BH.REFNO=ARZ_B.REFNO does
    // for R_BITKIDETAYL; otherwise every row of one would pair with every row of the other. For
    // the same reason such a row must not take kEkWhere, which would replace that link.
    const char* secondTables;
    // Pairs of a table and its ON condition, handed over in this order. A condition may name a
    // table joined earlier in the list: R_SISLIS_B3 reaches KART through BTAKIPM.KODU, so BTAKIPM
    // comes first. Keep that order when inserting a join.
    std::vector<std::pair<const char*, const char*>> joins;
    const char* fixed; // %NOW% the current time; %ANDATE(date,time)% a date and a time of day as one sortable text
    unsigned options;
};

// In the order the codes are looked up.
const std::vector<ReportCode>& reportCodes()
{
    // Built once, on the first call, and constant until the program ends, which is why find can
    // hand out pointers into it.
    static const std::vector<ReportCode> codes = {
        {"R_ARIZALIS", "ARZ", "",
         {{"KART", "ARZ.KODU=KART.KODU"}, {"TEKNIKT", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}, {"TEKPROJE", "ARZ.PRJNO=TEKPROJE.PRJNO"}, {"STOK", "(select STOKKOD from TEKNIKT X where X.KODU=ARZ.KODU and X.SISNO=ARZ.SISNO)=STOK.STOKKOD"}, {"PERS", "ARZ.TEKN=PERS.PKODU"}},
         "",
         kEkWhere},
        {"R_ARIZACALLIS", "ARZ", "",
         {{"KART", "ARZ.KODU=KART.KODU"}, {"TEKNIKT", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}},
         "",
         kServisKarti},
        {"R_ARIZAMLZ", "ARZ", "",
         {{"KART", "ARZ.KODU=KART.KODU"}, {"TEKNIKT", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}, {"STKFIS", "ARZ.AFIS=STKFIS.AFIS and COALESCE(STKFIS.AFIS,0)>0"}},
         "",
         kServisKarti},
        {"R_ARIZAMLZ3", "STOKHAR", "ARZ",
         {{"STOK", "STOKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "ARZ.KODU=KART.KODU"}, {"TEKNIKT", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}},
         "((STOKHAR.FISNO=ARZ.FATREFNO and COALESCE(ARZ.FATREFNO,0)<>0) OR (STOKHAR.IFISNO=ARZ.IREFNO and COALESCE(ARZ.IREFNO,0)<>0))",
         kServisKarti},
        {"R_ARIZAMLZ2", "STOKHAR_ARZ", "",
         {{"ARZ", "ARZ.AFIS=STOKHAR_ARZ.AFIS"}, {"STOK", "STOK.STOKKOD=STOKHAR_ARZ.STOKKOD"}, {"KART", "KART.KODU=STOKHAR_ARZ.KODU"}, {"TEKNIKT", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}},
         "",
         kServisKarti},
        {"R_BITKIBAKIML", "ARZ_B", "",
         {{"KART", "ARZ_B.KODU=KART.KODU"}},
         "",
         kServisKarti | kSunulmaz},
        {"R_BITKIDETAYL", "ARZ_BH", "ARZ_B",
         {{"KART", "ARZ_B.KODU=KART.KODU"}},
         "ARZ_BH.REFNO=ARZ_B.REFNO",
         kServisKarti | kSunulmaz},
        {"R_SISLIS", "TEKNIKT", "",
         {{"KART", "TEKNIKT.KODU=KART.KODU"}, {"STOK", "TEKNIKT.STOKKOD=STOK.STOKKOD"}},
         "",
         kServisKarti},
        {"R_SERINOKONT", "TEKNIKT", "",
         {{"ARZ", "ARZ.KODU=TEKNIKT.KODU and ARZ.SISNO=TEKNIKT.SISNO"}},
         "(select count(*) from TEKNIKT X where  (    (COALESCE(X.SERINO,'')<>''  and X.SERINO  = TEKNIKT.SERINO)   or (COALESCE(X.SERINO2,'')<>'' and X.SERINO2 = TEKNIKT.SERINO2)   or (COALESCE(X.SERINO3,'')<>'' and X.SERINO3 = TEKNIKT.SERINO3) ) and ((COALESCE(X.KODU,'') || COALESCE(X.SISNO,''))<>(COALESCE(TEKNIKT.KODU,'') || COALESCE(TEKNIKT.SISNO,''))))>0",
         kServisKarti | kGrupla | kDetayListe},
        {"R_SISLIS_G1", "TEKNIKT", "",
         {{"KART", "TEKNIKT.KODU=KART.KODU"}},
         "TEKNIKT.GBITTAR<=%NOW%",
         kServisKarti},
        {"R_SISLIS_G2", "TEKNIKT", "",
         {{"KART", "TEKNIKT.KODU=KART.KODU"}},
         "",
         kServisKarti},
        {"R_SISLIS_G3", "TEKNIKT", "",
         {{"KART", "TEKNIKT.KODU=KART.KODU"}},
         "TEKNIKT.GBITTAR>%NOW%",
         kServisKarti},
        {"R_KARTLIS", "KART", "",
         {{"TEKNIKT", "KART.KODU=TEKNIKT.KODU"}, {"STOK", "TEKNIKT.STOKKOD=STOK.STOKKOD"}},
         "KART.CKP='K'",
         kServisKarti | kGrupla},
        {"R_SISLIS_B1", "BTAKIPM", "",
         {{"KART", "BTAKIPM.KODU=KART.KODU"}, {"TEKNIKT", "BTAKIPM.KODU=TEKNIKT.KODU and (select SISNO from BTAKIPMGH where BTAKIPM.BTAKIPMNO=BTAKIPMGH.BTAKIPMNO LIMIT 1)=TEKNIKT.SISNO"}},
         "BTAKIPM.BITTAR<=%NOW%",
         kServisKarti},
        {"R_SISLIS_B2", "BTAKIPM", "",
         {{"KART", "BTAKIPM.KODU=KART.KODU"}, {"TEKNIKT", "BTAKIPM.KODU=TEKNIKT.KODU and (select SISNO from BTAKIPMGH where BTAKIPM.BTAKIPMNO=BTAKIPMGH.BTAKIPMNO LIMIT 1)=TEKNIKT.SISNO"}},
         "BTAKIPM.KAPALI<>'E'",
         kServisKarti},
        {"R_SISLIS_B3", "BTAKIPH", "",
         {{"BTAKIPM", "BTAKIPM.BTAKIPMNO=BTAKIPH.BTAKIPMNO"}, {"ARZ", "BTAKIPH.AFIS=ARZ.AFIS"}, {"KART", "BTAKIPM.KODU=KART.KODU"}},
         "",
         kServisKarti},
        {"R_SISLIS_F1", "BTAKIPMF", "",
         {{"KART", "BTAKIPMF.KODU=KART.KODU"}, {"TEKNIKT", "BTAKIPMF.KODU=TEKNIKT.KODU and BTAKIPMF.SISNO=TEKNIKT.SISNO"}},
         "",
         kServisKarti | kSunulmaz},
        {"R_YEDPAR_LIST", "SERYEDPAR", "",
         {},
         "",
         kSunulmaz},
        {"R_MALZEME_HAREKET_RAP", "STOKHAR", "",
         {{"STOK", "STOKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "STOKHAR.KODU=KART.KODU"}, {"STKFIS", "STOKHAR.FISNO=STKFIS.FISNO"}, {"STOKLOT", "STOKHAR.LOTNO=STOKLOT.LOTNO"}, {"DEPO", "STOKHAR.DEPOKOD=DEPO.DEPOKOD"}, {"STOKHAR_SNO", "STOKHAR.REFNO=STOKHAR_SNO.STHARREFNO"}, {"TEKPROJE", "STOKHAR.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_STOKLOT_LISTE", "STOKHAR", "",
         {{"STOK", "STOKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "STOKHAR.KODU=KART.KODU"}, {"STKFIS", "STOKHAR.FISNO=STKFIS.FISNO"}, {"STOKLOT", "STOKHAR.LOTNO=STOKLOT.LOTNO"}, {"DEPO", "STOKHAR.DEPOKOD=DEPO.DEPOKOD"}, {"STOKHAR_SNO", "STOKHAR.REFNO=STOKHAR_SNO.STHARREFNO"}, {"TEKPROJE", "STOKHAR.PRJNO=TEKPROJE.PRJNO"}},
         "COALESCE(STOKHAR.LOTNO,'')<>''",
         0},
        {"R_URETIM_SARFL", "STOKHAR", "",
         {{"STOK", "STOKHAR.STOKKOD=STOK.STOKKOD"}, {"STKFIS", "STOKHAR.FISNO=STKFIS.FISNO"}, {"DEPO", "STOKHAR.DEPOKOD=DEPO.DEPOKOD"}},
         "FISTURU='İç sarf'",
         0},
        {"R_GORUSME_RAP", "GORUSMELER", "",
         {{"KART", "GORUSMELER.KODU=KART.KODU"}},
         "COALESCE(AKTTUR,'')<>'S'",
         0},
        {"R_PZR_KARTLIS2", "KART", "",
         {{"SEHIR", "SEHIR.SEHIR=KART.SEHIR"}},
         "KART.CKP='P'",
         0},
        {"R_PZR_KARTLIS", "GORUSMELER", "",
         {{"KART", "GORUSMELER.KODU=KART.KODU"}},
         "COALESCE(AKTTUR,'')<>'S'",
         0},
        {"R_PZR_AKTRPR2", "GORUSMELER", "",
         {{"KART", "GORUSMELER.KODU=KART.KODU"}},
         "%ANDATE(GORUSMELER.TARIH,GORUSMELER.BITSAAT)% = (select MAX(%ANDATE(X.TARIH,X.BITSAAT)%) FROM  GORUSMELER X where X.KODU=GORUSMELER.KODU group by X.KODU)",
         0},
        {"R_PZR_AKTRPR3", "KART", "",
         {},
         "KART.CKP='P' and (SELECT COUNT(*) FROM GORUSMELER WHERE GORUSMELER.KODU=KART.KODU)=0",
         0},
        {"R_PZR_AKT4", "STOKHAR_PRM", "",
         {{"STOK", "STOK.STOKKOD=STOKHAR_PRM.URUN"}, {"GORUSMELER", "GORUSMELER.GORUSNO=STOKHAR_PRM.PRMREFNO"}, {"KART", "GORUSMELER.KODU=KART.KODU"}},
         "",
         0},
        {"R_PZR_KISILER", "KART", "",
         {},
         "KART.CKP='Y'",
         0},
        {"R_SIPARIS_RAPM", "SIPM", "",
         {{"KART", "SIPM.KODU=KART.KODU"}},
         "",
         0},
        {"R_SIPARIS_RESERRAP", "SIPH", "",
         {{"SIPM", "SIPH.SIPNO=SIPM.SIPNO"}, {"KART", "SIPH.KODU=KART.KODU"}, {"STOK", "SIPH.STOKKOD=STOK.STOKKOD"}, {"TEKPROJE", "SIPH.PRJNO=TEKPROJE.PRJNO"}},
         "COALESCE(SIPH.REZERVE,'')='E' and COALESCE(SIPH.KAPALI,'')<>'E' and SIPH.FISTURU='Alınan'",
         0},
        {"R_SIPARIS_RAP", "SIPH", "",
         {{"SIPM", "SIPH.SIPNO=SIPM.SIPNO"}, {"KART", "SIPH.KODU=KART.KODU"}, {"STOK", "SIPH.STOKKOD=STOK.STOKKOD"}, {"TEKPROJE", "SIPH.PRJNO=TEKPROJE.PRJNO"}},
         "",
         0},
        {"R_CARI_KARTLIS", "KART", "",
         {{"SEHIR", "SEHIR.SEHIR=KART.SEHIR"}},
         "KART.CKP='K'",
         0},
        {"R_CARI_KONTROL", "KARTSORU", "",
         {{"KART", "KARTSORU.KODU=KART.KODU"}},
         "",
         0},
        {"R_CARI_HAREKET_MRS", "CARIHAR", "",
         {{"KART", "CARIHAR.KODU=KART.KODU"}, {"TEKPROJE", "CARIHAR.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_KASA_HAREKET_MRS", "KASAH", "",
         {{"KART", "KASAH.KODU=KART.KODU"}, {"KASAMASRAF", "KASAH.MASKOD=KASAMASRAF.MASKOD"}, {"TEKPROJE", "KASAH.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_BNK_HAREKET_MRS", "BANKAH", "",
         {{"BANKA", "BANKAH.BKODU=BANKA.BKODU"}},
         "",
         kEkWhere},
        {"R_KREDI_HAREKET_MRS", "KKH", "",
         {{"KKM", "KKH.REFNOM=KKM.REFNO"}, {"BANKA", "BANKA.BKODU= (SELECT BKODU from KKM where KKM.REFNO=KKH.REFNOM)"}, {"KART", "KART.KODU = (SELECT KODU from KKM where KKM.REFNO=KKH.REFNOM)"}},
         "",
         kEkWhere},
        {"R_CARI_BAYILIS", "KART", "",
         {},
         "KART.CKP='B'",
         0},
        {"R_IRSALIYE_LISTE", "IRSM", "",
         {{"KART", "IRSM.KODU=KART.KODU"}},
         "",
         0},
        {"R_IRSALIYE_HAR", "STOKHAR", "",
         {{"STOK", "STOKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "STOKHAR.KODU=KART.KODU"}, {"IRSM", "STOKHAR.IFISNO=IRSM.FISNO"}, {"DEPO", "STOKHAR.DEPOKOD=DEPO.DEPOKOD"}, {"STOKHAR_SNO", "STOKHAR.REFNO=STOKHAR_SNO.STHARREFNO"}, {"TEKPROJE", "STOKHAR.PRJNO=TEKPROJE.PRJNO"}},
         "(COALESCE(STOKHAR.IFISNO,0)>0)",
         0},
        {"R_IRSALIYE_FATURALANMAMIS", "IRSM", "",
         {{"KART", "IRSM.KODU=KART.KODU"}},
         "COALESCE(IRSM.FATFISNO,0)<1",
         0},
        {"R_TEKLIF_LISTE", "TEKLIF", "",
         {{"KART", "TEKLIF.KODU=KART.KODU"}},
         "TEKLIF.FISTURU='Verilen'",
         0},
        {"R_TEKLIF_ALISTE", "TEKLIF", "",
         {{"KART", "TEKLIF.KODU=KART.KODU"}},
         "TEKLIF.FISTURU='Alınan'",
         0},
        {"R_TEKHAR_LISTE", "TEKHAR", "",
         {{"TEKLIF", "TEKHAR.FISNO=TEKLIF.FISNO"}, {"STOK", "TEKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "TEKLIF.KODU=KART.KODU"}, {"TEKPROJE", "TEKHAR.PRJNO=TEKPROJE.PRJNO"}},
         "(select COALESCE(STOKTIPI,'') from STOK where STOK.STOKKOD=TEKHAR.STOKKOD)<>'P' and TEKHAR.FISTURU='Verilen'",
         0},
        {"R_TEKHAR_ALIST", "TEKHAR", "TEKLIF",
         {{"STOK", "TEKHAR.STOKKOD=STOK.STOKKOD"}, {"KART", "TEKLIF.KODU=KART.KODU"}, {"TEKPROJE", "TEKHAR.PRJNO=TEKPROJE.PRJNO"}},
         "TEKHAR.FISNO=TEKLIF.FISNO and (select COALESCE(STOKTIPI,'') from STOK where STOK.STOKKOD=TEKHAR.STOKKOD)<>'P' and TEKHAR.FISTURU='Alınan'",
         0},
        {"R_TEKPRJ_LISTE", "TEKPROJE", "",
         {{"KART", "TEKPROJE.KODU=KART.KODU"}},
         "",
         0},
        {"R_TEKPRJ_OZETLST", "TEKPROJE", "",
         {{"KART", "TEKPROJE.KODU=KART.KODU"}},
         "",
         0},
        {"R_TEKPRJSM_LISTE", "TEKPRJSH", "",
         {{"TEKPROJE", "TEKPRJSH.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_TEKPRJPLNM_LISTE", "TEKPRJPLN", "",
         {{"TEKPROJE", "TEKPRJPLN.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_ISTAKIP_RAP", "ISTAKIP", "",
         {{"KART", "ISTAKIP.KODU=KART.KODU"}},
         "",
         0},
        {"R_TEKPRJ_MASRAF", "TEKPROJEMASRAF", "",
         {{"KART", "TEKPROJEMASRAF.KODU=KART.KODU"}, {"TEKPROJE", "TEKPROJEMASRAF.PRJNO=TEKPROJE.PRJNO"}},
         "",
         kEkWhere},
        {"R_OPLAN_SIPLIST", "SIPM", "",
         {{"KART", "SIPM.KODU=KART.KODU"}},
         "SIPM.FISTURU='Alınan' AND SIPM.SIPNO NOT IN (SELECT ODEMEPLNM.SIPNO FROM ODEMEPLNM WHERE COALESCE(ODEMEPLNM.SIPNO,0)>0)",
         0},
        {"R_FATURA_FATLIST_MRS", "STKFIS", "",
         {{"KART", "STKFIS.KODU=KART.KODU"}},
         "",
         0},
        {"R_PERS_LISTESI", "PERS", "",
         {},
         "",
         0},
        {"R_PERS_IZINLIST2", "PERSIZIN", "",
         {{"PERS", "PERSIZIN.PKODU=PERS.PKODU"}},
         "",
         0},
        {"R_YSER_SERL", "KART", "",
         {},
         "KART.CKP='S'",
         0},
        {"R_SEYAHATL", "SEYAHAT", "",
         {{"KART", "SEYAHAT.KODU=KART.KODU"}},
         "",
         0},
        {"R_KALITE_DENETLIST", "SORUFORMM", "",
         {},
         "COALESCE(ANKETMI,'H')='H'",
         0},
        {"R_KALITE_DENETH", "SORUFORMH", "",
         {{"SORUFORMM", "SORUFORMM.ANKETNO=SORUFORMH.ANKETNO"}, {"KART", "SORUFORMM.KODU=KART.KODU"}, {"SORUFORM", "SORUFORMM.FORMNO=SORUFORM.FORMNO"}, {"SORUFORH", "SORUFORMM.FORMNO=SORUFORH.FORMNO AND SORUFORMH.SIRANO=SORUFORH.SIRANO"}},
         "COALESCE(SORUFORMM.ANKETMI,'H')='H' AND COALESCE(SORUFORMH.ACIKM,'')<>''",
         0},
        {"R_KALITE_SIKLIST", "SIKAYET", "",
         {{"SIKESKDURUMVIEW", "SIKAYET.REFNO=SIKESKDURUMVIEW.SKREFNO"}, {"KART", "SIKAYET.KODU=KART.KODU"}},
         "",
         0},
        {"R_KALITE_SIKESKLIST", "SIKAYETESK", "",
         {{"SIKAYET", "SIKAYET.REFNO=SIKAYETESK.SKREFNO"}, {"KART", "SIKAYETESK.KODU=KART.KODU"}},
         "",
         0},
        {"R_KALITE_ANKET", "SORUFORMM", "",
         {{"KART", "SORUFORMM.KODU=KART.KODU"}},
         "COALESCE(ANKETMI,'H')='E'",
         0},
        {"R_KALITE_ANKETH", "SORUFORMH", "",
         {{"SORUFORMM", "SORUFORMM.ANKETNO=SORUFORMH.ANKETNO"}, {"KART", "SORUFORMM.KODU=KART.KODU"}, {"SORUFORM", "SORUFORMM.FORMNO=SORUFORM.FORMNO"}, {"SORUFORH", "SORUFORMM.FORMNO=SORUFORH.FORMNO AND SORUFORMH.SIRANO=SORUFORH.SIRANO"}},
         "COALESCE(SORUFORMM.ANKETMI,'H')='E' AND COALESCE(SORUFORMH.ACIKM,'')<>''",
         0},
        {"R_TOP_GOREVLISTE", "TOPLANTIM", "ISTAKIP",
         {},
         "TOPLANTIM.REFNO=ISTAKIP.TREFNO",
         0},
        {"R_KARGO_MRS", "KARGO", "",
         {{"KART", "KARGO.KODU=KART.KODU"}},
         "",
         0},
        {"R_PZR_URUN", "KARTPAZURUN", "",
         {{"KART", "KARTPAZURUN.KODU=KART.KODU"}},
         "",
         0},
        {"R_STOK_LISTE", "STOK", "",
         {},
         "",
         0},
        {"R_STOKPRIMF", "PRIMF_VIEW", "",
         {{"STOKHAR", "STOKHAR.REFNO=PRIMF_VIEW.REFNO"}, {"STOK", "STOK.STOKKOD=PRIMF_VIEW.STOKKOD"}, {"KART", "KART.KODU=PRIMF_VIEW.KODU"}, {"STKFIS", "STKFIS.FISNO=PRIMF_VIEW.FISNO"}},
         "",
         0},
        {"R_STOKPRIM", "PRIMT_VIEW", "",
         {{"TEKHAR", "TEKHAR.REFNO=PRIMT_VIEW.REFNO"}, {"STOK", "STOK.STOKKOD=PRIMT_VIEW.STOKKOD"}, {"KART", "KART.KODU=PRIMT_VIEW.KODU"}, {"TEKLIF", "TEKLIF.FISNO=PRIMT_VIEW.FISNO"}},
         "",
         0},
        {"R_EGITIMPERSL", "EGITIMKH", "EGITIMK",
         {},
         "EGITIMKH.FISNO=EGITIMK.FISNO AND COALESCE(EGITIMK.EGITIMTIP,'P')='P'",
         0},
        {"R_EGITIMMUSL", "EGITIMKH", "EGITIMK",
         {},
         "EGITIMKH.FISNO=EGITIMK.FISNO AND COALESCE(EGITIMK.EGITIMTIP,'P')='K'",
         0},
        {"R_TALEPYON_LISTE", "TALEP", "",
         {{"KART", "KART.KODU=TALEP.KODU"}, {"STOK", "STOK.STOKKOD=TALEP.STOKKOD"}},
         "",
         0},
        {"R_MARKET_RAP", "STOKHAR_MS", "",
         {},
         "",
         kSunulmaz},
        {"R_ILET_MSGRAP", "UYARI", "",
         {{"KART", "UYARI.KODU=KART.KODU"}},
         "",
         0},
        {"R_TARVELBAYI", "TARVELBAYI", "",
         {{"KART", "TARVELBAYI.BAYIKODU=KART.KODU"}},
         "",
         0},
        {"R_ARZ_OH", "ARZ_OH", "",
         {{"ARZ", "ARZ_OH.AFIS=ARZ.AFIS"}},
         "",
         0},
        {"R_MASRAF_LISTE", "MASRAFH", "",
         {{"PERS", "MASRAFH.PKODU=PERS.PKODU"}},
         "",
         0},
        {"R_MASAVANS_LISTE", "MASRAFAVANS", "",
         {{"PERS", "MASRAFAVANS.PKODU=PERS.PKODU"}},
         "",
         0},
        {"R_KYSDOF", "KYSDOF", "",
         {},
         "",
         0},
    };
    return codes;
}

// Answers the row of a code, or nullptr when there is none. The comparison is exact and
// case-sensitive, and the first match wins, so a second row with the same code would never be
// reached. The pointer belongs to the static table and must not be deleted.
const ReportCode* find(const QString& code)
{
    for (const ReportCode& c : reportCodes())
        if (code == QString::fromUtf8(c.code)) return &c;
    return nullptr;
}

// Replaces the markers of a condition with the dialect's own SQL. It takes the text by value and
// works on that copy. It is applied to the join conditions as well as to the fixed one, so markers
// may be used in both; text without markers comes back unchanged.
QString portable(const Dialect& d, QString text)
{
    text.replace(QStringLiteral("%NOW%"), d.currentTimestamp());
    // Both arguments may hold only capital letters, underscores and dots, with no space around the
    // comma. A column with a digit or a small letter in its name would not match, and the marker
    // would stay in the SQL as it is. The expression is static so that it is compiled once.
    static const QRegularExpression anDate(QStringLiteral("%ANDATE\\(([A-Z_.]+),([A-Z_.]+)\\)%"));
    // Declared outside the loop because the condition assigns it and the body then reads its
    // positions and captures.
    QRegularExpressionMatch m;
    // One marker is replaced per pass and the text is searched again from the start, since each
    // replacement changes the length and makes older positions useless. R_PZR_AKTRPR2 has two
    // markers, one on GORUSMELER and one on X inside the subselect, so it takes two passes. The
    // loop ends because the replacement brings in no new marker.
    while ((m = anDate.match(text)).hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("(SUBSTR(") + d.dateTimeText(m.captured(1)) + QStringLiteral(",1,10) || COALESCE(SUBSTR(")
                         + d.dateTimeText(m.captured(2)) + QStringLiteral(",11,9),' 00:00:00'))"));
    return text;
}

} // namespace

// Fills q for the code and answers whether the code is known. For an unknown one the codes,
// switches and detail fields are already reset, but AnaTablo, IkinciTablolar and SabitFiltre keep
// what they held, so the caller has to check the answer before using q. A refused EkWhere throws
// after the tables and joins have been set; q is then only partly configured and should not be
// run.
bool mrsYapilandir(ReportQuery& q, const QString& RaporKodu, const QString& ModulKodu, const QString& EkWhere)
{
    q.RaporKodu = RaporKodu;
    q.ModulKodu = ModulKodu;
    // The switches and the detail fields are cleared before the lookup, so that a q configured
    // earlier for a report with a detail list does not carry it into one without.
    q.ServisKartiAc = false;
    q.Grupla = false;
    q.DetayTablo.clear();
    q.DetayFiltre.clear();
    const ReportCode* c = find(RaporKodu);
    if (!c) return false;
    // The dialect comes from the query's own database, so the SQL built here fits the connection
    // it will run on.
    const Dialect& d = q.db().dialect();
    q.AnaTablo = QString::fromUtf8(c->mainTable);
    q.IkinciTablolar = QString::fromUtf8(c->secondTables);
    for (const auto& [table, on] : c->joins) q.TabloEkle(QString::fromUtf8(table), portable(d, QString::fromUtf8(on)));
    // Assigned even when the row has no condition, which empties whatever SabitFiltre held before.
    q.SabitFiltre = portable(d, QString::fromUtf8(c->fixed));
    // The opener's condition must stay one condition inside the statement.
    if ((c->options & kEkWhere) && !EkWhere.trimmed().isEmpty()) {
        // The check comes before the assignment, so a refused expression never reaches
        // SabitFiltre; the exception carries the expression as given.
        if (!mrsGuvenliIfade(EkWhere)) throw DbError(QStringLiteral("Geçersiz rapor koşulu"), EkWhere);
        // Replaces the fixed condition instead of being added to it. It does not go through
        // portable, so a caller cannot use %NOW% or %ANDATE here and has to pass finished SQL.
        q.SabitFiltre = EkWhere.trimmed();
    }
    q.ServisKartiAc = c->options & kServisKarti;
    q.Grupla = c->options & kGrupla;
    if (c->options & kDetayListe) {
        // The detail list reads the same table as the report itself, TEKNIKT, this time for the
        // other systems that share a serial number with one row.
        q.DetayTablo = QStringLiteral("TEKNIKT");
        // The counterpart of R_SERINOKONT's fixed condition: there TEKNIKT is compared with itself
        // through the alias X, here the row's values arrive as the named parameters SERINO,
        // SERINO2, SERINO3, KODU and SISNO. The two have to be changed together, or the report
        // would list rows whose detail stays empty. The <>'' tests keep systems without a serial
        // number from matching each other, and the last part leaves out the row itself.
        q.DetayFiltre = QStringLiteral(
            "(    (COALESCE(SERINO,'')<>''  and SERINO  = :SERINO)  or (COALESCE(SERINO2,'')<>'' and SERINO2 = :SERINO2)"
            "  or (COALESCE(SERINO3,'')<>'' and SERINO3 = :SERINO3)) and ((COALESCE(KODU,'') || COALESCE(SISNO,''))"
            "<>(COALESCE(:KODU,'') || COALESCE(:SISNO,'')))");
    }
    return true;
}

// Lists every configured code in table order, including those marked kSunulmaz; a caller that
// offers reports to the user has to filter with mrsRaporSunulur.
QStringList mrsRaporKodlari()
{
    QStringList out;
    for (const ReportCode& c : reportCodes()) out << QString::fromUtf8(c.code);
    return out;
}

// False both for an unknown code and for one marked kSunulmaz, so the answer alone does not tell
// the two apart; R_MARKET_RAP is configured yet gives false.
bool mrsRaporSunulur(const QString& RaporKodu)
{
    const ReportCode* c = find(RaporKodu);
    return c && !(c->options & kSunulmaz);
}

// Reads the main table straight from the row, without needing a ReportQuery or a database:
// R_KYSDOF gives KYSDOF, and an unknown code gives an empty string. The name can differ from what
// the code suggests; R_PZR_KARTLIS is built on GORUSMELER, with KART only joined.
QString mrsAnaTablo(const QString& RaporKodu)
{
    const ReportCode* c = find(RaporKodu);
    return c ? QString::fromUtf8(c->mainTable) : QString();
}

} // namespace vx
