// A note typed on the cheque and note slip, through the note integration to its voucher and
// back: the slip's own voucher number keeps the cheque and note sources from posting it twice.
#include "core/db/schema.h"
#include "finance/cek.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/unboundedits.h"
#include "ledger/mhbaglantikodlari.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/tests/integrationfixture.h"
#include "testing/linekeys.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

const QDate kFrom(2024, 2, 1), kTo(2024, 2, 29);

class NoteIntegration : public vx::testing::IntegrationTest {
protected:
    NoteIntegration()
    {
        // The slip form's screen, list and revision table, and what it reads.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0550', '1257', '1260')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_CEKB'");
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "CEKB")));
        firm.createTables({"TEKPROJE", "SERVIS", "KASAH", "KASAMASRAF", "KUR"});
        insert("DOVIZ", {{"DOVKOD", "TL"}});
        accounts({"101", "101.61", "121", "121.80", "121.81", "121.84"});
        scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        session().DovizKodlari[0] = QStringLiteral("TL");
        param("MUH_KASAKODU", "100.01");
    }
    ~NoteIntegration() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfcek*>(w) || qobject_cast<TfmhEntegrasyon*>(w) || qobject_cast<TfmhFisGririsi*>(w)
                || qobject_cast<Tfmhbaglantikodlari*>(w))
                w->deleteLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A rule of a link-code set saved in its editor, as a user saves it.
    void rule(const char* set, const char* account)
    {
        Tfmhbaglantikodlari* e = mhBaglantiKodlariAc(false, {}, {}, set);
        e->btnyeni->click();
        e->dSet.FieldByName("HESAPKODU").setValue(account);
        dialogs.clear();
        e->btnpost->click();
        EXPECT_EQ(dialogs.texts(), QStringList{}) << set;
        delete e;
    }

    // A portfolio entry of customer C001 with one note typed into the slip's grid; its number.
    double typedNote(const char* tutar)
    {
        dialogs.clear();
        QPointer<Tfcek> slip = cekAc({.yeni = true, .tur = "51"});
        EXPECT_TRUE(slip);
        if (!slip) return 0;
        slip->cekb.FieldByName("KODU").setValue("C001");
        slip->cekb.FieldByName("TARIH").setValue(QDateTime(QDate(2024, 2, 5), QTime(0, 0)));
        slip->cekb.FieldByName("ACIKLAMA").setValue("Senet girişi");
        slip->resize(1000, 600);
        slip->show();
        EXPECT_TRUE(vx::testing::typeLine(*slip->DBGrid2, {{"BORCLU", "Borçlu A"}, {"BANKA", "Senet"},
                                                            {"CEKNO", "S-1"}, {"TUTAR", tutar}}));
        QTest::mouseClick(slip->btnpost, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{});
        const double no = slip->cekb.FieldByName("BOREFNO").asFloat();
        delete slip.data();
        return no;
    }

    // The integration screen of the source, listed over February by its button.
    TfmhEntegrasyon* listedOn(int source)
    {
        delete screen.data();
        screen = mhEntegrasyonAc(source);
        screen->resize(1100, 600);
        screen->show();
        screen->aDateEdit1->setDate(kFrom);
        screen->aDateEdit2->setDate(kTo);
        QTest::mouseClick(screen->btnlistele, Qt::LeftButton);
        return screen;
    }
    QStringList listedSlips()
    {
        QStringList out;
        DataSetModel* m = screen->cxGrid_Ent->model();
        const int col = m->columnOf("REFNO");
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, col)).toString();
        return out;
    }

    // The voucher deleted in the voucher form, answering its questions.
    void deleteVoucher(double fisNo)
    {
        QPointer<TfmhFisGririsi> f = mhFisGirisiAc(false, false, {}, {}, nullptr);
        ASSERT_TRUE(f);
        f->qry->Refresh();
        ASSERT_TRUE(f->qry->Locate("FISNO", fisNo));
        f->DBGrid1DblClick();
        dialogs.clear();
        dialogs.answer(mrYes); // the delete's question
        dialogs.answer(mrOk);  // "!!! Kaynak farklı !!!"
        dialogs.answer(mrYes); // continue?
        f->btniptal->click();
        delete f.data();
    }
    double slipVoucher(double borefno)
    {
        return value("SELECT COALESCE(MHFISNO, 0) FROM CEKB WHERE BOREFNO=:B", {{"B", borefno}}).toDouble();
    }

    QPointer<TfmhEntegrasyon> screen;
};

TEST_F(NoteIntegration, ATypedNoteIsListedPostedOnTheNoteAccountsAndOfferedAgainWhenItsVoucherGoes)
{
    rule("81", "121.81");
    const double slip = typedNote("750");
    ASSERT_GT(slip, 0);
    EXPECT_EQ(rows("SELECT M.CEKNO, M.TUTAR, H.DURUM FROM CEKH H JOIN CEKM M ON M.EREFNO=H.EREFNO WHERE H.BOREFNO=:B",
                   {{"B", slip}}),
              QStringList{"S-1|750|PO"});

    listedOn(6);
    EXPECT_EQ(screen->Label5->text(), "Senet Hareketleri");
    EXPECT_EQ(listedSlips(), QStringList{QString::number(slip)});
    vx::testing::shotWhenAsked(*screen, "note-integration-listed");
    QTest::mouseClick(screen->btnfisolustur, Qt::LeftButton);
    EXPECT_EQ(screen->tmpMesaj.FieldByName("UYARI").asString(), "Oluşturulan fiş adedi: 1");
    EXPECT_TRUE(screen->tmpUyari.IsEmpty());

    // One journal voucher of origin "S": the customer-notes set on the debit, the card on the credit.
    EXPECT_EQ(vouchers(), QStringList{"54|2024-02-10|S|750|750"});
    EXPECT_EQ(lines(), (QStringList{"54|121.81|0|1|750|0|750|0|TL|1", "54|120.01|1|2|0|750|0|750|TL|1"}));
    EXPECT_EQ(rows("SELECT ACIKLAMA FROM MHFISH ORDER BY REFNO"),
              (QStringList{"SenetB.Ref:" + QString::number(slip) + ",Senet girişi",
                           "SenetB.Ref:" + QString::number(slip) + ",Senet girişi"}));
    const double fisNo = value("SELECT FISNO FROM MHFISM").toDouble();
    EXPECT_EQ(slipVoucher(slip), fisNo);

    // Posted: neither the note nor the cheque source offers the slip again.
    for (int source : {6, 2}) {
        listedOn(source);
        EXPECT_EQ(listedSlips(), QStringList{}) << source;
    }

    // Its voucher deleted, the slip is unposted and both sources offer it again.
    deleteVoucher(fisNo);
    EXPECT_EQ(count("MHFISM"), 0);
    EXPECT_EQ(count("MHFISH"), 0);
    EXPECT_EQ(slipVoucher(slip), 0);
    for (int source : {2, 6}) {
        listedOn(source);
        EXPECT_EQ(listedSlips(), QStringList{QString::number(slip)}) << source;
    }
}

// The other way round: a slip the cheque source posted is posted for the notes too.
TEST_F(NoteIntegration, ASlipPostedAsAChequeIsNotOfferedAsANote)
{
    insert("MHENTEGRE", {{"REFNO", 90}, {"MODULKODU", "61"}, {"AKTIF", "E"}, {"HESAPKODU", "101.61"}});
    const double slip = typedNote("300");
    listedOn(2);
    EXPECT_EQ(listedSlips(), QStringList{QString::number(slip)});
    QTest::mouseClick(screen->btnfisolustur, Qt::LeftButton);
    EXPECT_EQ(vouchers(), QStringList{"54|2024-02-10|E|300|300"});
    EXPECT_EQ(lines(), (QStringList{"54|101.61|0|1|300|0|300|0|TL|1", "54|120.01|1|2|0|300|0|300|TL|1"}));
    const double fisNo = value("SELECT FISNO FROM MHFISM").toDouble();
    EXPECT_EQ(slipVoucher(slip), fisNo);

    listedOn(6);
    EXPECT_EQ(listedSlips(), QStringList{});
    // A run that had listed the slip before the cheque posting fails whole and posts nothing.
    db().exec("UPDATE CEKB SET MHFISNO=0");
    listedOn(6);
    db().exec("UPDATE CEKB SET MHFISNO=:F", {{"F", fisNo}});
    dialogs.clear();
    QTest::mouseClick(screen->btnfisolustur, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"Muhasebe fiş kaydı oluşturulamadı."});
    EXPECT_EQ(count("MHFISM"), 1);
    EXPECT_EQ(slipVoucher(slip), fisNo);
}

// The note sets' rules saved in their editors are the accounts of the note postings.
TEST_F(NoteIntegration, TheNoteSetsSavedInTheirEditorsPostTheNoteKinds)
{
    rule("80", "121.80");
    rule("81", "121.81");
    rule("84", "121.84");
    const struct {
        const char* kind;
        const char* fircek;
        QString debit, credit;
    } cases[] = {
        {"52", "H", "120.01", "121.80"}, // a customer's note endorsed
        {"55", "H", "120.01", "121.81"}, // returned to the customer
        {"62", "H", "121.84", "120.01"}, // bounced and returned by the customer
    };
    double borefno = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ++borefno;
        insert("CEKB", {{"BOREFNO", borefno}, {"ISLEMTUR", c.kind}, {"TARIH", QDateTime(QDate(2024, 2, 7), QTime(0, 0))},
                        {"KODU", "C001"}, {"DOVKOD", "TL"}});
        insert("CEKH", {{"EHREFNO", borefno}, {"EREFNO", borefno}, {"BOREFNO", borefno}});
        insert("CEKM", {{"EREFNO", borefno}, {"FIRCEK", c.fircek}, {"TUTAR", 40}, {"DOVKOD", "TL"}, {"TUTARTL", 40}});
        listedOn(6);
        QTest::mouseClick(screen->btnfisolustur, Qt::LeftButton);
        EXPECT_EQ(lines("FISNO=(SELECT MAX(FISNO) FROM MHFISM)"),
                  (QStringList{"54|" + c.debit + "|0|1|40|0|40|0|TL|1", "54|" + c.credit + "|1|2|0|40|0|40|TL|1"}));
    }
}

} // namespace
