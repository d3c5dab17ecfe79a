#include "admin/plainform.h"
#include "admin/sordepodurum.h"
#include "admin/warehousestock.h"
#include "core/db/database.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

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

    QStringList list(const WarehouseStockFilter& f)
    {
        QStringList out;
        for (const WarehouseStockRow& r : warehouseStockRows(firm.db(), f))
            out << QStringLiteral("%1/%2:%3/%4/%5").arg(r.DEPOKOD, r.STOKKOD).arg(r.GMIKTAR).arg(r.CMIKTAR).arg(r.MIKTAR);
        return out;
    }

    TempFirm firm;
};

const QStringList kAll = {"D1/S1:10/3/7", "D1/S2:24/0/24", "D2/S1:5/0/5", "D2/S3:0/0/0", "D3/S2:0/4/-4"};

TEST_F(WarehouseStock, EachFilterAndRangeCase)
{
    struct Case {
        const char* name;
        WarehouseStockFilter f;
        QStringList expected;
    };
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
    from.tarihFrom = QDate(2024, 1, 20);
    to.tarihTo = QDate(2024, 1, 20);
    between.tarihFrom = QDate(2024, 2, 1);
    between.tarihTo = QDate(2024, 3, 5);
    combined = depo("D1", "D2");
    combined.stokKod = "S1";
    combined.tarihTo = QDate(2024, 1, 31);
    quoted.stokKod = "S1' OR '1'='1";
    blankStok.stokKod = "   ";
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
    for (const char* value : {"'D1'", "'S1'", "'G1'", "'A1'", "'C1'", "2024"}) EXPECT_FALSE(q.sql.contains(value)) << value;
    EXPECT_EQ(q.params.size(), 10u);
    const std::vector<WarehouseStockRow> rows = warehouseStockRows(firm.db(), f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].DEPOADI, "Merkez");
    EXPECT_EQ(rows[0].CINSI, "Vida");
    EXPECT_EQ(rows[0].RAFKODU, "R1");
    EXPECT_EQ(rows[0].OK1, "O1");
    EXPECT_DOUBLE_EQ(rows[0].MIKTAR, 7);
}

TEST_F(WarehouseStock, TheFormListsTheOpenersWarehouseAndHandsTheGridToTheExport)
{
    SessionScope scope(firm.db());
    QPointer<Tfsordepodurum> f = sordepodurumAc(QStringLiteral("D2"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Depo Bakiye Listesi");
    EXPECT_EQ(f->edit5->text(), "D2");
    EXPECT_EQ(f->edit6->text(), "D2");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &enter);
    ASSERT_EQ(f->dsdeporapor->rowCount(), 2);
    EXPECT_EQ(f->dsdeporapor->item(0, 0)->text(), "D2");
    EXPECT_EQ(f->dsdeporapor->item(0, 3)->text(), "5,00");
    EXPECT_EQ(f->lblToplam->text(), "Listelenen Kayıt : 2      Bakiye : 5,00");

    int exported = -1;
    auto stub = cxGridExcelAc().scoped([&](QTableView& grid) { exported = grid.model()->rowCount(); });
    f->edit5->clear();
    f->edit6->setText("D1");
    f->ToolButton5Click();
    EXPECT_EQ(exported, 2);
    EXPECT_EQ(f->dsdeporapor->item(1, 5)->text(), "24,00");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

} // namespace
