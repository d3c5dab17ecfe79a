// The quotation's save rules, document number, delete, revisions and approval steps, on the
// engine of the run.
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4numara.h"
#include "core/u4teklifrevizyon.h"
#include "core/ui/dialoghost.h"
#include "framework/formseams.h"
#include "framework/logview.h"
#include "quotations/tests/teklifdeneme.h"
#include "framework/formregistry.h"

#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Drives the quotation form against the run's database and checks both the dialog texts and the
// rows left in the tables. A test opens quotation 700 with ac() or goster(), queues its dialog
// answers before the action that asks for them, acts on the form and then reads the tables with
// SQL. duzenle() has to come before field changes and kaydet(), while revisions and approval steps
// need the form in browse. TeklifOnay builds on the save fixture with approvers, rights and a mail
// composer that records what it is given. Tests that change rows behind the form delete it and
// open it again to show the new state.
class TeklifKayit : public TeklifFormTest {
public:
    // Returns nothing, so a caller reads the outcome from form->lastSave() and the messages from
    // dialogs.
    void kaydet()
    {
        form->btnpost->click();
    }
    // The quotation shown alone and not being edited.
    void goster()
    {
        ac();
        // Opening one quotation alone can put it straight into edit, and revisions and approval
        // steps answer "Önce kaydetmelisiniz" there, so the edit is cancelled first.
        if (form->teklif.State() == DataSetState::Edit) form->btncancel->click();
        // A fatal assertion in a helper ends just the helper; the calling test still runs on after
        // it.
        ASSERT_EQ(form->teklif.State(), DataSetState::Browse);
    }
    // Nothing of the save reached the database: no "U" copy, the old lines as they were.
    void hicbirSeyYazilmadi()
    {
        // Counts "U" rows alone because one refusal case puts an "R" row of its own into
        // TEKLIF_LOG.
        EXPECT_EQ(value("select count(*) from TEKLIF_LOG where LOGTIP='U'").toInt(), 0);
        // Some cases delete or change lines in the form's data set before saving. The four keys
        // still being in the table shows that a deletion stayed in the form.
        EXPECT_EQ(rows("select REFNO from TEKHAR where FISNO=700 order by REFNO"),
                  (QStringList{"7001", "7002", "7003", "7004"}));
    }
    // Reads one header column as text. The column name is put into the SQL as it stands, so pass a
    // literal; a null column comes back as an empty string, the same as a blank one.
    QString bas(const char* alan) { return value(QStringLiteral("select %1 from TEKLIF where FISNO=700").arg(alan)).toString(); }
    // The quotation shown and its first revision made: the revision's LOGREFNO.
    double ilkRevizyon()
    {
        goster();
        // Answers are queued in the order of the questions: the confirmation first, then the
        // revision's note.
        dialogs.answer(mrYes);
        dialogs.answerInput("ilk hal");
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A failed revision leaves no row, the result is 0, and the callers stop on their
        // ASSERT_GT.
        EXPECT_TRUE(form->RevizyonOlustur(true));
        return value("select LOGREFNO from TEKLIF_LOG where LOGTIP='R'").toDouble();
    }
    // The quotation's history viewer opened from the form, showing revision Arsiv.
    QPointer<TfLogViewM> revizyonlar(double Arsiv)
    {
        // The history tables in the dictionary: their own columns, then those of the table.
        for (const char* t : {"TEKLIF", "TEKHAR"}) {
            const QString ad = QString::fromLatin1(t) + "_LOG";
            // The six history columns take places 1 to 6. The copied columns below are moved by
            // the same six, so the table's column 1 becomes 7; a name added to this list needs the
            // +6 changed with it.
            int sira = 1;
            for (const char* f : {"LOGREFNO", "LOGREFNOUST", "LOGUSER", "LOGTARIH", "LOGTIP", "LOGACIK"})
                db().exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES ('Vortanix5', :D, :S, :N, :N, 'V', 10)",
                          {{"D", ad}, {"S", sira++}, {"N", QString::fromLatin1(f)}});
            db().exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) SELECT PRJKOD, :D, SIRA+6, SADI, SACIK, "
                      "TIP, BOY FROM YSAHA WHERE DOSYA = :B",
                      {{"D", ad}, {"B", QString::fromLatin1(t)}});
        }
        // Stands in for the query screen: both texts come back empty and the result is true, as if
        // it had been accepted without a condition. What is left to limit the list is the FISNO
        // and LOGTIP condition passed to LogViewMAc.
        auto sorgu = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString& top) {
            where.clear();
            top.clear();
            return true;
        });
        QPointer<TfLogViewM> viewer = LogViewMAc("Revizyona Uğramış Teklifler", "TEKLIF_LOG", "TEKHAR_LOG", "",
                                                 "FISNO=700 and LOGTIP='R'", form);
        // The double click below takes no row argument, so the cursor has to stand on the wanted
        // revision first. Null comes back when the viewer did not open or does not list that
        // revision, and callers assert on it.
        if (!viewer || !viewer->qry->Locate("LOGREFNO", Arsiv)) return nullptr;
        viewer->DBGrid1DblClick();
        return viewer;
    }
};

// --- The save ------------------------------------------------------------------------------------

TEST_F(TeklifKayit, EachRefusalOfTheSaveShowsItsTextInOrderAndWritesNothing)
{
    // One refusal: hazirla spoils the open quotation or its surroundings, metinler is the complete
    // list of texts expected in order, and geriAl undoes what was changed outside the form. It
    // stays empty where the change lives in the form's data sets alone, because the cancel drops
    // that.
    struct Durum {
        const char* ad;
        std::function<void()> hazirla;
        QStringList metinler;
        std::function<void()> geriAl;
    };
    // The closing text of the two cases that fail after writing has begun. The checks made before
    // that show their own text alone.
    const QString bitti = QStringLiteral("Kayıt işlemi tamamlanamadı");
    const QList<Durum> durumlar{
        {"out of the period", [&] { form->teklif.FieldByName("TARIH").setValue(day(2019, 1, 1)); },
         {"Dönem dışı, işlem yapamazsınız"}, {}},
        // The discount ceiling comes before the system check.
        {"discount above the ceiling",
         [&] {
             // Two rules are broken at once: 100 is above the ceiling of 50, and YOK is no known
             // system. A single expected text shows that the save stops at the first rule that
             // fails.
             param("MAXISKONTO", "50");
             form->teklif.FieldByName("ISKYUZDETOP").setValue(100);
             form->teklif.FieldByName("SISNO").setValue("YOK");
         },
         {"Maximum iskonto sınırını aştınız. Kayıt işlemi yapılamadı."}, [&] { param("MAXISKONTO", ""); }},
        {"installed system missing", [&] { form->teklif.FieldByName("SISNO").setValue("YOK"); },
         {"Belirtilen sistem mevcut değil"}, {}},
        {"no lines",
         [&] {
             while (!form->tekhar.IsEmpty()) form->tekhar.Delete();
         },
         {"Hareket girilmemiş"}, {}},
        {"repeated document number",
         [&] {
             // Another quotation already holds the number. With TEKEVRTEKRAR not set this is a
             // plain refusal without a question.
             teklif(701, "Verilen", "AYNI");
             form->teklif.FieldByName("EVRAKNO").setValue("AYNI");
         },
         {"Aynı evrak no mevcut"}, [&] { db().exec("delete from TEKLIF where FISNO=701"); }},
        {"repeated document number, not confirmed",
         [&] {
             // The parameter turns the same clash into a question; answering No must leave the
             // database as untouched as the plain refusal does.
             param("TEKEVRTEKRAR", "E");
             teklif(701, "Verilen", "AYNI");
             form->teklif.FieldByName("EVRAKNO").setValue("AYNI");
             dialogs.answer(mrNo);
         },
         {"Aynı evrak no mevcut, devam edilsin mi?"},
         [&] {
             param("TEKEVRTEKRAR", "");
             db().exec("delete from TEKLIF where FISNO=701");
         }},
        {"document number of an archived revision",
         [&] {
             // The archived row belongs to quotation 700 itself, so a quotation cannot take back
             // even a number from its own revisions while this parameter is on.
             param("TEKEVRTEKRARREV", "E");
             db().exec("insert into TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU, EVRAKNO) "
                       "values (9100, 0, '99', :T, 'R', 700, 'C1', 'ESKI-1')",
                       {{"T", day(2024, 2, 1)}});
             form->teklif.FieldByName("EVRAKNO").setValue("ESKI-1");
         },
         {"Aynı evrak no revizyonlar arasında mevcut"},
         [&] {
             param("TEKEVRTEKRARREV", "");
             db().exec("delete from TEKLIF_LOG");
         }},
        {"line without a stock code",
         [&] {
             // The line is posted into the data set before the save, so the refusal seen is the
             // one the save makes when it goes through the lines.
             param("TEKSTKODNOTNULL", "E");
             form->tekhar.First();
             form->tekhar.Edit();
             form->tekhar.FieldByName("STOKKOD").setValue(QString());
             form->tekhar.Post();
         },
         {"Kalemlerde stok kodu girilmemiş satır var"}, [&] { param("TEKSTKODNOTNULL", ""); }},
        {"project number missing",
         [&] {
             form->tekhar.First();
             form->tekhar.Edit();
             form->tekhar.FieldByName("PRJNO").setValue(99);
             form->tekhar.Post();
         },
         {"Proje no bulunamadı"}, {}},
        // Found inside the transaction: shown once it has been undone.
        {"net price below the floor price",
         [&] {
             // This parameter value makes a low price stop the save; "Kullanıcıyı uyar", used in a
             // later test, shows the same text and lets the save go on.
             param("STK_DIPFIYAT_KO", "İşlemi durdur");
             // Raising the floor of S1 alone gives one text, although the quotation holds S2 as
             // well.
             db().exec("update STOK set DIPFIYAT=150, SATPCNS='TL' where STOKKOD='S1'");
         },
         {"\"S1\" İlgili fiyat dip fiyatın altındadır", bitti},
         [&] {
             param("STK_DIPFIYAT_KO", "");
             db().exec("update STOK set DIPFIYAT=0 where STOKKOD='S1'");
         }},
        // Every rule passed; the database refuses the header row itself.
        {"header row refused by the database",
         [&] {
             // The parameter and the Yes queued below carry the save past the repeated number
             // check, so that the row reaches the database. There the unique index finds AYNI on
             // 701 and refuses 700.
             param("TEKEVRTEKRAR", "E");
             teklif(701, "Verilen", "AYNI");
             // Made after 701 is inserted, while the numbers in the table still differ; the clash
             // comes with the save.
             db().exec("create unique index UX_TEKLIF_EVRAKNO on TEKLIF (EVRAKNO)");
             form->teklif.FieldByName("EVRAKNO").setValue("AYNI");
             dialogs.answer(mrYes);
         },
         {"Aynı evrak no mevcut, devam edilsin mi?", "Master fiş kaydınız işlenemedi", bitti},
         [&] {
             db().exec("drop index UX_TEKLIF_EVRAKNO");
             param("TEKEVRTEKRAR", "");
             db().exec("delete from TEKLIF where FISNO=701");
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new form for each case, so that no field value or cursor position is carried over from
        // the case before.
        ac();
        duzenle();
        // Drops what opening and editing may have said, so that the comparison below sees the
        // texts of the save alone.
        dialogs.clear();
        d.hazirla();
        kaydet();
        EXPECT_NE(form->lastSave(), RecordCycle::Result::Done);
        EXPECT_EQ(dialogs.texts(), d.metinler);
        hicbirSeyYazilmadi();
        EXPECT_EQ(bas("EVRAKNO"), "TK-1");
        // An answer left unused would be taken by a question of the cancel, and one left after the
        // cancel by the next case; hence the second call below.
        dialogs.dropAnswers();
        form->btncancel->click();
        dialogs.dropAnswers();
        delete form.data();
        // Runs once the form is gone. The test for an empty function is needed because calling an
        // empty std::function throws.
        if (d.geriAl) d.geriAl();
    }
}

TEST_F(TeklifKayit, ARepeatedNumberConfirmedIsSaved)
{
    // The same clash as in the refusal table; the Yes queued before the save is what makes the
    // difference.
    param("TEKEVRTEKRAR", "E");
    teklif(701, "Verilen", "AYNI");
    ac();
    duzenle();
    form->teklif.FieldByName("EVRAKNO").setValue("AYNI");
    dialogs.answer(mrYes);
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(bas("EVRAKNO"), "AYNI");
}

TEST_F(TeklifKayit, ADashDrawsTheNextMaskedNumberBehindItsPrefix)
{
    param("TEKEVRCHRSAY", "4");
    ac();
    duzenle();
    // Asked for once: both dash cases expect this same number, since nothing is saved between them
    // and the highest number in the table stays TK-1.
    const QString sonraki = u4MaskeliEvrakNo("TEKEVRFMT", "TEKLIF", "EVRAKNO");
    ASSERT_TRUE(sonraki.endsWith("2")) << sonraki.toStdString(); // after TK-1
    Field& f = form->teklif.FieldByName("EVRAKNO");
    // A dash at the end is replaced by the number and the text before it is kept as a prefix. Text
    // without a dash stays as typed. The last case is 29 letters and a dash, 30 characters, which
    // leaves no room for a number.
    const struct {
        QString yazilan, beklenen;
    } durumlar[] = {
        {"-", sonraki},
        {"AB-", "AB-" + sonraki},
        {"AB", "AB"},
        // A text that fills the field is left as it is.
        {QString(29, u'X') + "-", QString(29, u'X') + "-"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yazilan.toStdString());
        // Setting the field is enough to draw the number; the value is read back at once, without
        // a save.
        f.setValue(d.yazilan);
        EXPECT_EQ(f.asString(), d.beklenen);
    }
}

TEST_F(TeklifKayit, TheSaveTakesTheStockCardsValuesForAChangedStockAndKeepsTypedOnesForTheSame)
{
    param("TEKGIRFIYAT", "E");
    // The rate used for the floor price of S1: 2 D at 30 gives 60 in local money, and 60 times the
    // quantity 10 gives the 600 expected in DIPTUTAR.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 1)}, {"SATIS", 30}});
    db().exec("update TEKLIF set USDDOVKUR=30 where FISNO=700");
    // Marks the account as out of town, so S1 gives 1.3 and not 1.1, and S2 gives 3 and not 2.
    db().exec("update KART set SEHIRDISI='E' where KODU='C1'");
    db().exec("update STOK set GIRFIYAT=40, GIRPCNS='D', DIPFIYAT=2, SATPCNS='D', TEKGRUP1='G1', ALISKATSAYI=1.1, "
              "ALISKATSAYI2=1.3 where STOKKOD='S1'");
    // S2 differs from S1 in every column compared, and its prices are in TL, so its floor price of
    // 5 must come through without conversion.
    db().exec("update STOK set GIRFIYAT=7, GIRPCNS='TL', DIPFIYAT=5, SATPCNS='TL', TEKGRUP1='G2', ALISKATSAYI=2, "
              "ALISKATSAYI2=3 where STOKKOD='S2'");
    // Finds the line by its quantity, which stays 10 while the stock code changes from S1 to S2.
    const auto satir = [this](double refno) {
        return rows("select GIRFIYAT,GIRPCNS,DIPFIYAT,DIPTUTAR,TEKGRUP1,ALISKATSAYI,STOKKODOLD from TEKHAR "
                    "where FISNO=700 and REFNOK=0 and MIKTAR=:M",
                    {{"M", refno}});
    };
    ac();
    duzenle();
    // No line was touched here, and the card's values are still taken on this first save.
    // Afterwards STOKKODOLD, the last column compared, holds S1.
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // An out-of-town account takes the second coefficient; the floor price in local money.
    EXPECT_EQ(satir(10), QStringList{"40|D|60|600|G1|1.3|S1"});

    // Typed on the same stock: kept.
    duzenle();
    ASSERT_TRUE(form->tekhar.Locate("STOKKOD", "S1"));
    form->tekhar.Edit();
    form->tekhar.FieldByName("GIRFIYAT").setValue(45);
    // DIPTUTAR is not typed but must follow the typed floor price: 50 times 10 gives 500. The 50
    // is kept as it is and not multiplied by the rate.
    form->tekhar.FieldByName("DIPFIYAT").setValue(50);
    form->tekhar.FieldByName("TEKGRUP1").setValue("ELLE");
    form->tekhar.Post();
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(satir(10), QStringList{"45|D|50|500|ELLE|1.3|S1"});

    // Another stock on the line: that card's values.
    duzenle();
    ASSERT_TRUE(form->tekhar.Locate("STOKKOD", "S1"));
    form->tekhar.Edit();
    // The typed 45, 50 and ELLE now have to give way to the card of S2, and the floor total
    // becomes 5 times 10, that is 50.
    form->tekhar.FieldByName("STOKKOD").setValue("S2");
    form->tekhar.Post();
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(satir(10), QStringList{"7|TL|5|50|G2|3|S2"});
}

TEST_F(TeklifKayit, AWarnedFloorPriceIsSaidAndSaved)
{
    param("STK_DIPFIYAT_KO", "Kullanıcıyı uyar");
    // Both stocks are raised so that the test sees one warning per stock, with the save still
    // ending in Done.
    db().exec("update STOK set DIPFIYAT=150, SATPCNS='TL' where STOKKOD in ('S1','S2')");
    ac();
    duzenle();
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(dialogs.texts(), (QStringList{"\"S1\" İlgili fiyat dip fiyatın altındadır",
                                            "\"S2\" İlgili fiyat dip fiyatın altındadır"}));
    // A purchase quotation is not checked.
    teklif(702, "Alınan", "A-1");
    // S1 still has its floor price of 150 here, so the silence expected below comes from the kind
    // of the quotation and not from the price.
    satir(7201, 702, "S1", 1, 10);
    // The form still shows quotation 700; it is deleted before 702 is opened.
    delete form.data();
    ac(702, "Alınan");
    duzenle();
    dialogs.clear();
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

TEST_F(TeklifKayit, TheFollowUpBoxesExcludeEachOtherAndTheSaveClearsWhatTheyNoLongerHold)
{
    ac();
    duzenle();
    DataSet& t = form->teklif;
    // Every box is ticked straight in the data set, a state the form would not keep, so that the
    // next call has something to clear.
    for (const char* a : {"TAKIPTE", "VAZGECILDI", "RAKIPSAT", "ESTEKLIF", "TESLIMEDILDI"}) t.FieldByName(a).setValue("E");
    t.FieldByName("TEKKABUL").setValue("E");
    // Takes the name of the box just changed and puts the others in line with it. Accepting clears
    // the four boxes that contradict it, while delivered may stay beside it.
    form->TakipDurumAyarla("TEKKABUL");
    for (const char* a : {"TAKIPTE", "VAZGECILDI", "RAKIPSAT", "ESTEKLIF"}) EXPECT_EQ(t.FieldByName(a).asString(), "H") << a;
    EXPECT_EQ(t.FieldByName("TESLIMEDILDI").asString(), "E");
    t.FieldByName("TEKKABUL").setValue("H");
    // Delivered cannot stand without accepted, so taking the acceptance back clears it too. This
    // leaves no box ticked for the save below.
    form->TakipDurumAyarla("TEKKABUL");
    EXPECT_EQ(t.FieldByName("TESLIMEDILDI").asString(), "H");

    // None ticked: the save puts the quotation in follow-up and clears the values of the others.
    t.FieldByName("VAZGECSEBEP").setValue("Pahalı");
    t.FieldByName("RAKIPKOD").setValue("R1");
    t.FieldByName("KABULEDEN").setValue("Ali");
    t.FieldByName("KABULTAR").setValue(day(2024, 3, 2));
    t.FieldByName("BAYIKODU").setValue("B1");
    t.FieldByName("TAKIPDURUM").setValue("Arandı");
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // COALESCE makes null and blank equal, so either counts as cleared. TAKIPDURUM keeps its text
    // because the save has just ticked TAKIPTE, the box it belongs to.
    EXPECT_EQ(rows("select TAKIPTE,TAKIPDURUM,COALESCE(VAZGECSEBEP,''),COALESCE(RAKIPKOD,''),COALESCE(KABULEDEN,''),"
                   "COALESCE(BAYIKODU,'') from TEKLIF where FISNO=700"),
              QStringList{"E|Arandı||||"});
    // A date has no blank text to fall back on, so it is checked for null.
    EXPECT_TRUE(value("select KABULTAR from TEKLIF where FISNO=700").isNull());
}

// --- Delete ----------------------------------------------------------------------------------------

TEST_F(TeklifKayit, DeletingRemovesEverythingThatBelongsToTheQuotationAndUnlinksServiceSlips)
{
    const QDateTime t = day(2024, 2, 1);
    db().exec("insert into TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU) "
              "values (9001, 0, '99', :T, 'R', 700, 'C1')",
              {{"T", t}});
    db().exec("insert into TEKHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, REFNO, FISNO) "
              "values (9002, 9001, '99', :T, 'R', 5, 700)",
              {{"T", t}});
    // Most tables get one row of quotation 700 and one neighbour that must survive, which catches
    // a delete with too wide a condition. A service slip is kept in both cases; the one of 700
    // just has its link set to 0.
    insert("ARZ", {{"AFIS", 1}, {"TEKREFNO", 700}});
    insert("ARZ", {{"AFIS", 2}, {"TEKREFNO", 701}});
    insert("BELGE", {{"DOCNO", 1}, {"TEKLIFNO", 700}});
    insert("BELGE", {{"DOCNO", 2}, {"TEKLIFNO", 701}});
    insert("ODEMEPLNM", {{"ODMFISNO", 40}, {"TEKLIFNO", 700}});
    insert("ODEMEPLNH", {{"ODMREFNO", 1}, {"ODMFISNO", 40}, {"VADE", t}, {"DOVKOD", "TL"}});
    insert("ODEMEPLNH", {{"ODMREFNO", 2}, {"ODMFISNO", 41}, {"VADE", t}, {"DOVKOD", "TL"}});
    insert("KAYITONAY", {{"REFNO", 1}, {"DOSYA", "TEKLIF"}, {"XWHERE", "FISNO=700"}});
    // The condition is stored as text, and "FISNO=700" is also the beginning of "FISNO=7000". This
    // row would be lost if the delete matched by prefix.
    insert("KAYITONAY", {{"REFNO", 2}, {"DOSYA", "TEKLIF"}, {"XWHERE", "FISNO=7000"}});
    insert("NOTYAZ", {{"YAZIKODU", "TEKLIF~700"}, {"NOTNO", "000"}, {"YAZI", "not"}});
    ac();
    dialogs.answer(mrYes); // the delete
    dialogs.answer(mrYes); // the documents too
    form->btniptal->click();
    ASSERT_EQ(count("TEKLIF"), 0) << dialogs.texts().join(" | ").toStdString();
    // Compares the two questions alone; texts that come after them are left out of the check.
    EXPECT_EQ(dialogs.texts().mid(0, 2),
              (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?", "Döküman/Belge linkleri silinsin mi?"}));
    EXPECT_EQ(rows("select AFIS,TEKREFNO from ARZ order by AFIS"), (QStringList{"1|0", "2|701"}));
    EXPECT_EQ(rows("select DOCNO from BELGE"), QStringList{"2"});
    EXPECT_EQ(count("TEKHAR"), 0);
    // The "R" archive put in above is gone, and what remains is the copy the delete itself makes.
    EXPECT_EQ(rows("select LOGTIP from TEKLIF_LOG"), QStringList{"D"});
    EXPECT_EQ(rows("select distinct LOGTIP from TEKHAR_LOG"), QStringList{"D"});
    EXPECT_EQ(count("ODEMEPLNM"), 0);
    EXPECT_EQ(rows("select ODMREFNO from ODEMEPLNH"), QStringList{"2"});
    EXPECT_EQ(rows("select REFNO from KAYITONAY"), QStringList{"2"});
    EXPECT_EQ(count("NOTYAZ"), 0);
    // The log row is all that tells which quotation was deleted: its old number in XWHERE, its
    // date and account in BILGI.
    EXPECT_EQ(rows("select DOSYA,TIP,XWHERE,BILGI from LOGBILGI"),
              QStringList{"SERTEKLIF|D|OLDFISNO=700|Tarih: 01.03.2024,Müş.K: C1"});
}

TEST_F(TeklifKayit, DeletingKeepsTheDocumentsWhenTheUserSaysNo)
{
    insert("BELGE", {{"DOCNO", 1}, {"TEKLIFNO", 700}});
    ac();
    dialogs.answer(mrYes);
    // No to the second question spares the documents but does not stop the delete, which the first
    // answer has already settled.
    dialogs.answer(mrNo);
    form->btniptal->click();
    ASSERT_EQ(count("TEKLIF"), 0);
    EXPECT_EQ(count("BELGE"), 1);
}

// --- Revisions -------------------------------------------------------------------------------------

TEST_F(TeklifKayit, ARevisionArchivesTheQuotationAndNumbersTheNextOne)
{
    // The approval state a new revision starts with. The quotation is set to Onaylandı below, so
    // falling back to this value is visible.
    param("TEKONAY", "Yeni Kayıt");
    db().exec("update TEKLIF set ONAYKODU='Onaylandı', HAZIRLAYAN='X', KONTROLEDEN='Y' where FISNO=700");
    goster();
    // A blank note: nothing written.
    dialogs.answer(mrYes);
    // Two spaces count as no note. The revision is given up although it was confirmed, before an
    // archive is made or a number drawn.
    dialogs.answerInput("  ");
    EXPECT_FALSE(form->RevizyonOlustur(true));
    EXPECT_EQ(count("TEKLIF_LOG"), 0);
    EXPECT_EQ(bas("REVNO"), "");

    // The second round works on the row the first one left, so REVNO goes from blank to 1 and then
    // to 2.
    for (const char* beklenen : {"1", "2"}) {
        SCOPED_TRACE(beklenen);
        dialogs.clear();
        dialogs.answer(mrYes);
        dialogs.answerInput(QStringLiteral("Fiyat değişti ") + beklenen);
        ASSERT_TRUE(form->RevizyonOlustur(true)) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.texts(), (QStringList{"Yeni revizyon oluşturmak istediğinize emin misiniz?",
                                                "İşlem tamamlanmıştır"}));
        // One arg() call fills both %1 marks, the number and the end of the note. The X and Y set
        // above must be gone, with P1 now in HAZIRLAYA2.
        EXPECT_EQ(rows("select REVNO,REVIZYON,ONAYKODU,HAZIRLAYAN,HAZIRLAYA2,KONTROLEDEN,REVACIK,MALIYETREV from TEKLIF "
                       "where FISNO=700"),
                  QStringList{QStringLiteral("%1|E|Yeni Kayıt||P1||Fiyat değişti %1|E").arg(beklenen)});
        EXPECT_EQ(value("select TARIH from TEKLIF where FISNO=700").toDateTime(), day(2024, 3, 15));
        // The form shows the live row.
        EXPECT_EQ(form->teklif.FieldByName("REVNO").asString(), beklenen);
    }
    // Two archives, each with the header and its four lines.
    EXPECT_EQ(rows("select FISNO,LOGTIP from TEKLIF_LOG order by LOGREFNO"), (QStringList{"700|R", "700|R"}));
    // Two archives of four lines make eight. The live table still holds its four, so lines are
    // copied to the archive and not moved.
    EXPECT_EQ(value("select count(*) from TEKHAR_LOG where LOGTIP='R'").toInt(), 8);
    EXPECT_EQ(value("select count(*) from TEKHAR where FISNO=700").toInt(), 4);
    // The first archive holds the state before the first revision.
    EXPECT_EQ(value("select REVNO from TEKLIF_LOG order by LOGREFNO").toString(), "");

    // Not while editing.
    duzenle();
    dialogs.clear();
    EXPECT_FALSE(form->RevizyonOlustur(true));
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
}

TEST_F(TeklifKayit, TheNextRevisionNumber)
{
    const struct {
        // A blank counts as no revision yet and gives 1. Digits are raised as a number, so 9
        // becomes 10; text that is not wholly a number has no successor and gives a blank.
        const char *eski, *yeni;
    } durumlar[] = {{"", "1"}, {" ", "1"}, {"1", "2"}, {"9", "10"}, {"A", ""}, {"1a", ""}};
    for (const auto& d : durumlar) EXPECT_EQ(sonrakiRevizyonNo(d.eski), d.yeni) << d.eski;
}

TEST_F(TeklifKayit, TheHistoryViewerPutsARevisionBackIntoTheOpenQuotationForm)
{
    const double arsiv = ilkRevizyon();
    ASSERT_GT(arsiv, 0);
    // The quotation changes after the revision.
    duzenle();
    // A mark for the later state: after the swap it must have left the live row and turn up in
    // exactly one archive.
    form->teklif.FieldByName("ACIKLAMA").setValue("sonra");
    kaydet();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    ASSERT_EQ(form->teklif.State(), DataSetState::Browse);

    QPointer<TfLogViewM> viewer = revizyonlar(arsiv);
    ASSERT_TRUE(viewer);
    dialogs.clear();
    // The swap archives the state it replaces, and this is the note for that archive.
    dialogs.answerInput("geri dönüş");
    viewer->mYerDegistirClick();
    EXPECT_EQ(dialogs.texts().last(), "İşlem tamamlanmıştır");
    // The live quotation is the archived one again; the state it replaced is archived.
    EXPECT_EQ(bas("ACIKLAMA"), "");
    // Blank, because the archive was taken before the first revision number was written.
    EXPECT_EQ(bas("REVNO"), "");
    EXPECT_EQ(form->teklif.FieldByName("ACIKLAMA").asString(), "");
    EXPECT_EQ(value("select count(*) from TEKLIF_LOG where LOGTIP='R' and ACIKLAMA='sonra'").toInt(), 1);
    // The revision put back leaves the history, so the two states change places and neither is
    // doubled.
    EXPECT_EQ(value("select count(*) from TEKLIF_LOG where LOGREFNO=:R", {{"R", arsiv}}).toInt(), 0);
    // The revision's three lines and the package's two components made again.
    EXPECT_EQ(value("select count(*) from TEKHAR where FISNO=700").toInt(), 5);
    delete viewer.data();
}

// Copying a revision makes a quotation of its kind and the swap overwrites the open one: each
// needs that right of the quotation's kind, refused before any question, with nothing written.
TEST_F(TeklifKayit, TheHistoryViewersCopyAndSwapNeedTheQuotationsRights)
{
    const double arsiv = ilkRevizyon();
    ASSERT_GT(arsiv, 0);
    QPointer<TfLogViewM> viewer = revizyonlar(arsiv);
    ASSERT_TRUE(viewer);
    // Copying needs INS, since it adds a quotation; the swap needs UPD, since it writes over one.
    const struct {
        const char* hak;
        QAction* komut;
    } durumlar[] = {{"INS", viewer->mKopyala}, {"UPD", viewer->mYerDegistir}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.hak);
        // Clears the denial of the round before, so that each command is refused for its own right
        // and not for the other's.
        db().exec("delete from YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TEKLIF"}, {"YETKIKODU", d.hak}, {"YETKI", "H"}});
        // User 7 is set just for the command and 99 is put back right after it, so the checks and
        // later steps run as the usual user.
        scope.user("7");
        dialogs.clear();
        d.komut->trigger();
        scope.user("99");
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(count("TEKLIF"), 1);
        EXPECT_EQ(count("TEKLIF_LOG"), 1);
        EXPECT_EQ(value("select count(*) from TEKHAR where FISNO=700").toInt(), 4);
        // A QPointer turns null when its object is deleted, so this checks that a refused command
        // leaves the viewer open.
        EXPECT_TRUE(viewer);
    }
    // The right of the purchase kind does not stand for the sales quotation's.
    db().exec("delete from YETKIH");
    // Quotation 700 is of the kind Verilen, so a denial under M_TEKLIF_ALINAN must not stop the
    // copy. The result is two quotations of that kind, the original and the copy.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TEKLIF_ALINAN"}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
    scope.user("7");
    dialogs.clear();
    dialogs.answer(mrYes);
    viewer->mKopyala->trigger();
    scope.user("99");
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kopyasını oluşturmak istediğinize emin misiniz?", "İşlem tamamlanmıştır"}));
    EXPECT_EQ(value("select count(*) from TEKLIF where FISTURU='Verilen'").toInt(), 2);
    delete viewer.data();
}

// --- Approval -------------------------------------------------------------------------------------

class TeklifOnay : public TeklifKayit {
public:
    // A test fixture's constructor runs before its SetUp, so the base class must already have the
    // database and person P1 in place here. An update that finds no P1 would change nothing and
    // say nothing.
    TeklifOnay()
    {
        param("TEKONAY", "Yeni Kayıt");
        param("TEKONAYMAIL2", "E");
        param("TEKONAYMAILADR2", "mudur@firma.com");
        db().exec("update PERS set EMAIL1='ayse@firma.com' where PKODU='P1'");
        // An approver with a mail address, and a user with the module but not the approval.
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Onaycı"}, {"KNO", "5"}, {"EMAIL1", "onay@firma.com"}});
        insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Diğer"}, {"KNO", "6"}, {"EMAIL1", "diger@firma.com"}});
        for (const char* kno : {"5", "6"}) insert("YETKI", {{"KNO", kno}, {"MODUL", "M_TEKLIF"}, {"YETKI", "E"}});
        insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_TEKLIF"}, {"YETKIKODU", "TEKLIF_ONY1"}, {"YETKI", "E"}});
        insert("YETKIH", {{"KNO", "6"}, {"MODUL", "M_TEKLIF"}, {"YETKIKODU", "TEKLIF_ONY1"}, {"YETKI", "H"}});
    }
    // Writes the table behind the form's back, so call it before the form is opened; a form
    // already open goes on showing the state it read.
    void durum(const char* d) { db().exec("update TEKLIF set ONAYKODU=:D where FISNO=700", {{"D", QString::fromUtf8(d)}}); }
    // One entry per mail handed over. They are declared ahead of composer, so they are destroyed
    // after it and its function cannot outlive the lists it fills.
    QStringList mails, govdeler;
    // Takes the place of the mail window: it notes the options it is given and returns no widget,
    // so nothing opens and nothing is sent.
    ScopedFormOpener composer{QStringLiteral("Tfmailsend"), [this](const FormOptions& o) -> QWidget* {
            const QStringList kodlar = o.ek.value("Kodlar").toStringList();
            const QStringList adresler = o.ek.value("Adresler").toStringList();
            const QString gonderen = o.ek.value("Gonderen").toString();
            const QString konu = o.ek.value("Konu").toString();
            const QString govde = o.ek.value("Govde").toString();
            const double teklifno = o.ek.value("TeklifNo").toDouble();
            // The parts are joined as account code, recipients, sender, quotation number and
            // subject, the form in which the approval test spells out its expected mails.
            mails << kodlar.join(';') + u'|' + adresler.join(';') + u'|' + gonderen + u'|' + QString::number(teklifno)
                         + u'|' + konu;
            govdeler << govde;
            return nullptr;
    }};
};

TEST_F(TeklifOnay, EachStepNeedsItsStateAndSetsTheNextWithItsMessageAndMail)
{
    const QString talep = "C1|onay@firma.com|ayse@firma.com|700|(Onay bekleyen teklif) EvrNo:TK-1  Müş.:Deneme Ltd Açık.:";
    // A decision goes to the address in TEKONAYMAILADR2 and not to the approvers; the sender is
    // the same as for the request.
    const QString karar = "C1|mudur@firma.com|ayse@firma.com|700|(Onaylanan teklif) EvrNo:TK-1  Müş.:Deneme Ltd Açık.:";
    // gerekli is the state written before the step and yeni the one expected after it, so the two
    // are equal where a step is refused. An empty mail means that none may be sent.
    const struct {
        const char* ad;
        void (Tfteklif::*adim)();
        const char *gerekli, *yeni, *mesaj;
        QString mail;
    } durumlar[] = {
        {"request", &Tfteklif::tbOnayTalepClick, "Yeni Kayıt", "Onay Bekliyor", "Teklif onay bekliyor", talep},
        {"request again", &Tfteklif::tbOnayTalepClick, "Onay Bekliyor", "Onay Bekliyor", "Onay durum yeni kayıt değil", {}},
        {"approve", &Tfteklif::tbOnay2Click, "Onay Bekliyor", "Onaylandı", "Teklif onaylanmıştır", karar},
        {"approve a new one", &Tfteklif::tbOnay2Click, "Yeni Kayıt", "Yeni Kayıt", "Onay bekliyor konumunda değil", {}},
        // A rejection sends no mail.
        {"reject", &Tfteklif::tbRed2Click, "Onay Bekliyor", "Onaylanmadı", "Teklif rededilmiştir", {}},
        {"reject an approved one", &Tfteklif::tbRed2Click, "Onaylandı", "Onaylandı", "Onay bekliyor konumunda değil", {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        durum(d.gerekli);
        goster();
        dialogs.clear();
        mails.clear();
        (form.data()->*d.adim)();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(d.mesaj)});
        EXPECT_EQ(bas("ONAYKODU"), QString::fromUtf8(d.yeni));
        // The step must also refresh the row the form shows; the table having the new state is not
        // enough.
        EXPECT_EQ(form->teklif.FieldByName("ONAYKODU").asString(), QString::fromUtf8(d.yeni));
        EXPECT_EQ(mails, d.mail.isEmpty() ? QStringList() : QStringList{d.mail});
        // The lock table must be empty after a step whether it went through or was refused, or the
        // next user would find the quotation in use.
        EXPECT_EQ(count("YKILIT"), 0);
        delete form.data();
    }
}

TEST_F(TeklifOnay, TheRequestMailListsTheLinesAndTheButtonsFollowTheState)
{
    durum("Yeni Kayıt");
    goster();
    // isHidden() tells the button's own setting; isVisible() would also depend on whether its
    // parent windows are on screen.
    EXPECT_FALSE(form->tbOnayTalep->isHidden());
    EXPECT_TRUE(form->tbOnay2->isHidden());
    form->tbOnayTalep->click();
    // Fatal, because the lines below read govdeler[0].
    ASSERT_EQ(govdeler.size(), 1);
    const QStringList satirlar = govdeler[0].split("\r\n");
    EXPECT_EQ(satirlar.mid(0, 3), (QStringList{"", "", "Ref.No     : 700"}));
    EXPECT_TRUE(satirlar.contains("Müş.Ünvanı : Deneme Ltd"));
    // The stock code is padded to a column before the name, so the spaces are part of what is
    // checked.
    EXPECT_TRUE(govdeler[0].contains("S1              Vida")) << govdeler[0].toStdString();
    EXPECT_EQ(satirlar.last(), "Ayşe Yılmaz");
    // Waiting: the approver's buttons (this user holds every right).
    EXPECT_TRUE(form->tbOnayTalep->isHidden());
    EXPECT_FALSE(form->tbOnay2->isHidden());
    EXPECT_FALSE(form->tbRed2->isHidden());
    // In edit, every step waits for the save.
    duzenle();
    dialogs.clear();
    // Called directly and not through the button, so that the refusal comes from the step itself
    // whatever state the button is in.
    form->tbOnay2Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    EXPECT_EQ(bas("ONAYKODU"), "Onay Bekliyor");
}

TEST_F(TeklifOnay, MailRefusalsLeaveTheNewStateInPlace)
{
    // Both cases run the same request with one address missing. The state must change all the
    // same, with the mail's text shown before the step's own.
    const struct {
        const char* ad;
        std::function<void()> hazirla;
        const char* metin;
    } durumlar[] = {
        {"no sender address", [&] { db().exec("update PERS set EMAIL1='' where PKODU='P1'"); },
         "99 kullanıcısına bağlı personel kartının e-mail bilgisi boş. Onay bilgi için e-mail gönderilemedi."},
        {"no approver address", [&] { db().exec("update PERS set EMAIL1=NULL where PKODU='P2'"); },
         "Teklif onaylayacak kullanıcıların bağlı personel kartlarının e-mail bilgisi boş. Onay bilgi için e-mail "
         "gönderilemedi."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        durum("Yeni Kayıt");
        d.hazirla();
        goster();
        dialogs.clear();
        form->tbOnayTalepClick();
        EXPECT_EQ(dialogs.texts(), (QStringList{QString::fromUtf8(d.metin), "Teklif onay bekliyor"}));
        EXPECT_EQ(bas("ONAYKODU"), "Onay Bekliyor");
        EXPECT_TRUE(mails.isEmpty());
        delete form.data();
        // Both addresses are put back after each case, so that the second one fails for the
        // approver's address and not for the sender's.
        db().exec("update PERS set EMAIL1='ayse@firma.com' where PKODU='P1'");
        db().exec("update PERS set EMAIL1='onay@firma.com' where PKODU='P2'");
    }
    // A decision without the parameter's address.
    param("TEKONAYMAILADR2", "");
    durum("Onay Bekliyor");
    goster();
    dialogs.clear();
    form->tbOnay2Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Parametrelerden onaylanan teklif için mail giriniz. Onay bilgi için e-mail "
                                            "gönderilemedi.",
                                            "Teklif onaylanmıştır"}));
    EXPECT_EQ(bas("ONAYKODU"), "Onaylandı");
}

TEST_F(TeklifOnay, TheGateRefusesOnlyARejectedQuotation)
{
    for (const char* d : {"Yeni Kayıt", "Onay Bekliyor", "Onaylandı", "Onaylanmadı"}) {
        SCOPED_TRACE(d);
        durum(d);
        goster();
        dialogs.clear();
        // Three states pass without a word, even a quotation not yet sent for approval.
        // Onaylanmadı alone gives false and its text.
        const bool gecer = form->onay_kont();
        EXPECT_EQ(gecer, QString::fromUtf8(d) != "Onaylanmadı");
        EXPECT_EQ(dialogs.texts(), gecer ? QStringList() : QStringList{"Teklif onaylanmamış"});
        delete form.data();
    }
}

// --- Two users ------------------------------------------------------------------------------------

TEST_F(TeklifOnay, WhileAnotherUserEditsTheQuotationNoEditApprovalOrRevisionGoesThrough)
{
    durum("Yeni Kayıt");
    // A second connection, so the lock belongs to another session, as it would with a second user.
    auto other = firm.connect();
    // An empty text means that the lock was taken. Otherwise the rest of the test would run
    // against a free quotation.
    ASSERT_EQ(tryRecordLock(*other, "TEKLIF", "700", "8", day(2024, 3, 15)), QString());
    const QString kilit = "Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8";
    // Shown alone it would go into edit: it stays in browse, and so does an edit asked for.
    ac();
    EXPECT_EQ(form->teklif.State(), DataSetState::Browse);
    EXPECT_EQ(dialogs.texts(), QStringList{kilit});
    dialogs.clear();
    // The refusal at opening is not remembered as an answer: asking for the edit again tries again
    // and shows the text once more.
    form->btnedit->click();
    EXPECT_EQ(form->teklif.State(), DataSetState::Browse);
    EXPECT_EQ(dialogs.texts(), QStringList{kilit});

    dialogs.clear();
    form->tbOnayTalepClick();
    EXPECT_EQ(dialogs.texts(), QStringList{kilit});
    EXPECT_EQ(bas("ONAYKODU"), "Yeni Kayıt");
    EXPECT_TRUE(mails.isEmpty());

    dialogs.clear();
    // The revision asks its questions before it meets the lock, so both answers are needed. For
    // the same reason the lock's text is looked for as the last one.
    dialogs.answer(mrYes);
    dialogs.answerInput("not");
    EXPECT_FALSE(form->RevizyonOlustur(true));
    EXPECT_EQ(dialogs.texts().last(), kilit);
    EXPECT_EQ(count("TEKLIF_LOG"), 0);
    EXPECT_EQ(bas("REVNO"), "");

    // Once the other user has let go, the request goes through.
    other->exec("DELETE FROM YKILIT");
    dialogs.clear();
    // The same form, not opened again, now gets through, so the lock is looked up at each step and
    // not kept from the opening.
    form->tbOnayTalepClick();
    EXPECT_EQ(bas("ONAYKODU"), "Onay Bekliyor");
}

} // namespace
