// Saves pictures of the question form, an answer sheet, the service-survey query, the survey
// project screen with its criteria and black list, the rich-text editor, an activity step and the activity restrictions over a scratch firm:
// crm_shots crm OUTDIR.
#include "core/db/database.h"
#include "crm/aktstep.h"
#include "crm/anketyonet.h"
#include "crm/gorusmekisit.h"
#include "crm/registerforms.h"
#include "framework/rtfwriter.h"
#include "crm/teklif_richedit.h"
#include "crm/serankcarsor.h"
#include "crm/soruform.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QComboBox>
#include <QApplication>
#include <QToolButton>
#include <QTabWidget>

namespace {

using namespace vx;
using testing::shoot;

// Screens build on each other's data, so their order matters: form MEM1 serves the answer sheet
// and the project, customer C100 the sheet and the restrictions, and the service-survey query is
// opened on the sheet.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    // Makes the tables named here; a screen added below needs its own in the list.
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KART", "ARZ", "TEKNIKT", "NUMARATORM", "NUMARATORH", "SERANKET",
                       "SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH", "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST", "AKTSTEP", "AKTSTEPH",
                       "PERS", "GORUSMEKISIT", "CARIHAR"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0953', '0954', '0955', '0087', '0141')");
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU LIKE 'L_SORUFOR%' OR RKODU IN ('L_KART', 'L_KART2', 'L_AKTSTEP', 'L_GORUSMEKISIT')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    db.exec("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, ANKETMI, AKTIF) VALUES ('MEM1', 'Müşteri Memnuniyeti', 'E', 'E')");
    // Question, options and points, the last two as parallel lists split by semicolons: in the
    // second question "İyi" is worth 7. The best answers give 5 + 10 + 10 + 4 = 29 points, which
    // the finished surveys below rely on.
    const char* q[][3] = {{"Ekip randevu saatinde geldi mi?", "Evet;Hayır", "5;0"},
                          {"Teknisyenin ilgisinden memnun musunuz?", "Çok İyi;İyi;Orta;Kötü", "10;7;4;0"},
                          {"Cihazınız ilk ziyarette onarıldı mı?", "Evet;Hayır", "10;0"},
                          {"Fiyatı nasıl buldunuz?", "Uygun;Pahalı", "4;1"}};
    for (int i = 0; i < 4; ++i)
        db.exec("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, ACIKLAMA, PUAN, AKTIF) VALUES ('MEM1', :S, :Q, :A, :P, 'E')",
                {{"S", i + 1}, {"Q", q[i][0]}, {"A", q[i][1]}, {"P", q[i][2]}});
    db.exec("INSERT INTO KART (KODU, FIRMA, TELEFON, SEHIR, CKP) VALUES ('C100', 'Ayşe Yılmaz', '0212 555 12 34', 'İSTANBUL', 'A')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('YS01', 'Merkez Yetkili Servis', 'S')");
    db.exec("INSERT INTO ARZ (AFIS, KODU, GTARIH, YSKODU) VALUES (7001, 'C100', :T, 'YS01')", {{"T", QDateTime(QDate(2026, 12, 18), QTime())}});

    auto* form = SoruformAc({});
    form->qry->Refresh();
    // Called directly in place of a mouse click, to open the question form from the list for the
    // picture.
    form->DBGrid1DblClick();
    shoot(form, out + "/crm-soruform.png", QSize(1100, 620));

    auto* sheet = SoruformMAc(false, true, anketFiltresi(true), nullptr, true, "1", 7001, 0, "MEM1", "C100", {});
    // The first pair spells out the type and the others take it. Questions 1 and 2 get a digit,
    // question 4 the wording of an option; question 3 stays unanswered for the pick list below.
    for (auto [no, text] : {std::pair{1, "1"}, {2, "2"}, {4, "Uygun"}}) {
        sheet->soruformh.Locate("SIRANO", no);
        sheet->soruformh.Edit();
        sheet->soruformh.FieldByName("ACIKM").setValue(QString::fromUtf8(text));
        // Posted before the next Locate, so each answer is stored on its own row.
        sheet->soruformh.Post();
    }
    shoot(sheet, out + "/crm-anket.png", QSize(1100, 620));
    // The answer cell of question 3 open on its pick list: the sheet, and the list beside it.
    {
        QAbstractItemView* view = sheet->DBGrid2->view();
        const int acikm = sheet->DBGrid2->columnOf("ACIKM");
        // Rows count from 0 and questions from 1, so row 2 is question 3.
        view->setCurrentIndex(view->model()->index(2, acikm));
        view->edit(view->currentIndex());
        // The editor exists only after edit() and is a combo box just where the cell offers a
        // list; otherwise these two pictures are left out.
        if (auto* c = qobject_cast<QComboBox*>(sheet->DBGrid2->cellEditor())) {
            c->showPopup();
            shoot(sheet, out + "/crm-anket-secim.png", QSize(1100, 620));
            // The popup is a window of its own and does not appear in a picture of the sheet, so
            // it is grabbed separately while still open.
            c->view()->window()->grab().save(out + "/crm-anket-secim-liste.png");
            c->hidePopup();
        }
        // Ends the cell edit before the query dialog is opened on the same sheet.
        sheet->DBGrid2->commitEditor();
    }

    Tfserankcarsor dlg(*sheet);
    dlg.FormShow();
    // December takes in slip 7001 of the 18th.
    dlg.edTarih1->setDate(QDate(2026, 12, 1));
    dlg.edTarih2->setDate(QDate(2026, 12, 31));
    dlg.tbListeClick();
    shoot(&dlg, out + "/crm-serankcarsor.png", QSize(980, 560));

    // A survey project of January 2027 over December's slips, two customers already surveyed.
    db.exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('99', 'Zeynep Anketör')");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', 'K', 'Kapandı')");
    for (auto [k, v] : {std::pair{"ANKETDEGERP", "0.5"}, {"ANKETDEGERQ", "0.5"}, {"ANKETDEGERT", "1.96"}, {"ANKETDEGERD", "0.05"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    const char* people[][3] = {{"M001", "Ahmet Kaya", "ANKARA"},   {"M002", "Elif Demir", "İZMİR"},  {"M003", "Mustafa Çelik", "BURSA"},
                               {"M004", "Zehra Şahin", "ANTALYA"}, {"M005", "Hasan Öztürk", "İSTANBUL"}, {"M006", "Fatma Arslan", "KONYA"},
                               {"M007", "Emre Doğan", "ADANA"},    {"M008", "Merve Koç", "İSTANBUL"}};
    // Customer and slip go together: M001 has slip 8001 of 3 December, M008 slip 8008 of the 10th,
    // with P1 and P2 taking turns. Both places in the phone get the same digit, so i = 3 gives
    // 0312 443 10 23.
    for (int i = 0; i < 8; ++i) {
        db.exec("INSERT INTO KART (KODU, FIRMA, SEHIR, TELEFON, CKP) VALUES (:K, :F, :S, :T, 'A')",
                {{"K", people[i][0]}, {"F", people[i][1]}, {"S", people[i][2]}, {"T", QStringLiteral("0312 44%1 10 2%1").arg(i)}});
        db.exec("INSERT INTO ARZ (AFIS, KODU, TEKN, ISLAH, GTARIH) VALUES (:A, :K, :T, 'K', :G)",
                {{"A", 8001 + i}, {"K", people[i][0]}, {"T", i % 2 ? "P2" : "P1"}, {"G", QDateTime(QDate(2026, 12, 3 + i), QTime(10, 0))}});
    }
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ali Usta')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P2', 'Veli Usta')");
    auto* proje = anketyonetAc(false);
    proje->tbYeniClick();
    proje->edtKno->setText("99");
    proje->edtFormNo->setText("MEM1");
    proje->edtYil->setText("2027");
    proje->cmbDonem->setCurrentIndex(0);
    // Setting the index from code does not emit activated(), so the handler is called by hand.
    proje->cmbDonemSelect();
    // Typed for the picture of the criteria and cleared before listing, so that the city does not
    // narrow the project to a few customers.
    proje->edtSehir1->setText("A");
    shoot(proje, out + "/crm-anketyonet-sorgu.png", QSize(1100, 700));
    proje->edtSehir1->clear();
    proje->PrjListeClick();
    // The project number is read back after the listing; the scratch firm has no other project, so
    // the first value is the right one.
    const double no = db.scalar("SELECT ANKPRJMNO FROM ANKETPRJM").toDouble();
    // Surveys written straight into the table as if done, tied to the project by its number. 24 of
    // the 29 points MEM1 allows are 82.76 percent; a change to the points above must be carried
    // over here.
    for (auto [n, kodu] : {std::pair{1, "M002"}, {2, "M005"}})
        db.exec("INSERT INTO SORUFORMM (ANKETNO, FORMNO, KODU, ANKETMI, ANKPRJMNO, TARIH, PUANTOPM, PUANYUZDEM) "
                "VALUES (:N, 'MEM1', :K, 'E', :P, :T, 24, 82.76)",
                {{"N", 100 + n}, {"K", kodu}, {"P", no}, {"T", QDateTime(QDate(2027, 1, 4 + n), QTime())}});
    // The rows went in behind the screen's back, so it has to read them again.
    proje->grid_refresh();
    // M005 is one of the two surveyed customers; the data change handler is then called by hand,
    // so the rest of the screen follows the row.
    proje->qSorgu.Locate("KODU", "M005");
    proje->dsSorguDataChange();
    shoot(proje, out + "/crm-anketyonet.png", QSize(1100, 700));
    db.exec("INSERT INTO ANKETPRJKLIST (KODU, TARIH) VALUES ('M003', :T)", {{"T", QDateTime(QDate(2026, 11, 20), QTime(14, 5))}});
    db.exec("INSERT INTO ANKETPRJKLIST (KODU, TARIH) VALUES ('M007', :T)", {{"T", QDateTime(QDate(2026, 12, 2), QTime(9, 30))}});
    // Set up before the click below, because the modal call does not return until the dialog
    // closes. The handler gets no pointer to the dialog and looks it up by object name; returning
    // mrCancel closes it.
    dialogs.onModal("Tfanketkaraliste", [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("Tfanketkaraliste")) shoot(w, out + "/crm-karaliste.png", QSize(340, 300));
        return int(mrCancel);
    });
    proje->dxNavBar1KaraListeClick();

    // The description of a quotation line in the rich-text editor.
    DataSet line;
    // A one-field dataset held here plays the quotation line, so no quotation tables are needed.
    line.addField("STOKACIK", 'T');
    line.Open();
    line.Append();
    RtfText text;
    // Adds each piece to runs and to plain, which must stay in step. A colour of -1 leaves it
    // automatic.
    auto add = [&](const char* t, bool bold, bool italic, int colour, double size) {
        RtfRun r;
        r.text = QString::fromUtf8(t);
        r.font = QStringLiteral("DejaVu Sans");
        r.size = size;
        r.bold = bold;
        r.italic = italic;
        r.colour = colour;
        text.runs << r;
        text.plain += r.text;
    };
    add("Kombi Bakım Paketi\n", true, false, 0x000080, 14);
    add("Yıllık bakım; brülör temizliği, ", false, false, -1, 10);
    add("eşanjör kontrolü", false, true, -1, 10);
    // The first break ends the paragraph, the second leaves an empty one before the note.
    add(" ve gaz kaçağı testi.\n\n", false, false, -1, 10);
    add("Not: ", true, false, 0xC00000, 10);
    add("Parça bedelleri fiyata dahil değildir.", false, false, 0xC00000, 10);
    line.FieldByName("STOKACIK").setValue(writeRtf(text));
    // Posted before the editor opens on it; the editor is handed the dataset and the name of the
    // field, not the text.
    line.Post();
    teklif_RichEditAc({.ek = {{"Veri", datasetOption(line)}, {"AlanAdi", "STOKACIK"}}});
    // The window is found by its type among the open ones, since the call above gives nothing to
    // hold on to here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<Tfteklif_RichEdit*>(w)) shoot(e, out + "/crm-richedit.png", QSize(720, 420));

    // An activity step with its colour swatches.
    db.exec("INSERT INTO AKTSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (1, 'Aktivite Grubu 1', NULL, 'H', 8404992, 16776957)");
    db.exec("INSERT INTO AKTSTEP (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPRENK, BTNRENK) VALUES (10, 'Yeni Aktiviteler', 'A', 'H', 32768, 13434879)");
    auto* steps = aktstepAc();
    steps->qry->Refresh();
    shoot(steps, out + "/crm-aktstep-liste.png", QSize(760, 300));
    // Picks the step to open: the double click handler works from the list, and this row has ISLAH
    // filled while that of step 1 is null.
    steps->qry->Locate("EKIPNO", 10);
    steps->DBGrid1DblClick();
    shoot(steps, out + "/crm-aktstep.png", QSize(760, 420));

    // The restrictions of an account, opened from its card.
    db.exec("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) VALUES ('C100', 'TELEFON')");
    db.exec("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) VALUES ('C100', 'SMS')");
    // A row of another account, so the picture shows whether the list keeps to C100.
    db.exec("INSERT INTO GORUSMEKISIT (KODU, AKTIVITE) VALUES ('YS01', 'MAIL')");
    auto* kisit = gorusmekisitAc(false, false, QString(), nullptr, QString(), "C100", QString());
    shoot(kisit, out + "/crm-gorusmekisit.png", QSize(760, 380));
    // The second picture shows the same screen after the button for a new entry.
    kisit->btnyeni->click();
    shoot(kisit, out + "/crm-gorusmekisit-giris.png", QSize(760, 380));
    return 0;
}

// Run before main(), which makes the page known as "crm"; nothing reads the variable afterwards.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("crm", shotPage);

} // namespace
