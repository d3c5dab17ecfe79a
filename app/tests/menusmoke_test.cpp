// Every built form opened from its menu code, as the administrator would, on a firm that
// went through the first login and its upgrade with the delivered definitions.
#include "accounts/registerforms.h"
#include "admin/diger.h"
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "core/webservices.h"
#include "app/demostart.h"
#include "app/allforms.h"
#include "app/menukodlari.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/version.h"
#include "crm/gorusmeler.h"
#include "crm/registerforms.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/registerforms.h"
#include "fieldteams/rwrongokodview.h"
#include "framework/baseformdbm.h"
#include "framework/folders.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "framework/ppyeni.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/u4pencere.h"
#include "ledger/registerforms.h"
#include "messaging/registerforms.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "organiser/registerforms.h"
#include "reporting/registerforms.h"
#include "service/arz_b.h"
#include "service/numaratorgir.h"
#include "service/registerforms.h"
#include "stock/emir.h"
#include "stock/registerforms.h"
#include "stockdocs/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"
#include "app/tests/demofirm.h"
#include "testing/eventually.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;
using vx::testing::describe;
using vx::testing::settle;

namespace {

// The expected outcome of one menu code. It selects the branch of the switch in the slice test,
// and with it how much is checked: an Mdi form is opened again for each way of leaving it, a Modal
// one is met inside a host handler, and Toggle and Forward rely on windows that are already open
// after the login.
enum class Opens {
    Mdi,     // a new MDI child
    Modal,   // a modal dialog through the dialog host
    Toggle,  // a window the login opened: the code frees it, the next one opens it again
    Nothing, // its form is not built yet: nothing opens, nothing is said
    Forward, // a window the login opened: the code brings that same one forward
};

// A window title is words: not empty, not a lower-case or run-together code name.
bool readableTitle(const QString& title)
{
    // Two shapes count as code names: a first lower-case letter with letters, digits or
    // underscores after it ("carihesapekstre"), and a capitalised word that runs into a second
    // capital ("StokEkstre"). The pattern is anchored at both ends, so a space makes a title pass,
    // and so does a single word such as "Stoklar", which has no second capital. The static keeps
    // the compiled pattern between calls.
    static const QRegularExpression code(QStringLiteral("^([a-z][A-Za-z0-9_]*|[A-Z][a-z0-9]+[A-Z][A-Za-z0-9_]*)$"));
    // The title is trimmed for both tests, so blanks alone count as empty and blanks around a code
    // name do not hide it from the pattern.
    return !title.trimmed().isEmpty() && !code.match(title.trimmed()).hasMatch();
}

// One expectation, filled by position in the table below. A row that needs a late field must spell
// out the ones before it: the "251207" row writes nullptr, nullptr, false, true, true to reach its
// "says" text, then nullptr for "asks" and true for "asksOnLeave". A new field therefore belongs
// at the end, or the existing rows shift. For Mdi and Modal rows "form" is the class name without
// its namespace.
struct Row {
    const char* code;
    Opens opens;
    const char* form; // the form's class; the object name of a window the login opened
    bool entry;       // the form has an entry page: "Yeni Kayıt", then "Vazgeç"
    // The form's own buttons for the same when it is not the single-table form.
    const char* enter = nullptr;
    // Set together with "enter". Both are object names of tool buttons, looked up in newAndCancel;
    // the "3101" row gives btnDuzelt and btnVazgec. A row with these two is not taken through the
    // entry-page exits, because those start from the single-table form's own button.
    const char* leave = nullptr;
    bool query = false; // the query dialog first: cancelled it opens nothing
    // Compared with the object name of the opened form: true demands a non-empty name, false
    // demands an empty one.
    bool named = true;
    bool listed = true; // a list page has its delivered list layout (checked when set)
    const char* says = nullptr; // what the form tells as it opens on the demo firm
    const char* asks = nullptr; // the question its own "Çıkış" and Esc ask first ("Evet")
    bool asksOnLeave = false;   // leaving asks (the "says" text); answered "Evet"
};

// One row per code with an action; the codes that act on the main window itself (bars,
// screen settings, help, exit, change of user) have their own tests.
const Row kRows[] = {
    // The report codes: the report-query window.
    {"021003", Opens::Mdi, "Tfmrs", false},
    {"021205", Opens::Mdi, "Tfmrs", false},
    {"021206", Opens::Mdi, "Tfmrs", false},
    {"021207", Opens::Mdi, "Tfmrs", false},
    {"021401", Opens::Mdi, "Tfmrs", false},
    {"021402", Opens::Mdi, "Tfmrs", false},
    {"021403", Opens::Mdi, "Tfmrs", false},
    {"021601", Opens::Mdi, "Tfmrs", false},
    {"021602", Opens::Mdi, "Tfrarzanalizsor", false},
    {"021603", Opens::Mdi, "Tfrarzanalizsor", false},
    {"021604", Opens::Mdi, "Tfmrs", false},
    {"021605", Opens::Mdi, "Tfmrs", false},
    {"021610", Opens::Mdi, "Tfmrs", false},
    {"021611", Opens::Mdi, "Tfmrs", false},
    {"021615", Opens::Mdi, "Tfmrs", false},
    {"021616", Opens::Mdi, "Tfmrs", false},
    {"021617", Opens::Mdi, "Tfmrs", false},
    {"031301", Opens::Mdi, "Tfmrs", false},
    {"031306", Opens::Mdi, "Tfmrs", false},
    {"031307", Opens::Mdi, "Tfmrs", false},
    {"031309", Opens::Mdi, "Tfmrs", false},
    {"041101", Opens::Mdi, "Tfmrs", false},
    {"071303", Opens::Mdi, "Tfmrs", false},
    {"071305", Opens::Mdi, "Tfmrs", false},
    {"0801", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"0802", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"0803", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"0804", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"0805", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"0806", Opens::Mdi, "Tfirsaliye", true, nullptr, nullptr, true},
    {"081104", Opens::Mdi, "TfIrsAnaliz", false},
    {"081101", Opens::Mdi, "Tfmrs", false},
    {"081102", Opens::Mdi, "Tfmrs", false},
    {"081103", Opens::Mdi, "Tfmrs", false},
    {"092205", Opens::Mdi, "Tfmrs", false},
    {"092214", Opens::Mdi, "Tfmrs", false},
    {"092216", Opens::Mdi, "Tfmrs", false},
    {"100301", Opens::Mdi, "Tfmrs", false},
    {"111301", Opens::Mdi, "Tfmrs", false},
    {"111302", Opens::Mdi, "Tfmrs", false},
    {"111305", Opens::Mdi, "Tfmrs", false},
    {"131301", Opens::Mdi, "Tfmrs", false},
    {"131302", Opens::Mdi, "Tfmrs", false},
    {"131308", Opens::Mdi, "Tfmrs", false},
    {"131309", Opens::Mdi, "Tfmrs", false},
    {"131310", Opens::Mdi, "Tfmrs", false},
    {"131312", Opens::Mdi, "Tfmrs", false},
    {"131314", Opens::Mdi, "Tfmrs", false},
    {"141906", Opens::Mdi, "Tfmrs", false},
    {"141914", Opens::Mdi, "Tfmrs", false},
    {"141915", Opens::Mdi, "Tfmrs", false},
    {"141919", Opens::Mdi, "Tfmrs", false},
    {"141920", Opens::Mdi, "Tfmrs", false},
    {"150701", Opens::Mdi, "Tfmrs", false},
    {"150702", Opens::Mdi, "Tfmrs", false},
    {"150703", Opens::Mdi, "Tfmrs", false},
    {"150704", Opens::Mdi, "Tfmrs", false},
    {"162102", Opens::Mdi, "Tfmrs", false},
    {"162103", Opens::Mdi, "Tfmrs", false},
    {"162104", Opens::Mdi, "Tfmrs", false},
    {"162105", Opens::Mdi, "Tfmrs", false},
    {"162108", Opens::Mdi, "Tfmrs", false},
    {"162116", Opens::Mdi, "Tfmrs", false},
    {"162117", Opens::Mdi, "Tfmrs", false},
    {"162123", Opens::Mdi, "Tfmrs", false},
    {"162125", Opens::Mdi, "Tfmrs", false},
    {"162129", Opens::Mdi, "Tfmrs", false},
    {"180401", Opens::Mdi, "Tfmrs", false},
    {"180402", Opens::Mdi, "Tfmrs", false},
    {"230701", Opens::Mdi, "Tfmrs", false},
    {"230704", Opens::Mdi, "Tfmrs", false},
    {"2504", Opens::Mdi, "Tfanketyonet", false},
    {"251802", Opens::Mdi, "Tfmrs", false},
    {"251803", Opens::Mdi, "Tfmrs", false},
    {"251804", Opens::Mdi, "Tfmrs", false},
    {"251805", Opens::Mdi, "Tfmrs", false},
    {"251806", Opens::Mdi, "Tfmrs", false},
    {"251807", Opens::Mdi, "Tfmrs", false},
    {"260501", Opens::Mdi, "Tfmrs", false},
    {"260502", Opens::Mdi, "Tfmrs", false},
    {"301703", Opens::Mdi, "Tfmrs", false},
    {"301704", Opens::Mdi, "Tfmrs", false},
    {"301705", Opens::Mdi, "Tfmrs", false},
    {"021608", Opens::Modal, "Tfarz_calisilmayanmusteri", false},
    {"021618", Opens::Modal, "Tfkulmalserfis", false},
    {"021622", Opens::Modal, "Tfayliksorservisprim", false},
    {"0203", Opens::Mdi, "Tfarz_b", true, nullptr, nullptr, true},
    {"0206", Opens::Mdi, "Tfteknikt", true, nullptr, nullptr, true},
    {"0209", Opens::Mdi, "Tfnumaratorgir", true, nullptr, nullptr, true},
    {"021201", Opens::Mdi, "Tfbtakip", true, nullptr, nullptr, true},
    {"0301", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"0302", Opens::Mdi, "Tfpers", true, nullptr, nullptr, true},
    {"0305", Opens::Mdi, "Tfanketyonet", false},
    {"031302", Opens::Mdi, "Tfyseranalizsor", false},
    {"031303", Opens::Mdi, "Tfserkart_analiz", false},
    {"031305", Opens::Mdi, "Tfserkart_anketanaliz", false},
    {"251801", Opens::Mdi, "Tfserkart_anketanaliz", false},
    {"0306", Opens::Mdi, "TfSoruformM", false, nullptr, nullptr, true},
    {"0307", Opens::Mdi, "TfSoruform", true, nullptr, nullptr, true},
    {"0401", Opens::Mdi, "Tfemir", true, nullptr, nullptr, true},
    {"0403", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0405", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0407", Opens::Mdi, "Tfrecete", true, nullptr, nullptr, true},
    {"0409", Opens::Mdi, "Tfmalzihtlist", false},
    {"0701", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0702", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0703", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0704", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0705", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0706", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0901", Opens::Mdi, "Tfstokhar", true, nullptr, nullptr, true},
    {"0905", Opens::Mdi, "Tfstokagac", false},
    {"0906", Opens::Mdi, "TfStokLot", true},
    {"0907", Opens::Mdi, "TfStokRaf", true},
    {"0908", Opens::Mdi, "TfDepo", true},
    {"090301", Opens::Mdi, "Tfstok", true, nullptr, nullptr, true},
    {"090302", Opens::Mdi, "Tfstok", true, nullptr, nullptr, true},
    {"090303", Opens::Mdi, "Tfstok", true, nullptr, nullptr, true},
    {"0911", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0912", Opens::Mdi, "Turetimhar", true, nullptr, nullptr, true},
    {"0914", Opens::Mdi, "Tfsayim", true},
    {"0915", Opens::Mdi, "Turetimhar", false, nullptr, nullptr, true}, // counts come from the stock count
    {"092201", Opens::Mdi, "Tfsdepodurum", false},
    {"092203", Opens::Modal, "TfSorDepoDurum2", false},
    {"021203", Opens::Modal, "Tfarz_bakimli", false},
    {"092215", Opens::Mdi, "TfstokAnalizSor", false},
    {"09222401", Opens::Modal, "Tfstok_aylikrap_cari", false},
    {"09222402", Opens::Modal, "Tfstok_ayliksatrap", false},
    {"09222501", Opens::Modal, "Tfstok_aylikrap_cari", false},
    {"09222502", Opens::Modal, "Tfstok_ayliksatrap", false},
    {"092226", Opens::Mdi, "Tfstok_toplamsatisrakam", false},
    {"0919", Opens::Mdi, "Tfserinotakip", false},
    {"092218", Opens::Mdi, "TfStokKonsinye", false},
    {"0904", Opens::Mdi, "TfStokFiyat", false},
    {"0920", Opens::Mdi, "Tfstok_barkodbas", false},
    {"092202", Opens::Mdi, "Tfsordepodurum", false},
    {"092206", Opens::Mdi, "Tfstex1s", false},
    {"092207", Opens::Mdi, "Tfstex1s", false},
    {"092208", Opens::Mdi, "TfStokBakiyeSor", false},
    {"092209", Opens::Mdi, "TfStokBakiyeSor", false},
    {"092210", Opens::Mdi, "TfStokBakiye_Fifo", false},
    {"092211", Opens::Mdi, "Tfstok_karzarar", false},
    {"092212", Opens::Mdi, "Tfrapstokortsatsure", false},
    {"0201", Opens::Mdi, "TfEkipTakip", false},
    {"1101", Opens::Mdi, "TfSevkiyatTakip", false},
    {"1103", Opens::Mdi, "Tfsiparis", true, nullptr, nullptr, true},
    {"1104", Opens::Mdi, "Tfsiparis", true, nullptr, nullptr, true},
    {"1105", Opens::Mdi, "Tfsiparis", true, nullptr, nullptr, true},
    {"1106", Opens::Mdi, "Tfsiparis", true, nullptr, nullptr, true},
    {"111303", Opens::Modal, "Tfsiph2uret", false},
    {"1001", Opens::Mdi, "Tftalepyonetim", false, nullptr, nullptr, true},
    {"1108", Opens::Mdi, "Tfsiphtakip", false},
    {"1109", Opens::Mdi, "Tfsiphtakip", false},
    {"111304", Opens::Mdi, "Tfsiptakip", false},
    {"1306", Opens::Mdi, "Tfgorusmeler", true, nullptr, nullptr, true},
    {"1307", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"1308", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"1304", Opens::Mdi, "Tfaktyonet2", false},
    {"1301", Opens::Mdi, "TfAktTakip", false},
    {"131306", Opens::Mdi, "Tfaktanalizsor", false},
    {"131313", Opens::Mdi, "TfAktRpr", false},
    {"131303", Opens::Mdi, "TfKartYetkili_Ogun_List", false},
    {"131305", Opens::Mdi, "Tfpazdurum", false},
    {"021204", Opens::Mdi, "Tfbtakiprpr", false},
    {"1401", Opens::Mdi, "Tfteklif", true, nullptr, nullptr, true},
    {"1402", Opens::Mdi, "Tfteklif", true, nullptr, nullptr, true},
    {"1410", Opens::Mdi, "Tffiyattalep", true, nullptr, nullptr, true},
    {"1406", Opens::Mdi, "TfTeklifBirlestir", false},
    {"141912", Opens::Mdi, "Tfstokteklist", false},
    {"141917", Opens::Mdi, "Tfstokteklist", false},
    {"071301", Opens::Mdi, "TfFatAnaliz", false},
    {"071302", Opens::Mdi, "TfFatAnaliz", false},
    {"071304", Opens::Mdi, "Tfcaricirosira", false},
    {"141918", Opens::Mdi, "Tfteklifanalizsor", false},
    {"141913", Opens::Mdi, "Tfteklifanalizsor", false},
    {"1408", Opens::Mdi, "TfTeklifAktListe", false, nullptr, nullptr, true},
    {"141901", Opens::Modal, "Tfencokteklif", false},
    {"141902", Opens::Modal, "Tfencokteklif", false},
    {"141903", Opens::Modal, "Tfencokteklif", false},
    {"1602", Opens::Mdi, "Tfcaritopluhareket", false, nullptr, nullptr, true},
    {"1603", Opens::Mdi, "Tfcariharekr", true, nullptr, nullptr, true},
    {"161101", Opens::Mdi, "Tfbanka_haraketfisi", false, nullptr, nullptr, true},
    {"161102", Opens::Mdi, "Tfbnkh01", true},
    {"161103", Opens::Mdi, "Tfbanka", true, nullptr, nullptr, true},
    {"161201", Opens::Mdi, "Tfkredik", true, nullptr, nullptr, true},
    {"161202", Opens::Mdi, "Tfbnkh01", true},
    {"161203", Opens::Mdi, "Tfbanka", true, nullptr, nullptr, true},
    {"161303", Opens::Mdi, "Tfbanka", true, nullptr, nullptr, true},
    {"161301", Opens::Mdi, "Tfkredi", true, nullptr, nullptr, true},
    {"161302", Opens::Mdi, "TfKrediTakibi", false},
    {"1801", Opens::Mdi, "TfMasrafYonetim", false},
    {"1802", Opens::Mdi, "TfMasrafAvans", true, nullptr, nullptr, true},
    {"161501", Opens::Mdi, "Tfkasah01", true, nullptr, nullptr, true},
    {"161502", Opens::Mdi, "TfKasam", true},
    {"161503", Opens::Mdi, "Tfmasrafmer", true},
    {"1605", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"1606", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"1607", Opens::Mdi, "Tfcarikart2", true, nullptr, nullptr, true},
    {"1608", Opens::Mdi, "Tfgorusmeler", true, nullptr, nullptr, true},
    {"161702", Opens::Mdi, "Tfodemepln2", true, nullptr, nullptr, true},
    {"161701", Opens::Mdi, "Tfodemepln2List", false},
    {"161901", Opens::Mdi, "TfNakitAkisLst", false},
    {"161903", Opens::Mdi, "Tftahminigelirgider", true, nullptr, nullptr, true},
    {"161904", Opens::Mdi, "Tftahminigelirgider", true, nullptr, nullptr, true},
    {"162110", Opens::Modal, "Tfsorcekstre", false},
    {"162106", Opens::Mdi, "Tfsorgkasa", false},
    {"162107", Opens::Mdi, "Tfsorgunkasa", false},
    {"162101", Opens::Mdi, "Tfyonetici_konsolu", false},
    {"162119", Opens::Modal, "Tfmasrafbaksor", false},
    {"162120", Opens::Modal, "Tfmasrafbaksor", false},
    {"162121", Opens::Modal, "Tfmasrafbaksor", false},
    {"162111", Opens::Modal, "Tfcari_tah_sor", false},
    {"162112", Opens::Modal, "Tfcari_tah_sor", false},
    {"162113", Opens::Mdi, "Tfsorcbakiyelst", false},
    {"162114", Opens::Mdi, "Tfsorcbakiye", false},
    {"162115", Opens::Mdi, "Tfsorchareket", false},
    {"190101", Opens::Mdi, "Tfcek", false},
    {"190102", Opens::Mdi, "Tfcek", false},
    {"190103", Opens::Mdi, "Tfcek", false},
    {"19010401", Opens::Mdi, "Tfcek", false},
    {"19010402", Opens::Mdi, "Tfcek", false},
    {"19010403", Opens::Mdi, "Tfcek", false},
    {"19010404", Opens::Mdi, "Tfcek", false},
    {"19010405", Opens::Mdi, "Tfcek", false},
    {"19010406", Opens::Mdi, "Tfcek", false},
    {"19010407", Opens::Mdi, "Tfcek", false},
    {"19010408", Opens::Mdi, "Tfcek", false},
    {"19010409", Opens::Mdi, "Tfcek", false},
    {"19010410", Opens::Mdi, "Tfcek", false},
    {"19010501", Opens::Mdi, "Tfcek", false},
    {"19010502", Opens::Mdi, "Tfcek", false},
    {"1902", Opens::Mdi, "Tfcek", false},
    {"1904", Opens::Mdi, "Tfcekkart", false},
    {"190601", Opens::Mdi, "Tfsormuscek", false},
    {"190602", Opens::Mdi, "Tfsormusceklst", false},
    {"2201", Opens::Mdi, "TfmhFisGririsi", false, nullptr, nullptr, true},
    {"2202", Opens::Mdi, "TfMhHesPlan", true},
    {"2203", Opens::Mdi, "TfmhMasrafMerkezi", true},
    {"220501", Opens::Mdi, "TfmhMuavinDefteri_Sorgu", false},
    {"220502", Opens::Mdi, "TfmhYevmiyeDefteri_Sorgu", false},
    {"220503", Opens::Mdi, "TfmhKebirDefteri_Sorgu", false},
    {"220504", Opens::Modal, "TfmhKasaDefteri_Sorgu", false},
    {"220505", Opens::Mdi, "Tftoplufisbasimi", false},
    {"220701", Opens::Modal, "TfmhMaliBilanco", false},
    {"220702", Opens::Modal, "TfmhMaliGelir", false},
    {"220703", Opens::Modal, "TfmhMaliSatMal", false},
    {"220901", Opens::Mdi, "Tfmhmizann", false},
    {"220902", Opens::Modal, "TfMasrafDurumRap", false},
    {"221101", Opens::Mdi, "Tfbabsform", true},
    {"221102", Opens::Mdi, "Tfbabsform", true},
    {"221103", Opens::Modal, "Tfmhmutabakatformu", false},
    {"221301", Opens::Modal, "TfmhYevmiyeNo_Ver", false},
    {"221302", Opens::Mdi, "TfGecmisDonem1", true, nullptr, nullptr, true},
    {"221303", Opens::Mdi, "TfmhEntegreBaglantiKodlari", false},
    {"221305", Opens::Mdi, "Tfhesapkodbosliste", false, nullptr, nullptr, false, true, true, "Kontrol tamamlandı"},
    {"221501", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221502", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221503", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221504", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221505", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221506", Opens::Mdi, "TfmhEntegrasyon", false},
    {"221507", Opens::Mdi, "TfmhEntegrasyon", false},
    {"2301", Opens::Mdi, "Tfpers", true, nullptr, nullptr, true},
    {"2304", Opens::Mdi, "Tfpersizinleri", true},
    {"2305", Opens::Modal, "Tfizin_tahakkuk", false},
    {"230703", Opens::Modal, "Tfpers_izin_cizelge", false},
    {"2501", Opens::Mdi, "Tfcallcenter", false},
    {"2505", Opens::Mdi, "TfSoruformM", false, nullptr, nullptr, true},
    {"2506", Opens::Mdi, "TfSoruform", true, nullptr, nullptr, true},
    {"251201", Opens::Mdi, "Tfkalite_dokumantakibi", false},
    {"251202", Opens::Mdi, "Tfkysbelge", true, nullptr, nullptr, true},
    {"251203", Opens::Mdi, "Tfkysbelge", true, nullptr, nullptr, true},
    {"251205", Opens::Mdi, "Tfkysbelgedagitim", true, nullptr, nullptr, true},
    // The folder editor asks before it is left unsaved, even untouched.
    {"251207", Opens::Mdi, "Tfkalite_sistemklasorleri", false, nullptr, nullptr, false, true, true,
     "Kaydetmeden çıkmak istediğinize emin misiniz?", nullptr, true},
    {"3001", Opens::Mdi, "TfMailCenter", false},
    // The demo firm has no SMS account.
    {"3002", Opens::Mdi, "Tfsendsms", false, nullptr, nullptr, false, true, true, "Kullanıcı kodu ve şifre giriniz"},
    {"3004", Opens::Mdi, "TfFaxCenter", false},
    {"3006", Opens::Mdi, "Tfmsgekr", false},
    {"3008", Opens::Mdi, "Tfanimsatici_m", true},
    {"3009", Opens::Mdi, "Tfistakip", true},
    {"3010", Opens::Mdi, "TfIstakipTel", true},
    {"3012", Opens::Forward, "famyworkday", false},
    {"301701", Opens::Mdi, "Tfsmssor", false},
    {"3101", Opens::Mdi, "Tffirma", true, "btnDuzelt", "btnVazgec"}, // "Düzelt", "Vazgeç"
    {"3102", Opens::Mdi, "Tfdonem", true},
    {"3103", Opens::Modal, "Tfparl", false},
    {"3104", Opens::Mdi, "Tfyokodm", false},
    {"3105", Opens::Mdi, "Tflistdizmas", false},
    {"3107", Opens::Mdi, "Tfkullan", true},
    {"3108", Opens::Modal, "Tfyetkihak", false},
    {"3109", Opens::Mdi, "TfEkipYetki", false},
    {"3110", Opens::Mdi, "Tfgunhes", false},
    {"3111", Opens::Mdi, "Tfpartema", true},
    {"311301", Opens::Mdi, "Tfekiptgir", true},
    {"311303", Opens::Mdi, "Tfaktstep", true},
    {"311304", Opens::Mdi, "TfSevkStep", true},
    {"311308", Opens::Mdi, "Tfkartisk", true},
    {"311309", Opens::Mdi, "Tfkartiskv", true},
    {"311310", Opens::Mdi, "Tfkartadres", true, nullptr, nullptr, true},
    {"311312", Opens::Mdi, "Tfsemt", true},
    {"311313", Opens::Mdi, "TfSehir", true},
    {"311314", Opens::Mdi, "Tfkoy", true},
    {"311315", Opens::Mdi, "Tfsmshesap", true},
    {"311316", Opens::Mdi, "Tfservisprimkodlari", true},
    {"311317", Opens::Mdi, "Tfodemesekli", true},
    {"311318", Opens::Mdi, "Tfstokfiyatkod", true},
    {"311319", Opens::Mdi, "TfStokKoli", true},
    {"311320", Opens::Mdi, "Tfurungrubuarizakodlari", false, nullptr, nullptr, false, true, true, nullptr,
     "Çıkmak istediğinize emin misiniz?"},
    {"0208", Opens::Mdi, "Tfarz_karaliste", true, nullptr, nullptr, true},
    {"021002", Opens::Mdi, "Tfarz_oh3", true},
    {"021208", Opens::Mdi, "Tfsozbakcihaz", false},
    {"311321", Opens::Mdi, "Tfsiptislem", true},
    {"311322", Opens::Mdi, "TfTeklifNot", true},
    {"311323", Opens::Mdi, "TfTeklifNot", true},
    {"311324", Opens::Mdi, "Tfalttektanim", true},
    {"311325", Opens::Mdi, "Tfarz_omurkod", true, nullptr, nullptr, true},
    {"311326", Opens::Mdi, "Tfozlusozler", true},
    {"3201", Opens::Mdi, "Tfkur", false},
    {"3202", Opens::Mdi, "TFKURR", false},
    {"3203", Opens::Mdi, "Tfkartoteks", false},
    {"3204", Opens::Mdi, "Tfvadehesap", false},
    {"3206", Opens::Mdi, "Tffiyatguncelleme", false, nullptr, nullptr, false, true, false}, // lists through L_LGUNCELLEM
    {"3207", Opens::Modal, "Tfkodaktarm", false},
    {"3208", Opens::Modal, "Tfteknikaktar", false},
    {"3209", Opens::Mdi, "Tfcarikart_temdeg", false},
    {"2302", Opens::Mdi, "TfPers_Tahakkuk", false},
    {"3211", Opens::Mdi, "TfBackupJob", true},
    {"3212", Opens::Modal, "Tfdevir", false},
    {"3213", Opens::Mdi, "Tfbelge", false},
    {"3215", Opens::Mdi, "TfLogViewList", false},
    {"3216", Opens::Mdi, "TfLogList", false},
    {"3218", Opens::Modal, "Tfdiger", false},
    {"3301", Opens::Toggle, "ftreemenu", false},
    {"3304", Opens::Toggle, "fkisayolmenu", false},
    {"3403", Opens::Mdi, "TFhakkinda", false},
    {"1403", Opens::Mdi, "TfTeklifTakip2", false},
    {"311307", Opens::Mdi, "Tftekstep2", true},
    {"141701", Opens::Mdi, "Tfpers_satanlz", true, nullptr, nullptr, true},
    {"141702", Opens::Mdi, "Tfpers_satanlz", true, nullptr, nullptr, true},
    {"141703", Opens::Mdi, "Tfpers_satanlz", true, nullptr, nullptr, true},
    {"141908", Opens::Mdi, "Tfsatanalizsor", false},
    {"141909", Opens::Mdi, "Tfsatanalizsor", false},
    {"141910", Opens::Mdi, "Tfsatanalizsor", false},
    {"0711", Opens::Mdi, "Tfprimtakibi", true},
    {"2516", Opens::Mdi, "Tfkalite_duzonleyicifaaliyet", true, nullptr, nullptr, true},
    {"0202", Opens::Mdi, "Tfarz_t", true, nullptr, nullptr, true},
    {"021001", Opens::Mdi, "Tfarz_oh", false},
    {"021607", Opens::Mdi, "Tfarztekrarsor", false},
    {"021612", Opens::Mdi, "Tfarz_omurlu_sor", false},
    {"021609", Opens::Mdi, "TfArizaKodAnaliz", false},
    {"021619", Opens::Mdi, "TfArz_CevapSure", false},
    {"021621", Opens::Mdi, "Tfrapservisprim", false},
    {"0205", Opens::Mdi, "Tfservisprim", true},
    {"021613", Opens::Mdi, "Tfarz_omurlu_sor", false},
    {"021614", Opens::Mdi, "Tfarz_omurlu_sor", false},
    {"1310", Opens::Mdi, "Tfrootbolge", true},
    {"1311", Opens::Mdi, "Tfrootbilgi", true},
    {"3015", Opens::Mdi, "TfKargo", true, nullptr, nullptr, true},
    {"2508", Opens::Mdi, "Tftoplantitakibi", true},
    {"0303", Opens::Mdi, "Tfseyahat", true},
    {"2510", Opens::Mdi, "Tfevrakt", true},
    {"2601", Opens::Mdi, "TfEgitim", true},
    {"2602", Opens::Mdi, "Tfegitimk", true, nullptr, nullptr, true},
    {"2603", Opens::Mdi, "Tfegitimk", true, nullptr, nullptr, true},
    {"2502", Opens::Mdi, "Tfsikayet", true, nullptr, nullptr, true},
    {"1501", Opens::Mdi, "Tftekproje", true, nullptr, nullptr, true},
    {"1411", Opens::Mdi, "Tffirsat", true, nullptr, nullptr, true},
    {"1412", Opens::Mdi, "TfFirsatTakip", false, nullptr, nullptr, true},
    {"1503", Opens::Mdi, "TfTekPrjsm", true},
    {"1504", Opens::Mdi, "TfTekprjpln", false, nullptr, nullptr, true},
    {"1505", Opens::Mdi, "TfProjeAktListe", false, nullptr, nullptr, true},
    {"1302", Opens::Mdi, "TfEkipTakipPlan", false},
};
// These codes count as covered in the completeness check although they have no row above. A new
// code that has an action must go either here or into the table, or slice 0 fails with "has no
// row". The list is read as UTF-8, since one of the codes is the word "Çıkış" itself.
const char* const kMainWindowCodes[] = {"3302", "3303", "3306", "3401", "3501", "3503", "Çıkış"};

// Fixture of the tests below. The login, the main window, the dialog host and the test firm come
// from the base class; this class adds ways to see what a menu code opened, to leave a form as a
// user would, and to count rows in the firm's database. The tests compare the MDI children before
// and after an action, so the baseline has to be taken after login() and before the code is run.
class MenuSmoke : public vx::testing::DemoLogin {
protected:
    // Object names in the order of the MDI children, with duplicates kept and frames without a
    // form skipped. Callers that compare two such lists sort them first, because a window closed
    // and opened again can take another place.
    QStringList mdiNames() const
    {
        QStringList names;
        for (QMdiSubWindow* s : window->MDIChildren())
            if (s->widget()) names << s->widget()->objectName();
        return names;
    }
    // The forms of the MDI children, by class.
    QList<QWidget*> mdiForms() const
    {
        // Widgets rather than names, so that a caller can remove the baseline pointers and keep
        // exactly the new forms, even where two forms share an object name.
        QList<QWidget*> forms;
        for (QMdiSubWindow* s : window->MDIChildren())
            if (s->widget()) forms << s->widget();
        return forms;
    }
    // Drops the four characters of the namespace prefix, so "vx::Tfmrs" becomes "Tfmrs" as the
    // table writes it. A class outside that namespace would lose four letters of its own name.
    static QString classOf(const QWidget* w) { return QString::fromLatin1(w->metaObject()->className()).mid(4); }
    QMdiSubWindow* frameOf(const QString& name) const
    {
        // The first frame whose form has this object name. With two forms of one name the later
        // one is not seen; null means that no such window is open.
        for (QMdiSubWindow* s : window->MDIChildren())
            if (s->widget() && s->widget()->objectName() == name) return s;
        return nullptr;
    }

    int rows(const QString& table)
    {
        // The table name is joined into the text because SQL takes no bound parameter in that
        // place. Pass only names from the code, not typed text.
        return dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // "Yeni Kayıt" and "Vazgeç" once: the entry page is built and the record given up.
    void newAndCancel(QWidget* form, const Row& row)
    {
        // A form with buttons of its own: its enter button must be offered, its leave button must
        // become enabled after the click, and the enter button must be back afterwards. No row
        // count is taken on this path.
        if (row.enter) {
            auto* enter = form->findChild<QToolButton*>(QString::fromLatin1(row.enter));
            auto* leave = form->findChild<QToolButton*>(QString::fromLatin1(row.leave));
            // A fatal assertion here returns from this helper only. The calling test goes on with
            // the same row, so its closing and cleaning steps still run.
            ASSERT_TRUE(enter && leave);
            ASSERT_TRUE(enter->isVisible() && enter->isEnabled()) << row.enter << " is not offered";
            enter->click();
            settle();
            EXPECT_TRUE(leave->isEnabled()) << row.leave << " is not offered";
            leave->click();
            settle();
            EXPECT_TRUE(enter->isEnabled()) << row.enter << " is not offered again";
            return;
        }
        // Without buttons of its own the form has to be the single-table form, whose page control
        // and buttons are used directly. A row that sets "entry" for another kind of form fails
        // here.
        auto* f = qobject_cast<TfBaseFormDBM*>(form);
        ASSERT_NE(f, nullptr) << "no entry page";
        ASSERT_TRUE(f->btnyeni->isVisible() && f->btnyeni->isEnabled()) << "\"Yeni Kayıt\" is not offered";
        // Counted before the new record and again after the cancel. The comparison is with this
        // number and not with zero, since the table may already hold delivered records.
        const int before = rows(f->DosyaAdi);
        f->btnyeni->click();
        settle();
        // The new record must bring the entry page to the front by itself, and from there the
        // cancel button has to be usable, or the user could not get out of the record.
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1) << "\"Yeni Kayıt\" did not show the entry page";
        EXPECT_TRUE(f->btncancel->isEnabled());
        f->btncancel->click();
        settle();
        EXPECT_EQ(rows(f->DosyaAdi), before);
        EXPECT_TRUE(f->btnyeni->isEnabled()) << "\"Yeni Kayıt\" is not offered again";
    }

    // The three ways a user can leave a form: its own exit button or action, the Esc key, and the
    // close button of the MDI frame. The slice test tries them one after the other, each on a
    // freshly opened form.
    enum class Route { Cikis, Escape, Frame };
    static const char* routeName(Route r)
    {
        return r == Route::Cikis ? "Çıkış" : r == Route::Escape ? "Esc" : "the frame's close";
    }
    // The form's own "Çıkış" as the user sees it: a shown button or action of that caption.
    static bool clickExit(QWidget* form)
    {
        // The caption is taken by value because remove() changes the string in place. With the
        // mnemonic mark gone, a caption such as "Çı&kış" equals "Çıkış".
        const auto isExit = [](QString t) { return t.remove(u'&').trimmed() == QStringLiteral("Çıkış"); };
        for (QToolButton* b : form->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && isExit(b->text())) {
                // Returns straight after the click. The exit may free the form and the other
                // buttons in the list with it, so the loop must not touch a further pointer.
                b->click();
                return true;
            }
        // Tried after the tool buttons, for forms that offer the exit as an action without a
        // matching visible button. The same rule holds: leave the loop as soon as the action has
        // run.
        for (QAction* a : form->findChildren<QAction*>())
            if (a->isVisible() && a->isEnabled() && isExit(a->text())) {
                a->trigger();
                return true;
            }
        return false;
    }
    // Leaves the form once by the route; Esc goes where the keyboard focus is. False for a
    // form without a "Çıkış" of its own (the about box): the frame closes it.
    static bool leave(QWidget* form, QMdiSubWindow* frame, Route r)
    {
        // One attempt by one route. The form may be gone on return, so the caller holds it and its
        // frame in QPointer and looks at those instead of the raw pointers passed in.
        switch (r) {
        case Route::Cikis:
            if (!clickExit(form)) {
                if (frame) frame->close();
                return false;
            }
            break;
        case Route::Escape: {
            // Focus may be nowhere or in another window, for example in the tree menu. The key
            // then goes to the form itself, so that this route does not send Esc to a window it is
            // not testing.
            QWidget* target = QApplication::focusWidget();
            if (!target || !form->isAncestorOf(target)) target = form;
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack. postEvent would need one from the heap.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            break;
        }
        case Route::Frame: if (frame) frame->close(); break;
        }
        return true;
    }

    int layoutRows(const QString& code)
    {
        // Number of layout lines stored for one list code. Zero means that the list was not
        // delivered with a layout, which the caller reports.
        return dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHARM WHERE RKODU = :RKODU"),
                                       {{QStringLiteral("RKODU"), code}}).toInt();
    }

    QWidget* findDialog(const QString& cls) const
    {
        // Searches the widgets of the whole application, hidden and parentless ones too, by exact
        // class name. It serves two purposes: inside a host handler it finds the dialog that is
        // running, and after the call a null result proves that the dialog was freed.
        const QByteArray name = "vx::" + cls.toLatin1();
        for (QWidget* w : QApplication::allWidgets())
            if (name == w->metaObject()->className()) return w;
        return nullptr;
    }

};

// The menu rows in a few slices, each on a login of its own, so that the suite runs them side
// by side.
class MenuSmokeSlice : public MenuSmoke, public ::testing::WithParamInterface<int> {};
// Used for the bounds of a slice and for the instantiation below, so the two cannot drift apart.
// More slices mean more logins but fewer rows in each.
constexpr int kSmokeSlices = 4;

// Runs its share of the table against one logged-in main window. Each row sets up the host,
// dispatches its code, compares the MDI children with the baseline, goes through the checks of its
// kind, and must leave the same window names behind as it found. The rows share the window and the
// database, so a form left open by one row would disturb the next; that is why the failure paths
// also delete what stayed.
TEST_P(MenuSmokeSlice, EveryBuiltFormOpensFromItsCodeAndClosesCleanly)
{
    const int slice = GetParam();
    const std::size_t rowCount = std::size(kRows);
    // Multiplying before dividing makes the slices meet without gap or overlap: the end of one is
    // the start of the next and the last ends at rowCount. With 10 rows and 4 slices the bounds
    // are 0, 2, 5, 7 and 10, so the sizes are 2, 3, 2 and 3.
    const std::size_t firstRow = rowCount * slice / kSmokeSlices;
    const std::size_t endRow = rowCount * (slice + 1) / kSmokeSlices;
    login();
    ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
    // The first login upgrades the firm and says so.
    EXPECT_EQ(host->texts(), QStringList{"Sürüm değişikliği işlemi tamamlandı."}) << describe(*host).toStdString();
    // The names serve the last check of each row. They are sorted once here, and the names taken
    // later are sorted before the comparison.
    QStringList baseline = mdiNames();
    baseline.sort();
    // Both toggled windows have to be open already. Otherwise the first run of their code would
    // open them instead of freeing them, and the Toggle rows would test the wrong half.
    ASSERT_TRUE(baseline.contains(QStringLiteral("ftreemenu"))) << baseline.join(u' ').toStdString();
    ASSERT_TRUE(baseline.contains(QStringLiteral("fkisayolmenu"))) << baseline.join(u' ').toStdString();
    // The start-up timer opened one daily work centre.
    EXPECT_EQ(baseline.count(QStringLiteral("famyworkday")), 1) << baseline.join(u' ').toStdString();

    // The expense board opens for a user with a personnel card.
    dbDeri().DBConn->exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P99', 'Yönetici', '99')"));
    // Held as pointers next to the names: the pointers tell which form is new, the names tell
    // whether the same set of windows is open. The Toggle branch has to renew this list.
    QList<QWidget*> baselineForms = mdiForms();
    QSet<QString> covered;
    for (const Row& row : kRows) covered.insert(QString::fromUtf8(row.code));
    for (const char* code : kMainWindowCodes) covered.insert(QString::fromUtf8(code));
    // The check looks at the whole table and not at a slice, so running it once is enough. An
    // entry without an action is exempt from having a row.
    if (slice == 0) {
        for (const MenuCode& c : menuCodes())
            EXPECT_TRUE(!c.action || covered.contains(c.code)) << c.code.toStdString() << " has no row";
    }

    for (std::size_t r = firstRow; r < endRow; ++r) {
        const Row& row = kRows[r];
        const QString code = QString::fromUtf8(row.code);
        const QString form = QString::fromUtf8(row.form);
        SCOPED_TRACE(code.toStdString() + " " + row.form);
        // The menu shows an entry grey exactly when it would open nothing.
        EXPECT_EQ(menuCodeBuilt(code), row.opens != Opens::Nothing);
        // Messages and shown dialogs of the previous row are dropped, so that the checks below
        // speak about this code alone.
        host->clear();
        bool modalSeen = false;
        // The handler must be in place before the code is dispatched, because the dialog runs to
        // its end inside that call. Modal rows are therefore examined in here, and the switch
        // below can only confirm that the handler ran and that the dialog is gone.
        if (row.opens == Opens::Modal)
            host->onModal(form, [&] {
                modalSeen = true;
                QWidget* w = findDialog(form);
                EXPECT_NE(w, nullptr);
                // An ordinary return instead of a fatal assertion, since the lambda has to give
                // the host a result. Cancel lets the opener finish in the normal way.
                if (!w) return int(mrCancel);
                // Shown explicitly, because a button counts as visible only while its window is,
                // and newAndCancel looks for visible buttons.
                w->show();
                settle();
                if (row.entry) newAndCancel(w, row);
                w->hide();
                return int(mrCancel);
            });
        // A form behind a query is dispatched twice: cancelled, it must open nothing and show
        // nothing but the query; accepted, it goes on to the common checks below.
        if (row.query) {
            // Cancelled, whatever an earlier row's query dialog was told.
            host->onModal(QStringLiteral("TfmFilterFrm"), [] { return int(mrCancel); });
            EXPECT_NO_THROW(u4fprg(code));
            settle();
            EXPECT_EQ(mdiForms(), baselineForms) << "opened without its query";
            EXPECT_EQ(describe(*host), QStringLiteral("modal TfmFilterFrm []"));
            host->clear();
            // "Tamam" on the query dialog as it comes.
            host->onModal(QStringLiteral("TfmFilterFrm"), [this] {
                auto* dialog = qobject_cast<QDialog*>(findDialog(QStringLiteral("TfmFilterFrm")));
                auto* ok = dialog ? dialog->findChild<QToolButton*>(QStringLiteral("ToolButton3")) : nullptr;
                // Without the button the query is cancelled, no form opens, and the row fails in
                // the Mdi branch with an empty list of opened classes.
                if (!ok) return int(mrCancel);
                ok->click();
                // The result is read from the dialog after the click. If the dialog refuses its
                // input it is not accepted, and the opener is told cancel.
                return dialog->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
            });
        }
        // An exception becomes a recorded failure and does not end the test, so the rest of the
        // slice still runs. SilentAbort is caught on its own because it gets a fixed message,
        // while the others are described by exceptionMessage.
        try {
            u4fprg(code);
        } catch (const SilentAbort&) {
            ADD_FAILURE() << "ended silently";
        } catch (...) {
            ADD_FAILURE() << exceptionMessage(std::current_exception()).toStdString();
        }
        settle();

        // What is open now minus what was open before. The forms are matched by address, so a
        // second form of a class that is already open still counts as new.
        QList<QWidget*> added = mdiForms();
        for (QWidget* w : baselineForms) added.removeOne(w);
        QStringList opened;
        for (QWidget* w : added) opened << classOf(w);
        switch (row.opens) {
        case Opens::Nothing:
            EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
            EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
            break;
        case Opens::Modal:
            EXPECT_TRUE(modalSeen);
            EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
            EXPECT_EQ(findDialog(form), nullptr) << "the dialog was not freed";
            break;
        // The daily work centre is open since the login. Its code must add no form and must make
        // that same frame the active one.
        case Opens::Forward: {
            EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
            QMdiSubWindow* open = frameOf(form);
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(window->mdiArea->activeSubWindow(), open);
            break;
        }
        // The first dispatch, above, has to free the window, and this second one opens it again.
        // Leaving it closed would break the name comparison at the end of this row and of the rows
        // after it.
        case Opens::Toggle: {
            EXPECT_EQ(frameOf(form), nullptr) << "the open window was not freed";
            u4fprg(code);
            settle();
            QMdiSubWindow* again = frameOf(form);
            EXPECT_NE(again, nullptr) << "not opened again";
            // The reopened window is a new object at a new address. With the old list it would
            // look like a form opened by the next row.
            baselineForms = mdiForms();
            break;
        }
        // The new form is checked in place, closed by its frame, and then opened anew for each
        // exit route.
        case Opens::Mdi: {
            EXPECT_EQ(opened, QStringList{form}) << describe(*host).toStdString();
            // The steps below need exactly one new form. With none or several the failure is
            // already recorded, and a window left over shows up again in the name check after the
            // switch.
            if (added.size() != 1) break;
            // A QPointer turns null when its object is destroyed. That is how the test tells a
            // freed form from one that was merely hidden.
            QPointer<QWidget> widget = added.first();
            // The widget of an MDI child has its QMdiSubWindow as parent, so the frame is reached
            // from the form without a search.
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
            EXPECT_EQ(widget->objectName().isEmpty(), !row.named) << "a form without a name";
            // The title a person reads: neither empty nor a code ("carihesapekstre", "StokEkstre").
            EXPECT_TRUE(readableTitle(frame->windowTitle())) << "title \"" << frame->windowTitle().toStdString() << '"';
            EXPECT_TRUE(widget->isVisible());
            // Concerns single-table forms. The layout code is the form's ListeKodu or, if that is
            // blank, "L_" before the table name, so a table STOK would give "L_STOK". The constant
            // true as the condition only serves to keep the name in scope; the check runs for both
            // ways of finding the code.
            if (auto* list = qobject_cast<TfBaseFormDBM*>(widget.data()); list && row.listed)
                if (const QString liste = list->ListeKodu.trimmed().isEmpty() ? "L_" + list->DosyaAdi : list->ListeKodu; true) {
                    EXPECT_GT(layoutRows(liste), 0) << "no list layout " << liste.toStdString();
                }
            if (row.entry) newAndCancel(widget, row);
            // Queued before the close, because the question is asked and answered while close() is
            // still running.
            if (row.asksOnLeave) host->answer(mrYes);
            frame->close();
            settle();
            EXPECT_TRUE(widget.isNull()) << "the form was not freed";
            EXPECT_TRUE(frame.isNull()) << "the frame stayed";
            // Every way out, from the list page and from the entry page of a new record:
            // the form goes with its frame, and nothing is asked of an untouched record.
            for (Route route : {Route::Cikis, Route::Escape, Route::Frame})
                for (bool onEntry : {false, true}) {
                    // The entry page is visited where the form has one and enters it by its own
                    // "Yeni Kayıt". A Tfstok row is thus opened six more times, three routes from
                    // two pages, while a Tfmrs row and the Tffirma row, which has buttons of its
                    // own, are opened three more times.
                    if (onEntry && (!row.entry || row.enter)) continue;
                    SCOPED_TRACE(::testing::Message() << routeName(route) << (onEntry ? " on the entry page" : ""));
                    // Also drops what the form said during the previous opening, so the messages
                    // checked below belong to this route.
                    host->clear();
                    u4fprg(code);
                    settle();
                    QList<QWidget*> again = mdiForms();
                    for (QWidget* w : baselineForms) again.removeOne(w);
                    // Fatal in the test body itself, so it ends the whole slice. Without exactly
                    // one form there is nothing to leave, and first() on an empty list would be
                    // undefined.
                    ASSERT_EQ(again.size(), 1);
                    QPointer<QWidget> w = again.first();
                    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
                    if (onEntry) {
                        qobject_cast<TfBaseFormDBM*>(w.data())->btnyeni->click();
                        settle();
                    }
                    // Çıkış and Esc on the entry page go back to the list first. A new
                    // record the form filled with its defaults may ask to be saved: "Hayır".
                    for (int step = 0; step < 2 && w; ++step) {
                        // The answers are queued afresh for each of the two steps, since the
                        // question may come at the first or at the second. A form with an exit
                        // question of its own gets its "Evet" on the two routes that ask it;
                        // closing the frame does not.
                        if (onEntry) host->answer(mrNo);
                        if (row.asks && route != Route::Frame) host->answer(mrYes);
                        if (row.asksOnLeave) host->answer(mrYes);
                        // From the list page one step is expected to be enough. From the entry
                        // page "Çıkış" and Esc use the first step to return to the list and the
                        // second to leave. The loop stops as soon as the form is gone, so neither
                        // the freed form nor its frame is used again.
                        leave(w, sub, route);
                        settle();
                        // An answer nobody asked for must not stay queued, or it would answer some
                        // later, unrelated question and hide it.
                        host->dropAnswers();
                    }
                    EXPECT_TRUE(w.isNull()) << "the form was not freed";
                    EXPECT_TRUE(sub.isNull()) << "an empty frame stayed";
                    // Messages are allowed by name: the save question when a new record was open,
                    // and the texts that the row itself announces. Anything else the form says on
                    // opening or leaving is a failure.
                    for (const QString& t : host->texts())
                        EXPECT_TRUE((onEntry && t == QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"))
                                    || (row.says && t == QString::fromUtf8(row.says))
                                    || (row.asks && t == QString::fromUtf8(row.asks)))
                            << describe(*host).toStdString();
                    // A frame that lost its form but stayed is reported and removed, so that it
                    // does not weigh on the next route as well.
                    for (QMdiSubWindow* left : window->MDIChildren())
                        if (!left->widget()) {
                            ADD_FAILURE() << "a frame without a form";
                            delete left;
                        }
                    // If the form survived both steps, its frame is deleted and takes the form
                    // along as its child. The next opening then starts from the baseline and does
                    // not fail for this one's reason.
                    if (w) delete sub.data();
                    host->clear();
                }
            break;
        }
        }
        // An Mdi row that went through its routes arrives here with an emptied log, so this check
        // mainly bears on modal, toggled and forwarded windows: they must open without a message.
        if (row.opens != Opens::Nothing) {
            EXPECT_TRUE(host->texts().isEmpty()) << describe(*host).toStdString();
        }
        // Names are compared here and not pointers, because a toggled window is legitimately a new
        // object under its old name. Duplicates count, so a second copy of a baseline window is
        // noticed too.
        QStringList now = mdiNames();
        now.sort();
        EXPECT_EQ(now, baseline) << "windows left open";
    }
}

// Range excludes its end, so the parameters are 0 to 3, one test for each slice.
INSTANTIATE_TEST_SUITE_P(Rows, MenuSmokeSlice, ::testing::Range(0, kSmokeSlices));

// Every menu code a form declares is one entry of the dispatcher, built, under the right the
// declaration names, and runs through the registry: the form's own opener gets the options of
// its opening, the main window as their owner.
TEST_F(MenuSmoke, EveryDeclaredMenuCodeOpensItsFormThroughTheRegistry)
{
    login();
    ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
    host->clear(); // the first login's upgrade message
    // Counts how often the dispatcher lists a code. operator[] starts a missing code at 0, so a
    // code listed once ends at 1 and a doubled one at 2.
    QHash<QString, int> entries;
    for (const MenuCode& c : menuCodes()) ++entries[c.code];
    // Brings the two ways of declaring a menu code into one shape, so that a single loop can check
    // them. "opening" remembers which way it was, because the owner is compared only for the
    // openings.
    struct Declared {
        QString formClass, code, right;
        FormOptions options;
        bool opening;
    };
    std::vector<Declared> declared;
    for (const DeclaredForm* d : declaredForms()) {
        const FormDeclaration& decl = d->declaration;
        // A plain menu code carries no options of its own: the form's queryFirst becomes "sorgu",
        // the other options keep their defaults, and the right comes from rightOfMenu().
        for (const QString& code : decl.menuCodes)
            declared.push_back({decl.formClass, code, decl.rightOfMenu(), {.sorgu = decl.queryFirst}, false});
        // An opening brings its own right and its own options, so one form class can stand behind
        // several codes that open it differently.
        for (const MenuOpening& m : decl.menuOpenings)
            declared.push_back({decl.formClass, m.code, m.module, m.options, true});
    }
    QSet<QString> seen;
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.code.toStdString() + " " + d.formClass.toStdString());
        // Catches a code claimed by two declarations, or twice by one. The count from the
        // dispatcher's table is a separate check on the next lines.
        EXPECT_FALSE(seen.contains(d.code)) << "declared twice";
        seen.insert(d.code);
        EXPECT_EQ(entries.value(d.code), 1);
        const MenuCode* entry = findMenuCode(d.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->module, d.right);
        EXPECT_TRUE(menuCodeBuilt(d.code));
        QList<FormOptions> asked;
        {
            ScopedFormOpener standIn(d.formClass, [&asked](const FormOptions& o) -> QWidget* {
                asked << o;
                return nullptr;
            });
            u4fprg(d.code);
        }
        // Exactly one call. None would mean that the dispatcher went past the registry, and
        // first() below needs an element.
        ASSERT_EQ(asked.size(), 1);
        const FormOptions& o = asked.first();
        EXPECT_EQ(o.sorgu, d.options.sorgu);
        EXPECT_EQ(o.tur, d.options.tur);
        EXPECT_EQ(o.ekran, d.options.ekran);
        EXPECT_EQ(o.filtre, d.options.filtre);
        EXPECT_EQ(o.ek, d.options.ek);
        if (d.opening) {
            EXPECT_EQ(o.owner, window.get());
        }
    }
    EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
    // The dispatcher's own rows and the declarations name one code once between them.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

// Every form that takes a typed code's new record (a code typed on an activity, an invoice
// ...) opens with a title a person reads, not an empty one.
// The maintenance tools' "kodkont" opens the code check for the administrator, on its own
// window that closes cleanly.
TEST_F(MenuSmoke, ToolsEntryKodkontOpensTheCodeCheckForTheAdministrator)
{
    login();
    ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
    // Taken before the tools dialog runs, so the code check opened from inside it shows up as the
    // single new form.
    const QList<QWidget*> baseline = mdiForms();
    host->clear();
    bool run = false;
    // The tool is started from within the dialog, as a user would start it. The handler then
    // cancels the dialog, and the new form is looked for after the dispatch has returned.
    host->onModal(QStringLiteral("Tfdiger"), [&] {
        auto* d = qobject_cast<Tfdiger*>(findDialog(QStringLiteral("Tfdiger")));
        EXPECT_NE(d, nullptr);
        if (!d) return int(mrCancel);
        // The tool is found by the text in column 1, not by a fixed row, so the list may grow or
        // be reordered. A cell without an item gives null and is passed over.
        for (int r = 0; r < d->StringGrid1->rowCount(); ++r)
            if (d->StringGrid1->item(r, 1) && d->StringGrid1->item(r, 1)->text() == QStringLiteral("kodkont")) {
                d->Calistir(r);
                run = true;
            }
        return int(mrCancel);
    });
    u4fprg(QStringLiteral("3218"));
    settle();
    // Keeps a missing tool apart from one that ran but opened nothing; the second case fails at
    // the count below.
    EXPECT_TRUE(run) << "no \"kodkont\" in the tools list";
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : baseline) added.removeOne(w);
    ASSERT_EQ(added.size(), 1);
    QPointer<QWidget> form = added.first();
    EXPECT_EQ(classOf(form), QStringLiteral("Tfrwrongokodview"));
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Teknik Kart Kod Kontrol"));
    EXPECT_TRUE(host->texts().isEmpty()) << describe(*host).toStdString();
    // Alt+S starts the check: its question, then the findings of the demo firm's systems.
    window->activateWindow();
    // Keyboard shortcuts work in the active window, so the test waits for the activation before it
    // looks for the focus or sends a key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->mdiArea->setActiveSubWindow(frame);
    QWidget* focus = form->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : form.data();
    // Queued before the keys are sent, because the question appears while the check is being
    // started and must find its answer ready.
    host->answer(mrNo);
    // Alt goes down, S is struck and Alt comes up, as on a keyboard, so that code watching the Alt
    // key itself sees the whole sequence.
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_S, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    VX_EXPECT_EVENTUALLY(!host->texts().isEmpty()); // the button's click is animated
    settle();
    // value(0) gives an empty string for an empty list, so a missing question fails the comparison
    // instead of breaking the test.
    EXPECT_EQ(host->texts().value(0), QStringLiteral("Boş kod kontrolü yapılsınmı?")) << describe(*host).toStdString();
    // The empty-code question was answered with no, and the query with the findings must exist all
    // the same.
    EXPECT_NE(qobject_cast<Tfrwrongokodview*>(form.data())->qSiskont, nullptr);
    frame->close();
    settle();
    EXPECT_TRUE(form.isNull()) << "the form was not freed";
}

// Opens each declared form that lists tables for new records with the made-up code "YENI1" and
// judges the title of whatever window appears. It looks at titles and not at whether the record
// could be kept.
TEST_F(MenuSmoke, EveryNewRecordFormOpensWithATitle)
{
    login();
    ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
    // The same personnel card for user 99 as in the slice test; a form that needs one would not
    // open without it.
    dbDeri().DBConn->exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P99', 'Yönetici', '99')"));
    const QList<QWidget*> baseline = mdiForms();
    // Counts the windows really looked at, so that the test cannot pass because nothing opened.
    int checked = 0;
    for (const DeclaredForm* d : declaredForms()) {
        if (d->declaration.newRecordTables.isEmpty()) continue;
        SCOPED_TRACE(d->declaration.formClass.toStdString());
        host->clear();
        // A form that throws does not fail this test. Whatever window it left is still checked and
        // closed, and if there is none it simply adds nothing to the count.
        try {
            openNewRecordForm(*d, QString(), QStringLiteral("YENI1"), QString(), window.get());
        } catch (...) {
        }
        settle();
        QList<QWidget*> added = mdiForms();
        for (QWidget* w : baseline) added.removeOne(w);
        for (QWidget* w : added) {
            ++checked;
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            // An MDI child is judged by the title of its frame, which is the one the user reads; a
            // form without a frame is judged by its own.
            const QString title = frame ? frame->windowTitle() : w->windowTitle();
            EXPECT_TRUE(readableTitle(title)) << d->declaration.formClass.toStdString() << " title \"" << title.toStdString() << '"';
            // Three refusals are queued in case closing asks more than one question about the
            // unsaved record. Those left over are dropped after the close.
            for (int i = 0; i < 3; ++i) host->answer(mrNo);
            if (frame) frame->close();
            settle();
            host->dropAnswers();
            // A frame that refused to close is removed by force, or its form would count as new
            // again for each later declaration.
            if (frame) delete frame.data();
        }
    }
    // A lower bound instead of an exact number, so that adding a form does not break the test
    // while a general failure to open still does.
    EXPECT_GT(checked, 20);
}

// The quick "Yeni" menu's service slip ("15"): a new slip of its own, the main window its
// caller; closed unsaved it writes nothing.
// Alt+letter on a business form opened from the menu presses the form's own button, although a
// top menu has the same letter ("Ye&ni Kayıt" and "Fi&nans"); F10 still opens the menu.
TEST_F(MenuSmoke, AltLetterOnAFormPressesItsButtonBeforeTheMenu)
{
    login();
    QAction* depo = nullptr;
    QAction* finans = nullptr;
    // A std::function, because the search calls itself for submenus and a plain lambda has no name
    // to call. It walks the whole menu bar and remembers the entry by its caption.
    const std::function<void(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            // A copy of the caption is stripped, since remove() works in place and the action must
            // keep its mnemonic.
            if (QString(a->text()).remove(u'&').trimmed() == QStringLiteral("Depo Kart Bilgileri")) depo = a;
            if (a->menu()) find(a->menu()->actions());
        }
    };
    find(window->MainMenu1->actions());
    // Only the top level is searched here: the clash under test is between a menu-bar letter and a
    // button. "Fi&nans" yields Alt+N.
    for (QAction* a : window->MainMenu1->actions())
        if (QKeySequence::mnemonic(a->text()) == QKeySequence(Qt::AltModifier | Qt::Key_N)) finans = a;
    ASSERT_NE(depo, nullptr);
    ASSERT_NE(finans, nullptr) << "no top menu takes Alt+N";
    depo->trigger();
    settle();
    auto* form = qobject_cast<TfBaseFormDBM*>(window->mdiArea->activeSubWindow() ? window->mdiArea->activeSubWindow()->widget() : nullptr);
    ASSERT_NE(form, nullptr);
    // The form's button must have the same letter as the menu. Without this clash the test would
    // pass without proving which of the two goes first.
    ASSERT_EQ(QKeySequence::mnemonic(form->btnyeni->text()), QKeySequence(Qt::AltModifier | Qt::Key_N));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The keys go to the widget that really has the focus, so the shortcut takes the same way as a
    // typed one and is not aimed at the button.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    // Waited for, because an animated button click finishes a moment after the key.
    VX_EXPECT_EVENTUALLY_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->master().State(), DataSetState::Insert);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu with the same letter stays shut";
    // The new record is given up first, so that F10 is tried on a form at rest and no unsaved
    // record is left behind.
    form->btncancel->click();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "F10 opens the menu";
    // An open menu grabs the input, so it is closed before the fixture takes the window down.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    settle();
}

// The pattern of the quick-new tests: take the baseline, run the menu code, expect exactly one new
// form of the right class in insert state, refuse to save, and expect the form gone and its table
// empty. The caller of the slip must be the main window, since no other form asked for it.
TEST_F(MenuSmoke, QuickNewServiceSlipOpensANewSlip)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    // Asks first whether the code is available, so that a disabled entry fails here with its own
    // cause and not later as a missing form.
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("15")));
    ppYeniClick(QStringLiteral("15"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* slip = qobject_cast<Tfarz_b*>(added.first());
    ASSERT_NE(slip, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(slip->YeniKayitModu);
    EXPECT_EQ(slip->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(slip->CagiranForm.data(), window.get());
    EXPECT_EQ(slip->PageControl1->currentWidget(), slip->TabSheet1);
    // Taken before the close, because "slip" itself dangles once the form has been freed.
    QPointer<QWidget> form = slip;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(slip->parentWidget());
    host->answer(mrNo); // a new record filled with its defaults may ask to be saved
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the slip was not freed";
    // Compared with 0 and not with an earlier count, so the test relies on a firm that starts
    // without service slips. The same holds for the tables in the tests below.
    EXPECT_EQ(rows(QStringLiteral("ARZ")), 0);
}

// The quick "Yeni" menu's activity ("6"): a new activity with its defaults, the main window
// its caller; closed unsaved it writes nothing.
TEST_F(MenuSmoke, QuickNewActivityOpensANewActivity)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("6")));
    ppYeniClick(QStringLiteral("6"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* akt = qobject_cast<Tfgorusmeler*>(added.first());
    ASSERT_NE(akt, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(akt->YeniKayitModu);
    EXPECT_EQ(akt->gorusmeler.State(), DataSetState::Insert);
    // The record number is present while the record is still unsaved, so the form assigns it on
    // insert. Giving the record up must still leave no row.
    EXPECT_GT(akt->gorusmeler.FieldByName(QStringLiteral("GORUSNO")).asFloat(), 0);
    EXPECT_EQ(akt->CagiranForm.data(), window.get());
    QPointer<QWidget> form = akt;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(akt->parentWidget());
    // The form may ask to save a record filled with defaults. The refusal waits in the queue, and
    // an unused one is dropped after the close.
    host->answer(mrNo);
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the activity was not freed";
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
}

// Code "40" has to give a received order and not one of the other kinds the same class can show.
// The kind is checked twice, in the record's FISTURU field and in the window title, because a form
// could set one without the other.
TEST_F(MenuSmoke, QuickNewOrderOpensANewReceivedOrder)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("40")));
    ppYeniClick(QStringLiteral("40"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* order = qobject_cast<Tfsiparis*>(added.first());
    ASSERT_NE(order, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(order->YeniKayitModu);
    EXPECT_EQ(order->sipm.State(), DataSetState::Insert);
    EXPECT_EQ(order->sipm.FieldByName("FISTURU").asString(), QStringLiteral("Alınan"));
    EXPECT_EQ(order->windowTitle(), QStringLiteral("Alınan Siparişler"));
    QPointer<QWidget> form = order;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(order->parentWidget());
    host->answer(mrNo);
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the order was not freed";
    EXPECT_EQ(rows(QStringLiteral("SIPM")), 0);
}

// The quick "Yeni" menu's quotation ("20"): a new sales quotation; closed unsaved it writes nothing.
TEST_F(MenuSmoke, QuickNewQuotationOpensANewSalesQuotation)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("20")));
    ppYeniClick(QStringLiteral("20"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* quotation = qobject_cast<Tfteklif*>(added.first());
    ASSERT_NE(quotation, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(quotation->YeniKayitModu);
    EXPECT_EQ(quotation->teklif.State(), DataSetState::Insert);
    // The quotation class serves more than one kind as well; the stored kind must be "Verilen" and
    // the title that of the sales side.
    EXPECT_EQ(quotation->teklif.FieldByName("FISTURU").asString(), QStringLiteral("Verilen"));
    EXPECT_EQ(quotation->windowTitle(), QStringLiteral("Satış Teklif Yönetimi"));
    QPointer<QWidget> form = quotation;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(quotation->parentWidget());
    host->answer(mrNo);
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the quotation was not freed";
    EXPECT_EQ(rows(QStringLiteral("TEKLIF")), 0);
}

// The quick "Yeni" menu's meter reading ("80"): a new reading with one line, the main
// window its caller; closed unsaved it writes nothing.
TEST_F(MenuSmoke, QuickNewMeterReadingOpensANewReading)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("80")));
    ppYeniClick(QStringLiteral("80"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* reading = qobject_cast<Tfnumaratorgir*>(added.first());
    ASSERT_NE(reading, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(reading->YeniKayitModu);
    EXPECT_EQ(reading->numaratorm.State(), DataSetState::Insert);
    EXPECT_EQ(reading->CagiranForm.data(), window.get());
    // A line still being inserted may not be part of the record count, so one is added for it.
    // Either one stored line and no insert, or no stored line and one insert, gives the expected
    // 1.
    EXPECT_EQ(reading->numaratorh.RecordCount() + (reading->numaratorh.State() == DataSetState::Insert ? 1 : 0), 1);
    QPointer<QWidget> form = reading;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(reading->parentWidget());
    host->answer(mrNo);
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the reading was not freed";
    // Header and lines live in two tables, and both must be empty: a line saved on its own would
    // be left without its reading.
    EXPECT_EQ(rows(QStringLiteral("NUMARATORM")), 0);
    EXPECT_EQ(rows(QStringLiteral("NUMARATORH")), 0);
}

// The quick "Yeni" menu's work order ("85"): a new work order with its number; closed unsaved
// it writes nothing.
TEST_F(MenuSmoke, QuickNewWorkOrderOpensANewWorkOrder)
{
    login();
    const QList<QWidget*> before = mdiForms();
    host->clear();
    ASSERT_TRUE(quickNewBuilt(QStringLiteral("85")));
    ppYeniClick(QStringLiteral("85"));
    settle();
    QList<QWidget*> added = mdiForms();
    for (QWidget* w : before) added.removeOne(w);
    ASSERT_EQ(added.size(), 1) << describe(*host).toStdString();
    auto* emir = qobject_cast<Tfemir*>(added.first());
    ASSERT_NE(emir, nullptr) << classOf(added.first()).toStdString();
    EXPECT_TRUE(emir->YeniKayitModu);
    EXPECT_EQ(emir->dSet.State(), DataSetState::Insert);
    // The work order has its number before it is saved, so the user can see it on the new record.
    EXPECT_GT(emir->dSet.FieldByName(QStringLiteral("UREFNO")).asFloat(), 0);
    QPointer<QWidget> form = emir;
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(emir->parentWidget());
    host->answer(mrNo);
    frame->close();
    settle();
    host->dropAnswers();
    EXPECT_TRUE(form.isNull()) << "the work order was not freed";
    EXPECT_EQ(rows(QStringLiteral("EMIR")), 0);
}

// "vx5 --demo", the README's first command: the embedded demo firm is offered, its first
// login creates it for the administrator and fills the status panels; the next start logs
// in to the same firm.
TEST_F(MenuSmoke, DemoLoginCreatesTheDemoFirmAndFillsTheStatusPanels)
{
    // The list of firms is removed, so the demo firm is offered to a user who has none yet.
    QFile::remove(sharedFolder() + QStringLiteral("/firma.txt"));
    const QString file = firm->home.path() + QStringLiteral("/S_GENEL/DATA/DEMO.db");
    // The first run starts without a database file and the second finds the one the first made.
    // Both must end in the same state apart from the upgrade message.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "new demo firm" : "existing demo firm");
        offerDemoFirm();
        // Checked before the login: offering the firm must not create its file. It is missing in
        // run 0 and there in run 1.
        EXPECT_EQ(QFileInfo::exists(file), run == 1);
        host->clear();
        login();
        ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
        ASSERT_TRUE(window->isVisible());
        // Only the first login upgrades the new firm, and says so.
        EXPECT_EQ(host->texts(), run == 0 ? QStringList{"Sürüm değişikliği işlemi tamamlandı."} : QStringList())
            << describe(*host).toStdString();
        QStringList p;
        for (int i = 0; i < 5; ++i) p << window->Panel(i)->text();
        EXPECT_EQ(p[0], "Kullanıcı: 99");
        EXPECT_EQ(p[1], "Firma: DEMO");
        EXPECT_EQ(p[2], "Tarih: " + session().OturumTarihi.toString("dd.MM.yyyy"));
        EXPECT_EQ(p[3], "Sürüm: " + QString(kProgramVersion));
        EXPECT_EQ(window->windowTitle(), "Zavid Eduvera Zivadoravo");
        ASSERT_NE(dbDeri().DBConn, nullptr);
        // Confirms that the connection is to the file in the test's own folder and not to some
        // other database that happens to answer.
        EXPECT_EQ(dbDeri().DBConn->info().database, file);
        for (const char* t : {"PARL", "SERVIS", "KULLAN", "DONEM", "PARL2", "YSAHA"})
            EXPECT_TRUE(dbDeri().DBConn->tableExists(t)) << t;
        // Exactly one description of this field. Two would mean that the definitions were loaded a
        // second time at the second start.
        EXPECT_EQ(dbDeri().DBConn->scalar("SELECT COUNT(*) FROM YSAHA WHERE DOSYA = 'KULLAN' AND SADI = 'KNO'").toInt(), 1);
        // The run is taken down from the inside out: first the MDI children, then the main window,
        // then the connection. Forms may still hold datasets on the connection, so it goes last,
        // and the second run has to open its own.
        for (QMdiSubWindow* s : window->MDIChildren()) delete s;
        window.reset();
        settle();
        dbDeri().setConnection(nullptr);
    }
}

// A demo firm whose file cannot be opened: the login says why and the program ends unseen.
TEST_F(MenuSmoke, DemoFirmThatCannotBeOpenedIsShownAndTheProgramEnds)
{
    QFile::remove(sharedFolder() + QStringLiteral("/firma.txt"));
    offerDemoFirm();
    // Makes a directory where the database file should be. The path exists but cannot be opened as
    // a database, which gives a failure that does not depend on file permissions.
    QDir().mkpath(firm->home.path() + QStringLiteral("/S_GENEL/DATA/DEMO.db"));
    // Replaces the login dialog while the returned object lives, so it has to be kept in a named
    // variable. No dialog is shown, therefore FormShow is called by hand before the fields are
    // filled, and the result of the OK button decides what the program is told.
    const auto dialog = loginSeams().showDialog.scoped([](TLoginForm& f) {
        f.FormShow();
        f.edtFirma->setEditText(QStringLiteral("DEMO"));
        f.edtUserName->setEditText(QStringLiteral("99"));
        return f.BtnTamamClick() ? mrOk : mrCancel;
    });
    // The main window is built directly instead of through login(), because this login is meant to
    // fail and the window has to end up hidden.
    window = std::make_unique<Tfmenu>();
    window->show();
    settle();
    EXPECT_FALSE(window->isVisible());
    // One message and no more: the failure must be told, but not repeated by a second layer. The
    // text itself depends on the database library, so only its presence and the caption are
    // checked.
    ASSERT_EQ(host->texts().size(), 1) << describe(*host).toStdString();
    EXPECT_GT(host->lastText().trimmed().size(), 0);
    EXPECT_EQ(host->lastCaption(), "Hata");
    // No half-finished login may remain: neither a user in the session nor a connection that later
    // code could take for a working one.
    EXPECT_EQ(session().KullaniciKodu, "");
    EXPECT_EQ(dbDeri().DBConn, nullptr);
}

} // namespace
