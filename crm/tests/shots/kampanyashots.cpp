// Saves pictures of "Kampanya Yönetimi" over a scratch firm: the campaign list, a campaign's
// criteria page with criteria typed, and its targets page with ticks, contacts and activities:
// crm_shots kampanya OUTDIR.
#include "core/db/database.h"
#include "core/session.h"
#include "crm/aktyonet.h"
#include "crm/aktyonet2.h"
#include "crm/aktyonetsorgu.h"
#include "crm/registerforms.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using namespace vx;

// Seeds six cards and three campaigns and pictures four windows in turn: the list, a criteria page
// filled in by hand, the targets of campaign 1 and that campaign's head record. The list window is
// built first and handed to the other three as they open, so it stays alive until they are gone.
// Campaigns are picked by their title in two of the windows and by number in the last, which ties
// the texts in the calls to the seeded rows.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    // Just the named tables exist here, unlike a page that calls createAllTables. A window that
    // comes to read another table needs it added to this list.
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "KARTSEKTOR",
                       "KARTPAZURUN", "PERS", "CARIHAR", "GORUSMELER", "GORUSMEKISIT", "PAZPRJM", "PAZPRJH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '0987'");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_PAZPRJM','L_KART','L_KARTYETKILI','L_GORUSMELER')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 25));
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P1', 'Selin Yıldız', '99')");
    // The C codes are firms with an empty `ust`; the Y codes are contacts whose `ust` names their
    // firm. Both contacts belong to C001, so C002 and C004 show up as targets without one.
    const struct {
        const char *kodu, *ckp, *firma, *sehir, *tel, *email, *ust;
    } kartlar[] = {{"C001", "K", "Anadolu Gıda A.Ş.", "İSTANBUL", "0216 444 10 10", "info@anadolugida.com.tr", ""},
                   {"C002", "K", "Ege Makina Ltd.", "İZMİR", "0232 455 20 20", "satis@egemakina.com", ""},
                   {"C003", "P", "Başkent Yapı", "ANKARA", "0312 466 30 30", "", ""},
                   {"C004", "K", "Karadeniz Tekstil", "TRABZON", "0462 477 40 40", "bilgi@kartekstil.com", ""},
                   {"Y001", "Y", "Ali Veli", "İSTANBUL", "0532 111 11 11", "ali.veli@anadolugida.com.tr", "C001"},
                   {"Y002", "Y", "Ayşe Kaya", "İSTANBUL", "0533 222 22 22", "ayse.kaya@anadolugida.com.tr", "C001"}};
    for (const auto& k : kartlar)
        db.exec("INSERT INTO KART (KODU, CKP, FIRMA, SEHIR, TELEFON, EMAIL, USTKODU) VALUES (:K, :C, :F, :S, :T, :E, :U)",
                {{"K", k.kodu}, {"C", k.ckp}, {"F", QString::fromUtf8(k.firma)}, {"S", QString::fromUtf8(k.sehir)},
                 {"T", k.tel}, {"E", k.email}, {"U", k.ust}});
    db.exec("INSERT INTO PAZPRJM (PAZPRJMNO, PROJEADI, AKTIF, KTIPI, AKTIVITE, KSORUMLU, KNO) VALUES "
            "(1, 'Bahar 2027 İndirimleri', 'E', 'BAHAR', 'MAIL', 'P1', '99')");
    db.exec("INSERT INTO PAZPRJM (PAZPRJMNO, PROJEADI, AKTIF, KTIPI, AKTIVITE, KSORUMLU, KNO) VALUES "
            "(2, 'Yeni Ürün Tanıtımı', 'E', 'TANITIM', 'TELEFON', 'P1', '99')");
    db.exec("INSERT INTO PAZPRJM (PAZPRJMNO, PROJEADI, AKTIF, KTIPI, AKTIVITE, KSORUMLU, KNO) VALUES "
            "(3, 'Fuar Davetleri', 'E', 'FUAR', 'MAIL', 'P1', '99')");
    // C001 and C004 get 'E' in SEC and C002 a null string, so ticked and unticked rows appear side
    // by side. C003 is left out of the campaign. The same :K fills KODU and USTKODU, as a firm's
    // row refers to itself.
    for (const char* k : {"C001", "C002", "C004"})
        db.exec("INSERT INTO PAZPRJH (PAZPRJMNO, KODU, USTKODU, SEC) VALUES (1, :K, :K, :S)",
                {{"K", k}, {"S", QString::fromLatin1(k) == "C002" ? QString() : QStringLiteral("E")}});
    // PAZPRJMNO 1 and KODU C001 tie this activity to the first target of campaign 1.
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, AKTIVITE, HANGI_YOLLA, ACIKLAMA, PAZPRJMNO) VALUES "
            "(10, 'C001', :T, 'MAIL', 'MAIL', 'Kampanya duyurusu gönderildi', 1)",
            {{"T", QDateTime(QDate(2026, 12, 20), QTime(10, 30))}});

    auto* liste = new Tfaktyonet2;
    testing::shoot(liste, out + "/kampanya_liste.png", QSize(900, 360));

    // The title has to equal a seeded PROJEADI, here campaign 3, which has no target rows. The
    // last argument is 1 for this criteria page and 0 for the targets page further down.
    Tfaktyonet* sorgu = aktyonetAc(QStringLiteral("Fuar Davetleri"), QStringLiteral("MAIL"), QString(), liste, 1);
    sorgu->chkCari->setChecked(true);
    sorgu->edtSehir1->setText(QStringLiteral("ANKARA"));
    // findData looks for the value stored behind an entry, not its visible text. It gives -1 when
    // nothing matches, and the box would then stand empty in the picture.
    sorgu->cmbAlan1->setCurrentIndex(sorgu->cmbAlan1->findData(QStringLiteral("FIRMA")));
    // The criteria are typed for the picture and nothing here starts a search. No seeded card
    // meets both: the one with "Ltd." is in İZMİR, and the one in ANKARA is "Başkent Yapı".
    sorgu->edtDeger1->setText(QStringLiteral("ltd"));
    sorgu->edtSure->setValue(3);
    testing::shoot(sorgu, out + "/kampanya_sorgu.png", QSize(1100, 640));
    delete sorgu;

    // This title belongs to campaign 1, the one that has the three target rows and the activity.
    Tfaktyonet* hedef = aktyonetAc(QStringLiteral("Bahar 2027 İndirimleri"), QStringLiteral("MAIL"), QString(), liste, 0);
    testing::shoot(hedef, out + "/kampanya_hedefler.png", QSize(1100, 640));
    delete hedef;

    Tfaktyonetsorgu* baslik = aktyonetsorguAc(false, QStringLiteral("PAZPRJMNO=1"), liste);
    testing::shoot(baslik, out + "/kampanya_baslik.png", QSize(640, 420));
    delete baslik;
    // Goes last because the windows above were opened with a pointer to it.
    delete liste;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("kampanya", shotPage);

} // namespace
