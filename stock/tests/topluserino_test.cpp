#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/fu4list.h"
#include "stock/topluserino.h"
#include "stock/topluserino3.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "stock/tests/printers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

QDateTime gun(int d, int h = 0)
{
    return QDateTime(QDate(2026, 3, d), QTime(h, 0));
}

// Movement lines and their serial rows; a line dataset in memory as the forms hold it.
class SeriNo : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"STOKHAR", "STOKHAR_SNO", "YSAHA", "YDOSYAL", "YRAPHAR", "YRAPHARM"});
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU='L_TMPSERINO'");
        tablesBefore = firm.db().tableNames();
        for (const char* f : {"REFNO", "REFNOK", "MIKTAR", "UREFNO"}) lines.addField(QLatin1String(f), u'F');
        lines.addField("STOKKOD", u'V', 30);
        lines.addField("DEPOKOD", u'V', 15);
        lines.addField("GC", u'V', 1);
        lines.addField("TARIH", u'D');
        lines.Open();
        topluserinoTamponYap(buffer);
    }

    void hareket(double refno, const char* stok, const char* depo, const char* gc, const QDateTime& t,
        const QStringList& seri, double refnok = 0, const char* depok = "", const char* kodu = "")
    {
        firm.db().exec("INSERT INTO STOKHAR (REFNO, REFNOK, STOKKOD, DEPOKOD, DEPOKODK, GC, TARIH, MIKTAR, KODU)"
                       " VALUES (:R, :K, :S, :D, :DK, :G, :T, :M, :C)",
            {{"R", refno}, {"K", refnok}, {"S", stok}, {"D", depo}, {"DK", depok}, {"G", gc}, {"T", t},
             {"M", double(seri.size())}, {"C", kodu}});
        for (const QString& s : seri)
            firm.db().exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (:R, :S, :A, 0)",
                {{"R", refno}, {"S", s}, {"A", QStringLiteral("açk ") + s}});
    }

    void satir(double refno, double miktar, const char* gc, const QDateTime& t, double refnok = 0,
        const char* stok = "S1", const char* depo = "D1")
    {
        lines.Append();
        lines.FieldByName("REFNO").setValue(refno);
        lines.FieldByName("REFNOK").setValue(refnok);
        lines.FieldByName("MIKTAR").setValue(miktar);
        lines.FieldByName("STOKKOD").setValue(stok);
        lines.FieldByName("DEPOKOD").setValue(depo);
        lines.FieldByName("GC").setValue(gc);
        lines.FieldByName("TARIH").setValue(t);
        lines.Post();
    }

    // "<STHARREFNO>:<SERINO>:<UREFNO>" of the stored rows.
    QStringList stored()
    {
        QStringList out;
        Query q(firm.db(), "select STHARREFNO, SERINO, UREFNO from STOKHAR_SNO order by STHARREFNO, SERINO");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toDouble()).arg(q.value(1).toString()).arg(q.value(2).toDouble());
        return out;
    }

    QStringList bufferRows()
    {
        QStringList out;
        for (int r = 0; r < buffer.RecordCount(); ++r)
            out << QStringLiteral("%1:%2").arg(buffer.rowValue(r, buffer.FieldByName("STHARREFNO")).toDouble())
                       .arg(buffer.rowValue(r, buffer.FieldByName("SERINO")).toString());
        return out;
    }

    QStringList inHand(const char* stok, const char* depo, const QDateTime& t, double key, const QString& icerir = {})
    {
        QStringList out;
        for (const EldekiSeriNo& e : eldekiSeriNolar(firm.db(), {stok, depo, t, key}, icerir)) out << e.serino;
        return out;
    }

    void TearDown() override
    {
        // None of the routines leaves or drops a table of its own.
        EXPECT_EQ(firm.db().tableNames(), tablesBefore);
    }

    TempFirm firm;
    SessionScope scope{firm.db()};
    QStringList tablesBefore;
    DataSet lines;
    DataSet buffer;
};

QStringList dialogRows()
{
    QStringList out;
    DataSet& d = ftopluserino->tmpSeriNo;
    for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName("SERINO")).toString();
    return out;
}

void removeAll(DataSet& d)
{
    if (!d.Active()) return;
    d.First();
    while (!d.IsEmpty()) d.Delete();
}

void yazEnter(QLineEdit* e, const QString& t)
{
    e->setText(t);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &k);
}

} // namespace

TEST(SeriNoUretimi, WidthRule)
{
    struct Case {
        const char* bas;
        int miktar;
        QStringList sonuc; // empty: the tail is no number
        const char* hatali;
    } cases[] = {
        {"AB0150", 12, {"AB0150", "AB0151", "AB0152", "AB0153", "AB0154", "AB0155", "AB0156", "AB0157", "AB0158",
                           "AB0159", "AB0160", "AB0161"}, ""},
        {"SN0098", 5, {"SN0098", "SN0099", "SN00100", "SN00101", "SN00102"}, ""},
        {"7", 3, {"07", "08", "09"}, ""}, // shorter than the width: all tail
        {"X9", 2, {}, "X9"},
        {"AB12X", 3, {}, "2X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bas);
        QStringList s;
        QString hatali;
        EXPECT_EQ(seriNoUret(QString::fromUtf8(c.bas), c.miktar, s, &hatali), !c.sonuc.isEmpty());
        EXPECT_EQ(s, c.sonuc);
        EXPECT_EQ(hatali, QString::fromUtf8(c.hatali));
    }
}

// The before-line rule and the counts: an earlier date, a lower REFNO on the same date, the
// counterpart's number, another depot, in and out again.
TEST_F(SeriNo, InHandCases)
{
    hareket(10, "S1", "D1", "G", gun(5), {"A1", "A2", "A3"});
    hareket(11, "S1", "D1", "C", gun(6), {"A2"});
    hareket(12, "S1", "D2", "G", gun(5), {"B1"});
    hareket(20, "S1", "D1", "G", gun(8), {"C1"});
    hareket(30, "S1", "D1", "G", gun(9), {"T1"}, 25); // a transfer's entry, counterpart 25
    struct Case {
        const char* what;
        QDateTime t;
        double key;
        QStringList hand;
    } cases[] = {
        {"before every entry", gun(4), 20, {}},
        {"after in and out", gun(7), 20, {"A1", "A3"}},
        {"same date, lower REFNO counts", gun(8), 21, {"A1", "A3", "C1"}},
        {"same date, higher REFNO does not", gun(8), 19, {"A1", "A3"}},
        {"counterpart below the key, whatever the date", gun(1), 26, {"T1"}},
        {"counterpart above the key, same date", gun(9), 24, {"A1", "A3", "C1"}},
        {"a later date counts whatever the counterpart", gun(9, 1), 24, {"A1", "A3", "C1", "T1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inHand("S1", "D1", c.t, c.key), c.hand);
    }
    EXPECT_EQ(inHand("S1", "D2", gun(30), 100), QStringList{"B1"}); // another depot
    EXPECT_EQ(inHand("S2", "D1", gun(30), 100), QStringList{});       // another item
    // Each row counts once, whatever the quantity; the description of an entry row.
    const auto e = eldekiSeriNolar(firm.db(), {"S1", "D1", gun(30), 100}, QStringLiteral("a3"));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].aciklama, QStringLiteral("açk A3"));
}

// Confirmation: count, exact repeat, then availability in row order; an empty list passes.
TEST_F(SeriNo, ConfirmationRefusalsInOrder)
{
    hareket(10, "S1", "D1", "G", gun(5), {"A1", "A2"});
    satir(50, 2, "C", gun(10));
    struct Case {
        const char* gc;
        QStringList rows;
        QString message; // empty: accepted
    } cases[] = {
        {"C", {"A1"}, "Lütfen miktar kadar seri numarası giriniz"},
        {"C", {"A1", "A1"}, "Aynı seri numara kullanılmış"},
        {"C", {"ZZ", "A1"}, "\"ZZ\" seri numaralı ürün elinizde bulunmamaktadır"},
        {"C", {"A1", "a2"}, ""},                 // in hand under the columns' own case rule
        {"G", {"N1", "A2"}, "\"A2\" seri numaralı ürün elinizde zaten var"},
        {"G", {"AB1", "ab1"}, ""},               // two serials for the repeat test
        {"G", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        lines.Edit();
        lines.FieldByName("GC").setValue(c.gc);
        lines.Post();
        ScriptedDialogHost dialogs;
        if (!c.message.isEmpty()) dialogs.answer(mrOk);
        dialogs.onModal("Tftopluserino", [&] {
            EXPECT_EQ(ftopluserino->windowTitle(), QStringLiteral("Toplu Seri Numara Girişi"));
            EXPECT_EQ(ftopluserino->hasListButton(), QByteArray(c.gc) == "C");
            EXPECT_EQ(ftopluserino->btnCokluSecim->isVisibleTo(ftopluserino), QByteArray(c.gc) == "C");
            for (const QString& s : c.rows) ftopluserino->SatirEkle(s);
            ftopluserino->btnTamam->click();
            if (!c.message.isEmpty()) {
                EXPECT_EQ(ftopluserino->result(), QDialog::Rejected);
                EXPECT_EQ(dialogRows(), c.rows); // the list unchanged
                ftopluserino->btnCikis->click();
            }
            return ftopluserino->result();
        });
        topluserinoAc("REFNO", buffer, lines);
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.message.isEmpty() && !c.rows.isEmpty()) {
            QStringList want;
            for (const QString& s : c.rows) want << QStringLiteral("50:") + s;
            EXPECT_EQ(bufferRows(), want);
        } else if (!c.message.isEmpty()) {
            EXPECT_EQ(bufferRows(), QStringList()); // Çıkış leaves the buffer as it was
        }
        removeAll(buffer);
    }
    EXPECT_EQ(stored(), (QStringList{"10:A1:0", "10:A2:0"}));
}

// Enter in the start edit adds a row; "&Oluştur" asks before it replaces the list; a tail
// that is no number empties the list and says so; "Satır iptal" asks; zero lines open nothing.
TEST_F(SeriNo, DialogEntry)
{
    satir(50, 3, "G", gun(10));
    ScriptedDialogHost dialogs;
    dialogs.answer(mrYes); // replace the typed row
    dialogs.answer(mrYes); // replace the list
    dialogs.answer(mrOk);  // the conversion error
    dialogs.answer(mrNo);  // Satır iptal: no
    dialogs.answer(mrYes); // Satır iptal: yes
    dialogs.onModal("Tftopluserino", [&] {
        EXPECT_EQ(ftopluserino->lblStokKod->text(), QStringLiteral("S1"));
        EXPECT_EQ(ftopluserino->lblMiktar->text(), QStringLiteral("3"));
        yazEnter(ftopluserino->edtBasSeriNo, " ");
        yazEnter(ftopluserino->edtBasSeriNo, "X 1");
        EXPECT_EQ(dialogRows(), QStringList{"X 1"});
        EXPECT_TRUE(ftopluserino->edtBasSeriNo->text().isEmpty());
        ftopluserino->edtBasSeriNo->setText("K08");
        ftopluserino->btnOlustur->click(); // the typed row is there: asked first
        EXPECT_EQ(dialogRows(), (QStringList{"K08", "K09", "K10"}));
        ftopluserino->edtBasSeriNo->setText("K0X");
        ftopluserino->btnOlustur->click();
        EXPECT_EQ(dialogRows(), QStringList());
        ftopluserino->edtBasSeriNo->setText("K08");
        ftopluserino->btnOlustur->click(); // empty list: no question
        ftopluserino->btnSatirIptal->click();
        EXPECT_EQ(dialogRows().size(), 3);
        ftopluserino->tmpSeriNo.setRecNo(2);
        ftopluserino->btnSatirIptal->click();
        EXPECT_EQ(dialogRows(), (QStringList{"K08", "K10"}));
        ftopluserino->btnCikis->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Mevcut seri numaraları silinecektir emin misiniz?",
                                   "Mevcut seri numaraları silinecektir emin misiniz?", "'0X' geçerli bir tamsayı değil", "Satır iptal edecek misiniz?",
                                   "Satır iptal edecek misiniz?"}));
    EXPECT_EQ(bufferRows(), QStringList());

    // Blank start: the message and nothing else.
    ScriptedDialogHost d2;
    d2.answer(mrOk);
    d2.onModal("Tftopluserino", [&] {
        ftopluserino->btnOlustur->click();
        ftopluserino->btnCikis->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_EQ(d2.texts(), QStringList{"Başlangıç seri numarası girilmemiş"});

    // A line of quantity 0 or key 0 opens nothing.
    ScriptedDialogHost d3;
    lines.Edit();
    lines.FieldByName("MIKTAR").setValue(0.0);
    lines.Post();
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_TRUE(d3.shown().isEmpty());
}

// Save: the count check (fractional quantities never match), delete, prune, write.
TEST_F(SeriNo, SaveChecksPrunesAndWrites)
{
    hareket(60, "S1", "D1", "G", gun(5), {"P1", "P2"});
    hareket(61, "S1", "D1", "G", gun(5), {"Q1"});
    hareket(62, "S1", "D1", "G", gun(5), {"R1"});
    satir(60, 2, "G", gun(5));
    satir(61, 1, "G", gun(5));
    satir(62, 1, "G", gun(5));
    topluserinoOku("REFNO", buffer, lines, true);
    EXPECT_EQ(bufferRows(), (QStringList{"60:P1", "60:P2", "61:Q1", "62:R1"}));
    EXPECT_EQ(lines.RecNo(), 1);

    // Line 61 now wants 2.5: refused, nothing written.
    lines.setRecNo(2);
    lines.Edit();
    lines.FieldByName("MIKTAR").setValue(2.5);
    lines.Post();
    {
        ScriptedDialogHost dialogs;
        dialogs.answer(mrOk);
        EXPECT_FALSE(topluserinoKaydet("REFNO", buffer, lines, true, 0));
        EXPECT_EQ(dialogs.texts(), QStringList{"Miktardan farklı sayıda seri numarası girişi yapılmış"});
    }
    EXPECT_EQ(stored(), (QStringList{"60:P1:0", "60:P2:0", "61:Q1:0", "62:R1:0"}));

    // Back to 1; line 62 removed from the record: its rows go at the save.
    lines.setRecNo(2);
    lines.Edit();
    lines.FieldByName("MIKTAR").setValue(1.0);
    lines.Post();
    lines.setRecNo(3);
    lines.Delete();
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(topluserinoKaydet("REFNO", buffer, lines, true, 0));
    EXPECT_EQ(bufferRows(), (QStringList{"60:P1", "60:P2", "61:Q1"}));
    EXPECT_EQ(stored(), (QStringList{"60:P1:0", "60:P2:0", "61:Q1:0"}));
}

// An emptied list deletes the line's stored rows at the next save.
TEST_F(SeriNo, EmptiedListDeletesStoredRows)
{
    hareket(70, "S1", "D1", "G", gun(5), {"E1", "E2"});
    satir(70, 2, "G", gun(5));
    topluserinoOku("REFNO", buffer, lines, true);
    ScriptedDialogHost dialogs;
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    dialogs.onModal("Tftopluserino", [&] {
        EXPECT_EQ(dialogRows(), (QStringList{"E1", "E2"}));
        ftopluserino->btnSatirIptal->click();
        ftopluserino->btnSatirIptal->click();
        ftopluserino->btnTamam->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_TRUE(topluserinoKaydet("REFNO", buffer, lines, true, 0));
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(buffer.RecordCount(), 0);
}

// AB1 and ab1 pass the dialog but are one key of the table: the save names the serial and
// writes nothing.
TEST_F(SeriNo, CaseClashRefusedAtSave)
{
    hareket(80, "S1", "D1", "G", gun(5), {"Z9"});
    satir(80, 2, "G", gun(5));
    topluserinoOku("REFNO", buffer, lines, true);
    ScriptedDialogHost dialogs;
    dialogs.onModal("Tftopluserino", [&] {
        ftopluserino->tmpSeriNo.First();
        ftopluserino->tmpSeriNo.Delete();
        ftopluserino->SatirEkle("AB1");
        ftopluserino->SatirEkle("ab1");
        ftopluserino->btnTamam->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    dialogs.answer(mrOk);
    EXPECT_FALSE(topluserinoKaydet("REFNO", buffer, lines, true, 0));
    EXPECT_EQ(dialogs.texts().value(0),
        QStringLiteral("\"ab1\" seri numarası bu satırda büyük/küçük harf farkıyla iki kez girilmiş"));
    EXPECT_EQ(stored(), QStringList{"80:Z9:0"});
}

// Deleting a transfer's exit line takes its counterpart entry's rows with it.
TEST_F(SeriNo, DeleteTakesTheCounterpart)
{
    hareket(90, "S1", "D1", "C", gun(5), {"T1", "T2"});
    hareket(91, "S1", "D2", "G", gun(5), {"T1", "T2"}, 90, "D1");
    hareket(95, "S1", "D1", "G", gun(5), {"U1"});
    satir(90, 2, "C", gun(5));
    topluserinoOku("REFNO", buffer, lines, true);
    topluserinoSil("REFNO", buffer, lines, true);
    EXPECT_EQ(stored(), QStringList{"95:U1:0"});

    // The single-line form: the line's own counterpart number.
    hareket(96, "S1", "D1", "C", gun(6), {"V1"}, 97);
    hareket(97, "S1", "D2", "G", gun(6), {"V1"});
    lines.Edit();
    lines.FieldByName("REFNO").setValue(96.0);
    lines.FieldByName("REFNOK").setValue(97.0);
    lines.Post();
    topluserinoOku("REFNO", buffer, lines, false);
    topluserinoSil("REFNO", buffer, lines, false);
    EXPECT_EQ(stored(), QStringList{"95:U1:0"});
}

// Work-order mode: rows by UREFNO, written against the production line given at the save,
// also when they were only loaded.
TEST_F(SeriNo, WorkOrderWritesAgainstTheNewLine)
{
    firm.db().exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (500, 'W1', '', 7)");
    firm.db().exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (500, 'W2', '', 7)");
    satir(0, 2, "G", gun(5));
    lines.Edit();
    lines.FieldByName("UREFNO").setValue(7.0);
    lines.Post();
    topluserinoOku("UREFNO", buffer, lines, false);
    EXPECT_EQ(bufferRows(), (QStringList{"500:W1", "500:W2"}));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(topluserinoKaydet("UREFNO", buffer, lines, false, 601));
    EXPECT_EQ(stored(), (QStringList{"601:W1:7", "601:W2:7"}));

    // Through the dialog: an entry by direction, "Çoklu Seçim" stays, rows keyed by UREFNO.
    dialogs.onModal("Tftopluserino", [&] {
        EXPECT_TRUE(ftopluserino->isWorkOrder());
        EXPECT_FALSE(ftopluserino->hasListButton());
        EXPECT_TRUE(ftopluserino->btnCokluSecim->isVisibleTo(ftopluserino));
        EXPECT_EQ(dialogRows(), (QStringList{"W1", "W2"}));
        ftopluserino->tmpSeriNo.Last();
        ftopluserino->tmpSeriNo.Delete();
        ftopluserino->SatirEkle("W3");
        ftopluserino->btnTamam->click();
        return ftopluserino->result();
    });
    topluserinoAc("UREFNO", buffer, lines);
    EXPECT_TRUE(topluserinoKaydet("UREFNO", buffer, lines, false, 602));
    EXPECT_EQ(stored(), (QStringList{"602:W1:7", "602:W3:7"}));
}

// The picker lists what is in hand containing the text and hands the selected rows over
// in row order, also after a sort.
TEST_F(SeriNo, PickerFilterAndHandOver)
{
    hareket(10, "S1", "D1", "G", gun(5), {"A120", "X12", "A21", "B12"});
    satir(50, 2, "C", gun(10));
    ScriptedDialogHost dialogs;
    dialogs.onModal("Tftopluserino3", [&] {
        EXPECT_EQ(ftopluserino3->windowTitle(), QStringLiteral("Çoklu Seri No Seçim"));
        EXPECT_EQ(ftopluserino3->tmpSecSeri.RecordCount(), 4);
        ftopluserino3->edtSeriNo->setText("12");
        ftopluserino3->btnListele->click();
        QStringList shown;
        for (int r = 0; r < ftopluserino3->tmpSecSeri.RecordCount(); ++r)
            shown << ftopluserino3->tmpSecSeri.rowValue(r, ftopluserino3->tmpSecSeri.FieldByName("SERINO")).toString();
        EXPECT_EQ(shown, (QStringList{"A120", "B12", "X12"}));
        ftopluserino3->btnTumunuSec->click();
        EXPECT_EQ(ftopluserino3->Grid->selectedKeys().size(), 3);
        ftopluserino3->btnTumKaldir->click();
        EXPECT_TRUE(ftopluserino3->Grid->selectedKeys().isEmpty());
        ftopluserino3->Grid->setRowSelected(0, true); // A120
        ftopluserino3->Grid->setRowSelected(2, true); // X12
        ftopluserino3->Grid->sortBy("SERINO", true);   // X12, B12, A120
        EXPECT_EQ(ftopluserino3->Grid->selectedKeys(), (QStringList{"X12", "A120"}));
        ftopluserino3->btnTamam->click();
        return ftopluserino3->result();
    });
    dialogs.onModal("Tftopluserino", [&] {
        ftopluserino->btnCokluSecim->click();
        EXPECT_EQ(dialogRows(), (QStringList{"X12", "A120"}));
        ftopluserino->btnTamam->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(bufferRows(), (QStringList{"50:X12", "50:A120"}));
}

// The list button of an exit line: the serials in hand with their descriptions, in the lookup
// "Serino Bilgileri"; the choice goes into the current row, or a new one on an empty list.
TEST_F(SeriNo, ListButtonOffersTheSerialsInHand)
{
    firm.createTables({"YINDFIELD", "PARL"});
    tablesBefore = firm.db().tableNames();
    hareket(10, "S1", "D1", "G", gun(5), {"L1", "L2"});
    hareket(11, "S1", "D1", "C", gun(6), {"L2"});
    hareket(12, "S1", "D2", "G", gun(5), {"L3"});
    satir(50, 1, "C", gun(10));
    ScriptedDialogHost dialogs;
    QStringList offered;
    QString caption;
    dialogs.onModal("Tfu4list", [&] {
        caption = fu4list->windowTitle();
        DataSet& q = fu4list->qry();
        offered.clear();
        for (q.First(); !q.Eof(); q.Next())
            offered << q.FieldByName("SERINO").asString() + u'/' + q.FieldByName("ACIKLAMA").asString();
        q.Locate("SERINO", QStringLiteral("L1"));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    dialogs.onModal("Tftopluserino", [&] {
        EXPECT_TRUE(ftopluserino->hasListButton());
        ftopluserino->SeriNoListele();
        EXPECT_EQ(dialogRows(), QStringList{"L1"});
        ftopluserino->btnTamam->click();
        return ftopluserino->result();
    });
    topluserinoAc("REFNO", buffer, lines);
    EXPECT_EQ(offered, QStringList{"L1/açk L1"});
    EXPECT_EQ(caption, QStringLiteral("Serino Bilgileri"));
    EXPECT_EQ(bufferRows(), QStringList{"50:L1"});
}
