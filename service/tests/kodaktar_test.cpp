// A code changed across every table the dictionary names: the references, the table and its
// revision copies, the merge into an existing code, the refusals before anything is written,
// a district within its city, a failing statement leaving all as it was, and the dialog.
#include "service/kodaktar.h"

#include "admin/kodaktarm.h"
#include "admin/registerforms.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dict/tabledef.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/u4menu.h"
#include "service/registerforms.h"
#include "service/tests/failingupdate.h"
#include "service/tests/fixture.h"
#include "service/tests/printers.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// The texts are compared whole and in the order shown, so a test also proves which questions were
// asked and that no other came between them.
const QString kDevam = QStringLiteral("Devam etmek istediğinize emin misiniz?");
const QString kTamam = QStringLiteral("İşlem tamamlanmıştır");
const QString kYeniVar = QStringLiteral("Belirttiğiniz yeni kod mevcut. Devam edilsin mi?");
const QString kEskiYok = QStringLiteral("Belirttiğiniz eski kod bulunamadı. Devam edilsin mi?");

// Seeds customer code A1 in key columns, in lookup columns with other names, in a revision copy
// and in one column the dictionary does not link, so that one change can be followed through all
// of them.
class KodAktarTest : public vx::testing::BusinessTest {
protected:
    static QStringList tablolar()
    {
        return {"YDOSYAL", "YSAHA", "YIND",  "YINDFIELD", "NOLAR", "LOGBILGI", "YOKOD",     "YRAPHAR",
                "YRAPHARM", "KART", "KARTADRES", "KARTSORU", "PAZPRJH", "TEKNIKT", "ARZ", "STOKHAR",
                "STOK",    "STOKBIRIM", "OKOD", "SEMT", "SEHIR", "KULLAN", "UYARI"};
    }

    KodAktarTest()
        : BusinessTest(tablolar())
    {
        // The revision copies the upgrade makes for the tables that keep them.
        const auto sysdef = vx::testing::openSysdef();
        // Only tables marked as keeping revisions get a copy. KART must be one of them, since the
        // constructor later inserts into KART_LOG.
        for (const QString& t : tablolar())
            if (readTableInfo(db(), t).keepsRevisions) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        insert("KART", {{"KODU", "A1"}, {"FIRMA", "Birinci"}, {"CKP", "K"}});
        // S1 is the control card: its own code must survive a change of A1, while its USTKODU,
        // which holds A1, must follow.
        insert("KART", {{"KODU", "S1"}, {"FIRMA", "Servis"}, {"CKP", "S"}, {"USTKODU", "A1"}});
        insert("TEKNIKT", {{"KODU", "A1"}, {"SISNO", "01"}, {"OKODU", "A1"}, {"YETSER", "S1"}});
        // The mirror of the row above: here A1 stands only in YETSER, so the row is found through
        // that lookup and not through KODU.
        insert("TEKNIKT", {{"KODU", "S1"}, {"SISNO", "01"}, {"YETSER", "A1"}});
        insert("ARZ", {{"AFIS", 1}, {"KODU", "A1"}, {"SISNO", "01"}, {"ESKIKODU", "A1"}});
        insert("ARZ", {{"AFIS", 2}, {"KODU", "S1"}, {"SISNO", "01"}});
        insert("KARTADRES", {{"KODU", "A1"}, {"ADRESKOD", "EV"}});
        insert("KARTSORU", {{"KODU", "A1"}, {"SORUKOD", "Q1"}, {"ACIKLAMA", "eski"}});
        insert("PAZPRJH", {{"PAZPRJMNO", 1}, {"KODU", "A1"}});
        // Two columns of one row hold A1, and both must change. KULLANICI is also the column the
        // failing-statement test sets its trigger on.
        insert("STOKHAR", {{"REFNO", 1}, {"KODU", "A1"}, {"KULLANICI", "A1"}, {"STOKKOD", "M1"}});
        // UYARI.KODU is no reference in the dictionary: it keeps the old code.
        insert("UYARI", {{"REFNO", 1}, {"KODU", "A1"}});
        insert("KART_LOG", {{"LOGREFNO", 1}, {"LOGREFNOUST", 0}, {"LOGUSER", "7"}, {"LOGTARIH", vx::testing::day(2024, 1, 2)}, {"LOGTIP", "U"},
                            {"KODU", "A1"}, {"FIRMA", "Eski"}});
    }

    // Every place the fixture put a customer code, as "table.field=value" lines.
    QStringList kodlar()
    {
        // Each query sorts by its key, so two snapshots are equal exactly when these columns hold
        // the same values. The leading literal tells the tables apart. LOGBILGI is included so
        // that an audit row left behind by a refused or failed change shows up as a difference.
        return rows("select 'KART', KODU, FIRMA, COALESCE(USTKODU,'') from KART order by KODU")
               + rows("select 'TEKNIKT', KODU, SISNO, COALESCE(OKODU,''), COALESCE(YETSER,'') from TEKNIKT order by KODU")
               + rows("select 'ARZ', AFIS, KODU, COALESCE(ESKIKODU,'') from ARZ order by AFIS")
               + rows("select 'KARTADRES', KODU, ADRESKOD from KARTADRES order by KODU, ADRESKOD")
               + rows("select 'KARTSORU', KODU, SORUKOD, ACIKLAMA from KARTSORU order by KODU, SORUKOD")
               + rows("select 'PAZPRJH', PAZPRJMNO, KODU from PAZPRJH order by PAZPRJMNO, KODU")
               + rows("select 'STOKHAR', REFNO, KODU, KULLANICI from STOKHAR order by REFNO")
               + rows("select 'UYARI', REFNO, KODU from UYARI order by REFNO")
               + rows("select 'KART_LOG', LOGREFNO, KODU from KART_LOG order by LOGREFNO")
               + rows("select 'LOGBILGI', DOSYA, TIP, XWHERE, XSET, KULNO from LOGBILGI order by LOGID");
    }

    // Changes a customer code with no list filter and no city. The codes go through fromUtf8
    // because the tests also use Turkish letters.
    bool cari(const char* eski, const char* yeni)
    {
        return KodAktar("KART", "KODU", "", QString::fromUtf8(eski), QString::fromUtf8(yeni), "", false, true);
    }
};

TEST_F(KodAktarTest, ACustomerCodeChangesInEveryReferringTable)
{
    // One answer is enough: A2 does not exist yet, so the only question is whether to go on, and
    // the closing notice takes no queued answer.
    dialogs.answer(mrYes);
    EXPECT_TRUE(cari("A1", "A2"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kDevam, kTamam}));
    EXPECT_EQ(dialogs.shown().first().caption, "Dikkat");
    // S1 keeps its own code in KART, TEKNIKT and ARZ, and only the columns where it pointed to A1
    // move. The last line is the one audit row, with the old code in XWHERE and the new one in
    // XSET.
    EXPECT_EQ(kodlar(), (QStringList{
                            "KART|A2|Birinci|",
                            "KART|S1|Servis|A2",
                            "TEKNIKT|A2|01|A2|S1",
                            "TEKNIKT|S1|01||A2", // a service-firm lookup holds the key too
                            "ARZ|1|A2|A2",
                            "ARZ|2|S1|",
                            "KARTADRES|A2|EV",
                            "KARTSORU|A2|Q1|eski",
                            "PAZPRJH|1|A2",
                            "STOKHAR|1|A2|A2",
                            "UYARI|1|A1",
                            "KART_LOG|1|A2",
                            "LOGBILGI|KART|K|A1|A2|7",
                        }));
}

// The new code exists: its card and its questions and campaign rows go, the old card takes its code.
TEST_F(KodAktarTest, AnExistingNewCodeIsMergedInto)
{
    // These rows meet A1's in different ways. KARTSORU has the same question Q1 and PAZPRJH the
    // same number 1, so renaming A1 would leave doubles there. The ARZ row has its own AFIS, 3,
    // and clashes with nothing.
    insert("KART", {{"KODU", "A2"}, {"FIRMA", "İkinci"}});
    insert("KARTSORU", {{"KODU", "A2"}, {"SORUKOD", "Q1"}, {"ACIKLAMA", "yeni"}});
    insert("PAZPRJH", {{"PAZPRJMNO", 1}, {"KODU", "A2"}});
    insert("ARZ", {{"AFIS", 3}, {"KODU", "A2"}, {"SISNO", "09"}});

    // The first run agrees to go on but declines the merge, which must leave the tables as they
    // were.
    dialogs.answer(mrYes);
    dialogs.answer(mrNo);
    // Taken after the A2 rows are in, so it is the state the declined run has to return.
    const QStringList once = kodlar();
    EXPECT_FALSE(cari("A1", "A2"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kDevam, kYeniVar}));
    EXPECT_EQ(dialogs.shown().last().caption, "Uyarı");
    EXPECT_EQ(kodlar(), once);

    // Drops the texts of the first run, so the second is compared on its own.
    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    EXPECT_TRUE(cari("A1", "A2"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kDevam, kYeniVar, kTamam}));
    EXPECT_EQ(rows("select KODU, FIRMA from KART order by KODU"), (QStringList{"A2|Birinci", "S1|Servis"}));
    EXPECT_EQ(rows("select KODU, ACIKLAMA from KARTSORU"), QStringList{"A2|eski"});
    EXPECT_EQ(rows("select KODU from PAZPRJH"), QStringList{"A2"});
    // ARZ rows are joined, not replaced: number 3 was under A2 before the merge and stays there,
    // and number 1 comes over from A1.
    EXPECT_EQ(rows("select AFIS, KODU from ARZ order by AFIS"), (QStringList{"1|A2", "2|S1", "3|A2"}));
}

// The units of the new code are replaced, not added to. M2 starts with ADET and KOLI, M1 has only
// ADET, and after the merge M2 has only ADET: KOLI is gone, and ADET is there once.
TEST_F(KodAktarTest, AStockCodeMergeReplacesTheUnitsOfTheNewCode)
{
    insert("STOK", {{"STOKKOD", "M1"}, {"CINSI", "Eski malzeme"}});
    insert("STOK", {{"STOKKOD", "M2"}, {"CINSI", "Yeni malzeme"}});
    insert("STOKBIRIM", {{"STOKKOD", "M1"}, {"BIRIM", "ADET"}});
    insert("STOKBIRIM", {{"STOKKOD", "M2"}, {"BIRIM", "ADET"}});
    insert("STOKBIRIM", {{"STOKKOD", "M2"}, {"BIRIM", "KOLI"}});
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    EXPECT_TRUE(KodAktar("STOK", "STOKKOD", "", "M1", "M2", "", false, true));
    EXPECT_EQ(rows("select STOKKOD, CINSI from STOK"), QStringList{"M2|Eski malzeme"});
    EXPECT_EQ(rows("select STOKKOD, BIRIM from STOKBIRIM"), QStringList{"M2|ADET"});
    // The customer in the same row stays A1, since only the stock column is a reference to STOK.
    EXPECT_EQ(rows("select KODU, STOKKOD from STOKHAR"), QStringList{"A1|M2"});
    EXPECT_EQ(count("LOGBILGI"), 0); // the audit row is for customers and personnel
}

// Every refusal shows its one message and writes nothing.
TEST_F(KodAktarTest, RefusalsWriteNothing)
{
    insert("KART", {{"KODU", "ş1"}});
    // B1 and C1 each clash with A1 on a second key: B1 has a system 01 as A1 does, and C1 has an
    // address EV as A1 does. Merging would give one customer two rows with the same number, so
    // those cases must be refused.
    insert("KART", {{"KODU", "B1"}});
    insert("TEKNIKT", {{"KODU", "B1"}, {"SISNO", "01"}});
    insert("KART", {{"KODU", "C1"}});
    insert("KARTADRES", {{"KODU", "C1"}, {"ADRESKOD", "EV"}});
    insert("KULLAN", {{"KNO", "99"}});
    insert("KULLAN", {{"KNO", "5"}});
    // One refused call: its arguments, the answers to queue, and the last text expected. A null
    // message means the last text is not checked, as when the user says no to the first question.
    struct Case {
        const char *dosya, *saha, *filtre, *eski, *yeni;
        QList<int> answers;
        QString message;
    };
    const QString q(u'"');
    // Cases without answers are refused before the first question, the others after it. A code of
    // blanks counts as empty, and " 99" counts as 99, but a blank inside a code, as in "5 A", is
    // refused. Codes that differ only in case are the same code, also for the Turkish pairs ş/Ş
    // and ı/I.
    const Case cases[] = {
        {"KART", "KODU", "", " ", "A2", {}, "Değiştirilecek kodu girin"},
        {"KART", "KODU", "", "A1", "", {}, "Yeni kodu girin"},
        {"KART", "KODU", "", "A1", "a1", {}, "Aynı kodu girdiniz"},
        {"KART", "KODU", "", "ş1", "Ş1", {}, "Aynı kodu girdiniz"},
        {"KART", "KODU", "", "ı1", "I1", {}, "Aynı kodu girdiniz"},
        {"KULLAN", "KNO", "", "99", "98", {}, "99 kullanmayınız"},
        {"KULLAN", "KNO", "", "5", " 99", {}, "99 kullanmayınız"},
        {"KULLAN", "KNO", "", "5", "5 A", {}, "Boşluk kullanmayınız"},
        {"KART", "KODU", "", "A1", "A2", {mrNo}, QString()},
        {"OKOD", "OKOD", "FALAN='YOK'", "K1", "K2", {mrYes}, "Kod değiştirme yapılmadı"},
        {"KART", "KODU", "", "A9", "A2", {mrYes, mrNo}, kEskiYok},
        {"KART", "KODU", "", "A1", "B1", {mrYes},
         "Aynı numaralı sistem kartları var, " + q + "B1" + q + " kartının sistemlerini " + q
             + "Genel\\Sistem Kart Aktarımı" + q + " bölümünden düzeltiniz."},
        {"KART", "KODU", "", "A1", "C1", {mrYes}, "Aynı adres kodlu kartları var, düzeltinizC1"},
    };
    // KULLAN is not part of kodlar(), yet some cases try to change its codes, so its rows are
    // added to the snapshot.
    const QStringList once = kodlar() + rows("select KNO from KULLAN order by KNO");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dosya) + " " + c.eski + " -> " + c.yeni);
        dialogs.clear();
        for (int a : c.answers) dialogs.answer(a);
        EXPECT_FALSE(KodAktar(c.dosya, c.saha, c.filtre, QString::fromUtf8(c.eski), QString::fromUtf8(c.yeni), "",
                              false, true));
        if (!c.message.isEmpty()) { EXPECT_EQ(dialogs.lastText(), c.message); }
        // An answer left over would mean that the refusal came before a question the case expects.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_EQ(kodlar() + rows("select KNO from KULLAN order by KNO"), once);
    }
}

// Answered Evet, a code no card has any more still changes in the records that carry it.
TEST_F(KodAktarTest, AMissingOldCodeStillChangesItsReferences)
{
    // A5 exists and A9 has no card, so both warnings come up and three answers are needed. With no
    // old card to take the code over, deleting the A5 card would lose it, so it has to stay.
    insert("KART", {{"KODU", "A5"}, {"FIRMA", "Beşinci"}});
    insert("ARZ", {{"AFIS", 7}, {"KODU", "A9"}, {"SISNO", "01"}});
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    EXPECT_TRUE(cari("A9", "A5"));
    EXPECT_EQ(dialogs.texts(), (QStringList{kDevam, kEskiYok, kYeniVar, kTamam}));
    EXPECT_EQ(rows("select KODU, FIRMA from KART where KODU='A5'"), QStringList{"A5|Beşinci"}); // nothing deleted
    EXPECT_EQ(rows("select KODU from ARZ where AFIS=7"), QStringList{"A5"});
}

// A district is a code within its city: only that city's rows change.
TEST_F(KodAktarTest, ADistrictChangesWithinItsCityOnly)
{
    // Both cities have a district of the same name, and S1 has an address in each, so a change
    // that looked at the district alone would alter the Ankara rows too.
    for (const char* sehir : {"İzmir", "Ankara"}) {
        insert("SEMT", {{"SEMT", "Merkez"}, {"SEHIR", QString::fromUtf8(sehir)}});
        insert("KARTADRES", {{"KODU", "S1"}, {"ADRESKOD", QString::fromUtf8(sehir)}, {"SEMT", "Merkez"},
                             {"SEHIR", QString::fromUtf8(sehir)}});
    }
    // The city is stored here in capitals, in SEMT as "İzmir", and the call passes "izmir". All
    // three must match, which takes Turkish case rules, where i pairs with İ and not with I.
    db().exec("update TEKNIKT set SEMT='Merkez', SEHIR='İZMİR' where KODU='A1'");
    db().exec("update TEKNIKT set SEMT='Merkez', SEHIR='Ankara' where KODU='S1'");
    dialogs.answer(mrYes);
    EXPECT_TRUE(KodAktar("SEMT", "SEMT", "", "Merkez", "Alsancak", "izmir", true, true));
    EXPECT_EQ(rows("select SEMT, SEHIR from SEMT order by SEMT"), (QStringList{"Alsancak|İzmir", "Merkez|Ankara"}));
    EXPECT_EQ(rows("select ADRESKOD, SEMT from KARTADRES where KODU='S1' order by ADRESKOD"),
              (QStringList{"Ankara|Merkez", "İzmir|Alsancak"}));
    EXPECT_EQ(rows("select KODU, SEMT from TEKNIKT order by KODU"), (QStringList{"A1|Alsancak", "S1|Merkez"}));
}

// A code of one list of the general codes: that list's row and the fields that look it up.
TEST_F(KodAktarTest, ACodeOfOneListChangesOnlyThere)
{
    // K1 stands in two lists, and every TEKNIKT row holds it in two fields. Only the filter tells
    // them apart: with KAZAN, SISTEM goes to K2, while MARKA and the PANEL row keep K1.
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "K1"}});
    insert("OKOD", {{"FALAN", "PANEL"}, {"OKOD", "K1"}});
    db().exec("update TEKNIKT set SISTEM='K1', MARKA='K1'");
    dialogs.answer(mrYes);
    EXPECT_TRUE(KodAktar("OKOD", "OKOD", "FALAN='KAZAN'", "K1", "K2", "", false, true));
    EXPECT_EQ(rows("select FALAN, OKOD from OKOD order by FALAN"), (QStringList{"KAZAN|K2", "PANEL|K1"}));
    EXPECT_EQ(rows("select DISTINCT SISTEM, MARKA from TEKNIKT"), QStringList{"K2|K1"});
}

// The trigger fires when a STOKHAR row would get A2 in KULLANICI, so the change breaks on a real
// database error. Whatever was written before that point must be taken back, which the equal
// snapshots show.
TEST_F(KodAktarTest, AFailingStatementLeavesEveryTableAsItWas)
{
    const QStringList once = kodlar();
    // A local object, so its triggers are dropped at the end of the test body, while the fixture's
    // database is still open.
    vx::testing::FailingUpdate bozuk(db(), "STOKHAR", "KULLANICI", "A2");
    dialogs.answer(mrYes);
    EXPECT_FALSE(cari("A1", "A2"));
    // The question and the error, with no closing notice. Fatal because the checks below read the
    // last text as the error.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.lastText().startsWith("Kod değiştirme tamamlanamadı, hiçbir kayıt değiştirilmedi."))
        << dialogs.lastText().toStdString();
    // The engine's own text, raised by the trigger, is passed on to the user within the message.
    EXPECT_TRUE(dialogs.lastText().contains("bozuk kayıt"));
    EXPECT_EQ(kodlar(), once);
    // A transaction left open would take in the writes of whatever runs next on this connection.
    EXPECT_FALSE(db().inTransaction());
}

// A dictionary that names a table it does not describe changes nothing.
TEST_F(KodAktarTest, NamesOutsideTheDictionaryAreRefused)
{
    // The row points to KART.KODU through PDOSYA and PSAHA, so a change of a customer code picks
    // it up as a reference and meets the unknown table.
    insert("YSAHA", {{"DOSYA", "HAYALET"}, {"SADI", "KODU"}, {"SIRA", 1}, {"PDOSYA", "KART"}, {"PSAHA", "KODU"}});
    dialogs.answer(mrYes);
    const QStringList once = kodlar();
    EXPECT_FALSE(cari("A1", "A2"));
    EXPECT_EQ(dialogs.lastText(), "Sözlükte tanımlı olmayan tablo: HAYALET");
    EXPECT_EQ(kodlar(), once);
}

// Adds the form registrations, without which the dialogs could not be opened by name. The data is
// the same as in the base fixture.
class KodAktarFormTest : public KodAktarTest {
protected:
    KodAktarFormTest()
    {
        registerAdminForms();
        registerServiceForms();
    }
};

// "Kod Değiştirme" hands its row to the dialog; the city edit shows for districts only.
TEST_F(KodAktarFormTest, TheCodeListOpensTheDialogByName)
{
    scope.user("99");
    // Copies of what the dialog showed. They are taken inside the handler and checked after the
    // calls return, when the dialog may no longer exist.
    struct Seen {
        QString caption, dosya, saha, filtre, eski;
        bool sehir, sehirShown;
        int width;
    };
    QList<Seen> seen;
    dialogs.onModal("Tfkodaktar", [&] {
        Tfkodaktar* f = fkodaktar;
        EXPECT_NE(f, nullptr);
        // Ends the handler on a missing form, so the test reports a failure instead of crashing on
        // a null pointer.
        if (!f) return int(mrCancel);
        f->show();
        seen << Seen{f->windowTitle(), f->KodDosya, f->KodSaha, f->KodFiltre, f->Edit1->text(), f->SehirKodlu,
                     f->EdtFirma->isVisibleTo(f), f->Edit1->maxLength()};
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        return int(f->result() == QDialog::Accepted ? mrOk : mrCancel);
    });
    // The handler below captures this by reference, so the loop can pick another row for each
    // opening without setting a new handler.
    int row = 0;
    dialogs.onModal("Tfkodaktarm", [&] {
        auto* list = vx::testing::lastWindow<Tfkodaktarm>();
        EXPECT_NE(list, nullptr);
        if (!list) return int(mrCancel);
        list->FormShow();
        // Choosing the row opens the dialog from inside the list's own handler, so the two modal
        // handlers run nested.
        list->Sec(row);
        return int(mrCancel);
    });
    for (int r : {0, 1}) {
        row = r;
        u4FormAc("Tfkodaktarm", true);
    }
    // Fatal, because the checks below index both entries. Row 0 is the customer code and row 1 the
    // district, each with its own length limit for the code.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].caption, "Cari Kod");
    EXPECT_EQ(seen[0].dosya, "KART");
    EXPECT_EQ(seen[0].saha, "KODU");
    EXPECT_FALSE(seen[0].sehirShown);
    EXPECT_EQ(seen[0].width, 20);
    EXPECT_EQ(seen[1].caption, "Semt Kod");
    EXPECT_TRUE(seen[1].sehir);
    EXPECT_TRUE(seen[1].sehirShown);
    EXPECT_EQ(seen[1].width, 15);
}

// The boards' way in: the customer prefilled; "Değiştir" changes it and the dialog stays.
TEST_F(KodAktarFormTest, TheDialogChangesTheCustomerItWasGiven)
{
    // Noted inside the handler, between the two clicks, as the visibility after the call would say
    // nothing about whether the change itself had closed the dialog.
    bool stayed = false;
    dialogs.onModal("Tfkodaktar", [&] {
        Tfkodaktar* f = fkodaktar;
        f->show();
        EXPECT_EQ(f->windowTitle(), "Cari Kod Değiştirme");
        EXPECT_EQ(f->Edit1->text(), "A1");
        EXPECT_EQ(f->Edit2->XlTable, "KART");
        f->Edit2->setText("A2");
        // Queued just before the click, which asks whether to go on. A2 is free, so no second
        // question follows.
        dialogs.answer(mrYes);
        f->ToolButton2->click();
        stayed = f->isVisible();
        f->ToolButton1->click();
        return int(mrOk);
    });
    cariKodDegistirAc("A1");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialogs.texts(), (QStringList{kDevam, kTamam}));
    EXPECT_EQ(rows("select KODU from KART order by KODU"), (QStringList{"A2", "S1"}));
}

// Without a table the dialog closes as it opens.
TEST_F(KodAktarFormTest, ABlankTableClosesTheDialog)
{
    Tfkodaktar f;
    f.show();
    // Lets the event loop run, so that a close queued while the dialog opens has taken effect
    // before the check.
    QTest::qWait(20);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
