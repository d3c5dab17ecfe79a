/*
 * Turns a menu code such as "0905" into the action that opens a form, a report or a routine. Small
 * builder functions make one MenuCode row each; buildMenuCodes first runs the declarations and
 * then lists the rows, because declared rows are resolved while the table is being built.
 * menuCodes keeps that table for the life of the program and findMenuCode indexes it by code.
 * u4fprg finds the row, checks the module right and runs the action, while menuCodeBuilt just
 * answers whether the code has something to open. registerAppForms hands both functions to the
 * seams.
 */
#include "app/menukodlari.h"

#include "app/quicknew.h"

#include "accounts/registerforms.h"
#include "admin/registerforms.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "crm/registerforms.h"
#include "fieldteams/registerforms.h"
#include "finance/registerforms.h"
#include "framework/formregistry.h"
#include "framework/menu.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/u4pencere.h"
#include "ledger/registerforms.h"
#include "messaging/registerforms.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "organiser/registerforms.h"
#include "quotations/primtakibi.h"
#include "quotations/registerforms.h"
#include "quotations/tanimlar.h"
#include "quotations/teklif.h"
#include "quotations/tekstep2.h"
#include "reporting/mrs.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "service/teknikt.h"
#include "stock/emir.h"
#include "stock/fiyatguncelleme.h"
#include "stock/recete.h"
#include "stock/registerforms.h"
#include "stock/sayim.h"
#include "stock/stok.h"
#include "stock/stokhar.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"

#include <QHash>
#include <QStringList>
#include <QTimer>

namespace vx {

namespace {

// Names for the last argument of form(), so that a table row reads as modal or not instead of
// ending in a bare true or false. The value goes unchanged to u4FormAc.
constexpr bool kModal = true;
constexpr bool kNonModal = false;

// Compares the user code as text, so "99" passes and "099" does not. The session is read on each
// call, so a change of user counts from the next click.
bool isAdmin()
{
    return session().KullaniciKodu == QLatin1String("99");
}

// Base of form, routine and report: it fills the code, the module and the action and leaves
// waitsFor, formClass and routine empty, so a caller adds just the names menuCodeBuilt has to
// check. Texts go through fromUtf8 because the code of the exit button, "Çıkış", is not plain
// ASCII.
MenuCode run(const char* code, const char* module, std::function<void()> action)
{
    return MenuCode{QString::fromUtf8(code), QString::fromUtf8(module), std::move(action), QString()};
}

MenuCode form(const char* code, const char* module, const char* formClass, bool modal)
{
    const QString cls = QString::fromUtf8(formClass);
    // The lambda keeps its own copies of the class name and the mode, since it runs long after
    // this function has returned. The seam is read at the click, so u4FormAc may be set after the
    // table is built.
    MenuCode c = run(code, module, [cls, modal] { seams().u4FormAc(cls, modal); });
    // The action cannot be asked which class it opens, so the name is stored beside it for
    // menuCodeBuilt.
    c.formClass = cls;
    return c;
}

// A code that runs a declared routine, which may open a form class.
MenuCode routine(const char* code, const char* module, const char* name, const char* formClass = "")
{
    const QString n = QString::fromUtf8(name);
    // The routine is looked up by name at each run, not while the table is built, so it may be
    // declared later. When nothing is declared under the name, the click does nothing.
    MenuCode c = run(code, module, [n] {
        if (const std::function<void()> r = declaredRoutine(n)) r();
    });
    // Both names become conditions in menuCodeBuilt: "021203" needs the routine bakimrpr and the
    // form class Tfarz_bakimli, while "3216" gives no class and needs just the routine LogList.
    c.formClass = QString::fromUtf8(formClass);
    c.routine = n;
    return c;
}

// The report engine opens R with the module's output rights.
MenuCode report(const char* code, const char* reportCode, const char* module)
{
    // The report code comes before the module here, whereas form and routine take the module
    // second. All of them are plain character pointers, so swapped arguments would still compile.
    const QString r = QString::fromUtf8(reportCode), m = QString::fromUtf8(module);
    // No form class and no routine is recorded, so menuCodeBuilt says yes to a report code on the
    // strength of its action alone. The module serves twice: u4fprg checks it before the action
    // runs, and mrsshwAc receives it with the report code.
    return run(code, module, [r, m] { mrsshwAc(r, m); });
}

// A row without an action: menuCodeBuilt answers no for it and u4fprg ends in Abort. The last text
// goes into waitsFor, which nothing in the dispatcher's own logic reads.
MenuCode waiting(const char* code, const char* module, const char* routine)
{
    return MenuCode{QString::fromUtf8(code), QString::fromUtf8(module), {}, QString::fromUtf8(routine)};
}

// A code that opens a declared form: its right and how it opens come from the declaration.
MenuCode declared(const char* code)
{
    const QString c = QString::fromUtf8(code);
    // Looked up now, while the table is being built, unlike the routines. A form declared after
    // this moment stays a waiting row for the rest of the run, which is why buildMenuCodes makes
    // its declarations before it lists the rows.
    const DeclaredForm* f = formOfMenuCode(c);
    if (!f) return waiting(code, "", "a declared form");
    // The lambdas below take copies of the class name and the options rather than the pointers f
    // and m, so they do not depend on how long the registry keeps those objects in place.
    const QString cls = f->declaration.formClass;
    // An opening of its own (a document of one kind, a report on one kind): the code's own
    // right and options; the main window its caller.
    if (const MenuOpening* m = menuOpening(*f, c)) {
        const FormOptions options = m->options;
        // The right comes from this code's own opening, not from the form's declaration, so two
        // codes that open the same form class can ask for different rights.
        return MenuCode{c, m->module,
                        [cls, options] {
                            // A captured value is const inside the lambda, so the owner is set on
                            // a fresh copy; each click starts again from the declared options.
                            FormOptions o = options;
                            // An owner named in the declaration wins. fmenu is read at the click
                            // because main registers the forms before it creates the main window,
                            // so its value at table time could be too early.
                            if (!o.owner) o.owner = fmenu;
                            openDeclaredForm(cls, o);
                        },
                        QString()};
    }
    // The plain case, a code without an opening of its own. formClass and routine stay empty, as
    // in the case above: the form was already found declared, so menuCodeBuilt needs to see just
    // the action.
    return MenuCode{c, f->declaration.rightOfMenu(),
                    [cls] {
                        // The declaration is fetched again by class name at each click, and the
                        // click does nothing when it is not found or has no open function.
                        const DeclaredForm* d = declaredForm(cls);
                        if (!d || !d->open) return;
                        // Apart from sorgu, which takes the declaration's queryFirst, the options
                        // keep their defaults; the owner is not filled in here as it is for an
                        // opening of its own.
                        FormOptions o;
                        o.sorgu = d->declaration.queryFirst;
                        d->open(o);
                    },
                    QString()};
}

// The parameters may have changed the message timer: set it again as the login does. A
// blank period leaves it off rather than firing without pause.
void parametreler()
{
    // Opened modally and before the parameters are read, so that the lines below see the values as
    // the user left them.
    seams().u4FormAc(QStringLiteral("Tfparl"), kModal);
    // Without a main window there is no timer to set, and the parameters form has already been
    // shown by then.
    if (!fmenu) return;
    // The parameter is in seconds and the timer counts milliseconds: "30" gives 30000. A blank or
    // non-numeric text makes toInt return 0, so the interval is 0 and the test below stops the
    // timer.
    const int interval = u4ParamOku(QStringLiteral("MESAJ_SURE")).trimmed().toInt() * 1000;
    fmenu->Timer1->setInterval(interval);
    // Two conditions must hold: MESAJ is exactly "E" and the period is above zero. With "E" and a
    // period of "0" the timer is stopped, because a QTimer with interval 0 fires on every pass of
    // the event loop.
    if (u4ParamOku(QStringLiteral("MESAJ")) == QLatin1String("E") && interval > 0) fmenu->Timer1->start();
    else fmenu->Timer1->stop();
}

// The rights screens are the administrator's alone.
void yetkiHaklari()
{
    // This test comes on top of the module right that u4fprg has already checked: a user who holds
    // M_TNM_YETKI but is not "99" gets past the dispatcher and then sees nothing open.
    if (isAdmin()) seams().u4FormAc(QStringLiteral("Tfyetkihak"), true);
}

// Same rule as yetkiHaklari, but the form is not modal. Its row, "3109", also names the class
// TfEkipYetki, so menuCodeBuilt wants that form declared too, whereas "3108" names just its
// routine.
void ekipYetkileri()
{
    if (isAdmin()) seams().u4FormAc(QStringLiteral("TfEkipYetki"), false);
}

// Runs once, while the static table in menuCodes is being initialised. Nothing called from here
// may therefore call menuCodes, findMenuCode, menuCodeBuilt or u4fprg: that would enter the same
// initialisation again, which C++ leaves undefined.
std::vector<MenuCode> buildMenuCodes()
{
    // The routines of the codes the application itself owns.
    declareRoutine(QStringLiteral("parametreler"), parametreler);
    // The text must match the name in the table row, here that of "3108". A misspelling still
    // compiles; the code then counts as not built and its click does nothing.
    declareRoutine(QStringLiteral("yetkiHaklari"), yetkiHaklari);
    declareRoutine(QStringLiteral("ekipYetkileri"), ekipYetkileri);
    // The declared forms name their own codes.
    declareFrameworkMenuForms();
    registerCodeTableForms();
    // The seven register functions from here to registerFieldteamsForms are called by
    // registerAllForms as well, so they have to bear being run more than once. Calling them here
    // too means the table finds their forms even if it is asked for without that start-up call.
    registerAccountsForms();
    registerFinanceForms();
    registerLedgerForms();
    registerMessagingForms();
    registerOrganiserForms();
    registerCrmForms();
    registerFieldteamsForms();
    // A new form that names its own menu code needs its declaration somewhere above the return
    // statement; otherwise its declared() row finds nothing and becomes a waiting row.
    declareFiyatguncelleme();
    declareSayim();
    declareRecete();
    declareEmir();
    declareStok();
    declareStokhar();
    declareServiceForms();
    declareTeknikt();
    declareArzB();
    declareSatisTanimlari();
    declareTekstep2();
    declarePrimtakibi();
    declareUretimhar();
    declareIrsaliye();
    declareSiparis();
    declareTeklif();
    declareStockMenuForms();
    declareOrdersMenuForms();
    declareStockDocsMenuForms();
    declareQuotationsMenuForms();
    declareAdminMenuForms();
    // The builders run as this list is evaluated, from the first row to the last. Use declared()
    // when the form's declaration names the code, form() to give class, right and mode in the row
    // itself, routine() for a named function and report() for the report engine. Each code should
    // appear once, since the index in findMenuCode holds one row per code. The last row has a
    // blank module, so the exit button skips the right check, while "3501" runs the same routine
    // under M_CIKIS.
    return {
        // Servis
        declared("0201"),
        declared("0202"),
        declared("0203"),
        declared("0205"),
        declared("0206"),
        declared("0208"),
        declared("0209"),
        declared("021001"),
        declared("021002"),
        report("021003", "R_ARZ_OH", "M_SRV_OH"),
        declared("021201"),
        routine("021203", "M_SRV_BAKIMLI", "bakimrpr", "Tfarz_bakimli"),
        declared("021204"),
        report("021205", "R_SISLIS_B1", "M_SRV_BAKIMLIST1"),
        report("021206", "R_SISLIS_B2", "M_SRV_BAKIMLIST2"),
        report("021207", "R_SISLIS_B3", "M_SRV_BAKIMLIST3"),
        declared("021208"),
        report("021401", "R_SISLIS_G1", "M_SRV_GTAKIP1"),
        report("021402", "R_SISLIS_G2", "M_SRV_GTAKIP2"),
        report("021403", "R_SISLIS_G3", "M_SRV_GTAKIP3"),
        report("021601", "R_ARIZALIS", "M_SRV_ARIZALIS"),
        declared("021602"),
        declared("021603"),
        report("021604", "R_SISLIS", "M_SRV_SISLIS"),
        report("021605", "R_KARTLIS", "M_SRV_KARTLIS"),
        declared("021607"),
        form("021608", "M_SRV_CALISILMAYAN", "Tfarz_calisilmayanmusteri", kModal),
        declared("021609"),
        report("021610", "R_SERINOKONT", "M_SRV_SERINOKONT"),
        report("021611", "R_ARIZACALLIS", "M_SRV_CALSAAT"),
        declared("021612"),
        declared("021613"),
        declared("021614"),
        report("021615", "R_ARIZAMLZ", "M_SRV_ARIZAMLZ"),
        report("021616", "R_ARIZAMLZ3", "M_SRV_ARIZAMLZ3"),
        report("021617", "R_ARIZAMLZ2", "M_SRV_ARIZAMLZ2"),
        form("021618", "M_SRV_KULMALSERFIS", "Tfkulmalserfis", kModal),
        declared("021619"),
        declared("021621"),
        form("021622", "M_SRV_AYLIKPRIM", "Tfayliksorservisprim", kModal),
        // Yetkili Servis
        declared("0301"),
        declared("0302"),
        declared("0303"),
        declared("0305"),
        declared("0306"),
        declared("0307"),
        report("031301", "R_YSER_SERL", "M_YSER_SERL"),
        form("031302", "M_YSER_PERFORMANS", "Tfyseranalizsor", kNonModal),
        declared("031303"),
        declared("031305"),
        report("031306", "R_KALITE_DENETLIST", "M_KALITE_DENETLIST"),
        report("031307", "R_KALITE_DENETH", "M_KALITE_DENETH"),
        report("031309", "R_SEYAHATL", "M_SEYAHATL"),
        // Üretim
        declared("0401"),
        declared("0403"),
        declared("0405"),
        declared("0407"),
        form("0409", "M_URETIM_MALZIHT", "Tfmalzihtlist", kNonModal),
        report("041101", "R_URETIM_SARFL", "M_URETIM_SARFL"),
        // Fatura
        declared("0701"),
        declared("0702"),
        declared("0703"),
        declared("0704"),
        declared("0705"),
        declared("0706"),
        declared("071301"),
        declared("071302"),
        declared("0711"),
        report("071303", "R_FATURA_FATLIST_MRS", "M_FATURA_FATLIST_MRS"),
        declared("071304"),
        report("071305", "R_STOKPRIMF", "M_FATURA_PRIML"),
        // İrsaliye
        declared("0801"),
        declared("0802"),
        declared("0803"),
        declared("0804"),
        declared("0805"),
        declared("0806"),
        report("081101", "R_IRSALIYE_LISTE", "M_IRSALIYE_LISTE"),
        report("081102", "R_IRSALIYE_HAR", "M_IRSALIYE_HAR"),
        report("081103", "R_IRSALIYE_FATURALANMAMIS", "M_IRSALIYE_FATURALANMAMIS"),
        declared("081104"),
        // Stok
        declared("0901"),
        declared("090301"),
        declared("090302"),
        declared("090303"),
        declared("0904"),
        form("0905", "M_STOK_AGAC", "Tfstokagac", kNonModal),
        declared("0906"),
        declared("0907"),
        declared("0908"),
        declared("0911"),
        declared("0912"),
        declared("0914"),
        declared("0915"),
        declared("0919"),
        declared("0920"),
        form("092201", "M_STOK_DEPODURUM", "Tfsdepodurum", kNonModal),
        declared("092202"),
        declared("092203"),
        report("092205", "R_STOK_LISTE", "M_STOK_LISTE"),
        declared("092206"),
        declared("092207"),
        declared("092208"),
        declared("092209"),
        declared("092210"),
        declared("092211"),
        form("092212", "M_STOK_ORTSATSURE", "Tfrapstokortsatsure", kNonModal),
        report("092214", "R_MALZEME_HAREKET_RAP", "M_MALZEME_HAREKET_RAP"),
        declared("092215"),
        report("092216", "R_STOKLOT_LISTE", "M_STOKLOT_LISTE"),
        declared("092218"),
        declared("09222401"),
        declared("09222402"),
        declared("09222501"),
        declared("09222502"),
        declared("092226"),
        // Talep
        declared("1001"),
        report("100301", "R_TALEPYON_LISTE", "M_TALEPYON_LISTE"),
        // Sipariş
        declared("1101"),
        declared("1103"),
        declared("1104"),
        declared("1105"),
        declared("1106"),
        declared("1108"),
        declared("1109"),
        report("111301", "R_SIPARIS_RAPM", "M_SIPARIS_RAPM"),
        report("111302", "R_SIPARIS_RAP", "M_SIPARIS_RAP"),
        declared("111303"),
        form("111304", "M_SIPARIS_TAKIP", "Tfsiptakip", kNonModal),
        report("111305", "R_SIPARIS_RESERRAP", "M_SIPARIS_RESERRAP"),
        // Pazarlama
        declared("1301"),
        declared("1302"),
        form("1304", "M_PZR_AKTYONET", "Tfaktyonet2", kNonModal),
        declared("1306"),
        declared("1307"),
        declared("1308"),
        declared("1310"),
        declared("1311"),
        report("131301", "R_PZR_KARTLIS2", "M_PZR_KARTLIS2"),
        report("131302", "R_PZR_KISILER", "M_PZR_KISILER"),
        declared("131303"),
        declared("131305"),
        form("131306", "M_PZR_AKTANALIZ", "Tfaktanalizsor", kNonModal),
        report("131308", "R_PZR_AKTRPR3", "M_PZR_AKTRPR3"),
        report("131309", "R_PZR_AKTRPR2", "M_PZR_AKTRPR2"),
        report("131310", "R_PZR_URUN", "M_PZR_URUN"),
        report("131312", "R_PZR_KARTLIS", "M_PZR_KARTLIS"),
        declared("131313"),
        report("131314", "R_PZR_AKT4", "M_PZR_AKT4"),
        // Teklif
        declared("1401"),
        declared("1402"),
        declared("1403"),
        form("1406", "M_TEKLIF_BIRLESTIR", "TfTeklifBirlestir", kNonModal),
        declared("1408"),
        declared("1410"),
        declared("1411"),
        declared("1412"),
        declared("141901"),
        declared("141902"),
        declared("141903"),
        declared("141701"),
        declared("141702"),
        declared("141703"),
        report("141906", "R_STOKPRIM", "M_TEKLIF_PRIML"),
        declared("141908"),
        declared("141909"),
        declared("141910"),
        declared("141912"),
        declared("141913"),
        report("141914", "R_TEKHAR_ALIST", "M_TEKHAR_ALIST"),
        report("141915", "R_TEKLIF_ALISTE", "M_TEKLIF_ALISTE"),
        declared("141917"),
        declared("141918"),
        report("141919", "R_TEKHAR_LISTE", "M_TEKHAR_LISTE"),
        report("141920", "R_TEKLIF_LISTE", "M_TEKLIF_LISTE"),
        // Proje
        declared("1501"),
        declared("1503"),
        declared("1504"),
        declared("1505"),
        report("150701", "R_TEKPRJ_LISTE", "M_TEKPRJ_LISTE"),
        report("150702", "R_TEKPRJ_OZETLST", "M_TEKPRJ_OZETLST"),
        report("150703", "R_TEKPRJSM_LISTE", "M_TEKPRJSM_LISTE"),
        report("150704", "R_TEKPRJPLNM_LISTE", "M_TEKPRJPLNM_LISTE"),
        // Finans
        declared("1602"),
        declared("1603"),
        declared("1605"),
        declared("1606"),
        declared("1607"),
        declared("1608"),
        declared("161101"),
        declared("161102"),
        declared("161103"),
        declared("161201"),
        declared("161202"),
        declared("161203"),
        declared("161301"),
        declared("161302"),
        declared("161303"),
        declared("161501"),
        declared("161502"),
        declared("161503"),
        declared("161701"),
        declared("161702"),
        declared("161901"),
        declared("161903"),
        declared("161904"),
        declared("162101"),
        report("162102", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
        report("162103", "R_CARI_KONTROL", "M_CARI_KONTROL"),
        // The dealers' dated rows: no Part gives the report an entry; offered beside the dealer list.
        report("162104", "R_TARVELBAYI", "M_CARI_TARVELBAYI"),
        report("162105", "R_CARI_BAYILIS", "M_CARI_BAYILIS"),
        form("162106", "M_GENEL_KASA", "Tfsorgkasa", kNonModal),
        routine("162107", "M_GUNLUK_KASA", "gunluk_kasa_rap", "Tfsorgunkasa"),
        report("162108", "R_KASA_HAREKET_MRS", "M_KASA_HAREKET_MRS"),
        declared("162110"),
        declared("162111"),
        declared("162112"),
        declared("162113"),
        form("162114", "M_CARI_BAKIYE_DOVIZ", "Tfsorcbakiye", kNonModal),
        form("162115", "M_CARI_HAREKET_SOR", "Tfsorchareket", kNonModal),
        report("162116", "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS"),
        report("162117", "R_BNK_HAREKET_MRS", "M_BNK_HAREKET_MRS"),
        declared("162119"),
        declared("162120"),
        declared("162121"),
        report("162123", "R_KREDI_HAREKET_MRS", "M_KREDI_HAREKET_MRS"),
        report("162125", "R_GORUSME_RAP", "M_GORUSME_RAP"),
        report("162129", "R_OPLAN_SIPLIST", "M_OPLAN_SIPLIST"),
        // Masraf
        declared("1801"),
        declared("1802"),
        report("180401", "R_MASRAF_LISTE", "M_MASRAF_LISTE"),
        report("180402", "R_MASAVANS_LISTE", "M_MASAVANS_LISTE"),
        // Çek/Senet
        declared("190101"),
        declared("190102"),
        declared("190103"),
        declared("19010401"),
        declared("19010402"),
        declared("19010403"),
        declared("19010404"),
        declared("19010405"),
        declared("19010406"),
        declared("19010407"),
        declared("19010408"),
        declared("19010409"),
        declared("19010410"),
        declared("19010501"),
        declared("19010502"),
        declared("1902"),
        declared("1904"),
        form("190601", "M_CEK_LISTE", "Tfsormuscek", kNonModal),
        declared("190602"),
        // Muhasebe
        declared("2201"),
        declared("2202"),
        declared("2203"),
        declared("220501"),
        declared("220502"),
        declared("220503"),
        declared("220504"),
        form("220505", "M_MUH_TOPLUFIS", "Tftoplufisbasimi", kNonModal),
        declared("220701"),
        declared("220702"),
        declared("220703"),
        declared("220901"),
        form("220902", "M_MUH_MASRAFDURUM", "TfMasrafDurumRap", kModal),
        declared("221101"),
        declared("221102"),
        form("221103", "M_MUH_MUTABAKAT", "Tfmhmutabakatformu", kModal),
        declared("221301"),
        declared("221302"),
        form("221303", "M_MUH_ENTEGREKOD", "TfmhEntegreBaglantiKodlari", kNonModal),
        form("221305", "M_MUH_FISKONTROL", "Tfhesapkodbosliste", kNonModal),
        declared("221501"),
        declared("221502"),
        declared("221503"),
        declared("221504"),
        declared("221505"),
        declared("221506"),
        declared("221507"),
        // Personel
        declared("2301"),
        declared("2302"),
        declared("2304"),
        form("2305", "M_PERS_IZINTAHAKKUK", "Tfizin_tahakkuk", kModal),
        report("230701", "R_PERS_LISTESI", "M_PERS_LISTESI"),
        form("230703", "M_PERS_IZINCIZELGE", "Tfpers_izin_cizelge", kModal),
        report("230704", "R_PERS_IZINLIST2", "M_PERS_IZINLIST2"),
        // Kalite
        form("2501", "M_CAGRI_MERKEZI", "Tfcallcenter", kNonModal),
        declared("2502"),
        declared("2504"),
        declared("2505"),
        declared("2506"),
        declared("2508"),
        declared("2510"),
        declared("251201"),
        declared("251202"),
        declared("251203"),
        declared("251205"),
        form("251207", "M_KALITE_SISTEMKLASOR", "Tfkalite_sistemklasorleri", kNonModal),
        declared("2516"),
        declared("251801"),
        report("251802", "R_KALITE_SIKLIST", "M_KALITE_SIKLIST"),
        report("251803", "R_KALITE_SIKESKLIST", "M_KALITE_SIKESKLIST"),
        report("251804", "R_KALITE_ANKET", "M_KALITE_ANKETRAP"),
        report("251805", "R_KALITE_ANKETH", "M_KALITE_ANKETRH"),
        report("251806", "R_TOP_GOREVLISTE", "M_TOP_GOREVLISTE"),
        report("251807", "R_KYSDOF", "M_KALITE_DOFLIST"),
        // Eğitim
        declared("2601"),
        declared("2602"),
        declared("2603"),
        report("260501", "R_EGITIMPERSL", "M_EGITIMPERSL"),
        report("260502", "R_EGITIMMUSL", "M_EGITIMMUSL"),
        // İletişim
        declared("3001"),
        declared("3002"),
        form("3004", "M_ILET_FAKS", "TfFaxCenter", kNonModal),
        form("3006", "M_ILET_MESAJ", "Tfmsgekr", kNonModal),
        declared("3008"),
        declared("3009"),
        declared("3010"),
        declared("3012"),
        declared("3015"),
        form("301701", "M_ILET_SMSRAPOR", "Tfsmssor", kNonModal),
        report("301703", "R_ISTAKIP_RAP", "M_ISTAKIP_RAP"),
        report("301704", "R_ILET_MSGRAP", "M_ILET_MSGRAP"),
        report("301705", "R_KARGO_MRS", "M_KARGO_MRS"),
        // Sistem
        form("3101", "M_TNM_FIRMA", "Tffirma", kNonModal),
        form("3102", "M_TNM_DONEM", "Tfdonem", kNonModal),
        routine("3103", "M_TNM_PARAMETRE", "parametreler"),
        form("3104", "M_TNM_OKOD", "Tfyokodm", kNonModal),
        form("3105", "M_TNM_LISTDIZ", "Tflistdizmas", kNonModal),
        form("3107", "M_TNM_KULLANICI", "Tfkullan", kNonModal),
        routine("3108", "M_TNM_YETKI", "yetkiHaklari"),
        routine("3109", "M_TNM_EKIPYETKI", "ekipYetkileri", "TfEkipYetki"),
        form("3110", "M_TNM_GUNHES", "Tfgunhes", kNonModal),
        declared("3111"),
        declared("311301"),
        declared("311303"),
        declared("311304"),
        declared("311307"),
        declared("311308"),
        declared("311309"),
        declared("311310"),
        declared("311312"),
        declared("311313"),
        declared("311314"),
        declared("311315"),
        declared("311316"),
        declared("311317"),
        declared("311318"),
        declared("311319"),
        form("311320", "M_SRV_URUNGRUPARIZA", "Tfurungrubuarizakodlari", kNonModal),
        declared("311321"),
        declared("311322"),
        declared("311323"),
        declared("311324"),
        declared("311325"),
        declared("311326"),
        // Araçlar
        declared("3201"),
        form("3202", "M_GENEL_KUR", "TFKURR", kNonModal),
        form("3203", "M_GNL_KARTOTEKS", "Tfkartoteks", kNonModal),
        form("3204", "M_GNL_VADEHESAP", "Tfvadehesap", kNonModal),
        declared("3206"),
        form("3207", "M_GNL_KODDEG", "Tfkodaktarm", kModal),
        form("3208", "M_GNL_SISAKTAR", "Tfteknikaktar", kModal),
        form("3209", "M_GNL_TEMSILCI", "Tfcarikart_temdeg", kNonModal),
        declared("3211"),
        form("3212", "M_GNL_DEVIR", "Tfdevir", kModal),
        form("3213", "M_GNL_BELGE", "Tfbelge", kNonModal),
        form("3215", "M_GNL_LOGVIEW", "TfLogViewList", kNonModal),
        routine("3216", "M_GNL_LOGLIST", "LogList"),
        form("3218", "M_GNL_DIGER", "Tfdiger", kModal),
        // Pencere
        routine("3301", "M_PEN_MENUAGACI", "MenuAgaci"),
        routine("3302", "M_PEN_ARACCUBUGU", "AracCubugu"),
        routine("3303", "M_PEN_DURUMCUBUGU", "DurumCubugu"),
        routine("3304", "M_PEN_KISAYOL", "Kisayol"),
        routine("3306", "M_PEN_EKRKAYDET", "EkrKaydet"),
        // Yardım
        routine("3401", "M_YARDIM", "YardimAc"),
        form("3403", "M_HAKKINDA", "TFhakkinda", kNonModal),
        // Çıkış
        routine("3501", "M_CIKIS", "Cikis"),
        routine("3503", "M_KULLANICI_DEGISTIR", "KullaniciDegistir"),
        // The exit tool button
        routine("Çıkış", "", "Cikis"),
    };
}

} // namespace

// The first call decides what the table holds: declared rows are fixed then, whereas routines,
// form classes and seams are still looked up later. The first call should therefore come after the
// registrations.
const std::vector<MenuCode>& menuCodes()
{
    // A const local static is built on first use and never changes its size afterwards, so
    // pointers to its rows stay valid until the program ends. findMenuCode depends on that.
    static const std::vector<MenuCode> codes = buildMenuCodes();
    return codes;
}

// Gives the row of a code, or null when the code is unknown, so callers must test the result. The
// match is exact: "905" does not find "0905".
const MenuCode* findMenuCode(const QString& Code)
{
    // Built once from the finished table, so a lookup does not walk through the whole list. The
    // hash stores addresses of rows, not copies.
    static const QHash<QString, const MenuCode*> index = [] {
        QHash<QString, const MenuCode*> h;
        // The loop variable must stay a reference: with a copy, &c would point to a temporary row
        // that is gone after each turn. If a code were listed twice, insert would keep the later
        // row.
        for (const MenuCode& c : menuCodes()) h.insert(c.code, &c);
        return h;
    }();
    return index.value(Code, nullptr);
}

// Combines what was fixed in the table with what is declared at the moment of the call, so the
// answer for the same code can turn from no to yes as modules declare their routines and forms. It
// does not look at the user's rights.
bool menuCodeBuilt(const QString& Code)
{
    const MenuCode* entry = findMenuCode(Code);
    // Covers an unknown code and a waiting row alike; for a declared() row or a report this is the
    // one test that can fail.
    if (!entry || !entry->action) return false;
    // The routine is tested before the form class and both must pass. For "021203" a declared
    // bakimrpr is not enough while Tfarz_bakimli is missing.
    if (!entry->routine.isEmpty() && !declaredRoutine(entry->routine)) return false;
    // A blank class means the row has no form to check, as with "3103", so the answer is yes at
    // this point.
    return entry->formClass.isEmpty() || declaredForm(entry->formClass);
}

// The steps go from row to right to action, and each failure leaves through Abort. The code relies
// on Abort not returning: after an unknown code the next line would otherwise read through a null
// pointer.
void u4fprg(const QString& Code)
{
    const MenuCode* entry = findMenuCode(Code);
    if (!entry) Abort();
    // A shortcut button or a quick-new item reaches here without the menu's filter.
    if (!entry->module.isEmpty() && !u4ModulYetkiKontrol(entry->module, true)) Abort();
    // Checked after the right, so a user without the right is refused in the same way whether or
    // not the row has an action. A declared() row that found no form has a blank module and comes
    // straight to this test.
    if (!entry->action) Abort();
    // menuCodeBuilt is not asked first, so a row whose routine is undeclared still gets here; its
    // action then does nothing and the windows are fitted all the same.
    entry->action();
    // Runs once the action has returned, which for a modal form is after it closes. An exception
    // thrown by the action skips it.
    u4FormDiziYerlestir();
}

// Stores the two functions in the seams, so that code elsewhere can run or test a menu code
// without including the dispatcher. The assignments themselves do not build the table; that waits
// for the first lookup.
void registerAppForms()
{
    seams().u4fprg = u4fprg;
    seams().menuCodeBuilt = menuCodeBuilt;
    registerQuickNew();
}

} // namespace vx
