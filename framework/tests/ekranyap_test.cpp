// The screen builder over a firm's screen designs: controls, names, tags, rights,
// colours, the two lists, and the controls found again by field.
#include "fixture.h"

#include "core/dataset/dataset.h"
#include "core/dataset/datasource.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"

#include <QPushButton>
#include <QToolButton>

using namespace vx;

namespace {

using Row = vx::Params;

// Each test gets a temporary firm database holding screen 9001, an open dataset with the fields
// that design names, and a form with one panel. A test calls u4EkranYap and then looks at the
// panel's children. A field used in a new design row of this screen must also be added to d,
// because the builder throws for a field the record lacks.
class EkranYapTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YSAHA", "YITML", "YITMLKD", "SEHIR", "SEMT", "KARTADRES"});
        dbDeri().setConnection(firm->connect());
        // The user lists in the rows below name only ali and veli, so this user is refused
        // wherever a list is given. Tests of granted rights change the code before they build.
        session().KullaniciKodu = "99";
        session().SaltOkunurRenk = 0x00C0C0C0;
        // The low byte is red and the high byte blue: 0x0080FFFF is expected back as QColor(0xFF,
        // 0xFF, 0x80). The read-only grey has three equal bytes and cannot show a swapped order.
        session().TemaRenkleri.NOTNULLFIELD = 0x0080FFFF;
        session().TutarOndalik = 2;

        for (const char* f : {"KODU", "SEHIR", "SEMT", "ADRES", "GIZLI", "SIFRE", "EMAIL", "TIP", "ADI", "AKTIF", "RENK"})
            d.addField(f, u'V', 20);
        // The width of 40 differs from the 20 of the other text fields, so the memo's maxLength
        // can only have come from this field.
        d.addField("NOTLAR", u'V', 40);
        d.addField("TARIH", u'D');
        d.addField("TUTAR", u'F');
        d.addField("SAAT", u'D');
        d.addField("PUAN", u'I');
        d.addField("RESIM", u'R');
        d.Open();
        source.setDataSet(&d);

        // The panel's object name becomes the first part of each built control's name, as in
        // GirisPaneli_N_0002_KODU. Changing it here changes the names and the key list expected in
        // the tests.
        panel.setObjectName("GirisPaneli");
        panel.setParent(&form);
        // This label stands for a control that was there before any build. It belongs to the panel
        // and does not carry the built mark, so a rebuild must leave it in place.
        designed = new QLabel("tasarım", &panel);
        designed->setObjectName("lblSabit");

        // Screen 9001 has rows in both tables. An ordinary build takes those of YITMLKD, so the
        // text "Standart" appears only when the delivered design is asked for.
        put("YITML", item("0001", "label", 1, {{"XITMSAY", "Standart"}}));
        // Item 0000 describes the form itself: its caption and its bounds. It makes no control and
        // has no part in the expected names.
        put("YITMLKD", item("0000", "", 0,
                            {{"XOBJNAME", "Adres Kartı"}, {"XLEFT", 20}, {"XTOP", 30}, {"XWIDTH", 500}, {"XHEIGHT", 400},
                             {"XTABLE", "KARTADRES"}}));
        put("YITMLKD", item("0001", "label", 1, {{"XITMSAY", "Kodu"}, {"XLEFT", 5}, {"XTOP", 10}, {"XWIDTH", 80}}));
        put("YITMLKD", item("0002", "dbedit", 2,
                            {{"XITMGET", "KODU"}, {"XINDEX", "E"}, {"XNULL", "E"}, {"XITMTIP", "V"}, {"XLEFT", 90},
                             {"XTOP", 10}, {"XWIDTH", 120}}));
        put("YITMLKD", item("0003", "dbledit", 3, {{"XITMGET", "SEHIR"}}));
        // The kind is written in capitals here and in small letters in the row above; both must
        // give the same lookup control. This row also brings its own lookup table, filter and
        // order, where SEHIR leaves them to the dictionary.
        put("YITMLKD", item("0004", "DBLEDIT", 4,
                            {{"XITMGET", "SEMT"}, {"XLTABLE", "SEMT"}, {"XLKEY", "SEMT"}, {"XLFILTER", "SEHIR=:SEHIR"},
                             {"XLORDER", "SEMT desc"}}));
        put("YITMLKD", item("0005", "dbedit", 5, {{"XITMGET", "TARIH"}, {"XITMTIP", "D"}}));
        put("YITMLKD", item("0006", "dbedit", 6, {{"XITMGET", "TUTAR"}, {"XITMTIP", "F"}}));
        put("YITMLKD", item("0007", "dbedit", 7, {{"XITMGET", "EMAIL"}, {"XITMTIP", "EEE"}}));
        put("YITMLKD", item("0008", "dbedit", 8, {{"XITMGET", "SIFRE"}, {"XITMTIP", "P"}}));
        put("YITMLKD", item("0009", "dbcedit", 9, {{"XITMGET", "TIP"}, {"ITEMLIST", "Bir;;İki;"}, {"ITEMVALUE", "1;2"}}));
        put("YITMLKD", item("0010", "dblabel", 10, {{"XITMGET", "ADI"}, {"XTOP", 100}}));
        put("YITMLKD", item("0011", "dbchkbx", 11, {{"XITMGET", "AKTIF"}, {"XREADONLY", "E"}}));
        // The picture is marked both required and key. Both lists take it up, yet its tag stays 8,
        // without the bits 1 and 4 that the same marks give KODU.
        put("YITMLKD", item("0012", "dbimage", 12, {{"XITMGET", "RESIM"}, {"XHEIGHT", 60}, {"XNULL", "E"}, {"XINDEX", "E"}}));
        put("YITMLKD", item("0013", "dbmemo", 13, {{"XITMGET", "NOTLAR"}, {"XHEIGHT", 50}, {"XREADONLY", "E"}, {"XNULL", "E"}}));
        put("YITMLKD", item("0014", "dbtime", 14, {{"XITMGET", "SAAT"}, {"XREADONLY", "E"}}));
        put("YITMLKD", item("0015", "dbtkbar", 15, {{"XITMGET", "PUAN"}}));
        put("YITMLKD", item("0016", "button", 16, {{"XITMSAY", "Hesapla"}, {"UPDUSERS", "ali"}}));
        // The double semicolon leaves an empty entry between two users, and veli must still be
        // found after it. The field is hidden from user 99 but remains in the required list.
        put("YITMLKD", item("0017", "dbedit", 17, {{"XITMGET", "GIZLI"}, {"VISUSERS", "ali;;veli"}, {"XNULL", "E"}}));
        put("YITMLKD", item("0018", "dbedit", 18, {{"XITMGET", "ADRES"}, {"UPDUSERS", "veli"}}));
        // A dbgrid is a kind the builder does not know. It makes no control, but its XINDEX mark
        // still puts a name in the key list.
        put("YITMLKD", item("0019", "dbgrid", 19, {{"XITMGET", "ADRES"}, {"XINDEX", "E"}}));
        put("YITMLKD", item("0020", "dbledit", 20, {{"XITMGET", "RENK"}, {"XLTABLE", "xcolor"}}));
    }
    // The source lets go of the dataset and dbDeri of its connection while both still exist. The
    // firm goes last, since the connection was obtained from it.
    void TearDown() override
    {
        source.setDataSet(nullptr);
        dbDeri().setConnection(nullptr);
        FrameworkTest::TearDown();
        firm.reset();
    }

    // Gives a row of screen 9001 with the columns shared by the items, followed by those in more.
    // The extra pairs are appended, not merged: a column already set here, such as XOBJ, would be
    // named twice in the INSERT.
    static Row item(const char* xitm, const char* xtyp, int xtab, Row more = {})
    {
        Row p{{"PRJKOD", "Vortanix4"}, {"XOBJ", "9001"}, {"XITM", xitm}, {"XTYP", xtyp}, {"XTAB", xtab}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    }
    // Builds the column list and the markers from the same pairs, so they cannot drift apart. XOBJ
    // and XITM give "(XOBJ,XITM) VALUES (:XOBJ,:XITM)". The values are bound by name and need no
    // quoting, while the table and column names go into the text as they are.
    void put(const char* table, const Row& values)
    {
        QStringList cols, marks;
        for (const auto& [n, v] : values) {
            cols << n;
            marks << u':' + n;
        }
        firm->db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), cols.join(u','), marks.join(u',')),
                        values);
    }
    // Answers nullptr when there is no such control. Callers that need a certain kind cast the
    // result with qobject_cast and assert it before use, which catches both a missing control and
    // one of the wrong kind.
    QWidget* built(const char* name) const { return panel.findChild<QWidget*>(QString::fromLatin1(name)); }
    // Lists the panel's direct children whose tag has the etYapilan bit, so designed controls stay
    // out. They come in child order, which lets the first test check the XTAB order from the names
    // alone.
    QList<QWidget*> builtControls() const
    {
        QList<QWidget*> out;
        for (QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (u4KontrolTag(w) & etYapilan) out << w;
        return out;
    }
    static QColor base(const QWidget* w) { return w->palette().color(QPalette::Base); }

    std::unique_ptr<vx::testing::TempFirm> firm;
    DataSet d;
    DataSource source;
    QWidget form;
    // Declared after form, so it is destroyed first and removes itself from its parent. In the
    // opposite order the form would try to delete a member as if it were a heap child.
    QWidget panel;
    QLabel* designed = nullptr;
};

TEST_F(EkranYapTest, BuildsTheControlsNamesTagsAndListsOfTheDesign)
{
    // The key list starts with an entry of its own to show that a build appends to what the caller
    // passes and does not clear it.
    QString keys = "ESKI;", required;
    u4EkranYap(&form, "9001", &source, &panel, keys, required);

    EXPECT_EQ(panel.property("Hint").toString(), "9001");
    EXPECT_EQ(form.windowTitle(), "Adres Kartı");
    EXPECT_EQ(form.geometry(), QRect(20, 30, 500, 400));
    // The lists gather every marked row, whatever its kind (the unknown one included).
    EXPECT_EQ(keys, "ESKI;GirisPaneli_N_0002_KODU;GirisPaneli_N_0012_RESIM;GirisPaneli_N_0019_ADRES;");
    // The required list holds bare field names, whereas the key list holds whole control names.
    // The order is that of the rows: items 0002, 0012, 0013 and 0017.
    EXPECT_EQ(required, "KODU;RESIM;NOTLAR;GIZLI;");

    // One control per known item, in XTAB order; the unknown kind makes none.
    QStringList names;
    for (QWidget* w : builtControls()) names << w->objectName();
    // A name is the panel's name, "_N_", the item number and, for an item with a field, "_" and
    // that field. Item 0001 has no field and ends at its number; 0019 is absent because its kind
    // is unknown.
    EXPECT_EQ(names, (QStringList{"GirisPaneli_N_0001", "GirisPaneli_N_0002_KODU", "GirisPaneli_N_0003_SEHIR",
                                  "GirisPaneli_N_0004_SEMT", "GirisPaneli_N_0005_TARIH", "GirisPaneli_N_0006_TUTAR",
                                  "GirisPaneli_N_0007_EMAIL", "GirisPaneli_N_0008_SIFRE", "GirisPaneli_N_0009_TIP",
                                  "GirisPaneli_N_0010_ADI", "GirisPaneli_N_0011_AKTIF", "GirisPaneli_N_0012_RESIM",
                                  "GirisPaneli_N_0013_NOTLAR", "GirisPaneli_N_0014_SAAT", "GirisPaneli_N_0015_PUAN",
                                  "GirisPaneli_N_0016", "GirisPaneli_N_0017_GIZLI", "GirisPaneli_N_0018_ADRES",
                                  "GirisPaneli_N_0020_RENK"}));

    struct TagCase {
        const char* name;
        int tag;
    };
    // The bits are 1 for a key, 2 for read-only, 4 for required and 8 for built by the builder.
    // KODU has XINDEX and XNULL, so 1 + 4 + 8 = 13. ADRES gets its 2 from the user list, not from
    // XREADONLY. The button keeps a plain 8 although this user may not press it.
    for (const TagCase& c : {TagCase{"GirisPaneli_N_0001", 8}, {"GirisPaneli_N_0002_KODU", 1 | 4 | 8},
                             {"GirisPaneli_N_0011_AKTIF", 2 | 8}, {"GirisPaneli_N_0012_RESIM", 8},
                             {"GirisPaneli_N_0013_NOTLAR", 2 | 4 | 8}, {"GirisPaneli_N_0014_SAAT", 2 | 8},
                             {"GirisPaneli_N_0016", 8}, {"GirisPaneli_N_0018_ADRES", 2 | 8}})
        EXPECT_EQ(u4KontrolTag(built(c.name)), c.tag) << c.name;

    // The kinds and their settings.
    auto* label = qobject_cast<QLabel*>(built("GirisPaneli_N_0001"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Kodu");
    // A label is set six pixels below its XTOP: 10 gives 16. The edit of the same row stays at 10.
    EXPECT_EQ(label->geometry().topLeft(), QPoint(5, 16));
    EXPECT_EQ(label->width(), 80);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(u4EtiketBul(&panel, "Kodu"), label);

    auto* kodu = qobject_cast<DBEdit*>(built("GirisPaneli_N_0002_KODU"));
    ASSERT_TRUE(kodu);
    // The row gives no XHEIGHT, so 21 is the edit's own height. Left, top and width are taken from
    // the design unchanged.
    EXPECT_EQ(kodu->geometry(), QRect(90, 10, 120, 21));
    EXPECT_FALSE(kodu->isEnabled()); // a key: entered only while inserting
    EXPECT_EQ(kodu->dataField(), "KODU");

    auto* sehir = qobject_cast<TQDXDBComEdit5*>(built("GirisPaneli_N_0003_SEHIR"));
    ASSERT_TRUE(sehir);
    EXPECT_EQ(sehir->XlTable, "SEHIR"); // from the dictionary: no lookup in the design
    EXPECT_EQ(sehir->XlKey, "SEHIR");
    // The button opens the lookup and leaving the field checks the typed code, so an ordinary
    // lookup needs both handlers. The colour lookup further down has only the first.
    EXPECT_TRUE(sehir->OnClickButton && sehir->OnExit);
    auto* semt = qobject_cast<TQDXDBComEdit5*>(built("GirisPaneli_N_0004_SEMT"));
    ASSERT_TRUE(semt);
    EXPECT_EQ(semt->XlTable, "SEMT");
    EXPECT_EQ(semt->XlFilter, "SEHIR=:SEHIR");
    EXPECT_EQ(semt->XlOrder, "SEMT desc");
    auto* renk = qobject_cast<TQDXDBComEdit5*>(built("GirisPaneli_N_0020_RENK"));
    ASSERT_TRUE(renk);
    EXPECT_TRUE(renk->OnClickButton);
    EXPECT_FALSE(renk->OnExit); // a colour is not checked as a code

    EXPECT_TRUE(qobject_cast<DBDateEdit*>(built("GirisPaneli_N_0005_TARIH")));
    auto* tutar = qobject_cast<DBNumberEdit*>(built("GirisPaneli_N_0006_TUTAR"));
    ASSERT_TRUE(tutar);
    EXPECT_EQ(tutar->decimals(), 2);
    auto* mail = qobject_cast<DBHyperLinkEdit*>(built("GirisPaneli_N_0007_EMAIL"));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->linkKind(), "EEE");
    auto* sifre = qobject_cast<DBEdit*>(built("GirisPaneli_N_0008_SIFRE"));
    ASSERT_TRUE(sifre);
    EXPECT_EQ(sifre->echoMode(), QLineEdit::Password);
    auto* tip = qobject_cast<DBComboBox*>(built("GirisPaneli_N_0009_TIP"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->count(), 2); // no empty item from ";;" or the trailing ";"
    EXPECT_EQ(tip->itemText(1), "İki");
    EXPECT_EQ(tip->values(), (QStringList{"1", "2"}));
    auto* adi = qobject_cast<DBText*>(built("GirisPaneli_N_0010_ADI"));
    ASSERT_TRUE(adi);
    // The data label moves down by four pixels, from XTOP 100 to 104, not by the six of a plain
    // label.
    EXPECT_EQ(adi->geometry().top(), 104);
    EXPECT_EQ(adi->height(), 16);
    EXPECT_EQ(adi->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    auto* resim = qobject_cast<DBImage*>(built("GirisPaneli_N_0012_RESIM"));
    ASSERT_TRUE(resim);
    EXPECT_EQ(resim->height(), 60);
    EXPECT_TRUE(resim->isEnabled()); // no key handling for a picture
    auto* notlar = qobject_cast<DBMemo*>(built("GirisPaneli_N_0013_NOTLAR"));
    ASSERT_TRUE(notlar);
    EXPECT_EQ(notlar->height(), 50);
    // The limit comes from the width of NOTLAR in the dataset; the design row says nothing about
    // length.
    EXPECT_EQ(notlar->maxLength(), 40);
    EXPECT_TRUE(notlar->isReadOnly());
    auto* saat = qobject_cast<DBTimeEdit*>(built("GirisPaneli_N_0014_SAAT"));
    ASSERT_TRUE(saat);
    EXPECT_FALSE(saat->isEnabled()); // read-only time: disabled with a data source
    auto* puan = qobject_cast<DBTrackBar*>(built("GirisPaneli_N_0015_PUAN"));
    ASSERT_TRUE(puan);
    EXPECT_EQ(puan->height(), 44);
    EXPECT_EQ(puan->maximum(), 8);
    auto* button = qobject_cast<QPushButton*>(built("GirisPaneli_N_0016"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Hesapla");
    EXPECT_FALSE(button->isEnabled()); // "99" may not change it

    // Colours: required wins over read-only; a read-only picture is not painted.
    const QColor readOnly(0xC0, 0xC0, 0xC0), requiredColour(0xFF, 0xFF, 0x80);
    EXPECT_EQ(base(kodu), requiredColour);
    EXPECT_EQ(base(built("GirisPaneli_N_0011_AKTIF")), readOnly);
    EXPECT_EQ(base(notlar), requiredColour);
    EXPECT_FALSE(resim->autoFillBackground());

    // Rights: "99" is not among the users who see GIZLI, nor who change ADRES.
    EXPECT_TRUE(built("GirisPaneli_N_0017_GIZLI")->isHidden());
    auto* adres = qobject_cast<DBEdit*>(built("GirisPaneli_N_0018_ADRES"));
    EXPECT_TRUE(adres->isReadOnly());
    EXPECT_EQ(base(adres), readOnly);
    // The users who may change the field stay on the control after a tilde, so the right can still
    // be read once the build is over.
    EXPECT_EQ(adres->property("HelpKeyword").toString(), "~veli");

    // Found again by field; a label or a button has no field part.
    EXPECT_EQ(u4EkranKontrolBul(&panel, "KODU"), kodu);
    // Item 0019 names ADRES too, but it made no control, so the search has a single match.
    EXPECT_EQ(u4EkranKontrolBul(&panel, "ADRES"), adres);
    EXPECT_EQ(u4EkranKontrolBul(&panel, " "), nullptr);
    EXPECT_EQ(u4EkranKontrolBul(&panel, "YOK"), nullptr);

    // The built controls show and write the record.
    d.Append();
    d.FieldByName("KODU").setValue("K1");
    d.FieldByName("TUTAR").setValue(1500.0);
    EXPECT_EQ(kodu->text(), "K1");
    // The point groups thousands, the comma marks decimals, and the two places follow from
    // TutarOndalik being 2.
    EXPECT_EQ(tutar->text(), "1.500,00");
}

TEST_F(EkranYapTest, UsersAreMatchedInTurkishUpperCase)
{
    // Turkish upper case turns "veli" into "VELİ" with a dotted capital. An ordinary conversion
    // gives "VELI", which would not match, and the user would lose both fields. The code is set
    // before the build because the build applies the rights.
    session().KullaniciKodu = "VELİ"; // listed as "veli"
    QString keys, required;
    u4EkranYap(&form, "9001", &source, &panel, keys, required);
    EXPECT_FALSE(built("GirisPaneli_N_0017_GIZLI")->isHidden());
    auto* adres = qobject_cast<DBEdit*>(built("GirisPaneli_N_0018_ADRES"));
    EXPECT_FALSE(adres->isReadOnly());
    // Only the built bit remains: the read-only bit that user 99 receives came from the user list
    // alone.
    EXPECT_EQ(u4KontrolTag(adres), 8);
    // The administrator has no place of its own: "99" sees only what lists it.
    EXPECT_FALSE(built("GirisPaneli_N_0016")->isEnabled());
}

TEST_F(EkranYapTest, WithoutADataSourceEverythingIsShownWithItsMarks)
{
    QString keys, required;
    // The null source stands for a screen shown without a record. The last argument switches off
    // the form's bounds and caption, so the title stays empty although item 0000 has one.
    u4EkranYap(&form, "9001", nullptr, &panel, keys, required, false);
    EXPECT_EQ(form.windowTitle(), ""); // bounds and caption not asked for
    for (QWidget* w : builtControls()) {
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_EQ(u4KontrolTag(built("GirisPaneli_N_0002_KODU")), 1 | 4 | 8);
    // The user list is not applied without a source, so ADRES lacks the 2 it has in the first
    // test. SAAT below keeps its 2, because that mark is in the design row.
    EXPECT_EQ(u4KontrolTag(built("GirisPaneli_N_0018_ADRES")), 8);
    EXPECT_EQ(u4KontrolTag(built("GirisPaneli_N_0014_SAAT")), 2 | 8);
}

TEST_F(EkranYapTest, ABuildReplacesTheLastOneAndTheDeliveredDesignCanBeAsked)
{
    QString keys, required;
    u4EkranYap(&form, "9001", &source, &panel, keys, required);
    const int first = int(builtControls().size());
    // Fresh lists are needed here. Since a build appends, passing the first pair again would give
    // each name twice and hide whether the rebuild gathers them correctly.
    QString keys2, required2;
    u4EkranYap(&form, "9001", &source, &panel, keys2, required2);
    EXPECT_EQ(builtControls().size(), first);
    EXPECT_EQ(keys2, "GirisPaneli_N_0002_KODU;GirisPaneli_N_0012_RESIM;GirisPaneli_N_0019_ADRES;");
    EXPECT_EQ(panel.findChild<QLabel*>("lblSabit"), designed); // designed controls stay

    // The delivered design alone, whatever the firm changed.
    QString table;
    // 9001 has rows in YITMLKD, so that table is answered. 9002 has none in either table and falls
    // back to YITML.
    u4EkranTablosu("9001", table);
    EXPECT_EQ(table, "YITMLKD");
    u4EkranTablosu("9002", table);
    EXPECT_EQ(table, "YITML");
    // The eighth argument asks for YITML even though the firm has its own rows. The 19 controls of
    // the earlier builds give way to the single label stored there.
    u4EkranYap(&form, "9001", &source, &panel, keys, required, true, true);
    ASSERT_EQ(builtControls().size(), 1);
    EXPECT_EQ(qobject_cast<QLabel*>(builtControls()[0])->text(), "Standart");

    // A screen without rows leaves the designed controls and the lists alone.
    keys = "A;";
    // Neither table knows 9999. The controls of the last build are still removed and the panel
    // still takes the new code as its hint, but nothing is added to the lists.
    u4EkranYap(&form, "9999", &source, &panel, keys, required);
    EXPECT_TRUE(builtControls().isEmpty());
    EXPECT_EQ(keys, "A;");
    EXPECT_EQ(panel.property("Hint").toString(), "9999");
}

TEST_F(EkranYapTest, AFieldTheRecordLacksIsAnError)
{
    // The row is written out because item() would fix XOBJ to 9001. With a screen number of its
    // own, the faulty item cannot disturb the other tests.
    put("YITMLKD", {{"XOBJ", "9003"}, {"XITM", "0001"}, {"XTYP", "dbedit"}, {"XITMGET", "YOKALAN"}, {"XTAB", 1}});
    QString keys, required;
    EXPECT_ANY_THROW(u4EkranYap(&form, "9003", &source, &panel, keys, required));
}

TEST_F(EkranYapTest, AFormRowWithoutAWidthKeepsTheBoundsButGivesTheCaption)
{
    // Only the width is cleared. Left, top and height keep their design values, so the unchanged
    // form shows that a zero width alone holds back all four bounds.
    firm->db().exec("UPDATE YITMLKD SET XWIDTH = 0 WHERE XOBJ = '9001' AND XITM = '0000'");
    form.setGeometry(1, 2, 300, 200);
    QString keys, required;
    u4EkranYap(&form, "9001", &source, &panel, keys, required);
    EXPECT_EQ(form.geometry(), QRect(1, 2, 300, 200));
    EXPECT_EQ(form.windowTitle(), "Adres Kartı");
}

} // namespace

namespace {

// Uses no temporary firm: the one test connects dbDeri to the system definitions and makes a
// dataset for each screen from the field definitions it finds there.
class DeliveredScreensTest : public vxtest::FrameworkTest {};

// The delivered screens of the code tables, built over the dictionary of their tables.
TEST_F(DeliveredScreensTest, CodeTableScreensFitTheirTables)
{
    dbDeri().setConnection(vx::testing::openSysdef());
    Database& sys = dbDeri().connection();
    struct Screen {
        const char* code;
        const char* table;
        const char* caption;
    };
    for (const Screen& s : {Screen{"0909", "SEHIR", "Şehir Kodları"}, {"0910", "SEMT", "Semt Kodları"},
                            {"1375", "KOY", "Köy Kodları"}, {"0405", "DEPO", "Depo Kart Bilgileri"},
                            {"0413", "STOKFIYATKOD", "İskonto Oranları"}, {"0409", "KOLI", "Stok Koli Kodları"},
                            {"0411", "STOKRAF", "Stok Raf"}, {"0418", "STOKLOT", "Lot Numaraları"},
                            {"0067", "ODEMESEKLI", "Ödeme Şekilleri"}, {"0140", "KARTADRES", "Adresler"},
                            {"1440", "KARTTELEFON", "Cari Kart Telefon Bilgileri"}}) {
        DataSet d;
        // A definition whose type is null is added as text, so the field still exists for the
        // builder to find.
        for (const FieldDef& f : readFieldDefs(sys, s.table)) d.addField(f.name, f.type().isNull() ? u'V' : f.type(), f.width);
        d.Open();
        DataSource source(&d);
        QWidget form, panel(&form);
        panel.setObjectName("GirisPaneli");
        QString keys, required;
        // The builder throws for a field the record lacks, so a build without an exception shows
        // that the screen's fields exist in its table. A failure here ends the whole test, not
        // just this screen.
        ASSERT_NO_THROW(u4EkranYap(&form, s.code, &source, &panel, keys, required, true, true)) << s.code;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(s.caption)) << s.code;
        QStringList keyFields;
        // Only the length of the sample prefix counts, 19 characters; the 0000 stands for any
        // four-character item number. "GirisPaneli_N_0002_KODU" leaves "KODU". An item number of
        // another length would cut the name in the wrong place.
        for (const QString& k : keys.split(u';', Qt::SkipEmptyParts)) keyFields << k.mid(QStringLiteral("GirisPaneli_N_0000_").size());
        if (QLatin1String(s.table) != QLatin1String("KARTTELEFON")) { // its key is a counter, never typed
            // The lists are compared in order as well as content, so the key items of a screen
            // must follow the sequence of the table's key fields.
            EXPECT_EQ(keyFields, readKeyFields(sys, s.table)) << s.code;
        }
        for (const QString& f : required.split(u';', Qt::SkipEmptyParts)) EXPECT_TRUE(d.FindField(f)) << s.code << f.toStdString();
        // Every field has its label to the left.
        for (QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLabel*>(w) && !qobject_cast<DBText*>(w)) { EXPECT_FALSE(static_cast<QLabel*>(w)->text().isEmpty()); }
        // The source is detached before both objects go out of scope at the end of this round, as
        // in the other fixture's TearDown.
        source.setDataSet(nullptr);
    }
}

} // namespace
