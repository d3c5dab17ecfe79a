#include "app/menukodlari.h"

#include "app/quicknew.h"

#include "accounts/caritahsilat.h"
#include "accounts/sorcbakiyelst.h"
#include "accounts/perstahakkuk.h"
#include "accounts/registerforms.h"
#include "admin/backupdb.h"
#include "admin/ozlusoz.h"
#include "admin/sordepodurum.h"
#include "admin/registerforms.h"
#include "core/openroutines.h"
#include "core/u4teklifpaket.h"
#include "crm/aktrpr.h"
#include "crm/anketyonet.h"
#include "crm/btakiprpr.h"
#include "crm/firsattakip.h"
#include "crm/kartyetkili_ogun_list.h"
#include "crm/pazdurum.h"
#include "crm/registerforms.h"
#include "crm/soruform.h"
#include "crm/soruformm.h"
#include "crm/projeaktliste.h"
#include "crm/tekprjpln.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "finance/cekkart.h"
#include "finance/kreditakibi.h"
#include "finance/masrafavans.h"
#include "finance/masrafbaksor.h"
#include "finance/masrafyonetim.h"
#include "finance/nakitakislst.h"
#include "finance/odemepln2list.h"
#include "finance/registerforms.h"
#include "finance/sormuscek.h"
#include "finance/tahminigelirgider.h"
#include "finance/yonetici_konsolu.h"
#include "framework/formregistry.h"
#include "framework/kisayolmenu.h"
#include "framework/menu.h"
#include "framework/partema.h"
#include "framework/treemenu.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/akttakip.h"
#include "fieldteams/arizakodanaliz.h"
#include "fieldteams/arz_cevapsure.h"
#include "fieldteams/rapservisprim.h"
#include "fieldteams/registerforms.h"
#include "fieldteams/serkart_analiz.h"
#include "fieldteams/serkart_anketanaliz.h"
#include "fieldteams/sozbakcihaz.h"
#include "fieldteams/arztekrarsor.h"
#include "fieldteams/rarzanalizsor.h"
#include "ledger/babsform.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhmizann.h"
#include "ledger/registerforms.h"
#include "service/registerforms.h"
#include "service/arz_omurlu_sor.h"
#include "messaging/mailcenter.h"
#include "messaging/registerforms.h"
#include "orders/sevkiyattakip.h"
#include "orders/siparis.h"
#include "orders/siphtakip.h"
#include "orders/fiyattalep.h"
#include "orders/talepyonetim.h"
#include "quotations/tanimlar.h"
#include "quotations/caricirosira.h"
#include "quotations/encokteklif.h"
#include "quotations/fatanaliz.h"
#include "quotations/teklifaktliste.h"
#include "quotations/teklifanalizsor.h"
#include "quotations/teklif.h"
#include "quotations/tekliftakip2.h"
#include "quotations/tekstep2.h"
#include "quotations/pers_satanlz.h"
#include "quotations/primtakibi.h"
#include "quotations/satanalizsor.h"
#include "organiser/egitimk.h"
#include "organiser/amyworkday.h"
#include "organiser/kalite_dokumantakibi.h"
#include "organiser/kysbelge.h"
#include "organiser/registerforms.h"
#include "reporting/mrs.h"
#include "stock/fiyatguncelleme.h"
#include "stock/sayim.h"
#include "stock/emir.h"
#include "stock/recete.h"
#include "stock/serinotakip.h"
#include "stock/siph2uret.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/irsanaliz.h"
#include "stockdocs/stokkonsinye.h"
#include "stockdocs/uretimhar.h"
#include "stock/aylikdagilim.h"
#include "stock/sordepodurum2.h"
#include "stock/stok_barkodbas.h"
#include "stock/stok_toplamsatisrakam.h"
#include "stock/stokanalizsor.h"
#include "stock/stok_karzarar.h"
#include "stock/stokbakiye_fifo.h"
#include "stock/stokbakiyesor.h"
#include "stock/stokfiyat.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

namespace vx {

namespace {

constexpr bool kModal = true;
constexpr bool kNonModal = false;

bool isAdmin()
{
    return session().KullaniciKodu == QLatin1String("99");
}

MenuCode run(const char* code, const char* module, std::function<void()> action)
{
    return MenuCode{QString::fromUtf8(code), QString::fromUtf8(module), std::move(action), QString()};
}

MenuCode form(const char* code, const char* module, const char* formClass, bool modal)
{
    const QString cls = QString::fromUtf8(formClass);
    MenuCode c = run(code, module, [cls, modal] { seams().u4FormAc(cls, modal); });
    c.formClass = cls;
    return c;
}

// An action of its own that opens the form class through u4FormAc.
MenuCode runForm(const char* code, const char* module, const char* formClass, std::function<void()> action)
{
    MenuCode c = run(code, module, std::move(action));
    c.formClass = QString::fromUtf8(formClass);
    return c;
}

// The report engine opens R with the module's output rights.
MenuCode report(const char* code, const char* reportCode, const char* module)
{
    const QString r = QString::fromUtf8(reportCode), m = QString::fromUtf8(module);
    return run(code, module, [r, m] { mrsshwAc(r, m); });
}

MenuCode waiting(const char* code, const char* module, const char* routine)
{
    return MenuCode{QString::fromUtf8(code), QString::fromUtf8(module), {}, QString::fromUtf8(routine)};
}

// A code that opens a declared form: its right and how it opens come from the declaration.
MenuCode declared(const char* code)
{
    const QString c = QString::fromUtf8(code);
    const DeclaredForm* f = formOfMenuCode(c);
    if (!f) return waiting(code, "", "a declared form");
    const QString cls = f->declaration.formClass;
    // A document of one kind: the code's own right and options; the main window its caller.
    if (const MenuOpening* m = menuOpening(*f, c)) {
        const FormOptions options = m->options;
        return MenuCode{c, m->module,
                        [cls, options] {
                            FormOptions o = options;
                            if (!o.owner) o.owner = fmenu;
                            openDeclaredForm(cls, o);
                        },
                        QString()};
    }
    return MenuCode{c, f->declaration.rightOfMenu(),
                    [cls] {
                        const DeclaredForm* d = declaredForm(cls);
                        if (!d || !d->open) return;
                        FormOptions o;
                        o.sorgu = d->declaration.queryFirst;
                        d->open(o);
                    },
                    QString()};
}

// The sales targets of a kind under its right, through the query dialog.
MenuCode salesTargets(const char* code, const char* module, const char* kind)
{
    const QString k = QString::fromLatin1(kind), m = QString::fromLatin1(module);
    MenuCode c = run(code, module, [k, m] { pers_satanlzAc(true, k, m); });
    c.formClass = QStringLiteral("Tfpers_satanlz");
    return c;
}

// The sales analysis report of a kind.
MenuCode salesTargetReport(const char* code, const char* module, const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    MenuCode c = run(code, module, [k] { satanalizsorAc(k); });
    c.formClass = QStringLiteral("Tfsatanalizsor");
    return c;
}

// The account card of a kind, through the query dialog, listing that kind.
MenuCode accountCard(const char* code, const char* module, const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    return run(code, module, [k] { carikart2AcSeam()(k, true, 0, true, QString(), false, QString(), QString(), fmenu); });
}

// The bank-account cards of a kind, through the query dialog.
MenuCode bankCard(const char* code, const char* module, const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    MenuCode c = run(code, module, [k] { bankaAcSeam()(k, true, false, QString(), QString(), QString()); });
    c.formClass = QStringLiteral("Tfbanka");
    return c;
}

// The bank movements, in bank or credit-card mode.
MenuCode bankMovements(const char* code, const char* module, int mode)
{
    MenuCode c = run(code, module, [mode] { bnkh01AcSeam()(QString(), mode, 0, QString(), QString()); });
    c.formClass = QStringLiteral("Tfbnkh01");
    return c;
}

// The cheque slip: a new slip of a kind, or with no kind the list of all slips.
MenuCode chequeSlip(const char* code, const char* module, const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    MenuCode c = run(code, module, [k] { cekAcSeam()(!k.isEmpty(), k, QString(), QString()); });
    c.formClass = QStringLiteral("Tfcek");
    return c;
}

// The parameters may have changed the message timer: set it again as the login does. A
// blank period leaves it off rather than firing without pause.
void parametreler()
{
    seams().u4FormAc(QStringLiteral("Tfparl"), kModal);
    if (!fmenu) return;
    const int interval = u4ParamOku(QStringLiteral("MESAJ_SURE")).trimmed().toInt() * 1000;
    fmenu->Timer1->setInterval(interval);
    if (u4ParamOku(QStringLiteral("MESAJ")) == QLatin1String("E") && interval > 0) fmenu->Timer1->start();
    else fmenu->Timer1->stop();
}

// The open window is freed without its close handling (the shortcut window saves nothing),
// else opened. Freed later: the code may come from a button of that very window.
void toggleWindow(const char* formName, const std::function<void()>& open)
{
    if (!fmenu) return;
    if (QWidget* w = fmenu->findForm(QLatin1String(formName))) {
        QWidget* window = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        window->hide();
        window->deleteLater();
        return;
    }
    open();
}

std::vector<MenuCode> buildMenuCodes()
{
    // The declared forms name their own codes.
    registerCodeTableForms();
    registerAccountsForms();
    registerFinanceForms();
    registerLedgerForms();
    registerMessagingForms();
    registerOrganiserForms();
    registerCrmForms();
    registerFieldteamsForms();
    declareFiyatguncelleme();
    declareSayim();
    declareRecete();
    declareEmir();
    declareServiceForms();
    declareSatisTanimlari();
    declareTekstep2();
    declarePrimtakibi();
    declareUretimhar();
    declareIrsaliye();
    declareSiparis();
    declareTeklif();
    return {
        // Servis
        run("0201", "M_SRV_EKIP", [] { EkipTakipAc(); }),
        declared("0202"),
        runForm("0203", "M_SRV_SFISI", "Tfarz_b", [] {
            arz_bAcSeam()(false, QString(), true, QString(), QString(), 0, fmenu, QString(), QString(), QString(), 0, 0);
        }),
        declared("0205"),
        // Top-level systems only.
        runForm("0206", "M_SRV_SISTEM", "Tfteknikt", [] {
            tekniktAcSeam()(true, false, false, QStringLiteral("COALESCE(USTSISNO,'')=''"), QString(), QString(),
                            QString(), QString(), fmenu);
        }),
        declared("0208"),
        declared("0209"),
        declared("021001"),
        declared("021002"),
        report("021003", "R_ARZ_OH", "M_SRV_OH"),
        declared("021201"),
        runForm("021203", "M_SRV_BAKIMLI", "Tfarz_bakimli", [] { if (fmenu) fmenu->bakimrpr(); }),
        run("021204", "M_SRV_BTAKIPRPR", [] { btakiprprAc(); }),
        report("021205", "R_SISLIS_B1", "M_SRV_BAKIMLIST1"),
        report("021206", "R_SISLIS_B2", "M_SRV_BAKIMLIST2"),
        report("021207", "R_SISLIS_B3", "M_SRV_BAKIMLIST3"),
        runForm("021208", "M_SRV_SOZBAKCIHAZ", "Tfsozbakcihaz", [] { sozbakcihazAc(); }),
        report("021401", "R_SISLIS_G1", "M_SRV_GTAKIP1"),
        report("021402", "R_SISLIS_G2", "M_SRV_GTAKIP2"),
        report("021403", "R_SISLIS_G3", "M_SRV_GTAKIP3"),
        report("021601", "R_ARIZALIS", "M_SRV_ARIZALIS"),
        runForm("021602", "M_SRV_ARIZAANALIZ", "Tfrarzanalizsor", [] { rarzanalizsorAc(true); }),
        runForm("021603", "M_SRV_AYLIKANALIZ", "Tfrarzanalizsor", [] { rarzanalizsorAc(false); }),
        report("021604", "R_SISLIS", "M_SRV_SISLIS"),
        report("021605", "R_KARTLIS", "M_SRV_KARTLIS"),
        runForm("021607", "M_SRV_TEKRAR", "Tfarztekrarsor", [] { arztekrarsorAc(); }),
        form("021608", "M_SRV_CALISILMAYAN", "Tfarz_calisilmayanmusteri", kModal),
        runForm("021609", "M_SRV_ARIZAKODANALIZ", "TfArizaKodAnaliz", [] { ArizaKodAnalizAc(); }),
        report("021610", "R_SERINOKONT", "M_SRV_SERINOKONT"),
        report("021611", "R_ARIZACALLIS", "M_SRV_CALSAAT"),
        runForm("021612", "M_SRV_OMURLU_K", "Tfarz_omurlu_sor", [] { arz_omurlu_sorAc(QString(), QStringLiteral("K")); }),
        runForm("021613", "M_SRV_OMURLU_L", "Tfarz_omurlu_sor", [] { arz_omurlu_sorAc(QString(), QStringLiteral("L")); }),
        runForm("021614", "M_SRV_OMURLU_I", "Tfarz_omurlu_sor", [] { arz_omurlu_sorAc(QString(), QStringLiteral("I")); }),
        report("021615", "R_ARIZAMLZ", "M_SRV_ARIZAMLZ"),
        report("021616", "R_ARIZAMLZ3", "M_SRV_ARIZAMLZ3"),
        report("021617", "R_ARIZAMLZ2", "M_SRV_ARIZAMLZ2"),
        form("021618", "M_SRV_KULMALSERFIS", "Tfkulmalserfis", kModal),
        runForm("021619", "M_SRV_CEVAPSURE", "TfArz_CevapSure", [] { Arz_CevapSureAc(); }),
        runForm("021621", "M_SRV_PRIMRAPOR", "Tfrapservisprim", [] { rapservisprimAc(); }),
        form("021622", "M_SRV_AYLIKPRIM", "Tfayliksorservisprim", kModal),
        // Yetkili Servis
        accountCard("0301", "M_YSER_KART", "S"),
        run("0302", "M_YPER_KART", [] { persAcSeam()(QStringLiteral("S"), true, false, QString(), QString(), QString()); }),
        declared("0303"),
        run("0305", "M_YSER_ANKETYONET", [] { anketyonetAc(true); }),
        run("0306", "M_KALITE_DENETLEME",
            [] { SoruformMAc(true, false, anketFiltresi(false), fmenu, false, QString(), 0, 0, {}, {}, {}); }),
        run("0307", "M_YSER_SORUFORM", [] { SoruformAc(true, false, QString()); }),
        report("031301", "R_YSER_SERL", "M_YSER_SERL"),
        form("031302", "M_YSER_PERFORMANS", "Tfyseranalizsor", kNonModal),
        run("031303", "M_YSER_ISTATISTIK", [] { serkart_analizAc(QString()); }),
        run("031305", "M_YSER_ANKETANALIZ", [] { serkart_anketanalizAc(true, QString()); }),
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
        run("071301", "M_FATURA_ANALIZ", [] { FatAnalizAc(QStringLiteral("A")); }),
        run("071302", "M_FATURA_LISTESI", [] { FatAnalizAc(QStringLiteral("L")); }),
        declared("0711"),
        report("071303", "R_FATURA_FATLIST_MRS", "M_FATURA_FATLIST_MRS"),
        run("071304", "M_FATURA_CIROSIRA", [] { caricirosiraAc(); }),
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
        run("081104", "M_IRSALIYE_IRSANL", [] { IrsAnalizAc(QString()); }),
        // Stok
        runForm("0901", "M_STOK_HAREKET", "Tfstokhar", [] { stokharAcSeam()(true, QString(), QString()); }),
        runForm("090301", "M_STOK_KARTLARI", "Tfstok", [] { stokAcSeam()(true, 0, QString(), QString(), QString(), QStringLiteral("M")); }),
        runForm("090302", "M_STOK_HIZMET", "Tfstok", [] { stokAcSeam()(true, 0, QString(), QString(), QString(), QStringLiteral("H")); }),
        runForm("090303", "M_PAKET_KARTLARI", "Tfstok", [] { stokAcSeam()(true, 0, QString(), QString(), QString(), QStringLiteral("P")); }),
        run("0904", "M_STOK_FIYAT", [] { stokfiyatAc(); }),
        form("0905", "M_STOK_AGAC", "Tfstokagac", kNonModal),
        declared("0906"),
        declared("0907"),
        declared("0908"),
        declared("0911"),
        declared("0912"),
        declared("0914"),
        declared("0915"),
        run("0919", "M_STOK_SERINOTAKIP", [] { serinotakipAc(QString(), QString()); }),
        run("0920", "M_STOK_BARKODBAS", [] { stok_barkodbasAc(); }),
        form("092201", "M_STOK_DEPODURUM", "Tfsdepodurum", kNonModal),
        run("092202", "M_STOK_DEPOBAKIYE", [] { sordepodurumAc(QString()); }),
        run("092203", "M_STOK_DEPOBAKIYE_MUS", [] { SorDepoDurum2Ac(); }),
        report("092205", "R_STOK_LISTE", "M_STOK_LISTE"),
        run("092206", "M_STOK_EKSTRE", [] { stex1sAcSeam()(QString(), false); }),
        run("092207", "M_STOK_EKSTREFIN_RAP", [] { stex1sAcSeam()(QString(), true); }),
        run("092208", "M_STOK_BAKIYE", [] { StokBakiyeSorAc(false); }),
        run("092209", "M_STOK_ENVANTER", [] { StokBakiyeSorAc(true); }),
        run("092210", "M_STOK_FIFO", [] { StokBakiye_FifoAc(); }),
        run("092211", "M_STOK_KARZARAR", [] { stok_karzararAc(); }),
        form("092212", "M_STOK_ORTSATSURE", "Tfrapstokortsatsure", kNonModal),
        report("092214", "R_MALZEME_HAREKET_RAP", "M_MALZEME_HAREKET_RAP"),
        run("092215", "M_STOK_ANALIZ", [] { stokAnalizSorAc(); }),
        report("092216", "R_STOKLOT_LISTE", "M_STOKLOT_LISTE"),
        run("092218", "M_STOK_KONSINYE", [] { StokKonsinyeAc(QString(), QString()); }),
        run("09222401", "M_STOK_AYLIKSATIS_CARI", [] { stok_aylikrap_cariAc(QStringLiteral("S")); }),
        run("09222402", "M_STOK_AYLIKSATIS_STOK", [] { stok_ayliksatrapAc(QStringLiteral("S")); }),
        run("09222501", "M_STOK_AYLIKALIS_CARI", [] { stok_aylikrap_cariAc(QStringLiteral("A")); }),
        run("09222502", "M_STOK_AYLIKALIS_STOK", [] { stok_ayliksatrapAc(QStringLiteral("A")); }),
        run("092226", "M_STOK_TOPLAMSATIS", [] { stok_toplamsatisrakamAc(); }),
        // Talep
        run("1001", "M_TALEPYONETIM", [] { talepyonetimAc(QString(), true); }),
        report("100301", "R_TALEPYON_LISTE", "M_TALEPYON_LISTE"),
        // Sipariş
        run("1101", "M_SEVKIYAT_TAKIP", [] { SevkiyatTakipAc(); }),
        declared("1103"),
        declared("1104"),
        declared("1105"),
        declared("1106"),
        run("1108", "M_SIPARIS_TAK21", [] { siphtakipAc(fmenu, QStringLiteral("Alınan"), 0); }),
        run("1109", "M_SIPARIS_TAK22", [] { siphtakipAc(fmenu, QStringLiteral("Verilen"), 0); }),
        report("111301", "R_SIPARIS_RAPM", "M_SIPARIS_RAPM"),
        report("111302", "R_SIPARIS_RAP", "M_SIPARIS_RAP"),
        run("111303", "M_SIPARIS_URETIM", [] { siph2uretAc(false, 0, fmenu); }),
        form("111304", "M_SIPARIS_TAKIP", "Tfsiptakip", kNonModal),
        report("111305", "R_SIPARIS_RESERRAP", "M_SIPARIS_RESERRAP"),
        // Pazarlama
        run("1301", "M_PZR_AKTTAKIP", [] { AktTakipAc(); }),
        run("1302", "M_PZR_ISPLANI", [] { EkipTakipPlanAcSeam()(nullptr, QStringLiteral("A")); }),
        form("1304", "M_PZR_AKTYONET", "Tfaktyonet2", kNonModal),
        runForm("1306", "M_PZR_AKTBILGI", "Tfgorusmeler", [] {
            gorusmelerAcSeam()(true, false, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0, 0,
                               QString(), QString());
        }),
        accountCard("1307", "M_PZR_KART", "P"),
        accountCard("1308", "M_PZR_YETKILIKISI", "Y"),
        declared("1310"),
        declared("1311"),
        report("131301", "R_PZR_KARTLIS2", "M_PZR_KARTLIS2"),
        report("131302", "R_PZR_KISILER", "M_PZR_KISILER"),
        run("131303", "M_PZR_OZELGUN", [] { KartYetkili_Ogun_ListAc(); }),
        run("131305", "M_PZR_PAZDURUM", [] { pazdurumAc(); }),
        form("131306", "M_PZR_AKTANALIZ", "Tfaktanalizsor", kNonModal),
        report("131308", "R_PZR_AKTRPR3", "M_PZR_AKTRPR3"),
        report("131309", "R_PZR_AKTRPR2", "M_PZR_AKTRPR2"),
        report("131310", "R_PZR_URUN", "M_PZR_URUN"),
        report("131312", "R_PZR_KARTLIS", "M_PZR_KARTLIS"),
        run("131313", "M_PZR_AKTRPR", [] { aktrprAc(); }),
        report("131314", "R_PZR_AKT4", "M_PZR_AKT4"),
        // Teklif
        declared("1401"),
        declared("1402"),
        run("1403", "M_TEKLIF_TAKIP", [] { TeklifTakip2Ac(); }),
        form("1406", "M_TEKLIF_BIRLESTIR", "TfTeklifBirlestir", kNonModal),
        run("1408", "M_TEKLIF_AKTLISTE", [] { TeklifAktListeAc(); }),
        run("1410", "M_FIYATTALEP", [] { fiyattalepAc(true, false, QString(), QString()); }),
        run("1411", "M_FIRSAT", [] {
            firsatAcSeam()(true, false, QString(), 0, 0, QString(), QString(), session().OturumTarihi, fmenu);
        }),
        run("1412", "M_FIRSAT_TAKIP", [] { FirsatTakipAc(); }),
        run("141901", "M_TEKLIF_HICSATILMAYAN", [] { encokteklifAc(QStringLiteral("HICSATILMAYAN")); }),
        run("141902", "M_TEKLIF_ENCOKSATILAN", [] { encokteklifAc(QStringLiteral("ENCOKSATILAN")); }),
        run("141903", "M_TEKLIF_ENCOKTEKLIF", [] { encokteklifAc(QStringLiteral("ENCOKTEKLIF")); }),
        salesTargets("141701", "M_SATIS_GELIR_ANALIZ", "G"),
        salesTargets("141702", "M_SATIS_MIKTARG_ANALIZ", "N"),
        salesTargets("141703", "M_SATIS_MIKTAR_ANALIZ", "M"),
        report("141906", "R_STOKPRIM", "M_TEKLIF_PRIML"),
        salesTargetReport("141908", "M_SATANALIZ_URUNGRUP", "N"),
        salesTargetReport("141909", "M_SATANALIZ_URUN", "M"),
        salesTargetReport("141910", "M_SATANALIZ_TUTAR", "G"),
        run("141912", "M_STOKTEKLIST_ALINAN", [] { stokteklistAcSeam()(QStringLiteral("T"), QStringLiteral("Alınan"), 0); }),
        run("141913", "M_TEKLIF_ANALIZ_ALINAN", [] { teklifanalizsorAc(QStringLiteral("Alınan")); }),
        report("141914", "R_TEKHAR_ALIST", "M_TEKHAR_ALIST"),
        report("141915", "R_TEKLIF_ALISTE", "M_TEKLIF_ALISTE"),
        run("141917", "M_STOKTEKLIST_VERILEN", [] { stokteklistAcSeam()(QStringLiteral("T"), QStringLiteral("Verilen"), 0); }),
        run("141918", "M_TEKLIF_ANALIZ_VERILEN", [] { teklifanalizsorAc(QStringLiteral("Verilen")); }),
        report("141919", "R_TEKHAR_LISTE", "M_TEKHAR_LISTE"),
        report("141920", "R_TEKLIF_LISTE", "M_TEKLIF_LISTE"),
        // Proje
        declared("1501"),
        declared("1503"),
        run("1504", "M_TEKPRJPLN", [] { TekprjplnAc(); }),
        run("1505", "M_PRJ_AKTLISTE", [] { ProjeAktListeAc(); }),
        report("150701", "R_TEKPRJ_LISTE", "M_TEKPRJ_LISTE"),
        report("150702", "R_TEKPRJ_OZETLST", "M_TEKPRJ_OZETLST"),
        report("150703", "R_TEKPRJSM_LISTE", "M_TEKPRJSM_LISTE"),
        report("150704", "R_TEKPRJPLNM_LISTE", "M_TEKPRJPLNM_LISTE"),
        // Finans
        declared("1602"),
        declared("1603"),
        accountCard("1605", "M_CARI_KART", "K"),
        accountCard("1606", "M_BAYI_KART", "B"),
        accountCard("1607", "M_CARI_KISILER", "Y"),
        runForm("1608", "M_CARI_AKTIVITE", "Tfgorusmeler", [] {
            gorusmelerAcSeam()(true, false, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0, 0,
                               QString(), QString());
        }),
        declared("161101"),
        bankMovements("161102", "M_BANKA_HAREKET", 0),
        bankCard("161103", "M_BANKA_KARTLARI", "B"),
        declared("161201"),
        bankMovements("161202", "M_BANKA_KKHAREKET", 1),
        bankCard("161203", "M_KREDI_KART", "K"),
        declared("161301"),
        run("161302", "M_KREDI_TAKIBI", [] { KrediTakibiAc(); }),
        bankCard("161303", "M_BNKREDI_KART", "R"),
        declared("161501"),
        declared("161502"),
        declared("161503"),
        runForm("161701", "M_ODEMEPLN_TAKIP", "Tfodemepln2List", [] { odemepln2ListAc(); }),
        declared("161702"),
        runForm("161901", "M_NAKIT_AKISLST", "TfNakitAkisLst", [] { NakitAkisLstAc(); }),
        runForm("161903", "M_TAHMINI_GELIRGIDER", "Tftahminigelirgider",
                [] { tahminigelirgiderAc(true, false, QString(), QStringLiteral("A")); }),
        runForm("161904", "M_TAHMINI_GELIRGIDER_B", "Tftahminigelirgider",
                [] { tahminigelirgiderAc(true, false, QString(), QStringLiteral("B")); }),
        run("162101", "M_YONETICI_KONSOLU", [] { yonetici_konsoluAc(); }),
        report("162102", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
        report("162103", "R_CARI_KONTROL", "M_CARI_KONTROL"),
        // The dealers' dated rows: no Part gives the report an entry; offered beside the dealer list.
        report("162104", "R_TARVELBAYI", "M_CARI_TARVELBAYI"),
        report("162105", "R_CARI_BAYILIS", "M_CARI_BAYILIS"),
        form("162106", "M_GENEL_KASA", "Tfsorgkasa", kNonModal),
        runForm("162107", "M_GUNLUK_KASA", "Tfsorgunkasa", [] { if (fmenu) fmenu->gunluk_kasa_rap(); }),
        report("162108", "R_KASA_HAREKET_MRS", "M_KASA_HAREKET_MRS"),
        run("162110", "M_CARI_EKSTRE", [] { sorcekstreAcSeam()(QString()); }),
        run("162111", "M_CARI_TAHSILATLST", [] { cari_tah_sorAc(QStringLiteral("T"), QString()); }),
        run("162112", "M_CARI_ODEMELST", [] { cari_tah_sorAc(QStringLiteral("O"), QString()); }),
        runForm("162113", "M_CARI_BAKIYELST", "Tfsorcbakiyelst", [] { sorcbakiyelstAc(); }),
        form("162114", "M_CARI_BAKIYE_DOVIZ", "Tfsorcbakiye", kNonModal),
        form("162115", "M_CARI_HAREKET_SOR", "Tfsorchareket", kNonModal),
        report("162116", "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS"),
        report("162117", "R_BNK_HAREKET_MRS", "M_BNK_HAREKET_MRS"),
        runForm("162119", "M_MASRAF_BAKIYE", "Tfmasrafbaksor", [] { masrafbaksorAc(QStringLiteral("Bakiye")); }),
        runForm("162120", "M_MASRAF_AYLIKBAKIYE", "Tfmasrafbaksor", [] { masrafbaksorAc(QStringLiteral("AylikBakiye")); }),
        runForm("162121", "M_MASRAF_AYLIKGRAFIK", "Tfmasrafbaksor", [] { masrafbaksorAc(QStringLiteral("AylikGrafik")); }),
        report("162123", "R_KREDI_HAREKET_MRS", "M_KREDI_HAREKET_MRS"),
        report("162125", "R_GORUSME_RAP", "M_GORUSME_RAP"),
        report("162129", "R_OPLAN_SIPLIST", "M_OPLAN_SIPLIST"),
        // Masraf
        run("1801", "M_MASRAFYONET", [] { MasrafYonetimAc(); }),
        run("1802", "M_MASRAFAVANS", [] { MasrafAvansAc(false, true, QString(), fmenu, QString()); }),
        report("180401", "R_MASRAF_LISTE", "M_MASRAF_LISTE"),
        report("180402", "R_MASAVANS_LISTE", "M_MASAVANS_LISTE"),
        // Çek/Senet
        chequeSlip("190101", "M_CEK_51", "51"),
        chequeSlip("190102", "M_CEK_52", "52"),
        chequeSlip("190103", "M_CEK_53", "53"),
        chequeSlip("19010401", "M_CEK_55", "55"),
        chequeSlip("19010402", "M_CEK_56", "56"),
        chequeSlip("19010403", "M_CEK_57", "57"),
        chequeSlip("19010404", "M_CEK_58", "58"),
        chequeSlip("19010405", "M_CEK_59", "59"),
        chequeSlip("19010406", "M_CEK_60", "60"),
        chequeSlip("19010407", "M_CEK_61", "61"),
        chequeSlip("19010408", "M_CEK_62", "62"),
        chequeSlip("19010409", "M_CEK_63", "63"),
        chequeSlip("19010410", "M_CEK_68", "68"),
        chequeSlip("19010501", "M_CEK_64", "64"),
        chequeSlip("19010502", "M_CEK_65", "65"),
        chequeSlip("1902", "M_CEK_ESKI_BORDRO", ""),
        run("1904", "M_CEK_KART", [] { cekkartAc(QStringLiteral("T"), fmenu, QDateTime()); }),
        form("190601", "M_CEK_LISTE", "Tfsormuscek", kNonModal),
        run("190602", "M_CEK_HAREKETLST", [] { sormusceklstAc(); }),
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
        run("220901", "M_MUH_MIZAN", [] { mhMizannAc(); }),
        form("220902", "M_MUH_MASRAFDURUM", "TfMasrafDurumRap", kModal),
        run("221101", "M_BEYAN_FORMBA", [] { babsformAc(false, false, QStringLiteral("BA"), QString(), QString(), QString()); }),
        run("221102", "M_BEYAN_FORMBS", [] { babsformAc(false, false, QStringLiteral("BS"), QString(), QString(), QString()); }),
        form("221103", "M_MUH_MUTABAKAT", "Tfmhmutabakatformu", kModal),
        declared("221301"),
        declared("221302"),
        form("221303", "M_MUH_ENTEGREKOD", "TfmhEntegreBaglantiKodlari", kNonModal),
        form("221305", "M_MUH_FISKONTROL", "Tfhesapkodbosliste", kNonModal),
        run("221501", "M_MUH_ENT_CARI", [] { mhEntegrasyonAc(0); }),
        run("221502", "M_MUH_ENT_BANKA", [] { mhEntegrasyonAc(1); }),
        run("221503", "M_MUH_ENT_CEK", [] { mhEntegrasyonAc(2); }),
        run("221504", "M_MUH_ENT_SENET", [] { mhEntegrasyonAc(6); }),
        run("221505", "M_MUH_ENT_KREDIKARTI", [] { mhEntegrasyonAc(3); }),
        run("221506", "M_MUH_ENT_ALIS", [] { mhEntegrasyonAc(4); }),
        run("221507", "M_MUH_ENT_SATIS", [] { mhEntegrasyonAc(5); }),
        // Personel
        run("2301", "M_PERS_KART", [] { persAcSeam()(QStringLiteral("K"), true, false, QString(), QString(), QString()); }),
        run("2302", "M_PERS_TAHAKKUK", [] { pers_tahakkukAc(); }),
        declared("2304"),
        form("2305", "M_PERS_IZINTAHAKKUK", "Tfizin_tahakkuk", kModal),
        report("230701", "R_PERS_LISTESI", "M_PERS_LISTESI"),
        form("230703", "M_PERS_IZINCIZELGE", "Tfpers_izin_cizelge", kModal),
        report("230704", "R_PERS_IZINLIST2", "M_PERS_IZINLIST2"),
        // Kalite
        form("2501", "M_CAGRI_MERKEZI", "Tfcallcenter", kNonModal),
        declared("2502"),
        run("2504", "M_KALITE_ANKETYONET", [] { anketyonetAc(false); }),
        run("2505", "M_KALITE_ANKETFORM",
            [] { SoruformMAc(true, false, anketFiltresi(true), fmenu, true, QString(), 0, 0, {}, {}, {}); }),
        run("2506", "M_KALITE_SORUFORM", [] { SoruformAc(true, false, QString()); }),
        declared("2508"),
        declared("2510"),
        runForm("251201", "M_KALITE_DOKTAKIP", "Tfkalite_dokumantakibi", [] { kalite_dokumantakibiAc(); }),
        runForm("251202", "M_KALITE_BELGE", "Tfkysbelge",
                [] { kysbelgeAc(true, false, QStringLiteral("DKD='H'"), QStringLiteral("H"), fmenu, QString()); }),
        runForm("251203", "M_KALITE_DBELGE", "Tfkysbelge",
                [] { kysbelgeAc(true, false, QStringLiteral("DKD='E'"), QStringLiteral("E"), fmenu, QString()); }),
        declared("251205"),
        form("251207", "M_KALITE_SISTEMKLASOR", "Tfkalite_sistemklasorleri", kNonModal),
        declared("2516"),
        run("251801", "M_KALITE_ANKETANALIZ", [] { serkart_anketanalizAc(false, QString()); }),
        report("251802", "R_KALITE_SIKLIST", "M_KALITE_SIKLIST"),
        report("251803", "R_KALITE_SIKESKLIST", "M_KALITE_SIKESKLIST"),
        report("251804", "R_KALITE_ANKET", "M_KALITE_ANKETRAP"),
        report("251805", "R_KALITE_ANKETH", "M_KALITE_ANKETRH"),
        report("251806", "R_TOP_GOREVLISTE", "M_TOP_GOREVLISTE"),
        report("251807", "R_KYSDOF", "M_KALITE_DOFLIST"),
        // Eğitim
        declared("2601"),
        runForm("2602", "M_EGITIMPERS", "Tfegitimk",
                [] { egitimkAc(true, false, QStringLiteral("COALESCE(EGITIMTIP,'P')='P' "), QStringLiteral("P")); }),
        runForm("2603", "M_EGITIMKATILIMCI", "Tfegitimk",
                [] { egitimkAc(true, false, QStringLiteral("COALESCE(EGITIMTIP,'P')='K' "), QStringLiteral("K")); }),
        report("260501", "R_EGITIMPERSL", "M_EGITIMPERSL"),
        report("260502", "R_EGITIMMUSL", "M_EGITIMMUSL"),
        // İletişim
        run("3001", "M_ILET_MAIL", [] { MailCenterAc(); }),
        run("3002", "M_ILET_SMS", [] { sendsmsAcSeam()({QString()}, {QString()}, {QString()}, QStringLiteral("K"), QString(), QString(), 0, 0, 0, fmenu, false); }),
        form("3004", "M_ILET_FAKS", "TfFaxCenter", kNonModal),
        form("3006", "M_ILET_MESAJ", "Tfmsgekr", kNonModal),
        declared("3008"),
        declared("3009"),
        declared("3010"),
        run("3012", "M_MYWORKDAY", [] { amyworkdayAc(); }),
        declared("3015"),
        form("301701", "M_ILET_SMSRAPOR", "Tfsmssor", kNonModal),
        report("301703", "R_ISTAKIP_RAP", "M_ISTAKIP_RAP"),
        report("301704", "R_ILET_MSGRAP", "M_ILET_MSGRAP"),
        report("301705", "R_KARGO_MRS", "M_KARGO_MRS"),
        // Sistem
        form("3101", "M_TNM_FIRMA", "Tffirma", kNonModal),
        form("3102", "M_TNM_DONEM", "Tfdonem", kNonModal),
        run("3103", "M_TNM_PARAMETRE", [] { parametreler(); }),
        form("3104", "M_TNM_OKOD", "Tfyokodm", kNonModal),
        form("3105", "M_TNM_LISTDIZ", "Tflistdizmas", kNonModal),
        form("3107", "M_TNM_KULLANICI", "Tfkullan", kNonModal),
        run("3108", "M_TNM_YETKI", [] { if (isAdmin()) seams().u4FormAc(QStringLiteral("Tfyetkihak"), true); }),
        runForm("3109", "M_TNM_EKIPYETKI", "TfEkipYetki", [] { if (isAdmin()) seams().u4FormAc(QStringLiteral("TfEkipYetki"), false); }),
        form("3110", "M_TNM_GUNHES", "Tfgunhes", kNonModal),
        run("3111", "M_TNM_TEMA", [] { partemaAc(); }),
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
        runForm("311323", "M_TEKLIFNOT2", "TfTeklifNot", [] { teklifnotAc(); }),
        declared("311324"),
        declared("311325"),
        run("311326", "M_TNM_OZLUSOZ", [] { ozlusozlerAc(); }),
        // Araçlar
        declared("3201"),
        form("3202", "M_GENEL_KUR", "TFKURR", kNonModal),
        form("3203", "M_GNL_KARTOTEKS", "Tfkartoteks", kNonModal),
        form("3204", "M_GNL_VADEHESAP", "Tfvadehesap", kNonModal),
        declared("3206"),
        form("3207", "M_GNL_KODDEG", "Tfkodaktarm", kModal),
        form("3208", "M_GNL_SISAKTAR", "Tfteknikaktar", kModal),
        form("3209", "M_GNL_TEMSILCI", "Tfcarikart_temdeg", kNonModal),
        run("3211", "M_GNL_YEDEK", [] { backupdbAc(); }),
        form("3212", "M_GNL_DEVIR", "Tfdevir", kModal),
        form("3213", "M_GNL_BELGE", "Tfbelge", kNonModal),
        form("3215", "M_GNL_LOGVIEW", "TfLogViewList", kNonModal),
        run("3216", "M_GNL_LOGLIST", [] { seams().LogListAc(); }),
        form("3218", "M_GNL_DIGER", "Tfdiger", kModal),
        // Pencere
        run("3301", "M_PEN_MENUAGACI", [] { toggleWindow("ftreemenu", [] { treemenuAc(); seams().u4menuyap(false); }); }),
        run("3302", "M_PEN_ARACCUBUGU", [] { if (fmenu) fmenu->ToolBar1->setVisible(!fmenu->ToolBar1->isVisibleTo(fmenu)); }),
        run("3303", "M_PEN_DURUMCUBUGU", [] { if (fmenu) fmenu->StatusBar->setVisible(!fmenu->StatusBar->isVisibleTo(fmenu)); }),
        run("3304", "M_PEN_KISAYOL", [] { toggleWindow("fkisayolmenu", [] { kisayolmenuAc(); }); }),
        run("3306", "M_PEN_EKRKAYDET", [] { if (fmenu) fmenu->EkrKaydet(); }),
        // Yardım
        run("3401", "M_YARDIM", [] { if (fmenu) fmenu->YardimAc(); }),
        form("3403", "M_HAKKINDA", "TFhakkinda", kNonModal),
        // Çıkış
        run("3501", "M_CIKIS", [] { if (fmenu) fmenu->close(); }),
        run("3503", "M_KULLANICI_DEGISTIR", [] { seams().LoginFrmAc(false); }),
        // The exit tool button
        run("Çıkış", "", [] { if (fmenu) fmenu->close(); }),
    };
}

} // namespace

const std::vector<MenuCode>& menuCodes()
{
    static const std::vector<MenuCode> codes = buildMenuCodes();
    return codes;
}

const MenuCode* findMenuCode(const QString& Code)
{
    static const QHash<QString, const MenuCode*> index = [] {
        QHash<QString, const MenuCode*> h;
        for (const MenuCode& c : menuCodes()) h.insert(c.code, &c);
        return h;
    }();
    return index.value(Code, nullptr);
}

bool menuCodeBuilt(const QString& Code)
{
    const MenuCode* entry = findMenuCode(Code);
    if (!entry || !entry->action) return false;
    if (Code == QLatin1String("3002")) return sendsmsAcSeam().installed();
    return entry->formClass.isEmpty() || declaredForm(entry->formClass);
}

void u4fprg(const QString& Code)
{
    const MenuCode* entry = findMenuCode(Code);
    if (!entry) Abort();
    // A shortcut button or a quick-new item reaches here without the menu's filter.
    if (!entry->module.isEmpty() && !u4ModulYetkiKontrol(entry->module, true)) Abort();
    if (!entry->action) Abort();
    entry->action();
    u4FormDiziYerlestir();
}

void registerAppForms()
{
    seams().u4fprg = u4fprg;
    seams().menuCodeBuilt = menuCodeBuilt;
    registerQuickNew();
}

} // namespace vx
