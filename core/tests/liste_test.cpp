#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <cmath>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::TempFirm;

namespace {

void insertRow(Database& db, const QString& table, const Params& values)
{
    QStringList cols, marks;
    for (const auto& [n, v] : values) {
        cols << db.dialect().quoteIdent(n);
        marks << u':' + n;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), values);
}

// A layout row of group "L", number "01".
struct LayoutRow {
    const char* sectip;
    const char* sadi;
    const char* saha;
    int boy = 0;
    const char* toplam = "";
    QVariant getdec = QVariant();
    const char* tip = "V";
};

class Layouts {
public:
    Layouts(Database& db, const char* table) : m_db(db), m_table(QString::fromLatin1(table)) { }
    Layouts& add(const char* code, const QList<LayoutRow>& rows, const char* rapno = "01", const char* defrap = "")
    {
        for (const LayoutRow& r : rows)
            insertRow(m_db, m_table,
                {{"RAPHARNO", ++m_no}, {"PRJKOD", "Vortanix5"}, {"RKODU", code}, {"RAPNO", rapno}, {"SECTIP", r.sectip},
                    {"SECDIZ", "L"}, {"DEFRAP", *r.sectip == 'M' ? defrap : ""}, {"SADI", QString::fromUtf8(r.sadi)},
                    {"SAHA", r.saha}, {"BOY", r.boy}, {"TOPLAM", r.toplam}, {"GETDEC", r.getdec}, {"TIP", r.tip}});
        return *this;
    }

private:
    Database& m_db;
    QString m_table;
    int m_no = 0;
};

LayoutRow header(const char* title)
{
    return {"M", title, ""};
}

LayoutRow column(const char* caption, const char* saha, int boy = 80)
{
    return {"", caption, saha, boy};
}

QStringList fields(const GridDef& g)
{
    QStringList out;
    for (const GridColumnDef& c : g.columns) out << c.fieldName;
    return out;
}

class ListeTest : public ::testing::Test {
protected:
    TempFirm firm;
    Database& db() { return firm.db(); }
    void createRevisionTable(const char* table)
    {
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), QString::fromLatin1(table))));
    }
};

} // namespace

// --- computed lookups --------------------------------------------------------------------

TEST_F(ListeTest, EveryComputedColumnReadsItsValueOnTheRealSchema)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "KART", "PERS", "STOK", "DEPO", "STOKHAR", "STOKLOT", "OKOD",
        "KASAMASRAF", "TEKLIF", "STOKHAR_ARZ", "ARZ", "TEKNIKT", "NUMARATORM", "NUMARATORH", "STKFISTIP", "MHFISM",
        "TEKPROJE", "CARIHARM", "BANKAHARM", "CARIHAR"});
    createRevisionTable("TEKLIF");
    // No real table carries KOMPLEURNO; the lookup serves a list that has it.
    TableSchema brulor;
    brulor.name = "BRULORT";
    brulor.columns = {{"UKODU", u'V', 20, true}, {"KOMPLEURNO", u'V', 20, false}};
    createTable(db(), brulor);

    Database& d = db();
    insertRow(d, "KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd"}});
    insertRow(d, "KART", {{"KODU", "K2"}, {"FIRMA", "Beta AŞ"}, {"USTKODU", "K1"}});
    insertRow(d, "PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}});
    insertRow(d, "STOK",
        {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"MARKA", "Demir"}, {"UKODU", "U1"}, {"UALTKODU", "UA1"},
            {"SATFIYAT", 2.5}});
    insertRow(d, "STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}});
    insertRow(d, "DEPO", {{"DEPOKOD", "D1"}, {"DEPOADI", "Merkez"}});
    insertRow(d, "DEPO", {{"DEPOKOD", "D2"}, {"DEPOADI", "Şube"}});
    const auto move = [&](int refno, const char* gc, double miktar, double bcarpan, double miktar2, const char* lot) {
        insertRow(d, "STOKHAR",
            {{"REFNO", refno}, {"STOKKOD", "S1"}, {"GC", gc}, {"MIKTAR", miktar}, {"BCARPAN", bcarpan},
                {"MIKTAR2", miktar2}, {"LOTNO", lot}, {"DEPOKOD", "D1"}, {"DEPOKODK", "D2"}, {"PKODU", "P1"}});
    };
    move(1, "G", 10, 1, 4, "L1");
    move(2, "C", 3, 2, 1, "L1");
    move(3, "G", 1, 1, 0, "L2");
    insertRow(d, "STOKLOT", {{"LOTNO", "L1"}, {"STOKKOD", "S1"}});
    insertRow(d, "OKOD", {{"FALAN", "BRULOR"}, {"OKOD", "U1"}, {"ACIKLAMA", "Brülör Bir"}});
    insertRow(d, "OKOD", {{"FALAN", "BRULOR"}, {"OKOD", "U2"}, {"ACIKLAMA", "Brülör İki"}});
    insertRow(d, "OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "U1"}, {"ACIKLAMA", "Başka aile"}});
    insertRow(d, "BRULORT", {{"UKODU", "X"}, {"KOMPLEURNO", "U2"}});
    insertRow(d, "KASAMASRAF", {{"MASKOD", "M1"}, {"MASADI", "Genel Gider"}});
    insertRow(d, "TEKPROJE", {{"PRJNO", 7}, {"PRJKOD", "Proje Yedi"}});
    insertRow(d, "CARIHAR",
        {{"CREFNO", 1}, {"KODU", "K1"}, {"BA", "A"}, {"TUTARTL", 100.126}, {"MASKOD", "M1"}, {"PRJNO", 7}});
    insertRow(d, "CARIHAR", {{"CREFNO", 2}, {"KODU", "K1"}, {"BA", "B"}, {"TUTARTL", 30.1}});
    insertRow(d, "CARIHAR", {{"CREFNO", 3}, {"KODU", "K2"}, {"BA", "B"}, {"TUTARTL", 5}});
    insertRow(d, "TEKLIF", {{"FISNO", 5}, {"KODU", "K1"}});
    for (int i = 1; i <= 3; ++i)
        insertRow(d, "TEKLIF_LOG",
            {{"LOGREFNO", i}, {"LOGREFNOUST", 0}, {"LOGUSER", "99"},
                {"LOGTARIH", QDateTime(QDate(2026, 1, i), QTime(9, 0))}, {"LOGTIP", i < 3 ? "R" : "U"}, {"FISNO", 5},
                {"KODU", "K1"}});
    insertRow(d, "ARZ",
        {{"AFIS", 9}, {"KODU", "K1"}, {"SISNO", "SS1"}, {"GTARIH", QDateTime(QDate(2026, 5, 1), QTime())},
            {"PRJNO", 7}});
    insertRow(d, "STOKHAR_ARZ", {{"REFNO", 1}, {"AFIS", 9}, {"STOKKOD", "S1"}, {"MIKTAR", 2}, {"BCARPAN", 3}});
    insertRow(d, "STOKHAR_ARZ", {{"REFNO", 2}, {"AFIS", 9}, {"STOKKOD", "S1"}, {"MIKTAR", 1}, {"BCARPAN", 1}});
    insertRow(d, "STOKHAR_ARZ", {{"REFNO", 3}, {"AFIS", 10}, {"STOKKOD", "S1"}, {"MIKTAR", 50}, {"BCARPAN", 1}});
    insertRow(d, "TEKNIKT", {{"KODU", "K1"}, {"SISNO", "SS1"}, {"UKODU", "U1"}});
    insertRow(d, "NUMARATORM", {{"FISNO", 1}, {"KODU", "K1"}, {"TARIH", QDateTime(QDate(2026, 5, 1), QTime())}});
    insertRow(d, "NUMARATORM", {{"FISNO", 2}, {"KODU", "K1"}, {"TARIH", QDateTime(QDate(2026, 5, 2), QTime())}});
    insertRow(d, "NUMARATORH", {{"REFNO", 1}, {"FISNO", 1}, {"SISNO", "SS1"}, {"NUM1", 0}});
    insertRow(d, "NUMARATORH", {{"REFNO", 2}, {"FISNO", 1}, {"SISNO", "SS1"}, {"NUM1", 42}});
    insertRow(d, "NUMARATORH", {{"REFNO", 3}, {"FISNO", 2}, {"SISNO", "SS1"}, {"NUM1", 77}});
    insertRow(d, "STKFISTIP", {{"FISNO", "01"}, {"FISKOD", "Mahsup"}});
    insertRow(d, "STKFISTIP", {{"FISNO", "02"}, {"FISKOD", "Tahsil"}});
    insertRow(d, "MHFISM", {{"FISNO", 1}, {"FISTURU", "01"}});
    insertRow(d, "CARIHARM", {{"CFISNO", 1}, {"FISTURU", "02"}});
    insertRow(d, "BANKAHARM", {{"BFISNO", 1}, {"FISTURU", "01"}});

    struct Case {
        const char* table;
        const char* key;
        QVariant keyValue;
        QList<std::pair<const char*, QVariant>> columns; // SAHA, value
        bool devExpress = true;                          // the DevExpress builder knows these names
    } cases[] = {
        {"CARIHAR", "CREFNO", 1, {{"XFIRMA", "Alfa Ltd"}, {"XMASADI", "Genel Gider"}, {"XPRJKOD", "Proje Yedi"}}},
        {"KART", "KODU", "K2", {{"XYETKILIFIRMA", "Alfa Ltd"}, {"XCARIBAKIYE", -5.0}}},
        // 100.126 - 30.1 = 70.026 is shown rounded to cents.
        {"KART", "KODU", "K1", {{"XYETKILIFIRMA", QVariant()}, {"XCARIBAKIYE", 70.03}}},
        {"STOKHAR", "REFNO", 1,
            {{"XADSOYAD", "Ayşe Yılmaz"}, {"XSTOKADI", "Vida"}, {"XDEPOADI", "Merkez"}, {"XKDEPOADI", "Şube"},
                {"XMARKA", "Demir"}, {"XUKODU", "U1"}, {"XUALTKODU", "UA1"}}},
        // 10*1 - 3*2 + 1*1 and 4 - 1 + 0
        {"STOK", "STOKKOD", "S1", {{"XSTOKBAKIYE", 5.0}, {"XSTOKBAKIYE2", 3.0}}},
        {"STOK", "STOKKOD", "S2", {{"XSTOKBAKIYE", 0.0}, {"XSTOKBAKIYE2", 0.0}}},
        {"STOKLOT", "LOTNO", "L1", {{"XLOTBAKIYE", 4.0}}},
        {"TEKNIKT", "KODU", "K1", {{"XKOMPLEURUNADI", "Brülör Bir"}}},
        {"BRULORT", "UKODU", "X", {{"XKOMPLEURUNAD2", "Brülör İki"}}},
        // 2.5 * (2*3 + 1*1); the numbering of a day with a number above 0.
        {"ARZ", "AFIS", 9, {{"XARZTUTARTL", 17.5}, {"XUKODUT", "U1"}, {"XGNUM1", 42}}},
        {"MHFISM", "FISNO", 1, {{"XMHFISADI", "Mahsup"}}},
        {"CARIHARM", "CFISNO", 1, {{"XCARIFISAD", "Tahsil"}}},
        {"TEKLIF", "FISNO", 5, {{"XREVADET", 2}}, false},
        {"BANKAHARM", "BFISNO", 1, {{"XBANKFISAD", "Mahsup"}}, false},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QByteArray code = "L_" + QByteArray(c.table);
        db().exec("DELETE FROM YRAPHARM");
        QList<LayoutRow> rows{header("Liste"), column("Anahtar", c.key)};
        for (const auto& [saha, v] : c.columns) rows << column(saha, saha);
        Layouts(db(), "YRAPHARM").add(code.constData(), rows);

        for (bool cx : {false, true}) {
            SCOPED_TRACE(std::string(c.table) + (cx ? " (DevExpress)" : ""));
            QString title, list;
            GridDef grid;
            if (cx)
                u4cxListeSahaYapBag(&grid, nullptr, QString::fromLatin1(code), title, list, db());
            else
                u4ListeSahaYapBag(&grid, QString::fromLatin1(code), title, list, db());
            EXPECT_EQ(title, "Liste");
            if (cx && !c.devExpress) {
                // Unknown to this builder: the bare name goes into the list.
                EXPECT_EQ(list, QStringLiteral("%1,%2").arg(c.key, c.columns.first().first));
                continue;
            }
            Query q(db(), QStringLiteral("select %1 from %2 where %3=:K").arg(list, table, c.key));
            q.bind("K", c.keyValue).exec();
            ASSERT_TRUE(q.next()) << list.toStdString();
            for (const auto& [saha, expected] : c.columns) {
                const QVariant got = q.value(QString::fromLatin1(saha));
                if (expected.isNull())
                    EXPECT_TRUE(got.isNull()) << saha;
                else if (expected.typeId() == QMetaType::Double || expected.typeId() == QMetaType::Int)
                    EXPECT_NEAR(got.toDouble(), expected.toDouble(), 1e-9) << saha;
                else
                    EXPECT_EQ(got.toString(), expected.toString()) << saha;
            }
            // Bound fields are the column names the statement returns.
            for (const GridColumnDef& s : grid.columns)
                EXPECT_GE(q.columnIndex(s.fieldName), 0) << s.fieldName.toStdString();
        }
    }
}

TEST_F(ListeTest, BuildersDifferInTheirBalanceTexts)
{
    EXPECT_EQ(detail::listeSahaIfadesi("XFIRMA", "CARIHAR", false),
        "(select FIRMA from KART where KART.KODU=CARIHAR.KODU) as XFIRMA");
    EXPECT_EQ(
        detail::listeSahaIfadesi("XFIRMA", "CARIHAR", true), detail::listeSahaIfadesi("XFIRMA", "CARIHAR", false));
    EXPECT_NE(
        detail::listeSahaIfadesi("XSTOKBAKIYE", "STOK", true), detail::listeSahaIfadesi("XSTOKBAKIYE", "STOK", false));
    // Names are matched exactly; anything else is the column itself.
    EXPECT_EQ(detail::listeSahaIfadesi("xfirma", "CARIHAR", false), "xfirma");
    EXPECT_EQ(detail::listeSahaIfadesi("XREVADET", "TEKLIF", true), "XREVADET");
    EXPECT_EQ(detail::listeSahaIfadesi("KODU", "KART", true), "KODU");
}

// --- layouts and columns -----------------------------------------------------------------

TEST_F(ListeTest, FirmLayoutWinsAndTheCodeIsReadInUpperCase)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "YSAHA"});
    firm.copyDictionary({"DEPO"});
    Layouts(db(), "YRAPHARM")
        .add("L_DEPO", {header("Depolar"), column("Depo Kodu", "DEPOKOD"), column("Depo Adı", "DEPOADI")});
    const auto build = [&](const char* code) {
        QString title, list;
        u4ListeSahaYapBag(nullptr, code, title, list, db());
        return title + " | " + list;
    };
    EXPECT_EQ(build("l_depo"), "Depolar | DEPOKOD,DEPOADI");

    Layouts firmRows(db(), "YRAPHAR");
    firmRows.add("L_DEPO", {header("Depo Listesi"), column("Kod", "DEPOKOD")}, "02", "E");
    firmRows.add("L_DEPO", {header("Eski"), column("Kod", "DEPOKOD"), column("Yer", "YER")}, "01");
    EXPECT_EQ(build("L_Depo"), "Depo Listesi | DEPOKOD");
    // Without a default the firm's "01" is used.
    db().exec("UPDATE YRAPHAR SET DEFRAP = ''");
    EXPECT_EQ(build("L_DEPO"), "Eski | DEPOKOD,YER");
    // No default and no firm "01": the delivered "01", although the firm has a "02".
    db().exec("DELETE FROM YRAPHAR WHERE RAPNO = '01'");
    EXPECT_EQ(build("L_DEPO"), "Depolar | DEPOKOD,DEPOADI");
}

TEST_F(ListeTest, HeaderOnlyLayoutInBothBuilders)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "YSAHA"});
    firm.copyDictionary({"DEPO", "KOLI"});
    Layouts(db(), "YRAPHARM").add("L_DEPO", {header("Depolar")});

    QString title = "Önceki", list = "eski";
    GridDef grid;
    u4ListeSahaYapBag(&grid, "L_DEPO", title, list, db());
    EXPECT_EQ(title, "Depolar");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(grid.columns.isEmpty());

    const QStringList depo{
        "DEPOKOD", "DEPOADI", "YER", "ILGILI", "STOKTIPI", "DEPOSIRA", "DETAY", "EKIPRENK", "BTNRENK"};
    GridDef view, banded;
    list = "eski";
    u4cxListeSahaYapBag(&view, &banded, "l_depo", title, list, db());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(fields(view), depo);
    EXPECT_EQ(fields(banded), depo);
    EXPECT_EQ(view.columns[1].caption, "DEPOADI");
    EXPECT_TRUE(view.viewOptions);
    EXPECT_TRUE(banded.viewOptions);

    // No layout at all: the title stays, the fields still come; a view not given gets none.
    GridDef only;
    title = "Önceki";
    u4cxListeSahaYapBag(nullptr, &only, "L_KOLI", title, list, db());
    EXPECT_EQ(title, "Önceki");
    EXPECT_EQ(fields(only), QStringList{"KOLIKODU"});
    u4ListeSahaYapBag(nullptr, "L_KOLI", title, list, db());
    EXPECT_EQ(title, "Önceki");
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ListeTest, ColumnShapesOfBothBuilders)
{
    firm.createTables({"YRAPHAR", "YRAPHARM"});
    Layouts(db(), "YRAPHARM")
        .add("L_STOK",
            {header("Stoklar"), {"", "Stok Kodu", "STOKKOD", 110, "   "},
                {"", "Tutar",
                    "(select sum(TUTAR) from STOKHAR where "
                    "STOKHAR.STOKKOD=STOK.STOKKOD) as xTutar",
                    90, "X", 2, "F"},
                {"", "Adet", "ADET AS SAYI", 60, "X", 0, "I"}, {"", "Bakiye", "XSTOKBAKIYE", 70, "X", QVariant(), "F"},
                {"", "Detay", "STOKDETAY", 200, "", 3, "T"}});
    session().TemaRenkleri.LISTECAPTEXT = 0x112233;
    session().TemaRenkleri.LISTEZEMIN = 0x445566;

    GridDef grid;
    GridColumnDef before;
    before.caption = "Önceden";
    before.fieldName = "VAR";
    grid.columns << before;
    QString title, list;
    u4ListeSahaYapBag(&grid, "L_STOK", title, list, db());
    EXPECT_EQ(fields(grid), (QStringList{"VAR", "STOKKOD", "XTUTAR", "ADET AS SAYI", "XSTOKBAKIYE", "STOKDETAY"}));
    EXPECT_TRUE(list.startsWith("STOKKOD,(select sum(TUTAR) from STOKHAR where "
                                "STOKHAR.STOKKOD=STOK.STOKKOD) as xTutar,"
                                "ADET AS SAYI,(select (COALESCE(SUM("))
        << list.toStdString();
    EXPECT_EQ(grid.color, 0x445566u);
    const GridColumnDef& kod = grid.columns[1];
    EXPECT_EQ(kod.caption, "Stok Kodu");
    EXPECT_EQ(kod.width, 110);
    EXPECT_FALSE(kod.totalled); // TOPLAM of spaces
    EXPECT_EQ(kod.titleFontSize, 9);
    EXPECT_TRUE(kod.titleBold);
    EXPECT_EQ(kod.titleColor, 0x112233u);
    EXPECT_TRUE(grid.columns[2].totalled);
    EXPECT_FALSE(grid.columns[2].totalDecimals); // the standard grid has no total format
    EXPECT_FALSE(grid.columns[5].richText);

    GridDef view, banded;
    u4cxListeSahaYapBag(&view, &banded, "L_STOK", title, list, db());
    EXPECT_TRUE(banded.columns.isEmpty()); // columns go to the plain view
    ASSERT_EQ(view.columns.size(), 5);
    EXPECT_TRUE(view.footerVisible);
    EXPECT_FALSE(banded.footerVisible);
    struct Expect {
        bool totalled;
        const char* format;
        bool rich;
    } expect[]
        = {{false, "", false}, {true, ",0.00", false}, {true, ",0", false}, {true, "", false}, {false, "", true}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.columns[i].totalled, expect[i].totalled);
        EXPECT_EQ(view.columns[i].totalFormat, expect[i].format);
        EXPECT_EQ(view.columns[i].richText, expect[i].rich);
        EXPECT_EQ(view.columns[i].titleFontSize, 0);
    }
    EXPECT_EQ(view.columns[1].totalDecimals, 2);

    // Only the plain view's lookup ignores case.
    EXPECT_EQ(u4cxKolonNo(view, "xtutar"), 1);
    EXPECT_EQ(u4cxKolonNo(view, "stokdetay"), 4);
    EXPECT_EQ(u4cxBandKolonNo(view, "xtutar"), -1);
    EXPECT_EQ(u4cxBandKolonNo(view, "XTUTAR"), 1);
    EXPECT_EQ(u4GridKolonNo(grid, "stokkod"), -1);
    EXPECT_EQ(u4GridKolonNo(grid, "STOKKOD"), 1);
    EXPECT_EQ(u4GridKolonNo(grid, "YOK"), -1);
    u4GridKolonTemizle(grid);
    EXPECT_TRUE(grid.columns.isEmpty());
    session().TemaRenkleri = TemaRenk();
}

TEST_F(ListeTest, RevisionListsReadTheLogTable)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "YSAHA", "KART", "CARIHAR"});
    createRevisionTable("KART");
    Layouts(db(), "YRAPHARM")
        .add("L_KART",
            {header("Cari Kartlar"), column("Cari Kodu", "KODU"), column("Firma", "FIRMA"),
                column("Üst Firma", "XYETKILIFIRMA"), column("Bakiye", "XCARIBAKIYE"),
                column("Uzun Ad", "(select KART.FIRMA || '*') AS UZUN")});
    insertRow(db(), "KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd"}});
    insertRow(db(), "KART_LOG",
        {{"LOGREFNO", 1}, {"LOGREFNOUST", 0}, {"LOGUSER", "99"},
            {"LOGTARIH", QDateTime(QDate(2026, 2, 1), QTime(10, 0))}, {"LOGTIP", "U"}, {"KODU", "K2"},
            {"FIRMA", "Eski Ad"}, {"USTKODU", "K1"}});
    insertRow(db(), "CARIHAR", {{"CREFNO", 1}, {"KODU", "K2"}, {"BA", "A"}, {"TUTARTL", 12.5}});

    GridDef grid;
    QString title, list;
    u4ListeSahaYapBag(&grid, "l_kart_log", title, list, db());
    EXPECT_EQ(title, "Cari Kartlar");
    EXPECT_EQ(fields(grid),
        (QStringList{
            "LOGREFNO", "LOGUSER", "LOGTARIH", "LOGTIP", "KODU", "FIRMA", "XYETKILIFIRMA", "XCARIBAKIYE", "UZUN"}));
    EXPECT_EQ(grid.columns[1].caption, "İşlemi Yapan");
    EXPECT_EQ(grid.columns[2].width, 120);
    EXPECT_TRUE(grid.columns[3].titleBold);
    EXPECT_FALSE(list.contains("KART.")) << list.toStdString();
    Query q(db(), "select " + list + " from KART_LOG");
    q.exec();
    ASSERT_TRUE(q.next()) << list.toStdString();
    EXPECT_EQ(q.text("LOGTIP"), "Düzeltme");
    EXPECT_EQ(q.text("LOGUSER"), "99");
    EXPECT_EQ(q.text("XYETKILIFIRMA"), "Alfa Ltd");
    EXPECT_NEAR(q.value("XCARIBAKIYE").toDouble(), 12.5, 1e-9);
    EXPECT_EQ(q.text("UZUN"), "Eski Ad*");

    // Without a grid the list has no revision columns.
    QString bare;
    u4ListeSahaYapBag(nullptr, "L_KART_LOG", title, bare, db());
    EXPECT_TRUE(bare.startsWith("KODU,FIRMA,")) << bare.toStdString();
    EXPECT_FALSE(bare.contains("LOGREFNO"));
    // The DevExpress builder knows no revision lists: "L_KART_LOG" is a layout of its own.
    GridDef view;
    u4cxListeSahaYapBag(&view, nullptr, "L_KART_LOG", title, bare, db());
    EXPECT_TRUE(bare.isEmpty());
}

// The delivered layouts of the definition file: every one's list runs on its table, and its bound
// fields are the columns the statement returns.
TEST_F(ListeTest, DeliveredLayoutsRunOnTheirTables)
{
    auto sys = vx::testing::openSysdef();
    QMap<QString, int> codes;
    {
        Query q(*sys,
            "select RKODU, count(*) from YRAPHARM where SECDIZ='L' group "
            "by RKODU order by RKODU");
        q.exec();
        while (q.next()) codes.insert(q.text("RKODU"), q.value(1).toInt());
    }
    for (const char* c : {"L_OKOD", "L_YOKOD", "L_SEMT", "L_SEHIR", "L_KOY", "L_DEPO", "L_STOKFIYATKOD", "L_KOLI",
             "L_STOKRAF", "L_STOKLOT", "L_ODEMESEKLI", "L_KARTADRES", "L_KARTTELEFON", "L_KART", "L_STOK", "L_PERS",
             "L_DOVIZ", "L_KUR", "L_KULLAN", "L_DONEM", "L_BELGE"})
        EXPECT_GT(codes.value(c), 1) << c;
    // The record history list and the warehouse balance list lay out statements of their own, not tables.
    EXPECT_GT(codes.take("L_LOGLIST"), 1);
    EXPECT_GT(codes.take("L_SORDEPODURUM"), 1);
    // The serial tracking list and the serials in hand are statements of their own too.
    for (const char* c : {"L_STOKHAR_SER", "L_TMPSERINO"}) EXPECT_GT(codes.take(c), 1) << c;
    // The system card's life-limited parts join the parts with the card and computed columns.
    EXPECT_GT(codes.take("L_OTAKIP4"), 1);
    // The service card's life-limited parts join the parts with their system cards.
    EXPECT_GT(codes.take("L_OTAKIP2"), 1);
    // The life-limited parts lists join the parts with their accounts and systems.
    for (const char* c : {"L_OTAKIP5", "L_OTAKIP6", "L_OTAKIP7"}) EXPECT_GT(codes.take(c), 1) << c;
    // The reading list of one system joins the readings with their lines.
    EXPECT_GT(codes.take("L_NUMARATORH2"), 1);
    // The visit a maintenance slip closes is picked from a join of the visits with their contracts.
    EXPECT_GT(codes.take("L_TMPBTAKSEC"), 1);
    // The survey sheets are reshaped grids: one row a question, columns of their own.
    for (const char* c : {"L_SORUFORMH", "L_SORUFORMH_ANKET"}) EXPECT_GT(codes.take(c), 1) << c;
    // The service-survey query lists slips with their customers.
    EXPECT_GT(codes.take("L_KART2"), 1);
    // The trial balance lists its computed rows.
    EXPECT_GT(codes.take("L_MHMIZAN"), 1);
    // The voucher check lists the sums of a voucher's lines.
    EXPECT_GT(codes.take("L_MHFISH_TOPLAM"), 1);
    // The account's movements, the card's contact persons and the SMS template fields list
    // rows of CARIHAR and KART.
    for (const char* c : {"L_CARIHAR2", "L_KARTYETKILI", "L_KART_MAILMERGE"}) EXPECT_GT(codes.take(c), 1) << c;
    // The stock card's package items and fault codes: a memory table with a name column, a joined statement.
    for (const char* c : {"L_STOKPAKET", "L_STOKARZKOD2"}) EXPECT_GT(codes.take(c), 1) << c;
    // The stock count's lines: a memory table with the item's name.
    EXPECT_GT(codes.take("L_SAYIM"), 1);
    // The recipe's line grid shows the components' names and descriptions from their cards.
    EXPECT_GT(codes.take("L_RECH"), 1);
    // The production planning lists lay out a query of the recipe lines and lists held in memory.
    for (const char* c : {"L_EMIRRECH", "L_EMIRRECH2", "L_SIPH2URET", "L_EMIR2"}) EXPECT_GT(codes.take(c), 1) << c;
    // The price-update lists are listed by a code of their own over FGUNCELLEM.
    EXPECT_GT(codes.take("L_LGUNCELLEM"), 1);
    // The stock-document form's line grids: STOKHAR lines with the form's item and project lookups.
    for (const char* c : {"L_FATDET", "L_DEPOTRANSDET", "L_RAFTRANSDET", "L_UREISLEMDET", "L_SARFFISIDET"})
        EXPECT_GT(codes.take(c), 1) << c;
    // The waybill form's line grid: STOKHAR lines with the form's item and project lookups.
    EXPECT_GT(codes.take("L_IRSDET"), 1);
    // The periodic FIFO inventory and the profit-and-loss list show computed rows per card.
    for (const char* c : {"L_STOKFIFO", "L_STOKKARZARAR"}) EXPECT_GT(codes.take(c), 1) << c;
    // The cost window of a document lists its computed rows per line.
    EXPECT_GT(codes.take("L_STOKMALIYET"), 1);
    // The service bonus codes' list: SERPRIMKOD rows under a layout name of their own.
    EXPECT_GT(codes.take("L_SERVISPRIMKOD"), 1);
    // The time to sell and the total sales figures: computed rows per card, the latter grouped lines.
    for (const char* c : {"L_STOKORTSATSURE", "L_STOK_TOPLAMSATRAKAM", "L_STOK_TOPLAMSATRAKAMCARI"})
        EXPECT_GT(codes.take(c), 1) << c;
    // The order form's line grid: SIPH lines with the form's item lookups and computed quantities.
    EXPECT_GT(codes.take("L_SIPDET"), 1);
    // The order operations: order lines with their order's, item's and stock figures (statements of their own).
    for (const char* c : {"L_SIPDET3", "L_SIPDET4", "L_SIPDET5"}) EXPECT_GT(codes.take(c), 1) << c;
    // The stock comparison: order or quotation lines with their header, stock card and stock figures.
    EXPECT_GT(codes.take("L_STOKTEKLIST"), 1);
    // The money vouchers' line grids: BANKAH and CARIHAR lines with their debit and credit columns.
    for (const char* c : {"L_BANKAHFIS", "L_CARIHARTOPLU"}) EXPECT_GT(codes.take(c), 1) << c;
    // The cheque picker's rows and the cheque movement list are statements of their own.
    for (const char* c : {"L_CEKKART", "L_CEKLST"}) EXPECT_GT(codes.take(c), 1) << c;
    // The quotation's line grid (TEKHAR with the form's lookups) and the product picker's stock lists
    // with the picker's own quantity column.
    for (const char* c : {"L_TEKHAR", "L_STOKSIPARIS", "L_STOKTEKLIF"}) EXPECT_GT(codes.take(c), 1) << c;
    // The expense lines of a new document (MASRAFH with the code's name), the expense board and the
    // loan tracking list (statements of their own).
    for (const char* c : {"L_MASRAFGIRIS", "L_MASRAFYONETIM", "L_KRH2"}) EXPECT_GT(codes.take(c), 1) << c;
    // The request lines with their product names, the request board and the price-request lines
    // with their product columns (statements of their own).
    for (const char* c : {"L_TALEPGIRIS", "L_TALEPYONETIM", "L_FIYATTALEPH"}) EXPECT_GT(codes.take(c), 1) << c;
    // The cash-flow results and the payment-plan follow-up (statements of their own).
    for (const char* c : {"L_NAKITAKISI", "L_NAKITAKISI_HAFTA", "L_NAKITAKISI_AY", "L_ODEMEPLN2LIST"})
        EXPECT_GT(codes.take(c), 1) << c;
    // The integration's listings lay out statements of their own over the movement tables.
    for (const char* c : {"L_MHENTCARI", "L_MHENTBANKA", "L_MHENTCEKB", "L_MHENTKKM", "L_MHENTFAT", "L_MHENTSENB"})
        EXPECT_GT(codes.take(c), 1) << c;
    // The BA/BS form's lines: EBEYANNAMEH rows held in memory.
    EXPECT_GT(codes.take("L_BEYANH"), 1);
    // The quotation lines of the activity list with their product name, and the turnover ranking's
    // grouped accounts.
    for (const char* c : {"L_TEKHARAKT", "L_CARICIROSIRA"}) EXPECT_GT(codes.take(c), 1) << c;
    // The manager dashboard's grids: label and value rows of its own statements.
    for (const char* c : {"L_YKTAH", "L_YKFAT", "L_YKSIP", "L_YKTEK", "L_YKKAR"}) EXPECT_GT(codes.take(c), 1) << c;
    // The tasks of a meeting or an action: ISTAKIP rows under a layout name of their own.
    EXPECT_GT(codes.take("L_ISTAKIP2"), 1);
    // The suggested and used materials of a customer: two line tables joined with their cards.
    EXPECT_GT(codes.take("L_STOKHAR_ARZO2"), 1);
    // The training's participant grids by kind: EGITIMKH rows.
    for (const char* c : {"L_EGITIMKH_P", "L_EGITIMKH_K"}) EXPECT_GT(codes.take(c), 1) << c;
    // The time-sheet lines with the project's name, and the planning grid over the open projects.
    for (const char* c : {"L_TEKPRJSH", "L_TEKPROJEPLN"}) EXPECT_GT(codes.take(c), 1) << c;
    // The opportunity's lines: FIRSATH rows held in memory with their stock and currency names.
    EXPECT_GT(codes.take("L_FIRSATH"), 1);
    // The technician planner's list: slips or activities of the days and technicians shown.
    for (const char* c : {"L_ARZISPLAN", "L_GORUS_ISPLAN"}) EXPECT_GT(codes.take(c), 1) << c;
    // The repeated service calls grouped per customer or per system, the bonus entries with their
    // names, the black-list matches with their systems and the unvisited maintenance visits.
    for (const char* c : {"L_ARZTEKRAR_K", "L_ARZTEKRAR_T", "L_SERVISPRIM", "L_TEKNIKT_KLST2", "L_BAKIMSEC"})
        EXPECT_GT(codes.take(c), 1) << c;
    // The activity report, the contracts not renewed, the contacts' special days and the firm
    // statistics' twelve tables: statements of their own.
    for (const char* c : {"L_GORUSMELER2", "L_BTAKIPM2", "L_KARTYETKILI2", "L_PAZDURUM1", "L_PAZDURUM2", "L_PAZDURUM3", "L_PAZDURUM4", "L_PAZDURUM5", "L_PAZDURUM6", "L_PAZDURUM7", "L_PAZDURUM8", "L_PAZDURUM9", "L_PAZDURUM10", "L_PAZDURUM11", "L_PAZDURUM12"})
        EXPECT_GT(codes.take(c), 1) << c;

    QStringList tables{"YRAPHAR", "YRAPHARM", "KART", "STOK", "STOKHAR", "CARIHAR", "PERS", "DEPO"};
    for (auto it = codes.begin(); it != codes.end(); ++it)
        if (!tables.contains(it.key().mid(2))) tables << it.key().mid(2);
    firm.createTables(tables);
    createRevisionTable("KART");
    {
        Query src(*sys, "select * from YRAPHARM");
        src.exec();
        const QStringList cols = db().columnNames("YRAPHARM");
        QStringList marks;
        for (const QString& c : cols) marks << u':' + c;
        Query ins(db(), QStringLiteral("insert into YRAPHARM (%1) values (%2)").arg(cols.join(u','), marks.join(u',')));
        while (src.next()) {
            for (const QString& c : cols) ins.bind(c, src.value(c));
            ins.exec();
        }
    }
    insertRow(db(), "KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd"}});
    insertRow(db(), "CARIHAR", {{"CREFNO", 1}, {"KODU", "K1"}, {"BA", "A"}, {"TUTARTL", 10}});

    QStringList codeList = codes.keys();
    codeList << "L_KART_LOG";
    for (const QString& code : codeList) {
        SCOPED_TRACE(code.toStdString());
        for (bool cx : {false, true}) {
            if (cx && code.endsWith("_LOG")) continue;
            GridDef grid;
            QString title, list;
            if (cx)
                u4cxListeSahaYapBag(&grid, nullptr, code, title, list, db());
            else
                u4ListeSahaYapBag(&grid, code, title, list, db());
            EXPECT_FALSE(title.isEmpty());
            ASSERT_FALSE(list.isEmpty());
            Query q(db(), "select " + list + " from " + code.mid(2));
            q.exec();
            for (const GridColumnDef& s : grid.columns) {
                EXPECT_GE(q.columnIndex(s.fieldName), 0) << s.fieldName.toStdString();
                EXPECT_FALSE(s.caption.isEmpty());
                EXPECT_GT(s.width, 0);
            }
            if (code == "L_KART") {
                ASSERT_TRUE(q.next());
                EXPECT_NEAR(q.value("XCARIBAKIYE").toDouble(), 10, 1e-9);
            }
        }
    }
}

// A firm's layout column that is neither a field of the list's table, nor a computed lookup, nor a
// delivered column is left out of the list with a message, and refused when a design is saved.
TEST_F(ListeTest, UnknownLayoutColumnsAreLeftOutAndRefused)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "YSAHA", "KART", "KULLAN", "CARIHAR"});
    Layouts(db(), "YRAPHARM").add("L_KART", {header("Cariler"), column("Kodu", "KODU")});
    insertRow(db(), "KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd"}});
    insertRow(db(), "KULLAN", {{"KNO", "99"}, {"SIFRE", "GIZLI"}});
    const char* const bad[] = {
        "(select SIFRE from KULLAN where KNO='99') AS XPW",
        "KODU; DELETE FROM KART",
        "SIFRE",
        "XYOKBOYLE",
        "xfirma",
    };
    QList<LayoutRow> rows{header("Benim"), column("Kodu", "kodu"), column("Firma", " FIRMA "),
        column("Bakiye", "XCARIBAKIYE")};
    for (const char* b : bad) rows << column("Kötü", b);
    Layouts(db(), "YRAPHAR").add("L_KART", rows);

    vx::testing::ScriptedDialogHost dialogs;
    const QString message = QStringLiteral("Liste dizaynındaki şu sütunlar tanımlı olmadığından listeye alınmadı:\r\n"
                                           "(select SIFRE from KULLAN where KNO='99') AS XPW\r\nKODU; DELETE FROM KART\r\n"
                                           "SIFRE\r\nXYOKBOYLE\r\nxfirma");
    for (bool cx : {false, true}) {
        SCOPED_TRACE(cx ? "DevExpress" : "standard");
        dialogs.clear();
        GridDef grid;
        QString title, list;
        if (cx) u4cxListeSahaYapBag(&grid, nullptr, "L_KART", title, list, db());
        else u4ListeSahaYapBag(&grid, "L_KART", title, list, db());
        EXPECT_EQ(fields(grid), (QStringList{"kodu", " FIRMA ", "XCARIBAKIYE"}));
        EXPECT_FALSE(list.contains("KULLAN"));
        EXPECT_EQ(dialogs.texts(), QStringList{message});
        Query q(db(), "select " + list + " from KART");
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), "Alfa Ltd");
        EXPECT_EQ(q.columnCount(), 3);
    }
    EXPECT_EQ(db().scalar("select count(*) from KART").toInt(), 1);

    // Saving a design: the first column that is not allowed is refused.
    const ListColumnCheck check(db(), "l_kart");
    EXPECT_TRUE(check.allows("FIRMA") && check.allows("XFIRMA") && check.allows("kodu"));
    dialogs.clear();
    EXPECT_NO_THROW(check.refuseUnknown({"KODU", "XCARIBAKIYE"}));
    EXPECT_THROW(check.refuseUnknown({"KODU", "(select SIFRE from KULLAN) AS X", "SIFRE"}), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Hatalı bilgi girdiniz.\r\n\"(select SIFRE from KULLAN) AS X\" sütunu bu "
                                           "listenin tablosunda bir alan ya da tanımlı bir hesaplanan sütun değil."});
    // A revision list checks the fields of its base table.
    EXPECT_TRUE(ListColumnCheck(db(), "L_KART_LOG").allows("FIRMA"));
}

// Every delivered list layout, copied into the firm's own table as the design list does, still
// builds whole and without a message: its columns are fields of its table or computed lookups,
// and the statement lists of their own pass as delivered columns.
TEST_F(ListeTest, EveryDeliveredLayoutPassesTheColumnCheck)
{
    auto sys = vx::testing::openSysdef();
    QMap<QString, QStringList> delivered;
    {
        Query q(*sys, "select RKODU, SAHA from YRAPHARM where SECDIZ='L' and COALESCE(SECTIP,'')<>'M' order by RAPHARNO");
        q.exec();
        while (q.next()) delivered[q.text("RKODU")] << q.text("SAHA");
    }
    ASSERT_GT(delivered.size(), 20);
    const QStringList own{"YRAPHAR", "YRAPHARM", "NOLAR", "YSAHA"};
    firm.createTables(own);
    QStringList tables;
    for (const QString& code : delivered.keys())
        if (!own.contains(code.mid(2))) tables << code.mid(2);
    firm.copyDictionary(tables);
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "SECDIZ='L'");
    vx::testing::SessionScope scope(db(), "99");
    ASSERT_GT(u4DizaynKopyala(QString()), 100);

    // These lists lay out statements of their own or rows of another table: their columns
    // pass as delivered ones.
    const QStringList statements{"L_LOGLIST", "L_SORDEPODURUM", "L_CARIHAR2", "L_KARTYETKILI", "L_KART_MAILMERGE",
                                 "L_STOKHAR_SER", "L_TMPSERINO", "L_OTAKIP4", "L_SORUFORMH",
                                 "L_SORUFORMH_ANKET", "L_MHMIZAN", "L_STOKPAKET", "L_STOKARZKOD2", "L_KART2",
                                 "L_LGUNCELLEM",
                                 "L_FATDET", "L_DEPOTRANSDET", "L_RAFTRANSDET", "L_UREISLEMDET",
                                 "L_SARFFISIDET", "L_STOKFIFO", "L_STOKKARZARAR", "L_SIPDET",
                                 "L_BANKAHFIS", "L_CARIHARTOPLU",
                                 "L_MASRAFGIRIS", "L_MASRAFYONETIM", "L_KRH2",
                                 "L_NAKITAKISI", "L_NAKITAKISI_HAFTA", "L_NAKITAKISI_AY", "L_ODEMEPLN2LIST",
                                 "L_NUMARATORH2", "L_SAYIM", "L_RECH", "L_STOKMALIYET",
                                 "L_STOKORTSATSURE", "L_STOK_TOPLAMSATRAKAM", "L_STOK_TOPLAMSATRAKAMCARI",
                                 "L_CEKKART", "L_CEKLST",
                                 "L_TEKHAR", "L_STOKSIPARIS", "L_STOKTEKLIF",
                                 "L_MHENTCARI", "L_MHENTBANKA", "L_MHENTCEKB", "L_MHENTKKM", "L_MHENTFAT",
                                 "L_MHENTSENB", "L_OTAKIP2",
                                 // The service contracts with their customer's name, the covered systems with their cards.
                                 "L_BTAKIPM", "L_BTAKIPMGH", "L_IRSDET",
                                 // The voucher check's sums of lines.
                                 "L_MHFISH_TOPLAM",
                                 // The visit pick of a maintenance slip: visits joined with their contracts.
                                 "L_TMPBTAKSEC",
                                 // The production planning lists.
                                 "L_EMIRRECH", "L_EMIRRECH2", "L_SIPH2URET", "L_EMIR2",
                                 // The service bonus codes: SERPRIMKOD rows under a layout name of their own;
                                 // the service slip's material lines with their stock and currency names.
                                 "L_SERVISPRIMKOD", "L_STOKHAR_ARZ", "L_STOKHAR_ARZO",
                                 // The order operations' lines with their computed figures.
                                 "L_SIPDET3", "L_SIPDET4", "L_SIPDET5",
                                 // The request lines, the request board and the price-request lines.
                                 "L_TALEPGIRIS", "L_TALEPYONETIM", "L_FIYATTALEPH",
                                 // The stock comparison's lines with their header, card and stock figures.
                                 "L_STOKTEKLIST",
                                 // The BA/BS form's lines held in memory.
                                 "L_BEYANH",
                                 // The activity list's quotation lines with their product name; the turnover
                                 // ranking's accounts grouped from the documents.
                                 "L_TEKHARAKT", "L_CARICIROSIRA",
                                 // The life-limited parts lists: parts joined with their accounts and systems.
                                 "L_OTAKIP5", "L_OTAKIP6", "L_OTAKIP7",
                                 // The manager dashboard's grids.
                                 "L_YKTAH", "L_YKFAT", "L_YKSIP", "L_YKTEK", "L_YKKAR",
                                 // The tasks of a meeting or an action: ISTAKIP rows.
                                 "L_ISTAKIP2",
                                 // The suggested and used materials of a customer.
                                 "L_STOKHAR_ARZO2",
                                 // The training's participant grids by kind, over EGITIMKH.
                                 "L_EGITIMKH_P", "L_EGITIMKH_K",
                                 // The time-sheet lines and the project planning grid.
                                 "L_TEKPRJSH", "L_TEKPROJEPLN",
                                 // The opportunity's lines held in memory with their stock and currency names.
                                 "L_FIRSATH",
                                 // The technician planner's list over ARZ or GORUSMELER.
                                 "L_ARZISPLAN", "L_GORUS_ISPLAN",
                                 // The repeated service calls grouped per customer or per system; the bonus
                                 // entries with their names; the black-list matches joined with their systems;
                                 // the unvisited maintenance visits held in memory.
                                 "L_ARZTEKRAR_K", "L_ARZTEKRAR_T", "L_SERVISPRIM", "L_TEKNIKT_KLST2", "L_BAKIMSEC",
                                 // The activity report with its account names, the contracts not renewed, the
                                 // contacts' special days and the twelve tables of the firm statistics.
                                 "L_GORUSMELER2", "L_BTAKIPM2", "L_KARTYETKILI2", "L_PAZDURUM1", "L_PAZDURUM2", "L_PAZDURUM3", "L_PAZDURUM4", "L_PAZDURUM5", "L_PAZDURUM6", "L_PAZDURUM7", "L_PAZDURUM8", "L_PAZDURUM9", "L_PAZDURUM10", "L_PAZDURUM11", "L_PAZDURUM12"};
    vx::testing::ScriptedDialogHost dialogs;
    for (auto it = delivered.cbegin(); it != delivered.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const Params code{{"R", it.key()}};
        if (!statements.contains(it.key())) {
            // Without the delivered rows: every column is a field of its table or a computed lookup.
            db().exec("DELETE FROM YRAPHARM WHERE RKODU=:R", code);
            const ListColumnCheck check(db(), it.key());
            for (const QString& saha : it.value()) EXPECT_TRUE(check.allows(saha)) << saha.toStdString();
            vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='" + it.key() + "'");
        }
        for (bool cx : {false, true}) {
            dialogs.clear();
            GridDef grid;
            QString title, list;
            if (cx) u4cxListeSahaYapBag(&grid, nullptr, it.key(), title, list, db());
            else u4ListeSahaYapBag(&grid, it.key(), title, list, db());
            EXPECT_EQ(grid.columns.size(), it.value().size());
            EXPECT_EQ(dialogs.texts(), QStringList());
        }
    }
}

// --- copies of the delivered designs -----------------------------------------------------

namespace {

QStringList designRows(Database& db, const char* code)
{
    QStringList out;
    Query q(db,
        "select RAPHARNO, SECTIP, SADI, SAHA, BOY, GETDEC, DEFRAP from "
        "YRAPHAR where RKODU=:R order by RAPHARNO");
    q.bind("R", code).exec();
    const auto text = [&](const char* c) {
        const QVariant v = q.value(c);
        return v.isNull() ? QStringLiteral("-") : v.toString();
    };
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(q.value(0).toInt())
                   .arg(text("SECTIP"), text("SADI"), text("SAHA"), text("BOY"), text("GETDEC"), text("DEFRAP"));
    return out;
}

} // namespace

TEST_F(ListeTest, DesignCopyNumbersFromTheCounterAndCopiesOneCodeAndGroup)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "NOLAR", "YSAHA"});
    vx::testing::SessionScope scope(db());
    Layouts(db(), "YRAPHARM")
        .add("L_DEPO", {header("Depolar"), {"", "Tutar", "TUTAR", 90, "X", 2}}, "01", "E")
        .add("L_KOLI", {header("Koliler")});
    insertRow(
        db(), "YRAPHARM", {{"RAPHARNO", 50}, {"RKODU", "L_DEPO"}, {"SECDIZ", "F"}, {"SECTIP", "M"}, {"SADI", "Form"}});
    insertRow(db(), "YRAPHAR", {{"RAPHARNO", 40}, {"RKODU", "ESKI"}, {"SECDIZ", "R"}});

    EXPECT_EQ(u4DizaynKopyala("RKODU='L_DEPO' and SECDIZ='L'"), 2);
    EXPECT_EQ(designRows(db(), "L_DEPO"), (QStringList{"41 M Depolar  0 - E", "42  Tutar TUTAR 90 2 "}));
    EXPECT_EQ(u4DizaynKopyala("L_KOLI", "L"), 1);
    EXPECT_EQ(designRows(db(), "L_KOLI"), QStringList{"43 M Koliler  0 - "});
    // The firm's copy is now the layout in use.
    QString title, list;
    u4ListeSahaYapBag(nullptr, "L_DEPO", title, list, db());
    EXPECT_EQ(list, "TUTAR");

    // Only the callers' form of a filter; values with quotes stay values.
    for (const char* bad : {"RKODU='L_DEPO'", "RKODU='L_DEPO' or SECDIZ='L'", "SECDIZ='L' and RKODU='L_DEPO'",
             "RKODU='L_DEPO' and SECDIZ='L'; delete from YRAPHAR", "RKODU=L_DEPO and SECDIZ=L",
             "RKODU='L_DEPO' and SECDIZ='L' or 1=1"}) {
        EXPECT_THROW(u4DizaynKopyala(QString::fromLatin1(bad)), DbError) << bad;
    }
    EXPECT_EQ(u4DizaynKopyala("RKODU='x'' or ''1''=''1' and SECDIZ='L'"), 0);
    EXPECT_EQ(db().scalar("select count(*) from YRAPHAR").toInt(), 4);
}

TEST_F(ListeTest, FailedDesignCopyLeavesNothing)
{
    firm.createTables({"YRAPHARM", "NOLAR"});
    // A firm table that refuses a row without a caption makes the third row fail.
    TableSchema yraphar = readTableSchema(*vx::testing::openSysdef(), "YRAPHAR");
    for (ColumnSchema& c : yraphar.columns)
        if (c.name == "SADI") c.notNull = true;
    createTable(db(), yraphar);
    Layouts(db(), "YRAPHARM").add("L_DEPO", {header("Depolar"), column("Kod", "DEPOKOD"), {"", "", "DEPOADI"}});
    db().exec("UPDATE YRAPHARM SET SADI = NULL WHERE SAHA = 'DEPOADI'");

    EXPECT_THROW(u4DizaynKopyalaBag("L_DEPO", "L", db()), DbError);
    EXPECT_EQ(db().scalar("select count(*) from YRAPHAR").toInt(), 0);
    EXPECT_FALSE(db().inTransaction());
    // The numbers the failed copy drew are given back.
    db().exec("UPDATE YRAPHARM SET SADI = 'Ad' WHERE SAHA = 'DEPOADI'");
    EXPECT_EQ(u4DizaynKopyalaBag("L_DEPO", "L", db()), 3);
    EXPECT_EQ(db().scalar("select min(RAPHARNO) from YRAPHAR").toInt(), 1);
}

TEST_F(ListeTest, DesignListCopiesOnceAndGetsEveryArgument)
{
    firm.createTables({"YRAPHAR", "YRAPHARM", "NOLAR"});
    vx::testing::SessionScope scope(db());
    Layouts(db(), "YRAPHARM").add("F_FATURA", {header("Fatura"), column("No", "EVRAKNO")});
    db().exec("UPDATE YRAPHARM SET SECDIZ = 'F'");

    // Nothing installed: nothing happens, nothing is copied.
    rapharm_maslisAc("F_FATURA", "F", nullptr, nullptr, nullptr, "FISNO", "K1", nullptr, 0, "", "A-1", 7, false);
    EXPECT_EQ(db().scalar("select count(*) from YRAPHAR").toInt(), 0);

    QList<RaporListesiArgs> shown;
    const auto design = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) { shown << a; });
    rapharm_maslisAc(
        "F_FATURA", "F", nullptr, nullptr, nullptr, "FISNO", "K1", nullptr, 3, "cikti.txt", "A-1", 7, true);
    rapharm_maslisAc("F_FATURA", "F", nullptr, nullptr, nullptr, "FISNO", "K1", nullptr, 0, "", "A-2", 8, false);
    EXPECT_EQ(db().scalar("select count(*) from YRAPHAR").toInt(), 2);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].RKodu, "F_FATURA");
    EXPECT_EQ(shown[0].SecDiz, "F");
    EXPECT_EQ(shown[0].KeyField, "FISNO");
    EXPECT_EQ(shown[0].CariKod, "K1");
    EXPECT_EQ(shown[0].CiktiTipi, 3);
    EXPECT_EQ(shown[0].DosyaAdi, "cikti.txt");
    EXPECT_EQ(shown[0].EvrakNo, "A-1");
    EXPECT_EQ(shown[0].DigerNo, 7);
    EXPECT_TRUE(shown[0].TxtCikti);
    EXPECT_EQ(shown[1].EvrakNo, "A-2");
}

// --- incremental search ------------------------------------------------------------------

namespace {

// One level of a grid: rows of cells, the focused row when the focus is at this level, details that
// show while their master is expanded.
class Level : public GridAraVeri {
public:
    Level(QStringList columns, QList<QStringList> rows) : m_columns(std::move(columns)), m_rows(std::move(rows)) { }
    int recordCount() const override { return int(m_rows.size()); }
    int columnOf(const QString& f) const override { return int(m_columns.indexOf(f)); }
    int columnCount() const override { return int(m_columns.size()); }
    QString value(int r, int c) const override { return m_rows[r][c]; }
    bool isFocused(int r) const override { return focusLevel && r == focused; }
    void focus(int r) override { focused = r; }
    GridAraVeri* expand(int r) override
    {
        if (!details.contains(r)) return nullptr;
        expanded.insert(r);
        return details[r];
    }
    void collapse(int r) override { expanded.remove(r); }

    int focused = -1;
    bool focusLevel = true; // the grid's focused view is at this level
    QMap<int, Level*> details;
    QSet<int> expanded;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

} // namespace

TEST(GridAra, OneLevel)
{
    const QList<QStringList> rows{{"A01", "Ankara Merkez"}, {"  B02", "İstanbul Kadıköy"}, {"ISP", "ısparta"},
        {"B03", "Bursa"}, {"C04", "izmir"}};
    struct Case {
        const char* name;
        int focused;
        const char* text;
        const char* field;
        bool all;
        bool next;
        bool found;
        int focusedAfter;
    } cases[] = {
        {"prefix from the focused row", 0, "b", "KOD", false, false, true, 1},
        {"the focused row itself", 1, " b0 ", "KOD", false, false, true, 1},
        {"next passes the focused row", 1, "b", "KOD", false, true, true, 3},
        {"wraps to the top", 3, "a", "KOD", false, false, true, 0},
        {"next and the focused row the only match", 0, "A0", "KOD", false, true, false, 0},
        {"no match", 2, "Z", "KOD", false, false, false, 2},
        {"prefix only in one column", 0, "Merkez", "AD", false, false, false, 0},
        {"all columns: anywhere in a cell", 0, "merkez", "KOD", true, false, true, 0},
        {"Turkish upper case: i and İ", 0, "istanbul", "AD", false, false, true, 1},
        {"Turkish upper case: ı and I", 0, "ısp", "KOD", false, false, true, 2},
        {"dotted i does not match dotless", 0, "isp", "KOD", false, false, false, 0},
        {"lower-case i in a cell", 2, "İZ", "AD", false, false, true, 4},
        {"no column of that field", 0, "A", "YOK", false, false, false, 0},
        {"no column but all columns", 1, "bursa", "YOK", true, false, true, 3},
        {"nothing focused: from the top", -1, "b", "KOD", false, true, true, 1},
    };
    for (const Case& c : cases) {
        Level level({"KOD", "AD"}, rows);
        level.focused = c.focused;
        EXPECT_EQ(u4GridAra(level, QString::fromUtf8(c.text), c.field, c.all, c.next), c.found) << c.name;
        EXPECT_EQ(level.focused, c.focusedAfter) << c.name;
    }
}

TEST(GridAra, MasterAndDetailLevels)
{
    Level masters({"KODU"}, {{"K1"}, {"K2"}, {"K3"}});
    Level d1({"SISNO"}, {{"S10"}, {"T11"}});
    Level d3({"SISNO"}, {{"S30"}, {"S11X"}});
    masters.details = {{0, &d1}, {2, &d3}};
    masters.focusLevel = false;
    masters.expanded.insert(0);
    d1.focused = 0; // the focus is in the detail of K1

    // The next match after the focused detail row is in K3's detail: K3 and its row get the focus.
    EXPECT_TRUE(u4GridAra(masters, "s11", "SISNO", false, true));
    EXPECT_EQ(d1.focused, 0);
    EXPECT_EQ(masters.focused, 2);
    EXPECT_EQ(d3.focused, 1);
    EXPECT_EQ(masters.expanded, QSet<int>{2}); // K1 searched and collapsed on the way

    // From there the focused row is the only match: not found, its master open again.
    d1.focused = -1;
    EXPECT_FALSE(u4GridAra(masters, "S11X", "SISNO", false, true));
    EXPECT_EQ(masters.expanded, QSet<int>{2});
    EXPECT_EQ(d3.focused, 1);
    // Without "next" it is found where it is.
    EXPECT_TRUE(u4GridAra(masters, "S11X", "SISNO", false, false));
    EXPECT_EQ(d3.focused, 1);

    // A master row matches on its own level.
    masters.focusLevel = true;
    masters.focused = 0;
    d3.focused = -1;
    EXPECT_TRUE(u4GridAra(masters, "k2", "KODU", false, false));
    EXPECT_EQ(masters.focused, 1);
}
