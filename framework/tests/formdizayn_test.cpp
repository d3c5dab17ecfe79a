// The screen designer over a firm: a design edited on its surface, saved into YITMLKD and
// built again by the screen builder; the check of what reaches SQL; the standard screen;
// the opener's right; the selection frame.
#include "fixture.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dizaynkayit.h"
#include "framework/formdizayn.h"
#include "framework/formseams.h"
#include "framework/fu4list.h"
#include "framework/registerforms.h"
#include "framework/secimcercevesi.h"
#include "framework/u4ekranyap.h"

#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

using namespace vx;

namespace {

// Each test opens the designer over delivered rows (YITML) of two screens, while the firm's own
// table (YITMLKD) starts without rows. A first save is therefore what creates the firm's design,
// and dialogs are answered through the scripted host.
class DizaynTest : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        // YITMLKD is opened but gets no rows here, so a designer opened before the first save
        // shows the delivered screen. The refused-save test relies on this when it expects a count
        // of 0.
        openFirm({"YSAHA", "YDOSYAL", "YIND", "YINDFIELD", "YITML", "YITMLKD", "YETKIH", "PARL", "YRAPHAR", "YRAPHARM", "DEPO",
                  "SEMT", "SEHIR"});
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ in ('0405','0910')");
        // The colour is in COLORREF byte order (blue, green, red), so a comparison with a Qt
        // colour has to go through colorRefToRgb, as the property list test does.
        session().TemaRenkleri.NOTNULLFIELD = 0x0080FFFF;
    }

    // The code has to be set before FormShow, which loads the screen by it. The form is really
    // shown as well, because tests ask isVisible and send it keys and mouse events.
    std::unique_ptr<Tfformdizayn> designer(const QString& code)
    {
        auto f = std::make_unique<Tfformdizayn>();
        f->EkranKodu = code;
        f->FormShow();
        f->show();
        return f;
    }
    // Finds an item by its bound field and gives null when there is none, so tests also use it to
    // check that an item is gone. Plain labels have no field and are found by label() instead.
    static QWidget* control(Tfformdizayn& f, const QString& field) { return u4EkranKontrolBul(f.GirisPaneli, field); }
    // Looks at direct children of the panel only and passes over data-aware labels, whose text
    // comes from data and could equal a caption. Returns null when no plain label matches.
    static QLabel* label(const QWidget* panel, const QString& caption)
    {
        for (QLabel* l : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == caption && !dynamic_cast<DataAware*>(l)) return l;
        return nullptr;
    }
    void save(Tfformdizayn& f)
    {
        // The Yes has to be queued before the click, because btnKaydetClick asks for confirmation
        // before it saves.
        host->answer(mrYes);
        f.btnKaydetClick();
    }
    // The firm's rows of a screen: XITM XTYP XLEFT XTOP XITMGET XINDEX XNULL, in XITM order.
    QStringList stored(const QString& code)
    {
        Query q(db(), "select XITM, XTYP, XLEFT, XTOP, XITMGET, XINDEX, XNULL from YITMLKD where XOBJ=:XOBJ order by XITM");
        q.bind("XOBJ", code);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i) r << q.value(i).toString().trimmed();
            // Trimming the joined row drops empty columns at the end: a label without field, key
            // or required mark reads "0008 label 8 294". An empty column in the middle still
            // leaves its blank, so expected texts must keep both spaces there.
            out << r.join(u' ').trimmed();
        }
        return out;
    }
    // The screen as the builder makes it for a form, without a data source.
    struct Built {
        QWidget form;
        // The panel is a member and also a child of the form, so it must be declared after it.
        // Members are destroyed in reverse order: the panel goes first and leaves its parent,
        // otherwise the form would delete an object that is not on the heap.
        QWidget panel;
        // Filled by the builder as lists with a semicolon after each entry: keys holds control
        // names such as GirisPaneli_N_0002_DEPOKOD, required holds bare field names.
        QString keys, required;
    };
    std::unique_ptr<Built> build(const QString& code)
    {
        auto b = std::make_unique<Built>();
        b->panel.setParent(&b->form);
        // The builder puts the panel's object name in front of the names of its items, so the
        // names expected in the tests depend on this text.
        b->panel.setObjectName("GirisPaneli");
        u4EkranYap(&b->form, code, nullptr, &b->panel, b->keys, b->required);
        return b;
    }
};

TEST_F(DizaynTest, AMovedAndAddedItemIsStoredAndBuiltAgain)
{
    auto f = designer("0405");
    EXPECT_EQ(f->Tablo, "DEPO");
    EXPECT_EQ(f->windowTitle(), "Depo Kart Bilgileri");
    ASSERT_TRUE(control(*f, "DEPOADI"));
    // Designed screens are edited, not used: the items take neither focus nor clicks.
    EXPECT_EQ(control(*f, "DEPOADI")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(control(*f, "DEPOADI")->toolTip(), "Üst: 42\nSol: 114");

    // Move the name edit by keys: three right, two down, and two wider.
    f->Sec(control(*f, "DEPOADI"), false);
    // One arrow key moves by one pixel, so left 114 becomes 117 and top 42 becomes 44. The two
    // Shift+Right presses below widen the edit to 222 and leave its position alone.
    for (int i = 0; i < 3; ++i) QTest::keyClick(f->StretchHandle1, Qt::Key_Right);
    for (int i = 0; i < 2; ++i) QTest::keyClick(f->StretchHandle1, Qt::Key_Down);
    QTest::keyClick(f->StretchHandle1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(f->StretchHandle1, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(control(*f, "DEPOADI")->geometry(), QRect(117, 44, 222, 21));
    EXPECT_EQ(f->SatirDegeri("XLEFT"), "117"); // the property list follows the key release
    EXPECT_EQ(control(*f, "DEPOADI")->toolTip(), "Üst: 44\nSol: 117");

    // A label renamed and moved by the property list keeps its place across save and build.
    f->Sec(label(f->GirisPaneli, "İlgili"), false);
    f->SatirDegistir("XCAPTION", "İlgili Kişi");
    // The property list works in surface coordinates, while a label is stored 6 higher: 300 is
    // saved as 294, and the builder adds the 6 again. Both ends are checked below, so a change to
    // one offset alone shows up.
    f->SatirDegistir("XTOP", "300");

    // An added combo box bound to a field, with its lists, users and marks.
    QWidget* added = f->ElemanEkle(7);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->pos(), QPoint(5, 5));
    EXPECT_FALSE(f->StretchHandle1->iceriyor(added)); // added, not selected
    f->Sec(added, false);
    f->SatirDegistir("XLEFT", "400");
    f->SatirDegistir("XTOP", "20");
    f->SatirDegistir("XFLDNAME", "STOKTIPI");
    f->SatirDegistir("XITEMLIST", "Mamul;Hammadde");
    // Three values stand against two captions on purpose: the built combo lists 2 entries but
    // keeps all three values.
    f->SatirDegistir("XITEMVALUE", "M;H;Y");
    f->SatirDegistir("XVISUSERS", "ali;veli");
    f->SatirDegistir("XUPDUSERS", "ali");
    f->SatirDegistir("XREADONLY", "E");
    f->SatirDegistir("XTAB", "30");
    // The old edit of the same field goes.
    f->Sec(control(*f, "STOKTIPI"), false);
    QTest::keyClick(f->StretchHandle1, Qt::Key_Delete);

    save(*f);
    EXPECT_EQ(host->lastText(), "Kayıt işlemi tamamlanmıştır");

    const QStringList rows = stored("0405");
    ASSERT_EQ(rows.size(), 19); // the form row and 18 items: one of 18 deleted, one added
    EXPECT_TRUE(rows.first().startsWith("0000 "));
    // Item numbers are given anew at each save, from 0001 without gaps. The deleted edit leaves no
    // hole, and the added combo gets the last number, 0018.
    for (int i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].left(4), QString("%1").arg(i, 4, 10, QChar('0')));
    EXPECT_TRUE(rows.contains("0004 dbedit 117 44 DEPOADI"));
    EXPECT_TRUE(rows.contains("0008 label 8 294")); // top 300 less the builder's 6
    EXPECT_EQ(rows.last(), "0018 dbcedit 400 20 STOKTIPI");
    // The stored width is that of the screen being designed, so the designer's own left part
    // (SolGenislik) is taken off the form's width.
    EXPECT_EQ(db().scalar("select XWIDTH from YITMLKD where XOBJ='0405' and XITM='0000'").toInt(),
              f->width() - f->SolGenislik());

    auto b = build("0405");
    EXPECT_EQ(b->form.windowTitle(), "Depo Kart Bilgileri");
    QWidget* name = u4EkranKontrolBul(&b->panel, "DEPOADI");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->geometry(), QRect(117, 44, 222, 21));
    QLabel* renamed = label(&b->panel, "İlgili Kişi");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->y(), 300);
    auto* combo = qobject_cast<DBComboBox*>(u4EkranKontrolBul(&b->panel, "STOKTIPI"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->pos(), QPoint(400, 20));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->values(), (QStringList{"M", "H", "Y"}));
    // The users who may see an item and those who may change it travel in one property, joined by
    // "~": "ali;veli" and "ali" give "ali;veli~ali".
    EXPECT_EQ(combo->property("HelpKeyword").toString(), "ali;veli~ali");
    EXPECT_EQ(combo->property("TabOrder").toInt(), 30);
    // The mask limits the check to the key, read-only and required bits, so other bits in the tag
    // do not matter. Of these three only read-only may be set.
    EXPECT_EQ(u4KontrolTag(combo) & (etAnahtar | etSaltOkunur | etZorunlu), etSaltOkunur);
    // Key and required marks survive: DEPOKOD stays the key and a required field.
    EXPECT_EQ(b->keys, "GirisPaneli_N_0002_DEPOKOD;");
    EXPECT_EQ(b->required, "DEPOKOD;");

    // The designer shows what was stored: the surface was built again.
    ASSERT_TRUE(control(*f, "DEPOADI"));
    // The item is looked up anew after the save. Pointers taken before it belong to the old
    // surface and must not be used once the surface has been rebuilt.
    EXPECT_EQ(control(*f, "DEPOADI")->pos(), QPoint(117, 44));
    EXPECT_TRUE(f->GirisPaneli->isVisible());
}

TEST_F(DizaynTest, EveryKindIsSavedWithItsTypeAndBuiltAsTheSameKind)
{
    exec("update YITML set XTABLE='DEPO' where XOBJ='0910' and XITM='0000'"); // fields of DEPO
    // Only the form row stays, so the surface opens empty and the items added below are the only
    // ones on it. Their place in Elemanlar() and in the saved rows then follows from the kind
    // number.
    exec("delete from YITML where XOBJ='0910' and XITM<>'0000'");
    auto f = designer("0910");
    // One field for each of the kinds 2 to 12, read as fields[t - 2]; kind 1 is the plain label
    // and takes none. ILGILI and DEPOSIRA stand twice, so the save also has to accept two items on
    // one field.
    const QStringList fields = {"ILGILI", "DEPOADI", "DEPOKOD", "DEPOSIRA", "YER", "DETAY", "BTNRENK", "EKIPRENK", "STOKTIPI", "ILGILI", "DEPOSIRA"};
    QList<int> tags;
    for (int t = 1; t <= 12; ++t) {
        QWidget* w = f->ElemanEkle(t);
        ASSERT_TRUE(w) << t;
        // New items would otherwise all lie at (5, 5). The top of 30 * t gives each its own place
        // and lets the last check work: kind 3, the data text, sits at 90.
        w->move(10, 30 * t);
        if (t > 1) {
            f->Sec(w, false);
            f->SatirDegistir("XFLDNAME", fields[t - 2]);
        }
    }
    // Index 5 is the sixth item added, hence kind 6.
    f->Sec(f->Elemanlar()[5], false); // the lookup edit
    // The save has to accept XCOLOR as a lookup table; a refused value would store no rows at all,
    // and the list of kinds below would be empty.
    f->SatirDegistir("XLTABLE", "XCOLOR");
    save(*f);
    Query q(db(), "select XTYP, XITMTIP from YITMLKD where XOBJ='0910' and XITM<>'0000' order by XITM");
    q.exec();
    QStringList kinds;
    while (q.next()) kinds << (q.value(0).toString() + u'/' + q.value(1).toString().trimmed());
    // The kinds 2, 4 and 5 share the type dbedit and are told apart only by XITMTIP: V, D and F.
    // The others leave that column blank.
    EXPECT_EQ(kinds, (QStringList{"label/", "dbedit/V", "dblabel/", "dbedit/D", "dbedit/F", "dbledit/", "dbcedit/",
                                  "dbtime/", "dbchkbx/", "dbmemo/", "dbimage/", "dbtkbar/"}));
    auto b = build("0910");
    QList<DizaynTuru> built;
    // Direct children only, so that widgets inside a composite item are not counted as items. They
    // come in the order they were built, which is that of XITM, so built[t - 1] is kind t.
    for (QWidget* w : b->panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) built << Tfformdizayn::ElemanTuru(w);
    ASSERT_EQ(built.size(), 12);
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(int(built[t - 1]), t);
    // The data text keeps its place (saved top less 4, built plus 4).
    EXPECT_EQ(u4EkranKontrolBul(&b->panel, "DEPOADI")->y(), 90);
}

TEST_F(DizaynTest, PasswordAndLinkEditsAreSavedAsWhatTheyWere)
{
    // The types are changed in the delivered rows before the designer opens. They have to survive
    // the way from row to control and back to row, though no property is touched; YER shows that
    // an ordinary edit still gets V.
    exec("update YITML set XITMTIP='P' where XOBJ='0405' and XITMGET='ILGILI'");
    exec("update YITML set XITMTIP='WWW' where XOBJ='0405' and XITMGET='DEPOADI'");
    auto f = designer("0405");
    save(*f);
    EXPECT_EQ(db().scalar("select XITMTIP from YITMLKD where XOBJ='0405' and XITMGET='ILGILI'").toString(), "P");
    EXPECT_EQ(db().scalar("select XITMTIP from YITMLKD where XOBJ='0405' and XITMGET='DEPOADI'").toString(), "WWW");
    EXPECT_EQ(db().scalar("select XITMTIP from YITMLKD where XOBJ='0405' and XITMGET='YER'").toString(), "V");
}

TEST_F(DizaynTest, AFailedSaveLeavesTheEarlierDesignWhole)
{
    auto f = designer("0405");
    f->Sec(control(*f, "DEPOADI"), false);
    f->SatirDegistir("XLEFT", "200");
    save(*f);
    const QStringList before = stored("0405");
    // A complete design must exist before the failing save. With no earlier rows, a lost delete
    // could not be told from a rollback.
    ASSERT_EQ(before.size(), 19);

    // Two items on one spot break an index the firm has: the save fails after the delete
    // and some inserts.
    exec("create unique index UX_YITMLKD_YER on YITMLKD (XOBJ, XLEFT, XTOP)");
    // Both edits land on (5, 5), so the second one repeats the index key (0405, 5, 5) and its
    // insert is refused by the database.
    f->ElemanEkle(2);
    f->ElemanEkle(2);
    host->answer(mrYes);
    EXPECT_ANY_THROW(f->btnKaydetClick());
    // The delete and the inserts have to be one transaction: the rollback brings back the old
    // rows. The next check makes sure that the transaction was ended and does not swallow later
    // work.
    EXPECT_EQ(stored("0405"), before);
    EXPECT_FALSE(db().inTransaction());
    // A save that throws must not leave the surface hidden, or the user could not go on editing.
    EXPECT_TRUE(f->GirisPaneli->isVisibleTo(f.get()));
}

TEST_F(DizaynTest, ValuesThatWouldReachSqlAreCheckedAndABadOneSavesNothing)
{
    struct Case {
        const char* row;
        const char* value;
    };
    // The cases are applied to the SEHIR item, a lookup into the table SEHIR, so column names are
    // judged against that table. SEMT is a field of the screen but fails as XLKEY, since the
    // lookup table does not have it.
    const Case bad[] = {
        {"XFLDNAME", "YOKALAN"},
        {"XLTABLE", "YOKTABLO"},
        {"XLTABLE", "SEHIR; delete from YITMLKD"},
        {"XLORDER", "YOKALAN"},
        {"XLORDER", "SEHIR; drop table SEHIR"},
        {"XLORDER", "SEHIR desc, (select 1)"},
        {"XLKEY", "SEMT"},
        {"XLFILTER", "SEHIR in (select SEHIR from SEHIR)"},
        {"XLFILTER", "SEHIR='A'; delete from YITMLKD"},
        {"XLFILTER", "SEHIR='A' -- yorum"},
        {"XLFILTER", "SEHIR='A' /* yorum */"},
        {"XLFILTER", "YOKALAN=1"},
        {"XLFILTER", "upper(SEHIR)='A'"},
        {"XLFILTER", "\"SEHIR\"='A'"},
        {"XLFILTER", "SEHIR='A"},
        {"XLFILTER", "SEHIR"},
        {"XLFILTER", "SEHIR=:SEHIR or 1=1)"},
    };
    for (const Case& c : bad) {
        // A new designer for each case, so that a refused value does not stay in the design and
        // spoil the next case.
        auto f = designer("0910");
        f->Sec(control(*f, "SEHIR"), false);
        ASSERT_TRUE(f->SatirVar(c.row)) << c.row;
        f->SatirDegistir(c.row, QString::fromUtf8(c.value));
        host->clear();
        save(*f);
        // The confirmation comes first and the check after it. Comparing the whole list of texts
        // also proves that no success message followed.
        EXPECT_EQ(host->texts(), (QStringList{"Kaydetmek istediğinize emin misiniz?", "Hatalı bilgi girdiniz"}))
            << c.row << " " << c.value;
        EXPECT_EQ(count("YITMLKD"), 0) << c.value;
        EXPECT_TRUE(f->GirisPaneli->isVisible());
    }

    // Sound values pass: a parameter, literals, the lookup table's columns, XCOLOR.
    auto f = designer("0910");
    f->Sec(control(*f, "SEHIR"), false);
    // Each part exercises an allowed form: brackets, a parameter, like, not, is null and a list.
    // The doubled quote in 'B''C' is an escaped quote inside one literal, not the end of it.
    f->SatirDegistir("XLFILTER", "(SEHIR=:SEHIR or SEHIR like 'İ%') and not SEHIR is null and SEHIR not in ('A','B''C')");
    f->SatirDegistir("XLORDER", "SEHIR desc");
    save(*f);
    EXPECT_EQ(host->lastText(), "Kayıt işlemi tamamlanmıştır");
    EXPECT_EQ(db().scalar("select XLFILTER from YITMLKD where XOBJ='0910' and XITMGET='SEHIR'").toString(),
              "(SEHIR=:SEHIR or SEHIR like 'İ%') and not SEHIR is null and SEHIR not in ('A','B''C')");
}

TEST(SorguFiltre, OneConditionOverTheLookupColumns)
{
    const QStringList columns = {"FALAN", "OKOD", "MIKTAR"};
    // An empty text counts as no filter and passes. Column names match without regard to case, and
    // numbers may have a sign and decimals, though an exponent is refused below.
    for (const char* ok : {"", "FALAN='CGRUP'", "falan = 'x'", "MIKTAR>=-1.5", "MIKTAR between 1 and :UST",
                           "OKOD is not null or not (FALAN<>'A')", "FALAN in (:A, 'B', 3)", "FALAN not like 'A%'"})
        EXPECT_TRUE(sorguFiltreGecerli(QString::fromUtf8(ok), columns)) << ok;
    // One condition over bare column names is all that passes: no second statement, subquery,
    // comment, cast, concatenation, qualified or bracketed name, and no half-finished expression
    // or unbalanced bracket.
    for (const char* no : {"FALAN='A';", "FALAN=(select 1)", "exists (select 1)", "FALAN='A' --", "FALAN='A'/**/",
                           "FALAN::text='A'", "FALAN", "FALAN=", "and FALAN='A'", "FALAN='A' and", "(FALAN='A'",
                           "FALAN='A' FALAN='B'", "T.FALAN='A'", "[FALAN]='A'", "FALAN='A' union select OKOD",
                           "FALAN=1e5", "FALAN!'A'", "FALAN in ()", "FALAN ='A' || 'B'"})
        EXPECT_FALSE(sorguFiltreGecerli(QString::fromUtf8(no), columns)) << no;
}

TEST(SorguFiltre, BlanksAreWhatSqlReadsAndNestingIsBounded)
{
    const QStringList columns = {"FALAN", "OKOD"};
    // Tab, line breaks and form feed separate tokens on both engines.
    EXPECT_TRUE(sorguFiltreGecerli(QString::fromUtf8("FALAN='A'\tand\r\nOKOD\f=\n'B'"), columns));
    // A vertical tab or a no-break space is no blank to SQL: the statement would fail later.
    EXPECT_FALSE(sorguFiltreGecerli(QString::fromUtf8("FALAN='A'\vand OKOD='B'"), columns));
    EXPECT_FALSE(sorguFiltreGecerli(QString::fromUtf8("FALAN='A'\u00a0and OKOD='B'"), columns));
    // QChar::isSpace counts the em space, the no-break space and the vertical tab as blanks, so
    // splitting the text with it would let these filters through.
    EXPECT_FALSE(sorguFiltreGecerli(QString::fromUtf8("FALAN='A' and\u2003OKOD='B'"), columns));

    // Nesting a design may hold passes; the depth that overflowed the stack is refused.
    const auto nested = [](int depth) {
        // nested(2) gives ((FALAN='A')). The brackets are balanced at any depth, so a refusal can
        // only come from the depth limit.
        return QString(depth, u'(') + QStringLiteral("FALAN='A'") + QString(depth, u')');
    };
    EXPECT_TRUE(sorguFiltreGecerli(nested(20), columns));
    EXPECT_FALSE(sorguFiltreGecerli(nested(100000), columns));
    QString nots;
    // A chain of "not" nests without any bracket, so the limit has to count it as well as
    // brackets.
    for (int i = 0; i < 100000; ++i) nots += QStringLiteral("not ");
    EXPECT_FALSE(sorguFiltreGecerli(nots + QStringLiteral("FALAN='A'"), columns));
}

TEST_F(DizaynTest, TheLookupTableKeyAndOrderAreSavedTrimmed)
{
    auto f = designer("0910");
    f->Sec(control(*f, "SEHIR"), false);
    f->SatirDegistir("XLTABLE", "  SEHIR \t");
    f->SatirDegistir("XLKEY", " SEHIR  ");
    f->SatirDegistir("XLORDER", "\tSEHIR desc ");
    save(*f);
    EXPECT_EQ(host->lastText(), "Kayıt işlemi tamamlanmıştır");
    Query q(db(), "select XLTABLE, XLKEY, XLORDER from YITMLKD where XOBJ='0910' and XITMGET='SEHIR'");
    q.exec();
    ASSERT_TRUE(q.next());
    // The check and the stored row must use the same trimmed text. Blanks left in the row would
    // end up in the lookup's table, key and order.
    EXPECT_EQ(q.text("XLTABLE"), "SEHIR");
    EXPECT_EQ(q.text("XLKEY"), "SEHIR");
    EXPECT_EQ(q.text("XLORDER"), "SEHIR desc");

    // An order whose words a vertical tab joins is refused, not saved to fail when the lookup opens.
    auto g = designer("0910");
    g->Sec(control(*g, "SEHIR"), false);
    g->SatirDegistir("XLORDER", QString::fromUtf8("SEHIR\vdesc"));
    host->clear();
    save(*g);
    EXPECT_EQ(host->lastText(), "Hatalı bilgi girdiniz");
}

TEST_F(DizaynTest, AFieldTheDictionaryRequiresIsSavedAsRequired)
{
    // NOTNULL is a keyword in some SQL dialects, PostgreSQL among them, so the column name has to
    // be quoted by the dialect in use.
    exec("update YSAHA set " + db().dialect().quoteIdent("NOTNULL") + "='E' where DOSYA='DEPO' and SADI='YER'");
    auto f = designer("0405");
    f->Sec(control(*f, "YER"), false);
    // The mark in the dictionary does not show on the item: the row is blank here, and XNULL
    // becomes "E" only in the saved row.
    EXPECT_EQ(f->SatirDegeri("XNULL"), "");
    // Several items with a key among them: an empty "Index Alan" leaves none a key.
    f->Sec(control(*f, "DEPOKOD"), false);
    f->Sec(control(*f, "DEPOADI"), true);
    // Field and tab order belong to one item alone, so their rows go away when several are
    // selected. The other common rows stay and are applied to the whole selection.
    EXPECT_FALSE(f->SatirVar("XFLDNAME"));
    EXPECT_FALSE(f->SatirVar("XTAB"));
    f->SatirDegistir("XINDEX", "");
    save(*f);
    EXPECT_EQ(db().scalar("select XNULL from YITMLKD where XOBJ='0405' and XITMGET='YER'").toString(), "E");
    EXPECT_EQ(db().scalar("select XNULL from YITMLKD where XOBJ='0405' and XITMGET='DEPOADI'").toString().trimmed(), "");
    EXPECT_EQ(count("YITMLKD", "XOBJ='0405' and XINDEX='E'"), 0);
    auto b = build("0405");
    // Taking the key mark from DEPOKOD does not take its required mark: it stays in this list
    // while the list of keys is empty.
    EXPECT_EQ(b->required, "DEPOKOD;YER;");
    EXPECT_EQ(b->keys, "");
}

TEST_F(DizaynTest, TheStandardScreenReplacesTheFirmsDesignAtTheNextSave)
{
    auto f = designer("0405");
    f->Sec(control(*f, "DEPOADI"), false);
    f->SecimSil();
    // A cancelled prompt and a blank answer both have to leave the caption as it was; only
    // "Depolar" is taken.
    host->cancelInput();
    f->btnBaslikClick();
    EXPECT_EQ(f->windowTitle(), "Depo Kart Bilgileri");
    host->answerInput("   ");
    f->btnBaslikClick();
    EXPECT_EQ(f->windowTitle(), "Depo Kart Bilgileri"); // a blank caption is not taken
    host->answerInput("Depolar");
    f->btnBaslikClick();
    EXPECT_EQ(host->shown().last().text, "Ekran başlığını giriniz");
    EXPECT_EQ(host->shown().last().caption, "Ekran Başlığı");
    save(*f);
    ASSERT_EQ(stored("0405").size(), 18);
    EXPECT_FALSE(build("0405")->panel.findChild<QWidget*>("GirisPaneli_N_0004_DEPOADI"));

    // The new designer reads the firm's saved design, which shows in the changed caption and the
    // missing DEPOADI.
    f = designer("0405");
    EXPECT_EQ(f->windowTitle(), "Depolar");
    EXPECT_FALSE(control(*f, "DEPOADI"));
    // Answering No has to leave the design untouched, so the deleted edit is still gone after the
    // first click.
    host->answer(mrNo);
    f->btnStandartClick();
    EXPECT_FALSE(control(*f, "DEPOADI"));
    host->answer(mrYes);
    f->btnStandartClick();
    EXPECT_EQ(host->lastText(), "Standart ekranı yüklemek istediğinize emin misiniz?");
    ASSERT_TRUE(control(*f, "DEPOADI"));
    EXPECT_EQ(stored("0405").size(), 18); // kept until the next save
    save(*f);
    QStringList delivered;
    {
        Query q(db(), "select XITM, XTYP, XLEFT, XTOP, XITMGET, XINDEX, XNULL from YITML where XOBJ='0405' and XITM<>'0000' order by XITM");
        q.exec();
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i) r << q.value(i).toString().trimmed();
            // The delivered rows write "H" for an unset key or required mark, and the designer
            // saves it as blank. Both forms have to be made equal before the comparison.
            if (r[5] == "H") r[5].clear();
            if (r[6] == "H") r[6].clear();
            delivered << r.join(u' ').trimmed();
        }
    }
    // mid(1) leaves out the form row, just as the query over the delivered rows does.
    EXPECT_EQ(stored("0405").mid(1), delivered);
    // The delivered caption came back with the delivered design.
    EXPECT_EQ(db().scalar("select XOBJNAME from YITMLKD where XOBJ='0405' and XITM='0000'").toString(), "Depo Kart Bilgileri");

    // Saving a screen without items writes the form row alone.
    for (QWidget* w : f->Elemanlar()) {
        f->Sec(w, false);
        f->SecimSil();
    }
    save(*f);
    EXPECT_EQ(stored("0405").size(), 1);
    // The form row alone keeps the firm's design in force: the builder makes an empty panel and
    // does not fall back to the delivered items.
    EXPECT_TRUE(build("0405")->panel.findChildren<QWidget*>().isEmpty());
}

TEST_F(DizaynTest, ThePropertyListShowsTheRowsOfTheSelectionAndAppliesThemToAll)
{
    auto f = designer("0910");
    EXPECT_EQ(f->cxVerticalGrid1->topLevelItemCount(), 0); // nothing selected
    f->Sec(label(f->GirisPaneli, "Şehir"), false);
    EXPECT_TRUE(f->SatirVar("XCAPTION"));
    EXPECT_FALSE(f->SatirVar("XFLDNAME"));
    EXPECT_FALSE(f->SatirVar("XINDEX"));
    EXPECT_FALSE(f->SatirVar("XTAB"));
    EXPECT_EQ(f->SatirDegeri("XTOP"), "44");

    QWidget* lookup = control(*f, "SEHIR");
    f->Sec(lookup, false);
    EXPECT_TRUE(f->SatirVar("XLTABLE"));
    EXPECT_TRUE(f->SatirVar("XTAB"));
    EXPECT_FALSE(f->SatirVar("XCAPTION"));
    EXPECT_FALSE(f->SatirVar("XITEMLIST"));
    EXPECT_EQ(f->SatirDegeri("XLTABLE"), "SEHIR");
    EXPECT_EQ(f->SatirDegeri("XINDEX"), "E");
    EXPECT_EQ(f->SatirDegeri("XNULL"), "E");

    // A plain edit with the lookup: no lookup rows, no field or tab order for several.
    QWidget* edit = control(*f, "SEMT");
    f->Sec(edit, true);
    EXPECT_EQ(f->StretchHandle1->sayi(), 2);
    EXPECT_FALSE(f->SatirVar("XLTABLE"));
    EXPECT_FALSE(f->SatirVar("XFLDNAME"));
    EXPECT_TRUE(f->SatirVar("XNULL"));
    f->SatirDegistir("XLEFT", "50");
    EXPECT_EQ(lookup->x(), 50);
    EXPECT_EQ(edit->x(), 50);
    f->SatirDegistir("XNULL", "");
    // Setting XNULL changes the tag and the background together: blank clears the bit and brings
    // back the default colour, "E" sets the bit and the theme's colour.
    EXPECT_EQ(u4KontrolTag(lookup) & etZorunlu, 0);
    EXPECT_EQ(u4KontrolTag(edit) & etZorunlu, 0);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    f->SatirDegistir("XNULL", "E");
    EXPECT_EQ(u4KontrolTag(edit) & etZorunlu, etZorunlu);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor::fromRgb(colorRefToRgb(0x0080FFFF)));
    // A number row takes numbers only; nothing is applied otherwise.
    EXPECT_ANY_THROW(f->SatirDegistir("XWIDTH", "geniş"));
    EXPECT_EQ(edit->width(), 120);

    // Tab walks the surface in its order and wraps; Esc clears.
    f->SecimTemizle();
    // With nothing selected the walk starts at the first item. The lookup is the last in tab
    // order, so Shift+Tab from the first item reaches it, and Tab from there comes back to the
    // first.
    f->SonrakiSec(true);
    EXPECT_EQ(f->StretchHandle1->secilenler(), QList<QWidget*>{label(f->GirisPaneli, "Semt")}); // first in tab order
    QTest::keyClick(f->StretchHandle1, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f->StretchHandle1->secilenler(), QList<QWidget*>{lookup});
    QTest::keyClick(f->StretchHandle1, Qt::Key_Tab);
    EXPECT_EQ(f->StretchHandle1->secilenler(), QList<QWidget*>{label(f->GirisPaneli, "Semt")});
    QTest::keyClick(f->StretchHandle1, Qt::Key_Escape);
    EXPECT_EQ(f->StretchHandle1->sayi(), 0);
    EXPECT_TRUE(f->isVisible()); // Esc does not close the designer

    // A mouse press on an item selects it; Ctrl adds; a press on the empty surface clears.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(f->StretchHandle1->secilenler(), QList<QWidget*>{edit});
    QTest::mouseClick(lookup, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(f->StretchHandle1->sayi(), 2);
    QTest::mouseClick(f->GirisPaneli, Qt::LeftButton, {}, QPoint(600, 300));
    EXPECT_EQ(f->StretchHandle1->sayi(), 0);
}

TEST_F(DizaynTest, TheButtonRowsChooseFromTheDictionary)
{
    auto f = designer("0910");
    f->Sec(control(*f, "SEHIR"), false);
    QStringList listed;
    // Chooses the last row the dialog lists.
    auto chooseLast = [&] {
        // The handler has to be set before the button is clicked, because it runs while the dialog
        // is open. It notes the listed fields, goes to the last one and accepts it, so both calls
        // below end in SEMT.
        host->onModal("Tfu4list", [&] {
            listed.clear();
            DataSet& q = fu4list->qry();
            for (int r = 0; r < q.RecordCount(); ++r) listed << q.rowValue(r, q.FieldByName("SADI")).toString();
            q.Last();
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
    };
    chooseLast();
    f->SatirButonClick("XFLDNAME"); // the fields of the screen's table
    EXPECT_EQ(listed, (QStringList{"SEHIR", "SEMT"}));
    EXPECT_EQ(f->SatirDegeri("XFLDNAME"), "SEMT");
    // Looks at the control as well as the property list, since a choice shown in the list has to
    // reach the item too.
    EXPECT_EQ(qobject_cast<TQDXDBComEdit5*>(f->StretchHandle1->secilenler().first())->dataField(), "SEMT");

    // The key is chosen from the lookup table's fields, so the table is set first; SEMT would be
    // no valid key for the table SEHIR.
    f->SatirDegistir("XLTABLE", "SEMT");
    chooseLast();
    f->SatirButonClick("XLKEY"); // the fields of the lookup table
    EXPECT_EQ(listed, (QStringList{"SEHIR", "SEMT"}));
    EXPECT_EQ(qobject_cast<TQDXDBComEdit5*>(f->StretchHandle1->secilenler().first())->XlKey, "SEMT");
}

TEST_F(DizaynTest, TheDesignerOpensOnlyWithTheRightAndACode)
{
    // Installs the opener behind formSeams(); without it formdizaynAc would not reach the
    // designer.
    registerFrameworkForms();
    int shown = 0;
    host->onModal("Tfformdizayn", [&] {
        ++shown;
        return int(mrCancel);
    });
    formSeams().formdizaynAc("0910");
    EXPECT_EQ(shown, 1);
    formSeams().formdizaynAc("   ");
    EXPECT_EQ(shown, 1);

    session().KullaniciKodu = "5";
    // A row with "H" denies the right. The earlier call opened the designer, so from here on the
    // unchanged counter and the message show the refusal.
    exec("insert into YETKIH (KNO, MODUL, YETKIKODU, YETKI) values ('5', 'M_YTK', 'YTK_EKRDIZAYN', 'H')");
    host->clear();
    formSeams().formdizaynAc("0910");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(host->lastText(), "Bu bölüm için yetkiniz yok");
}

// --- The selection frame, without a designer -------------------------------------------------

TEST(SecimCercevesiTest, HoldsItemsOfItsSurfaceOnlyAndMovesAndSizesThem)
{
    QWidget surface, other;
    surface.resize(400, 300);
    auto* a = new QWidget(&surface);
    auto* b = new QWidget(&surface);
    auto* c = new QWidget(&other);
    a->setGeometry(10, 10, 50, 20);
    b->setGeometry(100, 40, 30, 30);
    auto* frame = new SecimCercevesi(&surface);
    surface.show();

    EXPECT_TRUE(frame->ekle(a));
    EXPECT_FALSE(frame->ekle(a));
    EXPECT_FALSE(frame->ekle(c)); // another parent
    // The frame is itself a child of the surface, so the test for the right parent would let it
    // in; it has to be refused separately.
    EXPECT_FALSE(frame->ekle(frame));
    // The frame reaches beyond the items by the gap and half a handle. In frame coordinates (m, m)
    // is therefore the item's own top-left corner, which the drags below use.
    const int m = SecimCercevesi::kAralik + SecimCercevesi::kTutamac / 2;
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 50, 20).adjusted(-m, -m, m, m));
    EXPECT_TRUE(frame->ekle(b));
    // The frame surrounds all held items: from (10, 10) to the right edge of b at 100 + 30 and its
    // bottom at 40 + 30, which makes 120 by 60.
    EXPECT_EQ(frame->geometry(), QRect(10, 10, 120, 60).adjusted(-m, -m, m, m));

    QList<Qt::Key> ups, downs;
    // QTest sends separate key events for the modifiers of a keyClick, so Shift and Control are
    // left out of the lists.
    auto plain = [](int k) { return k != Qt::Key_Shift && k != Qt::Key_Control; };
    QObject::connect(frame, &SecimCercevesi::keyDown, [&](int k, Qt::KeyboardModifiers) {
        if (plain(k)) downs << Qt::Key(k);
    });
    QObject::connect(frame, &SecimCercevesi::keyUp, [&](int k, Qt::KeyboardModifiers) {
        if (plain(k)) ups << Qt::Key(k);
    });
    QTest::keyClick(frame, Qt::Key_Left);
    QTest::keyClick(frame, Qt::Key_Down, Qt::ControlModifier);
    // Left moves by 1 pixel and Ctrl+Down by 8: a goes from (10, 10) to (9, 18), and b moves by
    // the same amount.
    EXPECT_EQ(a->geometry(), QRect(9, 18, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(99, 48, 30, 30));
    QTest::keyClick(frame, Qt::Key_Right, Qt::ShiftModifier); // several are never sized
    EXPECT_EQ(a->size(), QSize(50, 20));
    // The refused sizing is still signalled as a key: the frame reports keys whether or not they
    // changed an item.
    EXPECT_EQ(downs, (QList<Qt::Key>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Right}));
    EXPECT_EQ(ups, downs);

    // The mouse moves them all; a handle sizes the only one.
    QList<QPoint> pressed;
    int released = 0;
    QObject::connect(frame, &SecimCercevesi::mouseDown,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) { pressed << p; });
    QObject::connect(frame, &SecimCercevesi::mouseUp, [&](Qt::MouseButton) { ++released; });
    auto drag = [&](QPoint from, QPoint by) {
        // The global point is taken before the press. The frame moves under the mouse during the
        // drag, so only global positions stay comparable from one event to the next.
        const QPoint g = frame->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, g, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &press);
        QMouseEvent move(QEvent::MouseMove, from + by, g + by, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, g + by, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(frame, &release);
    };
    drag(QPoint(30, 30), QPoint(5, -3));
    EXPECT_EQ(a->geometry(), QRect(14, 15, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(104, 45, 30, 30));
    // The press is reported in surface coordinates. By now the frame has moved by (5, -3), so that
    // shift is taken off again to get the point where the press happened.
    EXPECT_EQ(pressed, QList<QPoint>{frame->mapToParent(QPoint(30, 30)) - QPoint(5, -3)});
    EXPECT_EQ(released, 1);

    frame->temizle();
    EXPECT_FALSE(frame->isVisibleTo(&surface));
    frame->ekle(a);
    // The item's bottom-right corner must lie within handle 4, or the drag below would move the
    // item instead of sizing it.
    EXPECT_EQ(frame->tutamacAt(QPoint(frame->width() - m, frame->height() - m)), 4);
    drag(QPoint(frame->width() - m, frame->height() - m), QPoint(10, 7)); // the bottom-right handle
    EXPECT_EQ(a->geometry(), QRect(14, 15, 60, 27));
    drag(QPoint(m, m), QPoint(100, 100)); // the top-left handle past the other corner
    // The size stops at 1 by 1 when the dragged corner passes the opposite one; it neither turns
    // negative nor flips the item over.
    EXPECT_EQ(a->width(), 1);
    EXPECT_EQ(a->height(), 1);
    QTest::keyClick(frame, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(a->height(), 1); // never below one pixel
}

} // namespace

// "Eleman Ekle" opens its menu just under the button, inside the tool bar as it is.
TEST_F(DizaynTest, TheAddMenuOpensUnderItsButton)
{
    auto f = designer("0910");
    f->move(30, 30);
    f->show();
    // The move and the layout have to be finished before the click, as the menu's place is worked
    // out from the button's position on the screen.
    QCoreApplication::processEvents();
    // The click has to return with the menu still open. A menu run in its own event loop would
    // hold the test here until it was closed.
    f->btnEkle->click();
    ASSERT_TRUE(f->pmEkle->isVisible());
    EXPECT_EQ(f->pmEkle->pos(), f->btnEkle->mapToGlobal(QPoint(0, f->btnEkle->height() + 2)));
    // An open popup takes mouse and keyboard input, so it is closed before the test ends.
    f->pmEkle->hide();
}
