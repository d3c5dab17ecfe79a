// The opportunity form through its opener and handlers, on the engine of the run.
#include "core/worddocument.h"
#include "core/u4genel.h"
#include "core/u4numara.h"
#include "core/u4teklifpaket.h"
#include "core/ui/dialoghost.h"
#include "crm/tests/firsatdeneme.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "testing/linekeys.h"
#include "testing/formopening.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Exercises the opportunity form from opening to output: defaults, refused and successful saves,
// deletion, copying, conversion to a quotation, sending and typed lines. A typical test opens
// stored opportunity 800 with ac, starts editing with duzenle, changes the header or line dataset
// and saves with kaydet, whose result is the list of messages shown. Results are checked in the
// database as well as on the form. Dialog answers are queued, so they must be given before the
// action that asks and in the order of its questions. The query screen, the Word output and the
// other windows are replaced by callbacks that record what they receive.
class Firsat : public FirsatFormTest {};

TEST_F(Firsat, OpensFromTheQueryScreenAndANewOpportunityTakesItsDefaults)
{
    // Only the dollar has a rate for the session's date, 15 March. The euro rate is a day older,
    // so the new header must show 30.5 and 0 rather than fall back to 33.
    insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 15)}, {"SATIS", 30.5}});
    insert("KUR", {{"DOVKOD", "EUR"}, {"TARIH", day(2024, 3, 14)}, {"SATIS", 33}}); // not the day's
    QStringList sorulan;
    {
        // Stands in for the query screen: it records title and code, clears the condition and
        // accepts. The replacement lasts only for this block.
        auto ekran = queryScreenSeam().scoped([&](const QString& t, const QString& c, QString& w, QString&) {
            sorulan << t + u':' + c;
            w.clear();
            return true;
        });
        form = firsatAc(true, false, QString(), 0, 0, QString(), QString(), session().OturumTarihi, nullptr);
    }
    ASSERT_TRUE(form);
    ASSERT_EQ(sorulan.size(), 1);
    EXPECT_TRUE(sorulan[0].startsWith(QStringLiteral("FIRSAT:Satış Fırsatları"))) << sorulan[0].toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Satış Fırsatları"));
    EXPECT_EQ(form->ModulKodu, QStringLiteral("M_FIRSAT"));
    EXPECT_EQ(form->EkranKodu, QStringLiteral("0162"));
    form->btnyeni->click();
    DataSet& m = form->firsat;
    ASSERT_EQ(m.State(), DataSetState::Insert) << dialogs.texts().join(" | ").toStdString();
    EXPECT_GT(m.FieldByName("FISNO").asFloat(), 0);
    EXPECT_EQ(m.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(m.FieldByName("FKDV").asInteger(), 18);
    EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(m.FieldByName("HAZIRLAYAN").asString(), "P1");
    EXPECT_EQ(m.FieldByName("TAKIPTE").asString(), "E");
    for (const char* a : {"REVIZYON", "TEKKABUL", "TESLIMEDILDI"}) EXPECT_EQ(m.FieldByName(a).asString(), "H") << a;
    EXPECT_EQ(m.FieldByName("OLASILIK").asFloat(), 0);
    EXPECT_EQ(m.FieldByName("USDDOVKUR").asFloat(), 30.5);
    EXPECT_EQ(m.FieldByName("EURODOVKUR").asFloat(), 0);
    DataSet& h = form->firsath;
    // The new header already has a first line open for input, with the header's number and VAT
    // rate and a reference number of its own.
    ASSERT_EQ(h.State(), DataSetState::Insert);
    EXPECT_EQ(h.FieldByName("MD").asString(), "M");
    EXPECT_EQ(h.FieldByName("KDV").asInteger(), 18);
    EXPECT_EQ(h.FieldByName("FISNO").asFloat(), m.FieldByName("FISNO").asFloat());
    EXPECT_GT(h.FieldByName("REFNO").asFloat(), 0);
    form->btncancel->click();
    // A cancelled query screen opens nothing.
    auto vazgec = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(firsatAc(true, false, QString(), 0, 0, QString(), QString(), session().OturumTarihi, nullptr), nullptr);
}

TEST_F(Firsat, ByNameANewOpportunityTakesTheAccountAndDate)
{
    // The date passed in, 10 March, differs from the session's 15 March, so the check below can
    // tell which of the two was used.
    openDeclaredForm(QStringLiteral("Tffirsat"),
                     {.yeni = true, .kod = QStringLiteral("C1"), .ek = {{QStringLiteral("Tarih"), day(2024, 3, 10)}}});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tffirsat*>(w)) form = f;
    // The form may sit inside another window instead of being top level, so the search widens to
    // all widgets before the test gives up.
    if (!form)
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<Tffirsat*>(w)) form = f;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->firsat.State(), DataSetState::Insert);
    EXPECT_EQ(form->firsat.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(form->firsat.FieldByName("TARIH").asDateTime(), day(2024, 3, 10));
}

TEST_F(Firsat, ShownLinesCarryTheirStockNamesAndTheActivitiesAreListed)
{
    ac();
    // The stock and currency names come with the lines on opening, without any edit: S1 shows as
    // Vida and TL as Türk Lirası.
    EXPECT_EQ(satirlar("REFNO,STOKKOD,STOKADI,DOVADI"),
              (QStringList{"8001|S1|Vida|Türk Lirası", "8002|S2|Somun|Türk Lirası"}));
    EXPECT_EQ(form->gorusmeler.RecordCount(), 1);
}

TEST_F(Firsat, TheSaveRefusesInItsOrder)
{
    struct Durum {
        const char* ad;
        std::function<void(Firsat&)> hazirla;
        QStringList mesajlar;
    };
    // A second opportunity holds the name FR-0002, so that giving this name to 800 is a clash.
    firsat(801, "FR-0002", "C1");
    satir(8011, 801, "S1", 1, 1);
    // Each case spoils a freshly opened 800 in one way and expects exactly one message. The last
    // case renames a stock card in the database, so it stands at the end and is undone after the
    // loop.
    const Durum durumlar[] = {
        {"no number", [](Firsat& t) { t.form->firsat.FieldByName("FISNO").clear(); }, {"Eksik bilgi girdiniz"}},
        {"no date", [](Firsat& t) { t.form->firsat.FieldByName("TARIH").clear(); }, {"Eksik bilgi girdiniz"}},
        {"no lines",
         [](Firsat& t) {
             while (!t.form->firsath.IsEmpty()) t.form->firsath.Delete();
         },
         {"Hareket girilmemiş"}},
        {"name of another opportunity", [](Firsat& t) { t.form->firsat.FieldByName("EVRAKNO").setValue("FR-0002"); },
         {"Farklı fırsat adı giriniz"}},
        {"unknown stock code",
         [](Firsat& t) {
             t.dialogs.answer(mrNo); // the code check's offer, while typing
             t.form->firsath.Edit();
             t.form->firsath.FieldByName("STOKKOD").setValue("YOK");
             t.form->firsath.Post();
             t.dialogs.answer(mrNo); // and at the save
         },
         {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"a card gone since the lines were shown",
         [](Firsat& t) {
             // The card is renamed after the form has read its lines. The save must look the code
             // up again instead of relying on the name already shown.
             t.db().exec("update STOK set STOKKOD='S2X' where STOKKOD='S2'");
             t.dialogs.answer(mrNo);
         },
         {"S2\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ac();
        duzenle();
        d.hazirla(*this);
        EXPECT_EQ(kaydet(), d.mesajlar);
        EXPECT_NE(form->lastSave(), RecordCycle::Result::Done);
        // The stored lines must survive every refusal, even the case that deleted all lines on the
        // form.
        EXPECT_EQ(rows("select REFNO,STOKKOD from FIRSATH where FISNO=800 order by REFNO"),
                  (QStringList{"8001|S1", "8002|S2"}));
        // A successful save blanks AKTAR, so an X still in place shows that the header was not
        // written.
        EXPECT_EQ(value("select AKTAR from FIRSAT where FISNO=800").toString(), "X");
        form->btncancel->click();
    }
    db().exec("update STOK set STOKKOD='S2' where STOKKOD='S2X'");
}

TEST_F(Firsat, SavingWritesTheLinesWithTheHeaderUnderNewNumbers)
{
    ac();
    duzenle();
    DataSet& h = form->firsath;
    h.First();
    form->edtcolumn_exit(QStringLiteral("ISKONTO"), 10);
    h.First();
    h.Edit();
    h.FieldByName("ISKONTO").setValue(10);
    form->edtcolumn_exit(QStringLiteral("ISKONTO"), 10);
    // The header discount comes on top of the line discount. The totals are worked out again at
    // once, before the save.
    form->firsat.FieldByName("FISKONTO").setValue(10);
    form->faturaHesapla();
    DataSetModel* grid = form->cxGrid1->model();
    const int net = grid->columnOf(QStringLiteral("NETTUTAR"));
    ASSERT_GE(net, 0);
    // The net column is still empty here, so the values seen after the save must come from the
    // save itself.
    EXPECT_EQ(grid->cellText(0, net), QString());
    // Counts model resets from here on. A reset would make a view drop its selection and scroll
    // position, so the save has to refresh the cells in place.
    QSignalSpy resets(grid, &QAbstractItemModel::modelReset);
    EXPECT_EQ(kaydet(), QStringList());
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // The line grid shows the saved net values in the rows it had: its model was not reset.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellText(0, net), QStringLiteral("800,00"));
    EXPECT_EQ(grid->cellText(1, net), QStringLiteral("90,00"));
    // 1000 less 10 % and 100 → 900 and 100; the header's 10 % of the gross 1100 → 110.
    EXPECT_EQ(rows("select TOPTUTAR,SATISKTUT,ISKYUZDE,ARATUTAR,TAKIPTE,AKTAR from FIRSAT where FISNO=800"),
              QStringList{"1100|100|110|890|E|"});
    EXPECT_FALSE(value("select TAKIPREFNO from FIRSAT where FISNO=800").toString().isEmpty());
    // Both lines carry the header's date, 1 March.
    EXPECT_EQ(value("select count(*) from FIRSATH where FISNO=800 and TARIH=:T", {{"T", day(2024, 3, 1)}}).toInt(), 2);
    const QStringList yazilan = rows("select REFNO,STOKKOD,ADRESKOD,NETTUTAR from FIRSATH "
                                     "where FISNO=800 order by STOKKOD");
    ASSERT_EQ(yazilan.size(), 2) << yazilan.join(" ; ").toStdString();
    // Field 0 is the reference number. Being above 8002, the old highest, shows that the lines
    // were written as new rows rather than updated.
    for (const QString& r : yazilan) EXPECT_GT(r.split(u'|')[0].toDouble(), 8002) << r.toStdString();
    // Net: 900 less the header share 10 % of 1000 → 800; 100 less 10 → 90.
    EXPECT_EQ(yazilan[0].section(u'|', 1), "S1|A1|800");
    EXPECT_EQ(yazilan[1].section(u'|', 1), "S2|A1|90");
    // The form shows the stored lines under their stored numbers; saving again gives them
    // new numbers once more.
    EXPECT_EQ(satirlar("REFNO,STOKKOD,NETTUTAR"),
              rows("select REFNO,STOKKOD,NETTUTAR from FIRSATH where FISNO=800 order by REFNO"));
    const QStringList once = rows("select REFNO from FIRSATH where FISNO=800 order by REFNO");
    duzenle();
    EXPECT_EQ(kaydet(), QStringList());
    const QStringList sonra = rows("select REFNO from FIRSATH where FISNO=800 order by REFNO");
    ASSERT_EQ(sonra.size(), 2);
    // Even the lowest number of the second save lies above the highest of the first, so nothing
    // outside may hold on to a line's reference number across saves.
    EXPECT_GT(sonra[0].toDouble(), once[1].toDouble());
}

TEST_F(Firsat, AHeaderRowTheDatabaseRefusesLeavesHeaderAndLinesAsTheyWere)
{
    firsat(801, "FR-0002", "C1", day(2024, 3, 2));
    satir(8011, 801, "S1", 1, 1);
    // With this index an account can have one opportunity per date. It makes the database itself
    // refuse the header, which no check of the form would do.
    db().exec("create unique index UX_FIRSAT_KODU_TARIH on FIRSAT (KODU, TARIH)");
    ac(801);
    duzenle();
    // 801 has the same account as 800, so moving it from 2 March to 1 March breaks the index.
    form->firsat.FieldByName("TARIH").setValue(day(2024, 3, 1)); // the date of 800
    form->firsath.Edit();
    form->firsath.FieldByName("MIKTAR").setValue(7);
    form->firsath.Post();
    const QStringList mesajlar = kaydet();
    EXPECT_TRUE(mesajlar.contains(QStringLiteral("Master fiş kaydınız işlenemedi"))) << mesajlar.join(" | ").toStdString();
    EXPECT_NE(form->lastSave(), RecordCycle::Result::Done);
    // The quantity 7 was posted on the form but must not reach the table without its header: the
    // stored line still has its old number and quantity 1.
    EXPECT_EQ(rows("select REFNO,MIKTAR from FIRSATH where FISNO=801"), QStringList{"8011|1"});
    EXPECT_EQ(rows("select TARIH from FIRSAT where FISNO=801").size(), 1);
    EXPECT_EQ(value("select count(*) from FIRSAT where FISNO=801 and TARIH=:T", {{"T", day(2024, 3, 2)}}).toInt(), 1);
    // The edited line is still on the form, so the save can be tried again.
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR"), QStringList{"S1|7"});
}

TEST_F(Firsat, DeleteAsksAboutTheDocumentLinksBeforeItsTransaction)
{
    struct Durum {
        int cevap;
        int belgeler;
    };
    // Yes to the link question removes the document row, no keeps it. The opportunity itself is
    // deleted either way.
    for (const Durum d : {Durum{mrYes, 0}, Durum{mrNo, 1}}) {
        SCOPED_TRACE(d.cevap);
        db().exec("delete from FIRSAT");
        db().exec("delete from FIRSATH");
        db().exec("delete from BELGE");
        // The log is emptied too, so that the single row expected at the end can only come from
        // this pass.
        db().exec("delete from LOGBILGI");
        firsat(800, "FR-0001", "C1");
        satir(8001, 800, "S1", 10, 100);
        insert("BELGE", {{"DOCNO", 1}, {"FIRSATNO", 800}, {"KODU", "C1"}, {"DOCNAME", "teklif.pdf"}});
        ac();
        dialogs.clear();
        dialogs.answer(mrYes); // the delete's own question
        // Second in the queue, so it goes to the question about the document links.
        dialogs.answer(d.cevap);
        form->btniptal->click();
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Döküman/Belge linkleri silinsin mi?")))
            << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(count("FIRSAT"), 0);
        EXPECT_EQ(count("FIRSATH"), 0);
        EXPECT_EQ(count("BELGE"), d.belgeler);
        // The note is found by a key made of the table name and the opportunity number, and it
        // goes with the opportunity. The activity checked next stays.
        EXPECT_EQ(value("select count(*) from NOTYAZ where YAZIKODU='FIRSAT~800'").toInt(), 0);
        EXPECT_EQ(count("GORUSMELER"), 1);
        EXPECT_EQ(rows("select DOSYA,TIP,XWHERE,BILGI from LOGBILGI"),
                  QStringList{"FIRSAT|D|OLDFISNO=800|Tarih: 01.03.2024,Müş.K: C1"});
    }
}

TEST_F(Firsat, ChoosingAStockCodeFillsPriceAndOnlyTheEmptyDiscounts)
{
    ac();
    duzenle();
    DataSet& h = form->firsath;
    h.Append();
    // Set before the code is chosen. The second discount must keep this 7, while the empty first
    // and third take 5 and 2 from the stock item.
    h.FieldByName("ISKONTO2").setValue(7);
    form->edtcolumn_exit(QStringLiteral("STOKKOD"), QStringLiteral("S2"));
    h.Last();
    // The handler has posted the line, so a further change needs Edit first, as below.
    EXPECT_EQ(h.State(), DataSetState::Browse);
    EXPECT_EQ(h.FieldByName("FIYAT").asFloat(), 40);
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_EQ(h.FieldByName("ISKONTO").asFloat(), 5);
    EXPECT_EQ(h.FieldByName("ISKONTO2").asFloat(), 7);
    EXPECT_EQ(h.FieldByName("ISKONTO3").asFloat(), 2);
    EXPECT_EQ(h.FieldByName("STOKADI").asString(), "Somun");
    EXPECT_EQ(h.FieldByName("TUTAR").asFloat(), 0); // amounts wait for the next edit
    // With a rate of 10, three pieces at 40 USD make 120 in the line's currency and 1200 in TL.
    form->firsat.FieldByName("USDDOVKUR").setValue(10);
    h.Edit();
    h.FieldByName("MIKTAR").setValue(3);
    form->edtcolumn_exit(QStringLiteral("MIKTAR"), 3);
    EXPECT_EQ(h.FieldByName("TUTAR").asFloat(), 120);
    EXPECT_EQ(h.FieldByName("TUTARTL").asFloat(), 1200);
    // The header total adds up the TL amounts of the lines: 1000 and 100 from the stored ones and
    // 1200 from the new one, 2300 in all.
    EXPECT_EQ(form->firsat.FieldByName("TOPTUTAR").asFloat(), 1000 + 100 + 1200);
}

TEST_F(Firsat, HeaderRulesForTheProbabilityAndTheNameMask)
{
    struct Durum {
        QString yazilan, sonuc;
    };
    ac();
    duzenle();
    // Fetched once for all cases: putting the next number into a name does not use it up, so the
    // first two cases both get the same one.
    const QString sonraki = u4MaskeliEvrakNo("TEKEVRFMT", "FIRSAT", "EVRAKNO");
    ASSERT_FALSE(sonraki.isEmpty());
    // A closing dash asks for the next number: "A-" keeps its prefix, a lone dash is replaced.
    // "B12" has no dash and stands, and the name of 30 characters keeps its dash without a number.
    for (const Durum& d : {Durum{"-", sonraki}, Durum{"A-", "A-" + sonraki}, Durum{"B12", "B12"},
                           Durum{QString(29, u'X') + "-", QString(29, u'X') + "-"}}) {
        SCOPED_TRACE(d.yazilan.toStdString());
        form->firsat.FieldByName("EVRAKNO").setValue(d.yazilan);
        EXPECT_EQ(form->firsat.FieldByName("EVRAKNO").asString(), d.sonuc);
    }
    // The two values lie just outside the allowed range of 0 to 100.
    for (const double v : {-1.0, 101.0}) {
        dialogs.clear();
        form->firsat.FieldByName("OLASILIK").setValue(50);
        // The refusal is thrown out of the assignment itself, so code after a bad setValue does
        // not run and the field keeps its 50.
        EXPECT_THROW(form->firsat.FieldByName("OLASILIK").setValue(v), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen 0-100 arasında bir değer giriniz"});
        EXPECT_EQ(form->firsat.FieldByName("OLASILIK").asFloat(), 50);
    }
}

TEST_F(Firsat, CopyAndQuotationConversionGoThroughTheDocumentTransfer)
{
    ac();
    // While editing both are refused.
    duzenle();
    dialogs.clear();
    form->KopyasiniOlustur1Click();
    form->TeklifGecis1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Önce kaydetmelisiniz", "Önce kaydetmelisiniz"}));
    // Leaves edit mode; otherwise the copy below would be refused as well.
    form->btncancel->click();
    // The copy: a new opportunity with the lines, opened alone; its unchanged name is refused.
    dialogs.clear();
    dialogs.answer(mrYes);
    form->KopyasiniOlustur1Click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Fırsat bilgisi kopyasını oluşturmak istediğinize emin misiniz?", "İşlem tamamlanmıştır"}))
        << dialogs.texts().join(" | ").toStdString();
    const double kopya = value("select max(FISNO) from FIRSAT").toDouble();
    ASSERT_GT(kopya, 800);
    EXPECT_EQ(value("select EVRAKNO from FIRSAT where FISNO=:F", {{"F", kopya}}).toString(), "FR-0001");
    EXPECT_EQ(rows("select STOKKOD,MIKTAR from FIRSATH where FISNO=:F order by STOKKOD", {{"F", kopya}}),
              (QStringList{"S1|10", "S2|2"}));
    QPointer<Tffirsat> ikinci;
    // The copy opens in a window of its own, recognised by a fixed filter on the new number. The
    // form under test is passed over.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tffirsat*>(w); f && f != form && f->SabitFiltre == QStringLiteral("FISNO=%1").arg(kopya))
            ikinci = f;
    ASSERT_TRUE(ikinci);
    ikinci->btnedit->click();
    dialogs.clear();
    // The copy still bears the name FR-0001, which 800 holds, so it can be saved only after a new
    // name is typed.
    ikinci->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Farklı fırsat adı giriniz"});
    ikinci->btncancel->click();
    // This second window was not opened through the fixture's form pointer, so the test removes it
    // itself.
    delete ikinci.data();

    // The conversion opens the quotation it made; the opportunity stays as it was.
    QStringList acilan;
    // Catches the opening of the quotation window and notes its filter, list, kind and owner.
    // Returning null means that no real window appears.
    const ScopedFormOpener teklif("Tfteklif", [&](const FormOptions& o) -> QWidget* {
        acilan << vx::testing::boundFilter(o) + u'|' + o.liste + u'|' + o.tur + u'|' + (o.owner == form ? "form" : "other");
        return nullptr;
    });
    dialogs.clear();
    dialogs.answer(mrYes);
    form->TeklifGecis1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Teklif geçiş istediğinize emin misiniz?"});
    const double teklifNo = value("select max(FISNO) from TEKLIF").toDouble();
    ASSERT_GT(teklifNo, 0);
    EXPECT_EQ(acilan, QStringList{QStringLiteral("FISNO=:FISNO [%1]|1|Verilen|form").arg(teklifNo)});
    EXPECT_EQ(rows("select FISTURU,KODU from TEKLIF"), QStringList{"Verilen|C1"});
    EXPECT_EQ(value("select count(*) from TEKHAR where FISNO=:F", {{"F", teklifNo}}).toInt(), 2);
    // The conversion copies the lines: two are now in the quotation and the opportunity still has
    // its two.
    EXPECT_EQ(value("select count(*) from FIRSATH where FISNO=800").toInt(), 2);
    // Without an account nothing is asked.
    db().exec("update FIRSAT set KODU='' where FISNO=800");
    // Opened again so that the form reads the emptied account. No answer is queued, as the refusal
    // comes before the question.
    ac();
    dialogs.clear();
    form->TeklifGecis1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Müşteri kodu belirtilmemiş"});
}

// The copy and the quotation need the insert right of what they make, asked first.
TEST_F(Firsat, CopyAndQuotationNeedTheInsertRightOfWhatTheyMake)
{
    struct Durum {
        const char* modul;
        void (Tffirsat::*komut)();
    };
    for (const Durum& d : {Durum{"M_FIRSAT", &Tffirsat::KopyasiniOlustur1Click},
                           Durum{"M_TEKLIF", &Tffirsat::TeklifGecis1Click}}) {
        SCOPED_TRACE(d.modul);
        // Clears the row of the previous pass, so that just one module's insert right is denied at
        // a time.
        db().exec("delete from YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        ac();
        // The user changes only after the form is open, so the refusal comes from the command and
        // not from the opening. User 99 is back before the tables are counted.
        scope.user("7");
        dialogs.clear();
        (form->*d.komut)();
        scope.user("99");
        // The refusal is the one message, so the right is checked before the usual confirmation is
        // asked.
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(count("FIRSAT"), 1);
        EXPECT_EQ(count("TEKLIF"), 0);
    }
}

TEST_F(Firsat, LineButtonsCopyTheStockTexts)
{
    struct Durum {
        QToolButton* Tffirsat::*dugme;
        const char* metin;
    };
    ac();
    duzenle();
    // All three clicks hit the first line, S1, and expect different texts, so each button must
    // replace what the one before it wrote.
    for (const Durum& d : {Durum{&Tffirsat::btnUzunAciklama, "Uzun açıklama"}, Durum{&Tffirsat::btnKisaAciklama, "Kısa vida"},
                           Durum{&Tffirsat::btnStokAdi, "Vida"}}) {
        form->firsath.First();
        ASSERT_TRUE((form->*d.dugme)->isEnabled());
        (form->*d.dugme)->click();
        EXPECT_EQ(form->firsath.FieldByName("STOKACIK").asString(), d.metin);
    }
}

} // namespace

namespace {

TEST_F(Firsat, OutputsNameTheirFileByTheParameterAndTheComposersGetTheAccount)
{
    // Fax and mobile numbers differ, so a composer that takes the wrong one shows up in the
    // comparison.
    db().exec("update KART set FAX='0312 111', CEPTEL='0532 222' where KODU='C1'");
    struct Durum {
        const char *bicim, *ad;
    };
    QStringList word;
    // Receives the arguments of the Word output instead of producing a document, and joins the
    // ones of interest into one text for comparison.
    auto w = WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* k, const QString& anahtar, const QString& kod,
                                          const QString& ad, const QVariant& no, double, QWidget*, const NamedDataSetList*,
                                          const QString&, bool, const QString& mail) {
        word << QStringList{m->FieldByName("EVRAKNO").asString(), QString::number(d->RecordCount()),
                            k->FieldByName("FIRMA").asString(), anahtar, kod, ad, no.toString(), mail}
                    .join(u'|');
    });
    ac();
    // The parameter names the fields that form the file name, joined by a plus sign and written
    // without a separator: KODU+EVRAKNO gives C1FR-0001.
    for (const Durum& d : {Durum{"EVRAKNO", "FR-0001"}, Durum{"KODU+EVRAKNO", "C1FR-0001"}, Durum{"", "C1"}}) {
        SCOPED_TRACE(d.bicim);
        param("TEKDOCFMT", d.bicim);
        word.clear();
        form->WordDokumu1->trigger();
        EXPECT_EQ(word, QStringList{QStringLiteral("FR-0001|2|Deneme Ltd|KODU|C1|%1|800|c1@ornek.com").arg(d.ad)});
    }
    QStringList giden;
    ScopedFormOpener faks(QStringLiteral("Tfsendfax"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const double t = o.ek.value("TeklifNo").toDouble();
        const double s = o.ek.value("SipNo").toDouble();
        // The quotation and order numbers are added up, so the 0 expected at the end covers both
        // in one value.
        giden << "faks|" + k.join(',') + u'|' + a.join(',') + u'|' + n.join(',') + u'|' + tip + u'|' + QString::number(t + s);
        return nullptr;
    });
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const double t = o.ek.value("TeklifNo").toDouble();
        const double s = o.ek.value("SipNo").toDouble();
        giden << "sms|" + k.join(',') + u'|' + a.join(',') + u'|' + n.join(',') + u'|' + tip + u'|' + QString::number(t + s);
        return nullptr;
    });
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        // The mail window takes its recipients under Adresler and the card type under KartTipi,
        // where fax and SMS use Numaralar and KartTip. A renamed key would leave its part of the
        // text empty.
        const QStringList n = o.ek.value("Adresler").toStringList();
        const QString tip = o.ek.value("KartTipi").toString();
        const double t = o.ek.value("TeklifNo").toDouble();
        const double s = o.ek.value("SipNo").toDouble();
        giden << "mail|" + k.join(',') + u'|' + a.join(',') + u'|' + n.join(',') + u'|' + tip + u'|' + QString::number(t + s);
        return nullptr;
    });
    // The click order fax, mail, SMS is also the order of the expected entries.
    for (const char* b : {"btnAktiviteFaks", "btnAktiviteMail", "btnAktiviteSms"})
        form->findChild<QToolButton*>(b)->click();
    EXPECT_EQ(giden, (QStringList{"faks|C1|Deneme Ltd|0312 111|K|0", "mail|C1|Deneme Ltd|c1@ornek.com|K|0",
                                  "sms|C1|Deneme Ltd|0532 222|K|0"}));
}

// Two lines typed into an opportunity's grid with the keys, after Insert: the item's list price
// and currency come with its code; a typed price stands (S1 has no list price).
TEST_F(Firsat, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    ac();
    duzenle();
    form->resize(1000, 600);
    // Keys go to the widget that has the focus, so the form has to be visible and large enough for
    // its grid before typing starts.
    form->show();
    DataGrid& g = *form->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S2"}, {"MIKTAR", "3"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "4"}, {"FIYAT", "25"}}));
    // Two stored and two typed lines: moving through the cells must not leave an extra blank row
    // behind.
    EXPECT_EQ(g.model()->rowCount(), 4);
    EXPECT_EQ(kaydet(), QStringList());
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // Sorted by quantity, the typed lines stand between the stored ones: S2 with 3 took 40 USD
    // from the item, S1 with 4 keeps the typed 25 and has no currency.
    EXPECT_EQ(rows("select STOKKOD, MIKTAR, FIYAT, DOVKOD from FIRSATH where FISNO=800 order by MIKTAR"),
              (QStringList{"S2|2|50|TL", "S2|3|40|USD", "S1|4|25|", "S1|10|100|TL"}));
}

} // namespace
