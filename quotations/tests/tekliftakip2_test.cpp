// The quotation tracking board, its stage dialog, group card and detail-card fields through
// their handlers, on the engine of the run.
#include "core/raporyazdir.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/u4ekranyap.h"
#include "quotations/registerforms.h"
#include "quotations/tekliftakip2.h"
#include "quotations/tekstep2.h"
#include "reporting/tests/pdftext.h"
#include "testing/boardtest.h"
#include "testing/formcleanup.h"
#include "testing/statementcounter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

// GoogleTest finds this function by the argument's namespace to print a QString in a failure
// message. QString is a global type, so the function has to stay outside the unnamed namespace
// below, where that search would not see it.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The constructor fills the tables, the parameters and the user's choice file; a test then changes
// rows and opens the board with ac(). Helpers work by column number: kodlar reads a column, sec
// chooses a row, birak drops one on another column. satir and rows read the database instead, so a
// test can check what is shown and what is stored apart from each other.
class TeklifTakip : public vx::testing::BusinessTest {
public:
    TeklifTakip()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "KARTISK", "KARTISKV", "STOK", "STOKPAKET", "DOVIZ", "KUR", "PERS", "TEKPROJE",
                        "TEKNIKT", "NUMARATORM", "NUMARATORH", "GORUSMELER", "BELGE", "NOTYAZ", "SERVIS", "ARZ", "ODEMEPLNM", "ODEMEPLNH",
                        "KAYITONAY", "STOKF", "STOKBIRIM", "TEKLIF", "TEKHAR", "TEKSTEP2", "TEKSTEPEKR2", "TEKSTEPH2"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0151','0152','0156','0157','0158','0159','0161','0163','0164')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_TEKLIF','L_TEKHAR','L_GORUSMELER','L_TEKSTEP2','L_TEKSTEPH2')");
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"TEKLIF", "TEKHAR"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        // User and folder must be set before the choice file is written at the end of this
        // constructor, as its path is made from both.
        scope.user("99");
        session().SistemKlasoru = home.path();
        registerQuotationsForms();
        // These three values are the states the board knows. Groups 11, 12 and 13 carry them in
        // ISLAH and collect quotations by state, while the other groups collect them by EKIPNO.
        param("TEK2YENIKOD", "A");
        param("TEK2BEKKOD", "B");
        param("TEK2BITKOD", "*");
        param("TEK2EKIPSURE", "0");
        param("TEK2ACILRENK", "255");
        param("TEK2BITISRENK", "65280");
        param("TEK2EKIPCOLNAME", "KODU");
        // The first three groups differ in their preparers: two, none and the first only. The drop
        // test goes through these three cases.
        grup(1, "Grup 1", "", "P1", "P2");
        grup(2, "Grup 2", "", "", "");
        grup(3, "Grup 3", "", "P1", "");
        for (int i = 4; i <= 10; ++i) grup(i, qPrintable(QStringLiteral("Grup %1").arg(i)), "", "", "");
        // A state group with preparers in its row, which the board must not show and the stage
        // dialog must empty.
        grup(11, "Gönderilecekler", "A", "P1", "P2");
        grup(12, "Bekleyenler", "B", "", "");
        grup(13, "Bitenler", "*", "", "");
        // DETAY 'E' makes this one the detail card and not a column of quotations.
        grup(14, "Detay Bilgi", "", "", "", "E");
        // "Ana" places six of the fourteen groups, so the tests also show that the rest stay away.
        // "Tam" places all of them, for the arrangement test.
        ekran("Ana", 1, 10, 10, "X");
        ekran("Ana", 2, 170, 10, "X");
        ekran("Ana", 3, 330, 10, "X");
        ekran("Ana", 11, 490, 10, "X");
        ekran("Ana", 12, 650, 10, "X");
        ekran("Ana", 14, 10, 230, "X");
        for (int n = 1; n <= 14; ++n) ekran("Tam", n, 10 * n, 10, "X");
        // The firms run against the codes: C1 is Zeytin and C2 Armut. Sorting by firm therefore
        // turns the order round that sorting by code gives.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Zeytin Ltd"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Armut AŞ"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Elma Koop"}});
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"SATELEMAN", "E"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Can Demir"}, {"SATELEMAN", "E"}});
        // P3 exists but is no salesperson, so the stage dialog must treat the code as not found.
        insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Deniz Kaya"}, {"SATELEMAN", "H"}});
        // Quotations 500 and 501 lie in group 1. 502 and 503 have no group, once as 0 and once as
        // NULL, and show by their state. The codes Y1 to Y3 restrict who may see a quotation; an
        // empty one does not.
        teklif(500, "C1", 1, "A", 1, "", "Verilen");
        teklif(501, "C2", 1, "B", 2, "Y1", "Alınan");
        teklif(502, "C3", 0, "A", 0, "", "Verilen");
        teklif(503, "C1", QVariant(), "B", 0, "Y2", "Verilen");
        teklif(504, "C2", 2, "X", 0, "", "Verilen"); // no state of the board
        teklif(505, "C3", 2, "*", 1, "Y3", "Verilen");
        // Of these five detail fields the card may show 1, 2 and 5. The third names no known field
        // and the fourth a table that the card does not read; the second has its table name in
        // lower case and must still work.
        insert("TEKSTEPH2", {{"TEKSTEPHNO", 1}, {"DOSYA", "TEKLIF"}, {"SAHA", "EVRAKNO"}, {"ACIKLAMA", "Evrak"}});
        insert("TEKSTEPH2", {{"TEKSTEPHNO", 2}, {"DOSYA", "kart"}, {"SAHA", "FIRMA"}, {"ACIKLAMA", "Firma"}});
        insert("TEKSTEPH2", {{"TEKSTEPHNO", 3}, {"DOSYA", "TEKLIF"}, {"SAHA", "EVRAKNO FROM KART --"}, {"ACIKLAMA", "Kötü"}});
        insert("TEKSTEPH2", {{"TEKSTEPHNO", 4}, {"DOSYA", "STOK"}, {"SAHA", "CINSI"}, {"ACIKLAMA", "Başka"}});
        insert("TEKSTEPH2", {{"TEKSTEPHNO", 5}, {"DOSYA", "TEKLIF"}, {"SAHA", "GECERTAR"}, {"ACIKLAMA", "Geçerlilik"}});
        // The choice file holds the layout and the sort column, separated by a semicolon.
        secim(QStringLiteral("Ana;ISSIRANO\n"));
    }
    ~TeklifTakip() override
    {
        // The board goes first, while the database, the folder and the other windows still exist.
        // If a test has deleted it already, the guarded pointer is null and the delete does
        // nothing.
        delete board.data();
        pencereler.close<TfTeklifTakip2>(); // a board closed and opened again
        pencereler.close<TfBaseFormDBM>();
    }

    void grup(double no, const char* ad, const char* islah, const char* t1, const char* t2, const char* detay = "H")
    {
        // The two colours are the ones a new group is expected to receive as well, see the test of
        // the group card.
        insert("TEKSTEP2", {{"EKIPNO", no}, {"EKIPADI", QString::fromUtf8(ad)}, {"ISLAH", islah}, {"DETAY", detay},
                            {"EKIPRENK", 8404992}, {"BTNRENK", 16776957}, {"TEKN", t1}, {"TEKN2", t2}});
    }
    void ekran(const char* ad, double no, int sol, int ust, const char* aktif)
    {
        insert("TEKSTEPEKR2", {{"EKRSETNAME", ad}, {"EKIPNO", no}, {"NWIDTH", 150}, {"NHEIGHT", 200}, {"NLEFT", sol},
                               {"NTOP", ust}, {"AKTIF", aktif}});
    }
    void teklif(double no, const char* kodu, const QVariant& ekip, const char* islah, int sira, const char* yetki,
                const char* tur)
    {
        // H0 and H9 are no codes from PERS, so a preparer written by a drop can be told from one
        // left alone.
        insert("TEKLIF", {{"FISNO", no}, {"KODU", kodu}, {"FISTURU", QString::fromUtf8(tur)},
                          {"EVRAKNO", QStringLiteral("TK-%1").arg(no)}, {"EKIPNO", ekip}, {"ISLAH", islah},
                          {"ISSIRANO", sira}, {"ACIL", "H"}, {"TARIH", day(2024, 3, 1)}, {"GECERTAR", day(2024, 4, 1)},
                          {"YETKIKODU", yetki}, {"HAZIRLAYAN", "H0"}, {"HAZIRLAYA2", "H9"}, {"DOVKOD", "TL"},
                          {"ACIKLAMA", QStringLiteral("Açıklama %1").arg(no)}});
    }
    QString secimYolu() const
    {
        // The name starts with the user code, so every user has a file of his own. After
        // scope.user() a test must call secim() again, or the new user has no stored choice.
        return QDir(home.path()).filePath(session().KullaniciKodu + QStringLiteral("DefEkrTekTakip2.txt"));
    }
    void secim(const QString& metin) { vx::testing::writeChoiceFile(secimYolu(), metin); }
    void ac()
    {
        board = TeklifTakip2Ac();
        ASSERT_TRUE(board);
        // A fixed size keeps the tests from depending on the screen they run on.
        board->resize(1000, 700);
    }
    TVortaEkip5* kol(double no) { return board->kolon(no); }
    QStringList kodlar(double no) { return vx::testing::columnValues(board, no, "KODU"); }
    void sec(double kolon, double no) { vx::testing::chooseRow(board, kolon, "FISNO", no); }
    void birak(double kaynak, double hedef, double no) { vx::testing::dropRow(board, kaynak, hedef, "FISNO", no); }
    // EKIPNO|ISLAH|ISSIRANO|HAZIRLAYAN|HAZIRLAYA2|ACIL of a quotation.
    QString satir(double no)
    {
        // NULL is read as -1, so it cannot be taken for 0, the value a state column writes.
        const QStringList r = rows("SELECT COALESCE(EKIPNO,-1), ISLAH, ISSIRANO, HAZIRLAYAN, HAZIRLAYA2, ACIL FROM TEKLIF "
                                   "WHERE FISNO=:N",
                                   {{"N", no}});
        return r.isEmpty() ? QString() : r.front();
    }
    Tfteklif* teklifFormu()
    {
        // Closed quotation windows may still be in the list, so only a visible one counts; with
        // several visible, the last one is returned.
        Tfteklif* f = nullptr;
        for (Tfteklif* t : pencereler.opened<Tfteklif>())
            if (t->isVisible()) f = t;
        return f;
    }

    vx::testing::OpenedWindows pencereler;
    QTemporaryDir home;
    QPointer<TfTeklifTakip2> board;
};

// Checks the freshly opened board against the rows of the constructor. The columns follow
// ISSIRANO, the sort from the choice file, so group 1 shows 500 with 1 before 501 with 2.
TEST_F(TeklifTakip, TheBoardShowsGroupsWithPreparersStatesAndACardOfLabelsOnly)
{
    ac();
    EXPECT_EQ(board->windowTitle(), QStringLiteral("Teklif Takip Ekranı"));
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("İş Sıra No"));
    QStringList adlar;
    for (EkipPaneli* p : board->paneller()) adlar << p->objectName();
    EXPECT_EQ(adlar, (QStringList{"N_1", "N_2", "N_3", "N_11", "N_12", "N_14"}));
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"}));
    // The C3 here is quotation 505: its state '*' is a known one, so it shows in its group. The
    // state's own column 13 is not part of this layout.
    EXPECT_EQ(kodlar(2), (QStringList{"C3"})); // 504's state is none of the board's
    EXPECT_EQ(kodlar(11), (QStringList{"C3"}));
    EXPECT_EQ(kodlar(12), (QStringList{"C1"})); // EKIPNO null counts as no group
    // A state column answers 0 and not its own number, which is also what a drop on it stores in
    // EKIPNO.
    EXPECT_EQ(kol(11)->EkipNo(), 0);
    EXPECT_EQ(kol(1)->durumMetni(1), QStringLiteral("P1 - P2"));
    EXPECT_EQ(kol(3)->durumMetni(1), QStringLiteral("P1"));
    EXPECT_EQ(kol(11)->durumMetni(1), QString()); // a state column shows no preparers
    // Known fields only, quoted; the card keeps no list of lines.
    ASSERT_TRUE(board->Detay);
    EXPECT_FALSE(board->Detay->EkipMasDet());
    // The handler is called by hand with the column's query, which stands on quotation 500; the
    // card then fills from that row.
    board->VortaEkipDataSetAfterScroll(kol(1)->EkipQuery);
    EXPECT_EQ(board->Detay->satirlar(), (QStringList{"Evrak : TK-500", "Firma : Zeytin Ltd", "Geçerlilik : 01.04.2024"}));
    // The bar and the menus of this board.
    EXPECT_EQ(board->tbEkipList->text(), QStringLiteral("Teklif Grupları"));
    EXPECT_EQ(board->tbEkipList->toolTip(), QStringLiteral("Ekip Listesi"));
    EXPECT_EQ(board->tbDefEkr->text(), QStringLiteral("İş Planı"));
    EXPECT_EQ(board->tbDefEkr->toolTip(), QStringLiteral("Standart Ekran"));
    EXPECT_TRUE(board->tbRandevuList->isHidden());
    EXPECT_TRUE(board->StdEkran1->isVisible());
    EXPECT_FALSE(board->tbDiger->isHidden());
    QStringList menu, siralar;
    for (QAction* a : board->EkipMenu->actions()) menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Acil", "Yeni Kayıt", "İş Dökümü", "Teklif Ara", "Standart Ekran", "Araç Çubuğu"}));
    // Each entry carries its sort column as data, so the pair of text and column is compared and
    // not the text alone.
    for (QAction* a : board->PopupOrder->actions()) siralar << a->text() + '=' + a->data().toString();
    EXPECT_EQ(siralar, (QStringList{"Teklif No=FISNO", "C.H.Kodu=KODU", "Tarih=TARIH", "Geçerlilik Tarihi=GECERTAR",
                                    "İş Sıra No=ISSIRANO"}));
    EXPECT_EQ(board->findChild<QToolButton*>("ToolButton8")->text(), QStringLiteral("Aşağı"));
    EXPECT_EQ(board->findChild<QToolButton*>("ToolButton7")->text(), QStringLiteral("Yukarı"));
    EXPECT_EQ(board->findChild<QToolButton*>("ToolButton5")->text(), QStringLiteral("Ekr.İptal"));
}

// The parameter names the column shown first, and the "C.H.Kodu" sort follows it. With FIRMA the
// order becomes Armut, Zeytin, that is 501 before 500. Lower case is accepted. An empty value, an
// unknown name or one with SQL behind it falls back to KODU.
TEST_F(TeklifTakip, TheColumnParameterDecidesWhatTheColumnsShowAndTheAccountSortUses)
{
    struct Case {
        const char* parametre;
        QStringList gridAlanlari;
        const char* gosterilen; // the values of group 1 under the "C.H.Kodu" sort, first grid column
        const char* sira;       // the quotation numbers of group 1 under that sort
    } cases[] = {
        {"FISNO", {"FISNO", "KODU"}, "500|501", "500|501"},
        {"FIRMA", {"FIRMA"}, "Armut AŞ|Zeytin Ltd", "501|500"},
        {"evrakno", {"EVRAKNO"}, "TK-500|TK-501", "500|501"},
        {"YOKALAN", {"KODU"}, "C1|C2", "500|501"},
        {"KODU FROM KART --", {"KODU"}, "C1|C2", "500|501"},
        {"", {"KODU"}, "C1|C2", "500|501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parametre);
        param("TEK2EKIPCOLNAME", QString::fromUtf8(c.parametre));
        if (c.gridAlanlari.front() == QLatin1String("FIRMA")) db().exec("UPDATE KART SET FIRMA='Armut AŞ' WHERE KODU='C2'");
        ac();
        QStringList alanlar;
        for (const GridColumnDef& g : kol(1)->EkipGrid->gridDef().columns) alanlar << g.fieldName;
        EXPECT_EQ(alanlar, c.gridAlanlari);
        // EkipColName is what the board made of the parameter, so the accepted column goes in here
        // and not the raw text.
        board->OrderSelect("C.H.Kodu", board->EkipColName);
        EXPECT_EQ(board->siraAlani(), c.gridAlanlari.front());
        const QByteArray ilk = c.gridAlanlari.front().toLatin1();
        EXPECT_EQ(vx::testing::columnValues(board, 1, ilk.constData()).join('|'), QString::fromUtf8(c.gosterilen));
        EXPECT_EQ(vx::testing::columnValues(board, 1, "FISNO").join('|'), QString::fromLatin1(c.sira));
        delete board.data();
    }
}

// A group writes its number and the preparers it has. From column 11 to group 1, quotation 502
// goes from "0|A|0|H0|H9|H" to "1|A|1|P1|P2|H". Group 3 has a first preparer only, so H9 stays,
// and group 2 has none, so both stay. A state column sets EKIPNO to 0 and writes the state
// instead.
TEST_F(TeklifTakip, DropsWriteTheGroupItsPreparersOrTheState)
{
    struct Case {
        const char* name;
        double kaynak, hedef, fisno;
        const char* satir; // EKIPNO|ISLAH|ISSIRANO|HAZIRLAYAN|HAZIRLAYA2|ACIL after the drop
    } cases[] = {
        {"a group with two preparers", 11, 1, 502, "1|A|1|P1|P2|H"},
        {"a group with the first only", 1, 3, 501, "3|B|1|P1|H9|H"},
        {"a group without preparers", 1, 2, 500, "2|A|1|H0|H9|H"},
        {"a state column", 1, 12, 500, "0|B|1|H0|H9|H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drops of earlier cases stay in the database, so the three quotations are put back
        // before the board is opened.
        db().exec("UPDATE TEKLIF SET HAZIRLAYAN='H0', HAZIRLAYA2='H9'");
        db().exec("UPDATE TEKLIF SET EKIPNO=1, ISLAH='A', ISSIRANO=1 WHERE FISNO=500");
        db().exec("UPDATE TEKLIF SET EKIPNO=1, ISLAH='B', ISSIRANO=2 WHERE FISNO=501");
        db().exec("UPDATE TEKLIF SET EKIPNO=0, ISLAH='A', ISSIRANO=0 WHERE FISNO=502");
        ac();
        birak(c.kaynak, c.hedef, c.fisno);
        EXPECT_EQ(satir(c.fisno), QString::fromLatin1(c.satir));
        // The row must have changed columns on the board too, without waiting for the next
        // refresh.
        EXPECT_TRUE(kol(c.hedef)->EkipQuery.Locate("FISNO", c.fisno));
        EXPECT_FALSE(kol(c.kaynak)->EkipQuery.Locate("FISNO", c.fisno));
        EXPECT_EQ(count("YKILIT"), 0);
        // A refresh with nothing to change writes nothing.
        vx::testing::StatementCounter n;
        // The refresh is run by calling the timer's handler, so the counter sees its statements
        // and no others. Rewriting unchanged rows would cost a write per row at every tick.
        board->EkipTakipTimerTimer();
        EXPECT_EQ(n.count("UPDATE") + n.count("INSERT") + n.count("DELETE"), 0) << n.statements().join("\n").toStdString();
        delete board.data();
    }
}

// User 5 holds the code Y1. Of the four quotations in group 1 he sees 500, which has no code, and
// 501 with Y1, but not 503 with Y2 or 505 with Y3. The printed list must keep to the same limit as
// the column, or it would show what the board hides.
TEST_F(TeklifTakip, AUserWithAuthorityCodesSeesOnlyHisQuotationsInColumnsAndList)
{
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "Y1"}});
    scope.user("5");
    // Written after the change of user, because the file belongs to the user who is set at that
    // moment.
    secim(QStringLiteral("Ana;FISNO\n"));
    db().exec("UPDATE TEKLIF SET EKIPNO=1 WHERE FISNO IN (503, 505)"); // codes Y2 and Y3
    ac();
    EXPECT_EQ(vx::testing::columnValues(board, 1, "FISNO"), (QStringList{"500", "501"}));
    QStringList liste;
    // Takes the place of the printing while the variable lives, and reads the rows that would have
    // been printed.
    auto kapsam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.DizaynKodu, QStringLiteral("R_TEKLIF_ISLISTESI"));
        EXPECT_EQ(r.RaporAdi, QStringLiteral("teklif_islistesi"));
        DataSet* d = r.Veriler.value(0).Veri;
        for (d->First(); !d->Eof(); d->Next())
            liste << d->FieldByName("FISNO").asString() + '|' + d->FieldByName("FIRMA").asString();
    });
    board->TeklifListesi(1);
    EXPECT_EQ(liste, (QStringList{"500|Zeytin Ltd", "501|Armut AŞ"}));
    // The administrator sees them all.
    delete board.data();
    scope.user("99");
    secim(QStringLiteral("Ana;FISNO\n"));
    ac();
    EXPECT_EQ(vx::testing::columnValues(board, 1, "FISNO"), (QStringList{"500", "501", "503", "505"}));
}

// The checks run inside the open dialog: first the plain group 1, then state group 11, the card 14
// and plain group 2, and at the end the save. What the save stored and what the board made of it
// is checked after the dialog has closed.
TEST_F(TeklifTakip, TheStageDialogEmptiesAStateGroupsPreparersAndListsAPlainGroup)
{
    ac();
    board->OrderSelect("Tarih", "TARIH");
    QStringList liste;
    auto kapsam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        DataSet* d = r.Veriler.value(0).Veri;
        for (d->First(); !d->Eof(); d->Next()) liste << d->FieldByName("FISNO").asString();
    });
    // Moves 501 before 500 by date. Its ISSIRANO and number would put it second, so "501, 500" in
    // the list can only come from the chosen date sort.
    db().exec("UPDATE TEKLIF SET TARIH=:T WHERE FISNO=501", {{"T", day(2024, 2, 1)}});
    dialogs.onModal("Tfteksteplisth2", [&] {
        auto* d = board->findChild<Tfteksteplisth2*>();
        EXPECT_TRUE(d);
        // The lambda returns a value, and GoogleTest's ASSERT macros need a function without one.
        // A missing dialog is therefore noted with EXPECT and left with a cancel.
        if (!d) return int(mrCancel);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Teklif Grubu İşlemleri"));
        EXPECT_EQ(d->btnListe->text(), QStringLiteral("Teklif Listesi"));
        // Group 1, a plain group: its preparers show and can be changed.
        d->Grid->setCurrentCell(0, 2);
        EXPECT_TRUE(d->edTekn1->isEnabled());
        EXPECT_EQ(d->edTekn1->text(), QStringLiteral("P1"));
        EXPECT_EQ(d->edTekn2->text(), QStringLiteral("P2"));
        d->btnListe->click();
        EXPECT_EQ(liste, (QStringList{"501", "500"})); // the board's sort
        // A code that is no salesperson's is offered as a new record when the edit is left.
        d->edTekn2->setText("P3");
        // setText changes the edit alone; this call carries the text to the field before the check
        // on leaving runs.
        d->edTekn2->updateField();
        dialogs.answer(mrNo);
        d->edTekn2->KodKontrolExit();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("P3\r\n\r\n Kod bulunamadı. Yeni Kayıt?"));
        d->edTekn2->setText("P1");
        d->edTekn2->updateField();
        dialogs.clear();
        d->edTekn2->KodKontrolExit();
        EXPECT_TRUE(dialogs.texts().isEmpty());
        // Group 11, a state column: emptied and closed.
        d->Grid->setCurrentCell(10, 2);
        EXPECT_FALSE(d->edTekn1->isEnabled());
        EXPECT_FALSE(d->edTekn2->isEnabled());
        // Grid rows count from 0, so row 10 is group 11. A list by group makes no sense for a
        // column filled by state, and the button is off.
        EXPECT_FALSE(d->btnListe->isEnabled());
        EXPECT_EQ(d->edTekn1->text(), QString());
        // The card too.
        d->Grid->setCurrentCell(13, 2);
        EXPECT_FALSE(d->edTekn1->isEnabled());
        d->Grid->setCurrentCell(1, 2);
        EXPECT_TRUE(d->edTekn1->isEnabled());
        d->KaydetClick();
        return int(mrOk);
    });
    board->tbEkipListClick();
    // NULL would be read as '-'. The empty parts of "11||" therefore say that the preparers of the
    // state group are stored as empty texts.
    EXPECT_EQ(rows("SELECT EKIPNO, COALESCE(TEKN,'-'), COALESCE(TEKN2,'-') FROM TEKSTEP2 WHERE EKIPNO IN (1, 11) ORDER BY "
                   "EKIPNO"),
              (QStringList{"1|P1|P1", "11||"}));
    EXPECT_EQ(kol(1)->durumMetni(1), QStringLiteral("P1 - P1"));
    // The rewrite of the shown groups hands the new preparers to their quotations.
    EXPECT_EQ(satir(500).section('|', 3, 4), QStringLiteral("P1|P1"));
}

// The expected places can be worked out. On the 1206 wide surface the columns stand 197 apart: 3,
// 200 and so on up to 791, with 11 to 13 set from the right edge. The card spans three columns, 3
// x 197 = 591, and its height of 167 with the 233 of the panels above it gives the 400 of a full
// panel. At 1006 the same sums are 3 x 163 = 489 and 183 + 117 = 300.
TEST_F(TeklifTakip, TheStandardArrangementPlacesThePanelsOnTheSurface)
{
    ac();
    board->EkranSelect("Tam");
    ASSERT_EQ(board->paneller().size(), 14);
    struct Case {
        int W, H;
        QList<std::pair<double, QRect>> yerler; // panel number and its place
    } cases[] = {
        {1206,
         806,
         {{1, {3, 3, 197, 400}},
          {2, {200, 3, 197, 400}},
          {5, {791, 3, 197, 400}},
          {11, {1008, 3, 197, 400}},
          {6, {3, 403, 197, 233}},
          {8, {397, 403, 197, 233}},
          {9, {594, 403, 197, 400}},
          {13, {811, 403, 197, 400}},
          {12, {1008, 403, 197, 400}},
          {10, {100, 403, 197, 400}},
          {14, {3, 637, 591, 167}}}},
        {1006,
         606,
         {{1, {3, 3, 163, 300}},
          {4, {492, 3, 163, 300}},
          {11, {838, 3, 163, 300}},
          {7, {166, 303, 163, 183}},
          {13, {675, 303, 163, 300}},
          {14, {3, 487, 489, 117}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        // The surface is resized directly, so the sums do not depend on the bars around it.
        board->EkipZemin->resize(c.W, c.H);
        // Group 10 keeps its horizontal place: moved to x 100, it is expected at x 100 again,
        // while its top and size are set by the arrangement.
        board->kolon(10)->move(100, 10);
        board->StandartEkranYap();
        for (const auto& [no, yer] : c.yerler) {
            // Looks among the direct children of the surface, so a widget of the same name deeper
            // inside a panel cannot be taken for it.
            QWidget* p = board->EkipZemin->findChild<QWidget*>(QStringLiteral("N_%1").arg(no), Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(p) << no;
            EXPECT_EQ(p->geometry(), yer) << no;
        }
    }
    // The menu items run the same; without a layout nothing moves.
    board->kolon(1)->move(50, 50);
    board->StandartEkran1->trigger();
    EXPECT_EQ(board->kolon(1)->pos(), QPoint(3, 3));
    board->StdEkran1->trigger();
    EXPECT_EQ(board->kolon(1)->pos(), QPoint(3, 3));
    // Moved away once more, so that the last check can tell "nothing was arranged" from "arranged
    // again".
    board->kolon(1)->move(50, 50);
    board->tbEkran->setText(QString());
    board->StandartEkranYap();
    EXPECT_EQ(board->kolon(1)->pos(), QPoint(50, 50));
}

// A step that is no number becomes 10. The refresh time is in seconds, so "2" gives 2000
// milliseconds; an empty, non-numeric or negative value leaves the timer off.
TEST_F(TeklifTakip, IntegerParametersThatAreMissingOrNoNumbersFallBack)
{
    struct Case {
        const char *tasi, *sure;
        int adim;
        bool zamanli;
        int aralik;
    } cases[] = {{"20", "2", 20, true, 2000}, {"x", "", 10, false, 0}, {"", "iki", 10, false, 0}, {"5", "-1", 5, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tasi) + "/" + c.sure);
        param("TEK2TASIDUYAR", QString::fromLatin1(c.tasi));
        param("TEK2EKIPSURE", QString::fromLatin1(c.sure));
        param("TEK2ACILRENK", "kırmızı");
        ac();
        EXPECT_EQ(board->TasiDuyar, c.adim);
        EXPECT_EQ(board->EkipTakipTimer.isActive(), c.zamanli);
        if (c.zamanli) { EXPECT_EQ(board->EkipTakipTimer.interval(), c.aralik); }
        EXPECT_FALSE(board->AcilRenk.has_value()); // the column's own colour stays
        delete board.data();
    }
}

// The drop, the urgent mark, the move down and the renumbering each meet a lock that user 8 holds
// on 501. None of them may change that row, and the lock itself must outlive them.
TEST_F(TeklifTakip, AQuotationAnotherUserEditsIsNeitherMovedNorMarked)
{
    ac();
    // The other user holds the lock the quotation form takes.
    auto other = firm.connect();
    // The lock key is built from the loaded record, so the set is opened on the other connection
    // and must have found its row first.
    TableDataSet t(other.get(), QStringLiteral("TEKLIF"));
    t.Filter = QStringLiteral("FISNO=501");
    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    // An empty text means that the lock was obtained.
    ASSERT_TRUE(tryRecordLock(*other, "TEKLIF", lockKey(t, {"FISNO"}), "8", session().OturumTarihi).isEmpty());
    birak(1, 3, 501);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"));
    EXPECT_EQ(satir(501), QStringLiteral("1|B|2|H0|H9|H"));
    sec(1, 501);
    board->Acil1Click();
    EXPECT_EQ(satir(501).section('|', 5, 5), QStringLiteral("H"));
    sec(1, 500);
    // Quotation 500 itself is free, but moving it down would exchange places with the locked 501,
    // so its number must stay as well.
    board->ToolButton5Click(); // "Aşağı"
    EXPECT_EQ(satir(500).section('|', 2, 2), QStringLiteral("1"));
    // The renumbering passes the locked one by and writes only what changed, at once.
    db().exec("UPDATE TEKLIF SET ISSIRANO=7 WHERE FISNO IN (500, 501)");
    // Both rows were set to 7. The renumbering gives 500 its place 1 and leaves 501 at 7.
    board->EkipAc2();
    EXPECT_EQ(rows("SELECT FISNO, ISSIRANO FROM TEKLIF WHERE FISNO IN (500, 501) ORDER BY FISNO"),
              (QStringList{"500|1", "501|7"}));
    // The board's own locks are released, and the other user's is the one left.
    EXPECT_EQ(rows("SELECT KNO FROM YKILIT"), (QStringList{"8"}));
}

// The rows are changed directly in the database, as a save in the quotation form would do, and the
// board is then told through the two calls that form uses. Only the named quotation is read again,
// so the columns change without a full refresh.
TEST_F(TeklifTakip, TheQuotationFormsHandBacksRefreshTheColumnsHoldingTheQuotation)
{
    ac();
    teklif(600, "C2", 0, "B", 0, "", "Verilen");
    board->YeniKayit_Refresh(600);
    // Quotation 600 has state B and no group, so it belongs to column 12, where it is placed
    // before 503.
    EXPECT_EQ(kodlar(12), (QStringList{"C2", "C1"}));
    // Stands for a form closed without a new record; it must pass without harm.
    board->YeniKayit_Refresh(0);
    // Saved into another state: the holding column and the state's column, from the form's
    // fixed condition with its kind behind the number.
    db().exec("UPDATE TEKLIF SET ISLAH='B' WHERE FISNO=502");
    board->Kayit_Refresh("FISNO=502 and FISTURU='Verilen'", 502);
    EXPECT_EQ(kodlar(11), QStringList{});
    // 502 left column 11 and appears at the top of column 12. Both columns have to change, or it
    // would show twice or not at all.
    EXPECT_EQ(kodlar(12), (QStringList{"C3", "C2", "C1"}));
    db().exec("UPDATE TEKLIF SET KODU='C9' WHERE FISNO=500");
    // The second argument is 0 here, so the number has to come from the condition. The quotation
    // stays in its place and only its code changes.
    board->Kayit_Refresh("FISNO=500", 0);
    EXPECT_EQ(kodlar(1), (QStringList{"C9", "C2"}));
    board->Kayit_Refresh("FISNO=x", 0); // no number: nothing
    // The quotation's fields the refreshes read; a name the dictionary lacks reads nothing.
    EXPECT_EQ(board->TeklifAlanOku(502, "islah").toString(), QStringLiteral("B"));
    // The name is looked up among the known fields before it is used in a statement, so a text
    // with SQL in it gives no value.
    EXPECT_TRUE(board->TeklifAlanOku(502, "ISLAH FROM KART --").isNull());
}

// The kind comes from the record: 501 is "Alınan" although the board's new records are "Verilen".
// CagiranForm is what lets the quotation form report back to the board when it closes.
TEST_F(TeklifTakip, ADoubleClickOpensTheQuotationOfItsKindAndItsCloseRefreshesTheColumn)
{
    ac();
    sec(1, 501);
    board->VortaEkipDblClick(kol(1)->EkipGrid);
    Tfteklif* f = teklifFormu();
    ASSERT_TRUE(f) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->CagiranForm, board.data());
    EXPECT_EQ(f->TeklifTuru, QStringLiteral("Alınan"));
    EXPECT_EQ(f->teklif.FieldByName("FISNO").asFloat(), 501);
    // Changes the row behind the open form, so the new code in the column can only come from a
    // read after the close.
    db().exec("UPDATE TEKLIF SET KODU='C8' WHERE FISNO=501");
    f->close();
    // Lets events left over from the close be handled before the column is read.
    QApplication::processEvents();
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C8"}));
    // A new record: a sales quotation owned by the board.
    board->YeniKayit1Click();
    f = teklifFormu();
    ASSERT_TRUE(f) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->TeklifTuru, QStringLiteral("Verilen"));
    EXPECT_TRUE(f->YeniKayitModu);
    EXPECT_EQ(f->CagiranForm, board.data());
}

TEST_F(TeklifTakip, TheSearchThePlannerAndTheOneLineChoiceFile)
{
    ac();
    // The focus starts in another column than the match, so the search has to change both the
    // column and the row.
    board->odakla(kol(11));
    // The code is typed in lower case and must still find C2. Its other quotation, 504, is not on
    // the board, so 501 is the one expected.
    dialogs.answerInput("c2");
    board->ServisFiiAra1Click();
    EXPECT_EQ(board->aktifKolon(), kol(1));
    EXPECT_EQ(kol(1)->EkipQuery.FieldByName("FISNO").asFloat(), 501);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Teklif Arama"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Aranacak cari kodu giriniz"));
    dialogs.answerInput("ZZ");
    board->ServisFiiAra1Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Aradığınız kod bulunamadı"));
    QString tur;
    QWidget* sahip = nullptr;
    // Notes the owner and the kind handed to the planner and opens no window.
    ScopedFormOpener plan(QStringLiteral("TfEkipTakipPlan"), [&](const FormOptions& o) -> QWidget* {
        sahip = o.owner;
        tur = o.ek.value("Tur").toString();
        return nullptr;
    });
    board->tbDefEkr->click();
    EXPECT_EQ(tur, QStringLiteral("A"));
    EXPECT_EQ(sahip, board.data());
    board->OrderSelect("Geçerlilik Tarihi", "GECERTAR");
    // Closing is what writes the file, in the same one-line form the constructor prepared.
    board->close();
    EXPECT_EQ(vx::testing::readChoiceFile(secimYolu()), QStringLiteral("Ana;GECERTAR\n"));
    // A sort column the menu does not know falls back to the quotation number.
    secim(QStringLiteral("Ana;SEVKTAR"));
    ac();
    EXPECT_EQ(board->siraAlani(), QStringLiteral("FISNO"));
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("Teklif No"));
}

// Prints group 1 through the real report design, which is copied here because the other tests
// replace the printing. Headings, values of both quotations and the closing count of 2 must be
// found somewhere in the text; their place on the page is not checked.
TEST_F(TeklifTakip, TheGroupListPrintsFromItsDeliveredDesign)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='R_TEKLIF_ISLISTESI'");
    ac();
    const QString pdf = QDir(home.path()).filePath(QStringLiteral("liste.pdf"));
    auto kapsam = vx::testing::printIntoPdf(pdf);
    board->TeklifListesi(1);
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* beklenen : {"Teklif Listesi", "C.H.Kodu", "Firma", "Tarih", "Açıklama", "Geçerlilik Tarihi", "C1",
                                 "Zeytin Ltd", "01.03.2024", "Açıklama 501", "01.04.2024", "Armut AŞ", "Listelenen kayıt sayısı : 2"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
}

// --- The group card and the detail-card fields --------------------------------------------

TEST_F(TeklifTakip, ANewGroupTakesTheBoardColoursAndF8OpensTheDetailFields)
{
    const DeclaredForm* d = formOfMenuCode("311307");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, QStringLiteral("Tftekstep2"));
    EXPECT_EQ(d->declaration.rightOfMenu(), QStringLiteral("M_TNM_TEKSTEP"));
    Tftekstep2* f = tekstep2Ac();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Aktivite Aşama Giriş Ekranı"));
    EXPECT_EQ(f->EkranKodu, QStringLiteral("0164"));
    // A new record must show and store the default colours without the user touching them.
    f->btnyeni->click();
    ASSERT_EQ(f->steps.State(), DataSetState::Insert);
    auto* renk = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(f->GirisPaneli, "EKIPRENK"));
    ASSERT_TRUE(renk);
    const QColor lacivert = colorOfRef(8404992u);
    EXPECT_EQ(renk->palette().color(QPalette::Base), lacivert);
    // Text and background have the same colour, so the box shows the colour and hides its number.
    EXPECT_EQ(renk->palette().color(QPalette::Text), lacivert);
    f->steps.FieldByName("EKIPNO").setValue(20);
    f->steps.FieldByName("EKIPADI").setValue("Yeni Grup");
    f->btnpost->click();
    // Only the number and the name were entered above, so the two colours and DETAY come from the
    // defaults of a new record.
    EXPECT_EQ(rows("SELECT EKIPADI, EKIPRENK, BTNRENK, DETAY FROM TEKSTEP2 WHERE EKIPNO=20"),
              QStringList{"Yeni Grup|8404992|16776957|H"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    f->btnyeni->click();
    EXPECT_EQ(f->mDetaySahalari->text(), QStringLiteral("Detay Sahaları"));
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(f, &f8);
    int acik = 0;
    for (QWidget* w : pencereler.opened<QWidget>())
        if (w->objectName() == QLatin1String("Tfteksteph2") && w->isVisible()) ++acik;
    EXPECT_EQ(acik, 1);
    f->btncancel->click();
}

// The counter stands at 3 while the table already holds 5, so the first new number is 6 and not 4.
// After that save the next one is 7.
TEST_F(TeklifTakip, ANewDetailFieldIsNumberedFromItsCounter)
{
    insert("NOLAR", {{"FLAG", "teksteph2NO"}, {"FLAGNO", 3}});
    Tfteksteph2* f = teksteph2Ac();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Teklif Takip Detay Bilgi"));
    EXPECT_EQ(f->EkranKodu, QStringLiteral("0163"));
    EXPECT_EQ(f->DosyaAdi, QStringLiteral("teksteph2"));
    f->btnyeni->click();
    // Past both the counter and the highest number in the table.
    EXPECT_EQ(f->dSet.FieldByName("TEKSTEPHNO").asInteger(), 6);
    // The number shows without decimals.
    EXPECT_EQ(f->dSet.FieldByName("TEKSTEPHNO").displayText(), "6");
    f->dSet.FieldByName("DOSYA").setValue("KART");
    f->dSet.FieldByName("SAHA").setValue("SEHIR");
    f->dSet.FieldByName("ACIKLAMA").setValue("Şehir");
    f->btnpost->click();
    EXPECT_EQ(rows("SELECT SAHA, ACIKLAMA FROM TEKSTEPH2 WHERE TEKSTEPHNO=6"), QStringList{"SEHIR|Şehir"});
    f->btnyeni->click();
    EXPECT_EQ(f->dSet.FieldByName("TEKSTEPHNO").asInteger(), 7);
    // The second record was begun only to see its number; cancelling leaves no open insert behind
    // when the fixture closes the window.
    f->btncancel->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

} // namespace
