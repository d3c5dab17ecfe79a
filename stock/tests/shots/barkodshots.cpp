// Saves pictures of the barcode and fault-code forms, the barcode generation panel, a label
// preview, the single-item label form and the price info window: stock_shots barkod <folder>;
// run under Xvfb.
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "stock/barkodayarpaneli.h"
#include "stock/barkodbas.h"
#include "stock/registerforms.h"
#include "stock/stok.h"
#include "stock/stok_barkodbas.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"
#include "stock/stokfiyat.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Answers every box and photographs the print preview when it opens.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    // Yes to each question lets the guarded steps run on with nobody at the screen.
    int message(const QString&, const QString&, int) override { return mrYes; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // The function passed in is not called, since a real modal loop would wait for a user who is
    // not there. The preview is found among the top-level windows by its object name; a modal
    // without one is cancelled and leaves no picture.
    int modal(const QString&, const std::function<int()>&) override
    {
        QWidget* p = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("RaporOnizleme")) p = top;
        if (!p) return mrCancel;
        // Events run here may free closed windows of the list above: it is not read again.
        p->resize(900, 760);
        p->show();
        // Several rounds of events let layout and painting settle before the grab.
        for (int i = 0; i < 40; ++i) QCoreApplication::processEvents();
        p->grab().save(QDir(m_folder).filePath(QStringLiteral("etiket_onizleme.png")));
        p->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

// Sets up the dialog host, the firm, the session and the forms in that order, then opens one
// window after another, shoots it and closes it. The rows written in between are what the pictures
// show, so changing them changes the pictures.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // argv[1] is read as the folder, so the page name must already be gone from the arguments;
    // with none given the pictures go to the current folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    ShotHost host(folder);
    setDialogHost(&host);
    // Puts the report engine's own print function behind the seam, so that printing labels reaches
    // the preview that ShotHost photographs.
    raporYazdirSeam().install(raporYazdir);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKF", "STOKPAKET", "STOKALT", "STOKBARKOD", "STOKARZKOD", "STOKHAR", "DOVIZ",
                       "DEPO", "BELGE", "KART", "STOKRAF", "MHHESAPPLAN", "MHMASRAF", "ARZ", "KUR"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0400','0408','0416')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_STOK','L_STOKBARKOD','L_STOKARZKOD','L_STOKARZKOD2','stok_barkod')");
    vx::testing::SessionScope scope(db);
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    // Declared here so that the folder lasts until the end of the function; session() keeps its
    // path while the forms are in use.
    QTemporaryDir system;
    session().SistemKlasoru = system.path();
    registerStockForms();
    registerCodeTableForms();
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'Amerikan Doları')");
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', '2026-12-01 00:00:00', 34.85)");
    // Code, name, price as text and currency; the price becomes a number in the insert below. Both
    // TL and USD occur, and at the rate above the modem's 120 USD comes to 4182 TL.
    const char* cards[][4] = {{"MDM-01", "ADSL Modem", "120", "USD"},
                              {"KBL-05", "Ethernet Kablosu 5 m", "15", "TL"},
                              {"ADP-12", "Güç Adaptörü 12 V", "45", "TL"},
                              {"SWT-08", "8 Portlu Switch", "60", "USD"}};
    for (const auto& c : cards) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, GIRFIYAT, SATPCNS, GIRPCNS, MALPCNS, "
                "FIREDEPO, KDV, WEBYAYIN) VALUES (:K, :C, 'M', 'ADET', :S, 0, :D, 'TL', 'TL', 'FIRE', 20, 'H')",
                {{"K", c[0]}, {"C", c[1]}, {"S", QString(c[2]).toDouble()}, {"D", c[3]}});
        db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:K, 'ADET', 1)", {{"K", c[0]}});
    }
    // Only the modem gets barcodes, the other three cards have none. The last digit is the EAN-13
    // check digit: 17 + 3 x 7 = 38, and 2 more make 40.
    db.exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES ('8690000000012', 'MDM-01', 'ADET')");
    db.exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD, BIRIM) VALUES ('8690000000029', 'MDM-01', 'ADET')");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'MDM-01', 'G', 25, 1)");
    // With the entry above, 25 - 7 leaves 18 in hand.
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (2, 'MDM-01', 'C', 7, 1)");
    // ISINMA is defined here but not put on the card, so the code table holds more than the card
    // uses.
    for (const char* k : {"GUC", "BAGLANTI", "ISINMA"})
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STARZKOD', :K, :A)",
                {{"K", k}, {"A", QString::fromUtf8(k) + QStringLiteral(" arızası")}});
    db.exec("INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD, ACIKLAMA) VALUES ('MDM-01', 'STARZKOD1', 'GUC', 'Işık yanmıyor')");
    db.exec("INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD, ACIKLAMA) VALUES ('MDM-01', 'STARZKOD1', 'BAGLANTI', 'Hat yok')");
    QTemporaryDir docs;
    // QImage::save does not create folders, so this one must exist before the picture is written.
    QDir(docs.path()).mkpath("stok");
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    img.save(docs.filePath("stok/modem.jpg"), "JPG");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'DOCPATH', :P)", {{"P", docs.path()}});
    // DOCNAME and DOCPATH must match the file saved above, or the card would point to a picture
    // that is not there.
    db.exec("INSERT INTO BELGE (DOCNO, STOKKOD, DOCNAME, DOCPATH) VALUES (1, 'MDM-01', 'modem.jpg', :P)",
            {{"P", docs.filePath("stok")}});

    Tfstokbarkod* barkod = stokbarkodAc(false, false, QString(), "MDM-01");
    vx::testing::shoot(barkod, folder + "/stokbarkod_liste.png", QSize(560, 360));
    // Starts a new record for the second picture. The two fields are filled just for show and
    // btncancel drops them again, so 8690000000036 is not stored.
    runGuarded([barkod] { barkod->btnyeni->click(); });
    barkod->dSet.FieldByName("STBARKOD").setValue("8690000000036");
    barkod->dSet.FieldByName("BIRIM").setValue("ADET");
    vx::testing::shoot(barkod, folder + "/stokbarkod_giris.png", QSize(560, 360));
    barkod->btncancel->click();
    barkod->close();

    Tfstokarzkod* arz = stokarzkodAc("MDM-01", "STARZKOD1");
    // The cursor is put on GUC first, so the double click falls on that row whatever the list's
    // order.
    runGuarded([arz] {
        arz->qry->Locate("STARZKOD", "GUC");
        arz->DBGrid1DblClick();
    });
    vx::testing::shoot(arz, folder + "/stokarzkod.png", QSize(600, 360));
    arz->close();

    Tfstok* card = stokKartiAc("MDM-01");
    card->PageGiris->setCurrentWidget(card->tsArz1);
    vx::testing::shoot(card, folder + "/stok_arizakodlari.png", QSize(820, 520));
    card->close();

    Tfstok_barkodbas* f = stok_barkodbasAc();
    runGuarded([f] { f->tbListe->click(); });
    runGuarded([f] { f->TmpSec(); });
    f->tbBarkodOlustur->click();
    // The same three digits that begin the modem's barcodes. The panel is photographed before the
    // button below is pressed, and the list after it.
    f->edtBasinaEkle->setText("869");
    vx::testing::shoot(f, folder + "/barkod_olustur.png", QSize(1000, 640));
    runGuarded([f] { f->PngBitBtn1->click(); });
    runGuarded([f] { f->tbSec->click(); });
    vx::testing::shoot(f, folder + "/barkod_liste.png", QSize(1000, 640));
    runGuarded([f] { f->tbListe->click(); });
    f->ayarlar->edtKopyaAdedi->setText("2");
    // On a combo box that is not editable, setCurrentText selects an entry only if its text
    // matches, so this must be spelled as in the list.
    f->ayarlar->cmbBarTipi->setCurrentText("bcCodeEAN13");
    vx::testing::shoot(f, folder + "/barkod_ayarlari.png", QSize(1000, 640));
    // Comes after the copies and the barcode type are set, so the preview is printed with them;
    // its picture is saved by ShotHost::modal and not by shoot.
    runGuarded([f] { f->PngBitBtn3Click(); });
    f->close();

    TfBarKodBas* tek = barkodbasAc("KBL-05");
    vx::testing::shoot(tek, folder + "/barkod_etiket_basimi.png", QSize(620, 640));
    tek->close();

    TfStokFiyat* fiyat = stokfiyatAc();
    // This barcode was stored for MDM-01 above, so the barcode box and the item code set below
    // name the same card.
    fiyat->Edit10->setText("8690000000012");
    runGuarded([fiyat] { fiyat->Button3Click(); });
    fiyat->Edit1->setText("MDM-01");
    vx::testing::shoot(fiyat, folder + "/stok_fiyat_bilgisi.png", QSize(820, 420));
    fiyat->close();
    return 0;
}

// Initialising this constant adds the page before main runs. Nothing reads the value, hence
// maybe_unused, and the file has to be linked in for the page to exist.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("barkod", shotPage);

} // namespace
