/*
 * Drives the voucher entry form end to end: the generated closing voucher, the print data and its
 * PDF, copying a voucher, and importing lines from a workbook. The fixture writes saved vouchers
 * as rows and opens the form on them, and the tests then trigger the form's actions and compare
 * the datasets on screen with what the database holds. Dialogs are scripted, so an answer or modal
 * handler has to be registered before the action that raises the dialog. Files go into a temporary
 * home directory that the fixture publishes through VX5_HOME. Many checks come in pairs, one for
 * the screen and one for the tables, because an unsaved voucher must leave the tables as they
 * were.
 */
#include "core/db/query.h"
#include "core/ui/u4fmsg.h"
#include "ledger/mhfisaktar.h"
#include "ledger/tests/voucherform.h"
#include "reporting/exceldosyasec.h"
#include "reporting/printsor.h"
#include "reporting/tests/pdftext.h"
#include "reporting/tests/workbookfile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

// GoogleTest finds this overload by argument-dependent lookup. QString lives in the global
// namespace, so the function has to stay there too; inside the anonymous namespace below, failure
// messages would no longer show strings as readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::BookSheet;

namespace {

// A voucher form on a ledger whose saved vouchers the test writes as rows.
class VoucherOutputs : public vx::testing::VoucherForm {
protected:
    // The tables must exist before the inserts. The checks here use EXPECT because the ASSERT
    // macros contain a return statement that a constructor does not accept.
    VoucherOutputs()
    {
        firm.createTables({"STKFISTIP", "SERVIS"});
        // The print tests rely on this row: a voucher of type 54 is expected to show "Mahsup Fişi"
        // as its type name.
        insert("STKFISTIP", {{"FISNO", "54"}, {"FISKOD", "Mahsup Fişi"}});
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
        accounts({"120.02", "770", "770.01", "770.01.001"});
        EXPECT_TRUE(home.isValid());
        // The import log is expected under this directory, at Log/muhasebefisaktar.txt, so a test
        // run writes into its own temporary folder.
        qputenv("VX5_HOME", home.path().toUtf8());
    }
    // The body runs before the members are destroyed, so the variable is gone before the directory
    // it names is removed.
    ~VoucherOutputs() override { qunsetenv("VX5_HOME"); }

    // A saved voucher and its lines (account, side, amount), numbered from `ref`.
    void voucher(double fisNo, const char* type, std::initializer_list<std::tuple<const char*, int, double>> lines,
                 double ref = 0)
    {
        // The document number is the voucher number padded with zeros to six digits, so voucher 7
        // gets 000007, which the PDF test looks for. Going through qint64 keeps the double from
        // being printed with an exponent or decimals.
        storedVoucher(fisNo, type, vx::testing::day(2024, 1, 10), QString::number(qint64(fisNo)).rightJustified(6, u'0'),
                      lines, ref);
    }
    // The form on the voucher, its entry page shown; the entry page puts the voucher into
    // edit, which "Vazgeç" leaves.
    void show(double fisNo, bool leaveEdit = true)
    {
        // The form is opened through a filter on FISNO. A failing ASSERT in this helper ends the
        // helper alone, and the calling test carries on.
        form = mhFisGirisiAc(false, false, QStringLiteral("FISNO=") + QString::number(qint64(fisNo)), QStringLiteral("1"),
                             nullptr);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->mhfism.FieldByName("FISNO").asInteger(), qint64(fisNo));
        if (leaveEdit) form->btncancel->click();
        ASSERT_EQ(form->mhfism.State(), leaveEdit ? DataSetState::Browse : DataSetState::Edit);
    }
    // The print data's lines: display code, name, debit, credit.
    QStringList printLines()
    {
        // Walks the dataset from first to last and leaves its cursor at the end. Amounts print in
        // their shortest form, so 100.0 becomes "100" and 70.5 stays "70.5".
        QStringList out;
        DataSet& q = form->qmhfish;
        for (q.First(); !q.Eof(); q.Next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.FieldByName("XHESAPKODU").asString(), q.FieldByName("HESAPADI").asString())
                       .arg(q.FieldByName("BORCTL").asFloat())
                       .arg(q.FieldByName("ALACAKTL").asFloat());
        return out;
    }
    // The import's file chooser answers with the file; its explanation goes into `said`.
    void chooseFile(const QString& file, QString* said = nullptr)
    {
        // The handler runs when the import opens its dialog, so this must be called before the
        // action is triggered, and the string behind `said` must still be alive then. The result
        // code follows what the dialog itself decided, so a refused file comes back as mrCancel.
        dialogs.onModal("Tfexceldosyasec", [file, said] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<Tfexceldosyasec*>(w)) {
                    if (said) *said = d->Label1->text();
                    d->Edit1->setText(file);
                    d->btnTamamClick();
                    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
                }
            return int(mrCancel);
        });
    }
    int voucherForms()
    {
        // Searches all widgets, not just the top-level ones, so a form embedded in another window
        // is counted as well.
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<TfmhFisGririsi*>(w)) ++n;
        return n;
    }

    QTemporaryDir home;
};

// Each account's type 54 balance is written on the opposite side. 100.01 has 1000 debit and 400
// credit, so it gets 600 credit; 320.01 has 1250 credit, so it gets 1250 debit. 600.01 nets to
// zero and gets no line. For 120.02, 0.1 + 0.2 - 0.3 in doubles leaves about 5.6e-17, so a plain
// comparison with zero would wrongly give it a line.
TEST_F(VoucherOutputs, TheFirstClosingVoucherTurnsEveryBalanceAndASecondStartsEmpty)
{
    voucher(1, "54", {{"100.01", 0, 1000}, {"120.01", 0, 250}, {"600.01", 0, 300}, {"320.01", 1, 1250}, {"100.01", 1, 400},
                      {"600.01", 1, 300}});
    // Decimal crumbs sum to a balance of exactly nothing.
    voucher(2, "54", {{"120.02", 0, 0.1}, {"120.02", 0, 0.2}, {"120.02", 1, 0.3}});
    // Type 55 must stay out of the closing voucher. 600.01 balances to zero without this voucher
    // and 770.01.001 occurs nowhere else here, so a line for either would show that it was
    // counted.
    voucher(3, "55", {{"600.01", 0, 999}, {"770.01.001", 1, 999}});
    const int stored = count("MHFISH");
    ASSERT_TRUE(open());
    dialogs.clear();
    start("69");
    EXPECT_EQ(dialogs.texts(), QStringList{"Kapanış fişi oluşturuldu, kontrol edip kaydediniz"});
    EXPECT_EQ(screenLines(), (QStringList{"100.01|0|600", "120.01|0|250", "320.01|1250|0"}));
    EXPECT_EQ(form->mhfism.FieldByName("TBORCTL").asFloat(), 1250);
    EXPECT_EQ(form->mhfism.FieldByName("TALACAKTL").asFloat(), 850);
    // The totals are 1250 debit and 600 + 250 = 850 credit. The difference of 400 appears on the
    // debit side and the credit side shows 0.
    EXPECT_EQ(form->mhfism.FieldByName("TALACAKTLBAKIYE").asFloat(), 0);
    EXPECT_EQ(form->mhfism.FieldByName("TBORCTLBAKIYE").asFloat(), 400);
    for (int r = 1; r <= lines().RecordCount(); ++r) {
        lines().setRecNo(r);
        EXPECT_EQ(lines().FieldByName("FISNO").asInteger(), form->mhfism.FieldByName("FISNO").asInteger());
        EXPECT_EQ(lines().FieldByName("FISTURU").asString(), "69");
        EXPECT_EQ(lines().FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
        EXPECT_EQ(lines().FieldByName("DOVKOD").asString(), "TL");
        EXPECT_EQ(lines().FieldByName("DOVKUR").asFloat(), 1);
        EXPECT_EQ(lines().FieldByName("SATIRNO").asInteger(), 0);
        EXPECT_GT(lines().FieldByName("REFNO").asInteger(), 0);
    }
    ASSERT_TRUE(form->Gauge1);
    EXPECT_FALSE(form->Gauge1->isVisible());
    // The gauge ends at the three lines written, not at the five accounts that have type 54
    // movements.
    EXPECT_EQ(form->Gauge1->maximum(), 3);
    EXPECT_EQ(form->Gauge1->value(), 3);
    // Nothing is saved until the user saves.
    EXPECT_EQ(count("MHFISH"), stored);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHFISM WHERE FISTURU='69'").toInt(), 0);
    dialogs.answer(mrYes); // the totals differ: save anyway
    save();
    ASSERT_EQ(form->mhfism.State(), DataSetState::Browse);
    EXPECT_EQ(rows("SELECT HESAPKODU, BORCTL, ALACAKTL FROM MHFISH WHERE FISTURU='69' ORDER BY SATIRNO"),
              (QStringList{"100.01|0|600", "120.01|0|250", "320.01|1250|0"}));

    dialogs.clear();
    start("69");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The open first line is still being inserted and has not been posted, so the record count is
    // 0 although the form shows a line.
    EXPECT_EQ(lines().RecordCount(), 0);
    EXPECT_EQ(lines().State(), DataSetState::Insert); // the usual empty first line
    form->btncancel->click();
}

// The two parameters choose the shape: own accounts alone, a summary row before every line, or one
// summary row per top account and side. In the last shape 120 sums 100 + 50 = 150 on the debit
// side, while 770 keeps separate rows of 25 debit and 25 credit instead of netting them. The
// summary is the top account, so 770.01 is skipped. Credit rows are indented by two spaces.
TEST_F(VoucherOutputs, PrintDataInItsThreeShapes)
{
    voucher(1, "54", {{"120.01", 0, 100}, {"600.01", 1, 150}, {"120.02", 0, 50}, {"770.01.001", 0, 25}, {"770.01.001", 1, 25}});
    show(1);
    const struct Case {
        const char* ust;
        const char* grp;
        QStringList lines;
    } cases[] = {
        {"Evet", "Grup olarak",
         {"120.01|120.01 hesabı|100|0", "  600.01|600.01 hesabı|0|150", "120.02|120.02 hesabı|50|0",
          "770.01.001|770.01.001 hesabı|25|0", "  770.01.001|770.01.001 hesabı|0|25"}},
        {"Hayır", "Grup olarak",
         {"120|120 hesabı|100|0", "120.01|120.01 hesabı|100|0", "  600|600 hesabı|0|150", "  600.01|600.01 hesabı|0|150",
          "120|120 hesabı|50|0", "120.02|120.02 hesabı|50|0", "770|770 hesabı|25|0", "770.01.001|770.01.001 hesabı|25|0",
          "  770|770 hesabı|0|25", "  770.01.001|770.01.001 hesabı|0|25"}},
        // 120.01 and 120.02 on the debit side: one summary row 120 before the first of them.
        {"", "",
         {"120|120 hesabı|150|0", "120.01|120.01 hesabı|100|0", "  600|600 hesabı|0|150", "  600.01|600.01 hesabı|0|150",
          "120.02|120.02 hesabı|50|0", "770|770 hesabı|25|0", "770.01.001|770.01.001 hesabı|25|0", "  770|770 hesabı|0|25",
          "  770.01.001|770.01.001 hesabı|0|25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ust) + " / " + c.grp);
        param("MUH_FISBAS_UST", c.ust);
        param("MUH_FISBAS_GRP", c.grp);
        // One form serves all three cases, so SorguAc has to read the parameters again and rebuild
        // the rows; anything left from the previous case would break the exact comparison.
        form->SorguAc();
        EXPECT_EQ(printLines(), c.lines);
        EXPECT_EQ(form->qmhfism.FieldByName("XFISTURU").asString(), "Mahsup Fişi");
        EXPECT_EQ(form->qmhfism.FieldByName("EVRAKNO").asString(), "000001");
        // 770.01 appears in none of the print lines, yet the account plan dataset must still
        // contain it.
        EXPECT_TRUE(form->qmhhesapplanview.Locate("HESAPKODU", "770.01"));
    }
    // The layouts find the print data by these names on the form.
    QStringList names;
    for (const auto& [name, d] : printOwnerOf(form, {}).dataSets) names << name;
    for (const char* n : {"QMHFISM", "QMHFISH", "QMHHESAPPLANVIEW", "MHFISM"}) EXPECT_TRUE(names.contains(n)) << n;
}

TEST_F(VoucherOutputs, APrintedVoucherReadsBackFromItsPdf)
{
    voucher(7, "54", {{"120.01", 0, 100}, {"120.02", 0, 50}, {"600.01", 1, 150}});
    db().exec("UPDATE MHFISM SET TBORCTL=150, TALACAKTL=150 WHERE FISNO=7");
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_MHFISM'");
    const QString pdf = home.filePath("fis.pdf");
    // The layout's printer name is set to a file path, and the printed voucher is then read back
    // from that path.
    db().exec("UPDATE YRAPHARM SET YAZTIP='W', YAZPRNNAME=:P WHERE RKODU='F_MHFISM' AND SECTIP='M'", {{"P", pdf}});
    show(7);
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    dialogs.answer(mrYes); // "Yazıcı hazır mı?"
    form->FiBasm1->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Yazıcı hazır mı?", "Döküm tamamlanmıştır"}));
    // Lines are joined with a line break, so each expected text has to sit within a single PDF
    // line. The 120 row reads 150,00 because the default shape sums 120.01 and 120.02.
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* expected : {"MUHASEBE FİŞİ", "Vorta Ltd.", "Fiş No : 7", "Fiş Türü : Mahsup Fişi", "Evrak No : 000007",
                                 "Tarih : 10.01.2024", "Açıklama : Ocak mahsubu", "120 120 hesabı 150,00 0,00",
                                 "120.01 120.01 hesabı 100,00 0,00", "120.02 120.02 hesabı 50,00 0,00",
                                 "600 600 hesabı 0,00 150,00", "600.01 600.01 hesabı 0,00 150,00", "Toplam 150,00 150,00", "Hazırlayan Kontrol Eden Onaylayan"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(VoucherOutputs, PrintDesignAndCopyWaitForTheSave)
{
    voucher(1, "54", {{"120.01", 0, 100}, {"600.01", 1, 100}});
    show(1);
    int designs = 0;
    // The replacement counts how often the designer is asked for and checks its arguments: the
    // detail is the print data, while the master is the form's own header dataset, mhfism and not
    // qmhfism.
    auto undo = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        ++designs;
        EXPECT_EQ(a.RKodu, "F_MHFISM");
        EXPECT_EQ(a.SecDiz, "F");
        EXPECT_EQ(a.DetayData, &form->qmhfish);
        EXPECT_EQ(a.MasterData, &form->mhfism);
        EXPECT_EQ(a.Owner, form.data());
    });
    form->btnedit->click();
    ASSERT_EQ(form->mhfism.State(), DataSetState::Edit);
    dialogs.clear();
    // During an edit all three actions must stop at the same message. The zero design count and
    // the single voucher prove that nothing went on behind it.
    for (QAction* a : {form->FiBasm1, form->fisdizayn, form->KopyasnOlutur1}) a->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList(3, QStringLiteral("Önce kaydetmelisiniz")));
    EXPECT_EQ(designs, 0);
    EXPECT_EQ(count("MHFISM"), 1);
    form->btncancel->click();
    form->fisdizayn->trigger();
    EXPECT_EQ(designs, 1);
    EXPECT_EQ(form->qmhfish.RecordCount(), 4); // the default shape: a summary row per line here
    EXPECT_EQ(form->fisdizayn->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    EXPECT_EQ(form->FiBasm1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form->KopyasnOlutur1->shortcut(), QKeySequence(Qt::Key_F3));
}

// The copy takes the next number, 5, and a six-character document number, 000005. Its source
// changes from C to M and its date becomes 15 March 2024, while the type, the totals and the lines
// carry over. Answering No first must leave one voucher and one form.
TEST_F(VoucherOutputs, ACopyIsANewVoucherOpenedInASecondForm)
{
    voucher(4, "54", {{"120.01", 0, 100}, {"600.01", 1, 100}});
    db().exec("UPDATE MHFISM SET KAYNAK='C', TBORCTL=100, TALACAKTL=100 WHERE FISNO=4");
    param("MHEVRCHRSAY", "6");
    show(4);
    dialogs.clear();
    dialogs.answer(mrNo);
    form->KopyasnOlutur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Fiş kopyasını oluşturmak istediğinize emin misiniz?"});
    EXPECT_EQ(count("MHFISM"), 1);
    EXPECT_EQ(voucherForms(), 1);

    dialogs.clear();
    dialogs.answer(mrYes);
    form->KopyasnOlutur1->trigger();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Fiş kopyasını oluşturmak istediğinize emin misiniz?", "İşlem tamamlanmıştır"}));
    EXPECT_EQ(rows("SELECT FISNO, FISTURU, EVRAKNO, KAYNAK, TBORCTL FROM MHFISM WHERE FISNO<>4"),
              QStringList{"5|54|000005|M|100"});
    EXPECT_EQ(value("SELECT TARIH FROM MHFISM WHERE FISNO=5").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(rows("SELECT HESAPKODU, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO=5 ORDER BY SATIRNO"),
              (QStringList{"120.01|100|0", "600.01|0|100"}));
    ASSERT_EQ(voucherForms(), 2);
    TfmhFisGririsi* copy = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfmhFisGririsi*>(w); f && f != form) copy = f;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mhfism.FieldByName("FISNO").asInteger(), 5);
    EXPECT_EQ(copy->SabitFiltre, "FISNO=5");
    EXPECT_EQ(copy->ListeGizle, "1");
    EXPECT_EQ(copy->mhfish.RecordCount(), 2);
    // The fixture's `form` still points at the first form, so the test deletes the second one
    // itself.
    delete copy;
}

// The import's workbook: a header row, then rows that meet every rule.
const std::vector<BookSheet> kBook = {
    {"Fiş",
     {{"Hesap Kodu", "Borç", "Alacak"},
      {"120.01", 100},
      {"999.99", 5},
      {"120", 5},
      {"600.01", 40, 60},
      {"320.01", QVariant(), 70.5},
      {"100.01"},
      {"770.01.001", "12x", "1.250,5"}}},
    {"İkinci", {{"Hesap"}, {"120.02", 1}}},
};

// One import method with the screen lines and the log entries it should produce, both in order.
struct ImportCase {
    const char* method;
    QStringList lines;
    QStringList log;
};

TEST_F(VoucherOutputs, ImportOfLinesByEitherMethodWithItsLog)
{
    voucher(1, "54", {{"120.02", 0, 10}, {"600.01", 1, 10}});
    const QString book = home.filePath("fis.xlsx");
    ASSERT_TRUE(vx::testing::writeBook(book, kBook));
    // The same workbook is also converted to the older format, and both files must give identical
    // lines and log entries.
    const QString xls = vx::testing::convertToXls(book, home);
    ASSERT_FALSE(xls.isEmpty());
    const QStringList checks = {"999.99: Hesapkodu bulunamadı ve aktarılamadı.", "120: Üst hesap aktarılamadı."};
    const ImportCase cases[] = {
        {"1.Yöntem",
         {"120.01|100|0", "320.01|0|70.5", "100.01|0|0", "770.01.001|0|1250.5"},
         QStringList{"120.01: Aktarıldı."} + checks
             + QStringList{"600.01: Aktarılamadı. Borç ya da Alacak birisi dolu olmalıdır.", "320.01: Aktarıldı.",
                           "100.01: Aktarıldı.", "B8: \"12x\" sayı değil, 0 sayıldı.", "770.01.001: Aktarıldı."}},
        {"2.Yöntem",
         {"120.01|100|0", "600.01|40|0", "600.01|0|60", "320.01|0|70.5", "770.01.001|0|1250.5"},
         QStringList{"120.01: Aktarıldı."} + checks
             + QStringList{"600.01: Aktarıldı.", "600.01: Aktarıldı.", "320.01: Aktarıldı.",
                           "B8: \"12x\" sayı değil, 0 sayıldı.", "770.01.001: Aktarıldı."}},
        {"", {}, {}},
    };
    const QString logFile = home.filePath("Log/muhasebefisaktar.txt");
    EXPECT_EQ(fisAktarimLogDosyasi(), logFile);
    ASSERT_TRUE(open());
    // The log grows across the loop, so the expected number of headings is the number of imports
    // so far, reaching six at the end.
    int runs = 0;
    for (const ImportCase& c : cases)
        for (const QString& file : {book, xls}) {
            SCOPED_TRACE(std::string(c.method) + " " + file.toStdString());
            param("MUH_FISAKTAR", c.method);
            start("54");
            ASSERT_TRUE(form->Exceldenfiaktarm1->isVisible());
            dialogs.clear();
            QString said;
            chooseFile(file, &said);
            form->Exceldenfiaktarm1->trigger();
            ++runs;
            EXPECT_EQ(said, fisAktarimAciklamasi());
            EXPECT_EQ(dialogs.texts(),
                      QStringList{"Aktarım ayrıntıları muhasebefisaktar.txt log dosyasına yazıldı:\r\n" + logFile});
            // The untouched first line made way for the imported ones.
            EXPECT_EQ(screenLines(), c.lines);
            // The header totals must follow the imported lines. For the first method that is 100
            // debit and 70.5 + 1250.5 = 1321 credit.
            double debit = 0, credit = 0;
            for (const QString& l : c.lines) {
                debit += l.section(u'|', 1, 1).toDouble();
                credit += l.section(u'|', 2, 2).toDouble();
            }
            EXPECT_DOUBLE_EQ(form->mhfism.FieldByName("TBORCTL").asFloat(), debit);
            EXPECT_DOUBLE_EQ(form->mhfism.FieldByName("TALACAKTL").asFloat(), credit);
            // The log: a dated heading per run, appended to what was there.
            QFile f(logFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList logLines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            // Remembers the last heading, because the entries after it belong to the current run.
            int headings = 0, last = -1;
            for (int i = 0; i < logLines.size(); ++i)
                if (logLines[i].startsWith("------ Tarih :") && logLines[i].endsWith(" ------")) {
                    ++headings;
                    last = i;
                }
            EXPECT_EQ(headings, runs);
            EXPECT_EQ(logLines.mid(last + 1), c.log);
            // Nothing is saved by the import.
            EXPECT_EQ(count("MHFISH"), 2);
            form->btncancel->click();
        }
    // An imported line of neither amount is refused by the save; a voucher being looked at goes into edit.
    param("MUH_FISAKTAR", "1.Yöntem");
    const QString one = home.filePath("tek.xlsx");
    ASSERT_TRUE(vx::testing::writeBook(one, {{"Fiş", {{"Hesap"}, {"120.01"}}}}));
    delete form.data();
    show(1);
    chooseFile(one);
    form->Exceldenfiaktarm1->trigger();
    EXPECT_EQ(form->mhfism.State(), DataSetState::Edit);
    // This voucher already has real lines, so the imported one is appended after them instead of
    // replacing anything.
    EXPECT_EQ(screenLines(), (QStringList{"120.02|10|0", "600.01|0|10", "120.01|0|0"}));
    save();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Borç veya Alacak rakamı giriniz", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(rows("SELECT HESAPKODU FROM MHFISH ORDER BY SATIRNO"), (QStringList{"120.02", "600.01"}));
    form->btncancel->click();
}

TEST_F(VoucherOutputs, AnUnreadableWorkbookAddsNothingAndSaysSoInTheLog)
{
    param("MUH_FISAKTAR", "1.Yöntem");
    const QString bad = home.filePath("bozuk.xlsx");
    {
        // The inner block closes the file, which flushes the text to disk before the import opens
        // it. The content is plain text under an xlsx name, so it cannot be read as a workbook.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Hesap;Borç\n120.01;5\n");
    }
    ASSERT_TRUE(open());
    start("56");
    chooseFile(bad);
    dialogs.clear();
    form->Exceldenfiaktarm1->trigger();
    const QString logFile = fisAktarimLogDosyasi();
    EXPECT_EQ(dialogs.texts(), QStringList{"Aktarım ayrıntıları muhasebefisaktar.txt log dosyasına yazıldı:\r\n" + logFile});
    // A failed read adds no line, and the form's unposted first line does not count as a record.
    EXPECT_EQ(lines().RecordCount(), 0);
    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("Excel dosyası okunamadı: " + bad));
    form->btncancel->click();
    // Cash vouchers take no import.
    start("52");
    EXPECT_FALSE(form->Exceldenfiaktarm1->isVisible());
    form->btncancel->click();
}

} // namespace
