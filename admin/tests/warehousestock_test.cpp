/*
 * Checks the warehouse balance list from the query up to the form, its lookups, its export and its
 * printed report. A base fixture fills a temporary firm with a few stock movements, and the query
 * tests run filters directly against it. A derived fixture adds the dictionary and the delivered
 * layouts, so the real form can be opened with sordepodurumAc and driven by keys and button calls.
 * Where the form would call the export, the lookup list or the report engine, a scoped stub takes
 * the call and records what it was given.
 */
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "admin/sordepodurum.h"
#include "core/warehousestock.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/u4listac.h"
#include "framework/formseams.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// Without a time the result is midnight, the very start of the day, which the date range cases
// make use of.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Three depots, three items; movements in and out with unit factors, one of neither kind.
class WarehouseStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"DEPO", "STOK", "STOKHAR"});
        Database& db = firm.db();
        for (const auto& [kod, adi] : {std::pair{"D1", "Merkez"}, {"D2", "Şube"}, {"D3", "Ek Depo"}})
            db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:K, :A)", {{"K", kod}, {"A", QString::fromUtf8(adi)}});
        // Only S1 has a shelf and an OK1 value, and S3 has no group, so a group filter can never
        // match S3.
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1, RAFKODU, OK1) VALUES ('S1', 'Vida', 'G1', 'R1', 'O1')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) VALUES ('S2', 'Somun', 'G2')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S3', 'Pul')");
        struct Move {
            int refno;
            const char *depo, *stok, *gc;
            double miktar, carpan;
            QDateTime tarih;
            const char *adres, *cari;
        };
        // Quantities count as MIKTAR times BCARPAN: movement 3 brings in 2 x 12 = 24. 'G' adds and
        // 'C' subtracts, so S1 in D1 stands at 10 - 3 = 7, and S2 in D3 falls to -4. Movement 5
        // has the kind 'X' and adds to neither side. The times 15:30, midnight and 23:59 are there
        // to test the ends of a date range.
        const Move moves[] = {
            {1, "D1", "S1", "G", 10, 1, at(2024, 1, 10, 10), "A1", "C1"},
            {2, "D1", "S1", "C", 3, 1, at(2024, 1, 20, 15, 30), "A1", "C1"},
            {3, "D1", "S2", "G", 2, 12, at(2024, 1, 20), "A2", "C2"},
            {4, "D2", "S1", "G", 5, 1, at(2024, 2, 1, 9), "A2", "C2"},
            {5, "D2", "S3", "X", 7, 1, at(2024, 2, 1, 9), "A3", "C4"},
            {6, "D3", "S2", "C", 4, 1, at(2024, 3, 5, 23, 59), "A1", "C3"},
        };
        for (const Move& m : moves)
            db.exec("INSERT INTO STOKHAR (REFNO, DEPOKOD, STOKKOD, GC, MIKTAR, BCARPAN, TARIH, ADRESKOD, KODU)"
                    " VALUES (:R, :D, :S, :G, :M, :B, :T, :A, :K)",
                    {{"R", m.refno}, {"D", m.depo}, {"S", m.stok}, {"G", m.gc}, {"M", m.miktar}, {"B", m.carpan},
                     {"T", m.tarih}, {"A", m.adres}, {"K", m.cari}});
    }

    // Writes a row as "warehouse/item:in/out/balance", for example "D1/S1:10/3/7". The rows keep
    // the order of the query, so comparing the lists checks the sorting as well.
    QStringList list(const WarehouseStockFilter& f)
    {
        QStringList out;
        for (const WarehouseStockRow& r : warehouseStockRows(firm.db(), f))
            out << QStringLiteral("%1/%2:%3/%4/%5").arg(r.DEPOKOD, r.STOKKOD).arg(r.GMIKTAR).arg(r.CMIKTAR).arg(r.MIKTAR);
        return out;
    }

    TempFirm firm;
};

// One row per warehouse and item that has a movement. D2/S3 appears with zeros because its only
// movement is of neither kind.
const QStringList kAll = {"D1/S1:10/3/7", "D1/S2:24/0/24", "D2/S1:5/0/5", "D2/S3:0/0/0", "D3/S2:0/4/-4"};

TEST_F(WarehouseStock, EachFilterAndRangeCase)
{
    struct Case {
        const char* name;
        WarehouseStockFilter f;
        QStringList expected;
    };
    // Sets both warehouse ends; an empty string leaves that end open.
    const auto depo = [](const char* a, const char* b) {
        WarehouseStockFilter f;
        f.depoFrom = QString::fromLatin1(a);
        f.depoTo = QString::fromLatin1(b);
        return f;
    };
    WarehouseStockFilter stok, grup, adres, adresTo, cari, from, to, between, combined, quoted, blankStok;
    stok.stokKod = "S1";
    grup.stokGrup = "G2";
    adres.adresFrom = adres.adresTo = "A1";
    adresTo.adresTo = "A2";
    cari.cariFrom = "C2";
    cari.cariTo = "C3";
    // With this start only movement 2 remains for S1 in D1, so its balance is 0 - 3 = -3: the
    // balance covers the chosen days and carries nothing over from before.
    from.tarihFrom = QDate(2024, 1, 20);
    // The end day must include movement 2 at 15:30. Comparing with midnight of that day would find
    // only movement 3.
    to.tarihTo = QDate(2024, 1, 20);
    between.tarihFrom = QDate(2024, 2, 1);
    between.tarihTo = QDate(2024, 3, 5);
    combined = depo("D1", "D2");
    combined.stokKod = "S1";
    combined.tarihTo = QDate(2024, 1, 31);
    quoted.stokKod = "S1' OR '1'='1";
    blankStok.stokKod = "   ";
    // A range with one empty end is not symmetrical. With only the lower end set, the empty upper
    // end still acts as a limit and nothing lies below it; with only the upper end set, all codes
    // up to it match. If both ends are blank, the range is dropped altogether.
    const Case cases[] = {
        {"no filter", {}, kAll},
        {"one warehouse", depo("D1", "D1"), {"D1/S1:10/3/7", "D1/S2:24/0/24"}},
        {"warehouse codes fold case", depo("d2", "d3"), {"D2/S1:5/0/5", "D2/S3:0/0/0", "D3/S2:0/4/-4"}},
        {"from-end alone matches nothing", depo("D2", ""), {}},
        {"to-end alone matches up to it", depo("", "D2"), {"D1/S1:10/3/7", "D1/S2:24/0/24", "D2/S1:5/0/5", "D2/S3:0/0/0"}},
        {"blank ends are no filter", depo("  ", " "), kAll},
        {"stock code", stok, {"D1/S1:10/3/7", "D2/S1:5/0/5"}},
        {"blank stock code", blankStok, kAll},
        {"stock group", grup, {"D1/S2:24/0/24", "D3/S2:0/4/-4"}},
        {"shipment address", adres, {"D1/S1:10/3/7", "D3/S2:0/4/-4"}},
        {"shipment address to-end alone", adresTo, {"D1/S1:10/3/7", "D1/S2:24/0/24", "D2/S1:5/0/5", "D3/S2:0/4/-4"}},
        {"account range", cari, {"D1/S2:24/0/24", "D2/S1:5/0/5", "D3/S2:0/4/-4"}},
        {"from-date", from, {"D1/S1:0/3/-3", "D1/S2:24/0/24", "D2/S1:5/0/5", "D2/S3:0/0/0", "D3/S2:0/4/-4"}},
        {"to-date takes the whole day", to, {"D1/S1:10/3/7", "D1/S2:24/0/24"}},
        {"date range up to the last minute", between, {"D2/S1:5/0/5", "D2/S3:0/0/0", "D3/S2:0/4/-4"}},
        {"filters together", combined, {"D1/S1:10/3/7"}},
        {"a quote is a value", quoted, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(list(c.f), c.expected) << c.name;
}

TEST_F(WarehouseStock, RowsCarryNamesAndEveryFilterIsBound)
{
    WarehouseStockFilter f;
    f.depoFrom = f.depoTo = "D1";
    f.stokKod = "S1";
    f.stokGrup = "G1";
    f.adresFrom = f.adresTo = "A1";
    f.cariFrom = f.cariTo = "C1";
    f.tarihFrom = QDate(2024, 1, 1);
    f.tarihTo = QDate(2024, 12, 31);
    const WarehouseStockQuery q = warehouseStockQuery(f);
    // None of the values may appear in the SQL text. The year is searched without quotes, so a
    // date written in any format would be noticed.
    for (const char* value : {"'D1'", "'S1'", "'G1'", "'A1'", "'C1'", "2024"}) EXPECT_FALSE(q.sql.contains(value)) << value;
    // Ten values: two ends each for warehouse, address, account and date, plus the stock code and
    // the group.
    EXPECT_EQ(q.params.size(), 10u);
    const std::vector<WarehouseStockRow> rows = warehouseStockRows(firm.db(), f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].DEPOADI, "Merkez");
    EXPECT_EQ(rows[0].CINSI, "Vida");
    EXPECT_EQ(rows[0].RAFKODU, "R1");
    EXPECT_EQ(rows[0].OK1, "O1");
    EXPECT_DOUBLE_EQ(rows[0].MIKTAR, 7);
}

class WarehouseStockForm : public WarehouseStock {
protected:
    void SetUp() override
    {
        // The base part has to come first, as it creates the movement table and the rows the form
        // will list.
        WarehouseStock::SetUp();
        firm.createTables({"PARL", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "YSAHA"});
        // The filter edits take their lookups from the movement table's dictionary.
        firm.copyDictionary({"STOKHAR"});
        // The form reads its grid columns and its printed report from these two layouts, so the
        // tests see the delivered definitions and not invented ones.
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU IN ('L_SORDEPODURUM', 'R_STOKDEPODURUM')");
    }
    // Runs while the firm member still exists, so the form never outlives its database. If the
    // form has already deleted itself, the QPointer is null and the delete does nothing.
    void TearDown() override { delete form.data(); }
    // Finds the column by field name, so the tests do not depend on the column order of the
    // layout.
    QString cell(int row, const char* field)
    {
        return form->cxGrid1->model()->index(row, form->cxGrid1->columnOf(QLatin1String(field))).data().toString();
    }
    QPointer<Tfsordepodurum> form;
};

TEST_F(WarehouseStockForm, TheFormListsTheOpenersWarehouseAndHandsTheGridToTheExport)
{
    SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    // The opener's warehouse goes into both ends of the range, which limits the list to that one
    // warehouse.
    form = sordepodurumAc(QStringLiteral("D2"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Depo Bakiye Listesi");
    EXPECT_EQ(form->edit5->text(), "D2");
    EXPECT_EQ(form->edit6->text(), "D2");
    // The grid's columns come from the list layout, the balance with a total.
    QStringList captions;
    for (int c = 0; c < form->cxGrid1->model()->columnCount(); ++c)
        captions << form->cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Depo Kod", "Stokkod", "Stok Adı", "Gir. Miktar", "Çık. Miktar", "Bakiye"}));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return does the listing. Warehouse D2 has two items, S1 with 5 and S3 with 0, which gives
    // the footer total of 5,00.
    QCoreApplication::sendEvent(form, &enter);
    ASSERT_EQ(form->sqldeporapor()->RecordCount(), 2);
    EXPECT_EQ(cell(0, "DEPOKOD"), "D2");
    EXPECT_EQ(cell(0, "CINSI"), "Vida");
    EXPECT_EQ(cell(0, "GMIKTAR"), "5,00");
    EXPECT_EQ(cell(1, "MIKTAR"), "0,00");
    EXPECT_EQ(form->cxGrid1->footerText(form->cxGrid1->columnOf("MIKTAR")), "5,00");
    EXPECT_TRUE(host.texts().isEmpty()) << "no report engine: the list alone, no message";

    // With VX_SHOT_DIR set, the listed form is saved there (screenshots for review).
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) {
        form->edit5->clear();
        form->edit6->clear();
        form->ToolButton4Click();
        QCoreApplication::processEvents();
        form->grab().save(dir + QStringLiteral("/misc-sordepodurum-rows.png"));
        // Puts the range back, so the steps below start from the same state with or without the
        // screenshot.
        form->edit5->setText("D2");
        form->edit6->setText("D2");
    }

    // The start value -1 tells a stub that was never called from one that was given an empty grid.
    int exported = -1;
    auto stub = formSeams().cxGridExcelAc.scoped([&](DataGrid* grid) { exported = grid->dataSet()->RecordCount(); });
    // An empty lower end with D1 above lists just D1. D1 and D2 both have two rows, so the count
    // alone would not show that the export lists anew; the 24,00 and the total 7 + 24 = 31,00 do.
    form->edit5->clear();
    form->edit6->setText("D1");
    form->ToolButton5Click();
    EXPECT_EQ(exported, 2);
    EXPECT_EQ(cell(1, "MIKTAR"), "24,00");
    EXPECT_EQ(form->cxGrid1->footerText(form->cxGrid1->columnOf("MIKTAR")), "31,00");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &esc);
    // Closing only schedules the deletion, and no event loop is running here to carry it out.
    // Sending the deferred events by hand destroys the form, which the QPointer then shows as
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

// Each filter edit looks up its own table, F6 included.
TEST_F(WarehouseStockForm, TheFilterEditsLookUpTheirTables)
{
    SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    form = sordepodurumAc(QString());
    EXPECT_EQ(form->edit5->text(), "");
    // Sorting and key use the same field in each lookup. Only the group edit has a filter, because
    // OKOD holds several code lists in one table.
    struct Case {
        TaComboEdit* edit;
        const char *table, *key, *filter;
    } cases[] = {
        {form->edit5, "DEPO", "DEPOKOD", ""},        {form->edit6, "DEPO", "DEPOKOD", ""},
        {form->Edit1, "STOK", "STOKKOD", ""},        {form->Edit7, "OKOD", "OKOD", "falan='SGRUP'"},
        {form->edSevkYer1, "KARTADRES", "ADRESKOD", ""}, {form->edSevkYer2, "KARTADRES", "ADRESKOD", ""},
        {form->edCari1, "KART", "KODU", ""},         {form->edCari2, "KART", "KODU", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.edit->XlTable, c.table) << c.edit->objectName().toStdString();
        EXPECT_EQ(c.edit->XlOrder, c.key);
        EXPECT_EQ(c.edit->XlKey, c.key);
        EXPECT_EQ(c.edit->XlFilter, c.filter);
    }
    // F6 opens the warehouse lookup; the chosen code becomes the text.
    QStringList asked;
    // Stands in for the classic list: it notes the request, puts D3 into the result and returns
    // true for a choice made. The text already typed, "D", must arrive as the start text.
    auto stub = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        asked << r.Table + u':' + r.KeyField + u':' + r.StartText;
        result = QStringLiteral("D3");
        return true;
    });
    firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('G', 'U4LISTTIP', 'Standart')");
    form->edit6->setText("D");
    QTest::keyClick(form->edit6, Qt::Key_F6);
    EXPECT_EQ(asked, QStringList{"DEPO:DEPOKOD:D"});
    EXPECT_EQ(form->edit6->text(), "D3");
}

// Printing hands the report, its layout code and both datasets to the report engine;
// without one it says so.
TEST_F(WarehouseStockForm, PrintingGoesToTheReportEngine)
{
    SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    form = sordepodurumAc(QStringLiteral("D1"));
    // With no engine set, the print button reports that. Listing with Return stays silent in the
    // same situation, as the first form test checks.
    form->ToolButton7->click();
    EXPECT_EQ(host.texts(), QStringList{raporYazdirYokMesaji()});

    QStringList seen;
    // The stub plays the engine and walks both datasets as a report would. The assertion on the
    // size can only leave this lambda, not the test, but it guards the two index accesses below.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        seen << r.RaporAdi + u'/' + r.DizaynKodu;
        ASSERT_EQ(r.Veriler.size(), 2);
        EXPECT_EQ(r.Veriler[0].Ad, "frxDBDataset1");
        EXPECT_EQ(r.Veriler[1].Ad, "frxDBDataset2");
        DataSet& rapor = *r.Veriler[0].Veri;
        DataSet& detay = *r.Veriler[1].Veri;
        // The movements follow the report's current row.
        for (rapor.First(); !rapor.Eof(); rapor.Next()) {
            QStringList refs;
            for (detay.First(); !detay.Eof(); detay.Next()) refs << detay.FieldByName("REFNO").asString();
            seen << rapor.FieldByName("STOKKOD").asString() + u':' + refs.join(u',');
        }
    });
    // The message from the first click is cleared, so the check for no messages covers the run
    // with the engine only.
    host.clear();
    QTest::keyClick(form, Qt::Key_Return); // with an engine, "&Liste" previews too
    EXPECT_EQ(seen, (QStringList{"stokdepodurum/R_STOKDEPODURUM", "S1:1,2", "S2:3"}));
    EXPECT_TRUE(host.texts().isEmpty());
}

// The delivered layout: the Part's bands and fields; the movement sub-band and the
// "Kalite Kod :" label hidden by the layout itself.
TEST_F(WarehouseStockForm, TheDeliveredReportLayout)
{
    const RaporDizayni d = raporDizayniOku(firm.db(), QString::fromLatin1(kSordepodurumRapor));
    EXPECT_EQ(d.Baslik, "Depo Bakiye Listesi");
    QStringList bands;
    // Hidden bands are marked with "(gizli)", so one comparison covers name, kind, order and
    // visibility.
    for (const RaporBant& b : d.Bantlar) bands << b.Ad + u':' + b.Tur + (b.Gorunur ? "" : " (gizli)");
    EXPECT_EQ(bands, (QStringList{"PageHeader1:PageHeader", "GroupHeader1:GroupHeader", "DetailData1:MasterData",
                                  "SubdetailData1:SubdetailData (gizli)", "ReportSummary1:ReportSummary"}));
    EXPECT_EQ(d.bant("GroupHeader1")->Kosul, "DEPOKOD");
    EXPECT_EQ(d.bant("DetailData1")->Golge, "F0F0F0");
    QStringList fields;
    // The number after the slash is the count of decimals: 2 for the quantities and -1 for the
    // text fields.
    for (const RaporNesne& n : d.bant("DetailData1")->Nesneler) fields << n.Alan + u'/' + QString::number(n.Ondalik);
    EXPECT_EQ(fields, (QStringList{"STOKKOD/-1", "CINSI/-1", "GMIKTAR/2", "CMIKTAR/2", "MIKTAR/2"}));
    // Stops the test if the element is missing, since the lines below use the pointer directly.
    ASSERT_TRUE(d.nesne("Memo11"));
    EXPECT_EQ(d.nesne("Memo11")->Metin, "Kalite Kod :");
    EXPECT_FALSE(d.nesne("Memo11")->Gorunur);
    EXPECT_EQ(d.nesne("Memo17")->Alan, "KALITEKOD");
    EXPECT_EQ(d.nesne("Memo17")->Veri, "frxDBDataset2");
    EXPECT_EQ(d.nesne("Memo19")->Metin, "Listelenen Kayıt : [COUNT(DetailData1)]");
    EXPECT_EQ(d.nesne("Memo4")->Metin, "Depo Kodu : [frxDBDataset1.\"DEPOKOD\"] / [frxDBDataset1.\"DEPOADI\"]");
    // These texts may stand in any band, but a hidden element does not count as found.
    for (const char* text : {"Sayfa No : [PAGE#]", "[DATE] / [TIME]", "Stok Kod", "Stok Adı", "Gir. Miktar", "Çık. Miktar", "Bakiye"}) {
        bool found = false;
        for (const RaporBant& b : d.Bantlar)
            for (const RaporNesne& n : b.Nesneler) found = found || (n.Metin == QString::fromUtf8(text) && n.Gorunur);
        EXPECT_TRUE(found) << text;
    }
    // An unknown report code gives a layout without bands and does not throw, unlike the broken
    // element below.
    EXPECT_TRUE(raporDizayniOku(firm.db(), "R_YOK").Bantlar.isEmpty());
    // An element of unknown shape is an error, not a silent gap in the print.
    firm.db().exec("INSERT INTO YRAPHARM (RAPHARNO, RKODU, SECTIP, SECDIZ, SADI, SAHA) VALUES (99001, 'R_BOZUK', 'O', 'R', 'M1', 'band=Yok')");
    EXPECT_ANY_THROW(raporDizayniOku(firm.db(), "R_BOZUK"));
}

} // namespace
