#include "reporting/formyazdir.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/tests/businessfixture.h"
#include "reporting/layout.h"
#include "framework/formregistry.h"

#include <QHash>

#include <cmath>
#include <memory>

// googletest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one. With it a failed comparison prints the text itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

// The tables a delivered layout's document comes from: lines, header, account.
struct Document {
    // Compared with RKODU of the layout row; a delivered code without an entry stops the test.
    const char* code;
    const char* detail;
    const char* master;
    // Records made for the detail dataset; together with XWIDTH they decide how many pages are
    // expected.
    int lines;
    // The names a form gives its print data besides the tables' (header, lines).
    const char* headName = nullptr;
    // Null means that the form offers the dataset under no extra name.
    const char* linesName = nullptr;
    // Columns the form's print queries add to the tables' (blank-separated).
    const char* headExtra = "";
    // Added as text fields of width 40 behind the table's own. They must exist because a layout
    // may name them although the table definition does not.
    const char* linesExtra = "";
};
// Searched by code, so the order here is free. The trailing members may be left out and then take
// their defaults; F_MHFISM uses all of them, F_FAT1 none.
const Document kDocuments[] = {
    {"F_FAT1", "STOKHAR", "STKFIS", 45},
    {"F_CAR1", "CARIHAR", "CARIHAR", 1},
    {"F_ODEMEPLNM", "ODEMEPLNH", "ODEMEPLNM", 45},
    {"F_KASAH1", "KASAH", "KASAH", 1},
    {"F_DEPOTRANS", "STOKHAR", "STKFIS", 45},
    {"F_UREISLEM", "STOKHAR", "STKFIS", 45},
    {"F_SARFFISI", "STOKHAR", "STKFIS", 45},
    {"F_SAYIM", "STOKHAR", "STKFIS", 45},
    {"F_MHFISM", "MHFISH", "MHFISM", 45, "qmhfism", "qmhfish", "XFISTURU", "XHESAPKODU HESAPADI"},
    {"F_BANKAHARTOPLU", "BANKAH", "BANKAHARM", 12},
    {"F_CARIHARTOPLU", "CARIHAR", "CARIHARM", 12},
    {"F_CEK1", "CEKM", "CEKB", 45},
    {"F_BAK1", "BTAKIPH", "BTAKIPM", 45},
    {"F_EMIR", "RECH", "EMIR", 45, nullptr, nullptr, "STOKADI", "STOKADI XEMIRADET XBAKIYE"},
    {"F_AKTIVITE", "STOKHAR_PRM", "GORUSMELER", 45},
    {"F_IRS1", "STOKHAR", "IRSM", 45},
    {"F_TALEP", "TALEP", "TALEP", 45},
    {"F_FIYATTALEP", "FIYATTALEPH", "FIYATTALEP", 45, nullptr, nullptr, "", "STOKADI"},
    {"F_SIP1", "SIPH", "SIPM", 45, nullptr, nullptr, "", "STOKADI"},
    {"F_TEK1", "TEKHAR", "TEKLIF", 45},
    {"F_ARZ1", "STOKHAR_ARZ", "ARZ", 45},
};

// Holds the definition database and builds datasets from it, so a document has the same fields,
// types and widths as its real table.
class DeliveredLayouts : public vx::testing::BusinessTest {
protected:
    DeliveredLayouts()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "KART", "CARIHAR"})
    {
    }

    // A dataset with the fields of the table as the definition file has them, `rows` rows of
    // plausible values (long texts wrap; the account code is the fixture's).
    std::unique_ptr<MemDataSet> document(const QString& table, int rows, const char* extra = "")
    {
        auto d = std::make_unique<MemDataSet>();
        const TableDef def = readTableDef(*sysdef, table);
        // A missing definition is reported but does not stop here: the dataset would then have
        // only the extra fields.
        EXPECT_FALSE(def.isEmpty()) << table.toStdString();
        // A field without a type is treated as text.
        for (const FieldDef& f : def.fields) d->addField(f.name, f.type().isNull() ? u'V' : f.type(), f.width);
        for (const QString& f : QString::fromLatin1(extra).split(u' ', Qt::SkipEmptyParts)) d->addField(f, u'V', 40);
        d->Open();
        for (int i = 0; i < rows; ++i) {
            DataSet::Row r;
            // Values go in by field position. Mixing record and field number keeps neighbours
            // different: record 2, field 6 of type F gives 1,25 + 8 % 7 = 2,25.
            for (int k = 0; k < d->fieldCount(); ++k) {
                const Field& f = d->field(k);
                switch (f.DataType.unicode()) {
                case u'F': r << 1.25 + (i + k) % 7; break;
                case u'I': r << (i + k) % 5; break;
                // One day per record, so 45 records run from 1 December 2026 to 14 January 2027
                // and cross a year.
                case u'D': r << QDateTime(QDate(2026, 12, 1).addDays(i), QTime(0, 0)); break;
                case u'R': r << QVariant(); break;
                default: {
                    // KODU must match the account and the movement inserted by the test; other
                    // texts name their field and record.
                    QString t = f.FieldName == QLatin1String("KODU") ? QStringLiteral("K1")
                                                                     : QStringLiteral("%1 satır %2 açıklaması").arg(f.FieldName).arg(i + 1);
                    // Eight repeats make 112 characters, long enough to wrap in a printed column.
                    if (f.FieldName == QLatin1String("STOKACIK")) t = QString(QStringLiteral("uzun açıklama ")).repeated(8);
                    // Cut to the field's width, as a real column would hold it; size 0 means no
                    // limit.
                    r << (f.Size > 0 ? t.left(f.Size) : t);
                }
                }
            }
            d->appendRow(r);
        }
        return d;
    }

    std::unique_ptr<Database> sysdef = vx::testing::openSysdef();
};

} // namespace

TEST_F(DeliveredLayouts, EveryDeliveredDocumentLayoutPrintsAFixtureDocument)
{
    // Only the document layouts are copied into the firm's database; the query below reads them
    // from there.
    vx::testing::copyDeliveredRows(db(), QStringLiteral("YRAPHARM"), QStringLiteral("SECDIZ='F'"));
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    insert("CARIHAR", {{"CREFNO", 1}, {"KODU", "K1"}, {"BA", "A"}, {"TUTARTL", 500.0}});
    QStringList bodies;
    // Takes the place of the mail form while `undo` lives. Returning null opens no window; the
    // page body is kept for the checks.
    ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QString body = o.ek.value("Govde").toString();
        bodies << body;
        return nullptr;
    });
    // The order by RAPHARNO fixes the order of `printed`, which is compared as a whole list at the
    // end.
    Query q(db(), QStringLiteral("select RKODU, RAPNO, XWIDTH from YRAPHARM where SECTIP='M' and SECDIZ='F' order by RAPHARNO"));
    q.exec();
    QStringList printed;
    while (q.next()) {
        const QString code = q.text(QStringLiteral("RKODU"));
        // Text-file layouts are written by the text output, Excel layouts fill a workbook: not printed.
        if (code == QLatin1String("F_STOKTXT") || code == QLatin1String("F_KARTTXT") || code == QLatin1String("F_XLSFAT1")
            || code == QLatin1String("F_RECXLS") || code == QLatin1String("F_EMIRXLS")
            || code == QLatin1String("F_IRSXLS") || code == QLatin1String("F_PERSXLS") || code == QLatin1String("F_TALEPXLS")
            || code == QLatin1String("F_FIYATTALEPXLS"))
            continue;
        // The order's and the quotation's Excel and text layouts neither.
        if (code == QLatin1String("F_SIPXLS") || code == QLatin1String("F_TEKXLS") || code == QLatin1String("F_TEKTXT"))
            continue;
        // Needed like the skips above: the code has no entry in kDocuments, so the search below
        // would stop the test.
        if (code == QLatin1String("F_ARZXLS")) continue;
        const Document* doc = nullptr;
        for (const Document& d : kDocuments)
            if (code == QLatin1String(d.code)) doc = &d;
        ASSERT_NE(doc, nullptr) << "no fixture for " << code.toStdString();
        // PrintOwner gets bare pointers, so the three datasets are declared before it and outlive
        // it in each round.
        const std::unique_ptr<MemDataSet> lines = document(QString::fromLatin1(doc->detail), doc->lines, doc->linesExtra);
        const std::unique_ptr<MemDataSet> head = document(QString::fromLatin1(doc->master), 1, doc->headExtra);
        const std::unique_ptr<MemDataSet> account = document(QStringLiteral("KART"), 1);
        PrintOwner owner;
        owner.dataSets = {{QString::fromLatin1(doc->master), head.get()}, {QStringLiteral("KART"), account.get()}};
        // The same dataset is offered a second time under the form's own name, for example MHFISM
        // also as "qmhfism".
        if (doc->headName) owner.dataSets.append({QString::fromLatin1(doc->headName), head.get()});
        if (doc->linesName) owner.dataSets.append({QString::fromLatin1(doc->linesName), lines.get()});
        // Both records are emptied for each layout, since the page and message counts below are
        // per layout.
        bodies.clear();
        dialogs.clear();
        FormYazdir(code, q.text(QStringLiteral("RAPNO")), lines.get(), head.get(), account.get(), QStringLiteral("KODU"),
                   QStringLiteral("K1"), &owner, QStringLiteral("M"), 0);
        // XWIDTH is the number of lines per page; below 1 all lines go on one page. With 45 lines
        // and XWIDTH 20 the result is 2,25, rounded up to 3 pages.
        const int perPage = q.value(QStringLiteral("XWIDTH")).toInt() < 1 ? doc->lines : q.value(QStringLiteral("XWIDTH")).toInt();
        const int pages = int(std::ceil(double(doc->lines) / perPage));
        EXPECT_EQ(bodies.size(), pages) << code.toStdString();
        for (const QString& b : bodies) EXPECT_TRUE(b.contains(QStringLiteral("Vorta Ltd."))) << code.toStdString();
        // One message is expected between two pages, so a document of one page shows none.
        EXPECT_EQ(dialogs.texts().size(), pages - 1) << code.toStdString();
        printed << code;
    }
    // Guards against layouts being skipped or lost: without it, an empty query would pass.
    EXPECT_EQ(printed, QStringList({"F_ARZ1", "F_CAR1", "F_ODEMEPLNM", "F_FAT1", "F_KASAH1", "F_MHFISM", "F_DEPOTRANS", "F_UREISLEM", "F_SARFFISI", "F_SAYIM",
                                    "F_BANKAHARTOPLU", "F_CARIHARTOPLU", "F_CEK1", "F_IRS1", "F_EMIR", "F_SIP1", "F_TEK1", "F_TALEP", "F_FIYATTALEP", "F_AKTIVITE", "F_BAK1"}));
}

namespace {

// Reference and document numbers are whole numbers: a delivered list column of one is typed
// "I", so the grid shows "1" and not "1,00".
TEST_F(DeliveredLayouts, ListColumnsOfNumbersAreTypedWhole)
{
    // Reads the delivered definitions directly; the firm's database plays no part here.
    Query q(*sysdef, QStringLiteral("SELECT RKODU, SADI, SAHA, TIP FROM YRAPHARM WHERE SECDIZ = 'L' AND TIP = 'F'"));
    q.exec();
    int floats = 0;
    while (q.next()) {
        ++floats;
        // Column 2 is SAHA, the field name, trimmed because its ending is tested.
        const QString saha = q.value(2).toString().trimmed();
        EXPECT_FALSE(saha.endsWith(QLatin1String("NO")) || saha == QLatin1String("AFIS"))
            << q.value(0).toString().toStdString() << " " << q.value(1).toString().toStdString() << " " << saha.toStdString();
    }
    // Shows that the query really found amount columns; with no rows the loop would have checked
    // nothing.
    EXPECT_GT(floats, 100); // amounts and quantities stay "F"
}

} // namespace
