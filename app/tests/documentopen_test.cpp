// The four trade documents open by their class name through the form registry, with the
// options of the call: one document by number shows that document alone, a new record opens
// on an empty header of the kind.
#include "app/tests/demofirm.h"
#include "core/db/database.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"


#include <string_view>

using namespace vx;
using vx::testing::describe;
using vx::testing::settle;

namespace {

// One row per form: the class to open, where its header is stored and what the screen has to show.
// The opener's kind and the stored kind are separate because Turetimhar is opened as "04" while
// its rows carry "Satış".
struct Document {
    const char* formClass;
    const char* table;
    const char* key;
    const char* kind;   // the opener's kind
    const char* stored; // FISTURU of the kind's rows
    const char* title;
};

const Document kDocuments[] = {
    {"Tfirsaliye", "IRSM", "FISNO", "Satış", "Satış", "Satış İrsaliyesi"},
    {"Turetimhar", "STKFIS", "FISNO", "04", "Satış", "Satış"},
    {"Tfsiparis", "SIPM", "SIPNO", "Alınan", "Alınan", "Alınan Siparişler"},
    {"Tfteklif", "TEKLIF", "FISNO", "Verilen", "Verilen", "Satış Teklif Yönetimi"},
};

// Two records per kind: 9002 is the one asked for, and 9001 would turn up in the list if the form
// did not restrict it.
constexpr double kFirst = 9001, kShown = 9002;

class DocumentOpen : public vx::testing::DemoLogin {
protected:
    void SetUp() override
    {
        DemoLogin::SetUp();
        login();
        // Drops whatever the login showed, so that later checks see messages of the opening alone.
        host->clear();
        db().exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('C900', 'K', 'Belge Ltd')");
        // Four kinds with two numbers each give eight headers. EVRAKNO is built from the number,
        // so 9002 is stored with "B-9002", which the first test reads back.
        for (const Document& d : kDocuments)
            for (double no : {kFirst, kShown})
                db().exec(QStringLiteral("INSERT INTO %1 (%2, FISTURU, EVRAKNO, KODU, TARIH) "
                                         "VALUES (:N, :T, :E, 'C900', :D)")
                              .arg(QLatin1String(d.table), QLatin1String(d.key)),
                          {{"N", no}, {"T", QString::fromUtf8(d.stored)}, {"E", QStringLiteral("B-%1").arg(no)},
                           {"D", session().OturumTarihi}});
    }
    // Valid only after login(), which brings the connection; SetUp calls it before the first use.
    Database& db() { return *dbDeri().DBConn; }

    // The declared form opened by name; closed unsaved at the end of the test.
    TfBaseFormDBM* open(const Document& d, const FormOptions& o)
    {
        QWidget* w = openDeclaredForm(QString::fromLatin1(d.formClass), o);
        settle();
        // The cast of a null pointer is null as well, so a form that did not open and one of
        // another class fail the same check, with the dialog texts as the hint.
        auto* f = qobject_cast<TfBaseFormDBM*>(w);
        EXPECT_NE(f, nullptr) << d.formClass << ' ' << describe(*host).toStdString();
        return f;
    }
    static bool listShown(TfBaseFormDBM& f)
    {
        // Asks for the tab and not for the page widget, since a page behind the current one is
        // hidden even while its tab can be reached.
        return f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet2));
    }
    static QStringList listed(TfBaseFormDBM& f, const char* key)
    {
        QStringList out;
        // Walks the form's own query and leaves it at the end, so a caller must not count on the
        // current row afterwards. A missing or closed query gives an empty list, which fails the
        // comparison with "9002".
        DataSet* q = f.qry;
        if (!q || !q->Active()) return out;
        for (q->First(); !q->Eof(); q->Next()) out << QString::number(q->FieldByName(QLatin1String(key)).asFloat());
        return out;
    }
};

TEST_F(DocumentOpen, OneDocumentByNumberShowsItAloneOnItsEntryPage)
{
    for (const Document& d : kDocuments) {
        SCOPED_TRACE(d.formClass);
        host->clear();
        TfBaseFormDBM* f = open(d, {.tur = QString::fromUtf8(d.kind), .no = kShown});
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(d.title));
        EXPECT_FALSE(listShown(*f));
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
        EXPECT_EQ(f->master().FieldByName(QLatin1String(d.key)).asFloat(), kShown);
        EXPECT_EQ(f->master().FieldByName(QStringLiteral("EVRAKNO")).asString(), "B-9002");
        EXPECT_EQ(listed(*f, d.key), QStringList{"9002"});
    }
}

TEST_F(DocumentOpen, ANewRecordOpensAnEmptyHeaderOfTheKind)
{
    for (const Document& d : kDocuments) {
        SCOPED_TRACE(d.formClass);
        host->clear();
        TfBaseFormDBM* f = open(d, {.yeni = true, .tur = QString::fromUtf8(d.kind)});
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(d.title));
        EXPECT_EQ(f->master().State(), DataSetState::Insert);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
        // For Turetimhar this shows the translation: opened as "04", the new header has to carry
        // "Satış".
        EXPECT_EQ(f->master().FieldByName(QStringLiteral("FISTURU")).asString(), QString::fromUtf8(d.stored));
        EXPECT_EQ(f->master().FieldByName(QStringLiteral("EVRAKNO")).asString(), "");
    }
}

// The order and the quotation take the account of a new record from the call; the quotation
// is dated the working day.
TEST_F(DocumentOpen, ANewOrderOrQuotationTakesTheAccountItWasOpenedFor)
{
    // Positions 2 and 3 are Tfsiparis and Tfteklif, so reordering kDocuments changes what this
    // test covers.
    for (const Document& d : {kDocuments[2], kDocuments[3]}) {
        SCOPED_TRACE(d.formClass);
        TfBaseFormDBM* f = open(d, {.yeni = true, .kod = QStringLiteral("C900"), .tur = QString::fromUtf8(d.kind)});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->master().FieldByName(QStringLiteral("KODU")).asString(), "C900");
        // The string_view makes this a comparison of characters; two const char pointers would be
        // compared by address.
        if (d.formClass == std::string_view("Tfteklif")) {
            EXPECT_EQ(f->master().FieldByName(QStringLiteral("TARIH")).asDateTime().date(),
                      session().OturumTarihi.date());
        }
    }
}

} // namespace
