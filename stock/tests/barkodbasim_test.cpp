/*
 * Drives the barcode work of the stock module through its forms and functions: numbering cards,
 * listing and picking barcodes, keeping the label settings, building label rows and printing them.
 * The fixture stores cards and barcodes, and the tests then press the forms' buttons and compare
 * stored rows, messages and the page reached. The label tests pass picks on as a data set to the
 * design and the report engine, down to a PDF whose bars are read back. Barcodes have to be stored
 * before the list is opened, since its query runs at that moment.
 */
#include "stock/tests/stokfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "reporting/barkodcizim.h"
#include "reporting/rapordizayn.h"
#include "reporting/reportengine.h"
#include "stock/barkodayarpaneli.h"
#include "stock/barkodbas.h"
#include "stock/barkodetiket.h"
#include "stock/barkodolustur.h"
#include "stock/stok_barkodbas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QStandardPaths>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QPointer>

#include <latch>
#include <thread>

using namespace vx;

// Lets GoogleTest print a QString in a failed comparison as quoted text. It has to stay outside
// the unnamed namespace below: the printer finds PrintTo by argument-dependent lookup, which
// searches the namespace of QString, the global one.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSorulan = QStringLiteral("Barkod oluşturulacak, devam?");

// Cards K1..K3 (K3 in group G2), the delivered label design and a system folder of the test.
class BarkodBasimTest : public vx::testing::StokTest {
protected:
    // The design rows give the label tests a layout, and the TL row the currency name they expect
    // in DOVADI. SistemKlasoru points at the temporary folder, so Etiket_Barkod.txt is written and
    // looked for there and a test starts without one.
    BarkodBasimTest()
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('stok_barkod')");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        card("K1", "M");
        card("K2", "M");
        card("K3", "M", {{"SGRUP1", "G2"}});
        session().SistemKlasoru = folder.path();
    }
    // The body runs before the member `folder` is destroyed and its directory removed, so the
    // session stops naming the folder while it still exists.
    ~BarkodBasimTest() override { session().SistemKlasoru.clear(); }
    void barkod(const QString& kod, const QString& stok)
    {
        insert("STOKBARKOD", {{"STBARKOD", kod}, {"STOKKOD", stok}, {"BIRIM", "ADET"}});
    }
    QStringList barkodlar()
    {
        return rows("SELECT STOKKOD, STBARKOD, BIRIM FROM STOKBARKOD ORDER BY STOKKOD, STBARKOD");
    }
    // The form on its list page, with the query's fields as given.
    Tfstok_barkodbas* liste(const QString& k1 = {}, const QString& k2 = {}, const QString& barkodsuz = "H")
    {
        // The fields are filled before tbListe is pressed because the query reads them at that
        // click. On the list page the same button prints the picks instead. The default "H" lists
        // cards with and without a barcode, "E" only those without.
        auto* f = stok_barkodbasAc();
        opened << f;
        f->edtStokKodu1->setText(k1);
        f->edtStokKodu2->setText(k2);
        f->edtBarkodsuz->setText(barkodsuz);
        f->tbListe->click();
        return f;
    }
    // Row of the list by its stock code and barcode, as the cursor.
    static void git(Tfstok_barkodbas& f, const QString& kod, const QString& barkod)
    {
        // Rows count from 0 and record numbers from 1, hence r + 1. With no match the failure is
        // recorded but the test goes on, with the cursor where it was.
        for (int r = 0; r < f.qry()->RecordCount(); ++r)
            if (f.qry()->rowValue(r, f.qry()->FieldByName("STOKKOD")).toString() == kod
                && f.qry()->rowValue(r, f.qry()->FieldByName("STBARKOD")).toString() == barkod) {
                f.qry()->setRecNo(r + 1);
                return;
            }
        ADD_FAILURE() << "no row " << kod.toStdString() << " " << barkod.toStdString();
    }
    QStringList secimler(Tfstok_barkodbas& f)
    {
        QStringList out;
        for (int r = 0; r < f.qry()->RecordCount(); ++r)
            out << f.qry()->rowValue(r, f.qry()->FieldByName("SEC")).toString();
        return out;
    }
    QTemporaryDir folder;
};

TEST(BarkodKontrolHanesi, WeighsOneThreeFromTheFirstDigit)
{
    // The digits are weighed 1, 3, 1, 3 from the left and the sum is filled up to the next ten:
    // 869000000001 gives 8 + 18 + 9 + 3 = 38, so 2. The 14 digits give 29 + 3 × 26 = 107, so 3. An
    // empty text sums to 0 and gives 0, not 10.
    const std::pair<const char*, const char*> cases[] = {
        {"000000000001", "7"}, {"000000000002", "4"}, {"869000000001", "2"}, {"590123412345", "7"},
        {"400638133393", "1"}, {"", "0"},             {"0", "0"},            {"12345678901234", "3"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(BarkodKontrolHanesi(in), out) << in;
    EXPECT_THROW(BarkodKontrolHanesi("869A"), std::invalid_argument);
}

TEST_F(BarkodBasimTest, GenerationNumbersTheCardsByTheRule)
{
    // The digit count covers the whole code: 13 less the prefix 869 and the check digit leaves 9
    // digits for the number, so K1 gets 869 + 000000001 + 2. With 6 digits, suffix X and no check
    // digit 5 are left, and start 5 with step 10 gives 00005X, 00015X, 00025X. A start too long
    // for its room is not cut: 1234567890123,9 loses its fraction and makes codes of 14
    // characters.
    struct Case {
        const char* name;
        BarkodParametreleri p;
        QStringList before; // "STOKKOD|STBARKOD" stored first
        int created;
        QStringList after;
    } cases[] = {
        {"plain", {}, {}, 3, {"K1|0000000000017|ADET", "K2|0000000000024|ADET", "K3|0000000000031|ADET"}},
        {"prefix", {.BasinaEkle = "869"}, {}, 3, {"K1|8690000000012|ADET", "K2|8690000000029|ADET", "K3|8690000000036|ADET"}},
        {"step and suffix, no check digit",
         {.BaslangicNo = "5", .ArtisMiktari = "10", .BasamakSayisi = "6", .SonunaEkle = "X", .KontrolHanesi = false},
         {},
         3,
         {"K1|00005X|ADET", "K2|00015X|ADET", "K3|00025X|ADET"}},
        {"start of the whole budget", {.BaslangicNo = "123456789012"}, {}, 3,
         {"K1|1234567890128|ADET", "K2|1234567890135|ADET", "K3|1234567890142|ADET"}},
        {"start longer than the budget", {.BaslangicNo = "1234567890123,9"}, {}, 3,
         {"K1|12345678901235|ADET", "K2|12345678901244|ADET", "K3|12345678901253|ADET"}},
        {"a letter under the check digit", {.BasinaEkle = "A"}, {}, 0, {}},
        {"existing code passed over", {}, {"K9|0000000000017"}, 3,
         {"K1|0000000000024|ADET", "K2|0000000000031|ADET", "K3|0000000000048|ADET", "K9|0000000000017|ADET"}},
        {"new ones only", {}, {"K2|B1", "K2|B2"}, 2,
         {"K1|0000000000017|ADET", "K2|B1|ADET", "K2|B2|ADET", "K3|0000000000024|ADET"}},
        {"delete and renumber", {.SilerekAktar = true}, {"K2|B1", "K2|B2", "K3|B3"}, 3,
         {"K1|0000000000017|ADET", "K2|0000000000024|ADET", "K3|0000000000031|ADET"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM STOKBARKOD");
        for (const QString& b : c.before) barkod(b.section('|', 1), b.section('|', 0, 0));
        Tfstok_barkodbas* f = liste();
        f->tbBarkodOlustur->click();
        EXPECT_TRUE(f->pnlOlustur->isVisibleTo(f));
        f->edtBaslangicNo->setText(c.p.BaslangicNo);
        f->edtArtisMiktari->setText(c.p.ArtisMiktari);
        f->edtBasamakSayisi->setText(c.p.BasamakSayisi);
        f->edtBasinaEkle->setText(c.p.BasinaEkle);
        f->edtSonunaEkle->setText(c.p.SonunaEkle);
        f->chkKontrolHanesi->setChecked(c.p.KontrolHanesi);
        // Index 1 is the method that deletes the stored barcodes first: K2's B1 and B2 give way to
        // one new code, though K2 has two rows in the list. Index 0 numbers only cards that have
        // none, so K2 keeps both.
        f->cmbYontem->setCurrentIndex(c.p.SilerekAktar ? 1 : 0);
        dialogs.clear();
        dialogs.answer(mrYes);
        f->PngBitBtn1->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{kSorulan, QString::number(c.created) + " adet barkod oluşturuldu"}));
        EXPECT_FALSE(f->pnlOlustur->isVisibleTo(f));
        EXPECT_EQ(barkodlar(), c.after);
        // The list shows what was stored.
        const qsizetype listed = std::count_if(c.after.begin(), c.after.end(), [](const QString& r) { return !r.startsWith("K9"); });
        // K9 has a barcode but no card, so it uses up the code 0000000000017 and yet is not
        // listed. A card without barcodes still has one row, so the prefix A case lists 3 rows
        // with nothing stored; where K2 keeps two codes there are 4.
        EXPECT_EQ(f->qry()->RecordCount(), std::max<qsizetype>(3, listed));
        f->close();
    }
}

TEST_F(BarkodBasimTest, GenerationRefusesBadParametersAndAsksFirst)
{
    // With the deleting method chosen below, a run that went ahead would remove B1. Finding it at
    // the end shows that neither the refusals nor the "Hayır" deleted anything.
    barkod("B1", "K1");
    Tfstok_barkodbas* f = liste();
    f->tbBarkodOlustur->click();
    f->cmbYontem->setCurrentIndex(1);
    // Start, step, digits and the refusal. A step of 0,5 is refused although it is above 0, and so
    // are an empty field and the text x; 13 digits pass, 14 do not. The question comes before
    // these checks, so the refusal is the second message.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"0", "1", "13", "0 dan büyük değer giriniz"},   {"1", "0,5", "13", "0 dan büyük değer giriniz"},
        {"1", "1", "", "0 dan büyük değer giriniz"},     {"x", "1", "13", "0 dan büyük değer giriniz"},
        {"1", "1", "14", "13 den büyük değer girmeyiniz"},
    };
    for (const auto& [bas, artis, basamak, mesaj] : cases) {
        SCOPED_TRACE(mesaj);
        f->edtBaslangicNo->setText(bas);
        f->edtArtisMiktari->setText(artis);
        f->edtBasamakSayisi->setText(basamak);
        dialogs.clear();
        dialogs.answer(mrYes);
        f->PngBitBtn1->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{kSorulan, mesaj}));
    }
    // "Hayır" stops before anything.
    f->edtBaslangicNo->setText("1");
    f->edtArtisMiktari->setText("1");
    f->edtBasamakSayisi->setText("13");
    dialogs.clear();
    dialogs.answer(mrNo);
    f->PngBitBtn1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kSorulan});
    EXPECT_EQ(barkodlar(), QStringList{"K1|B1|ADET"});
    f->PngBitBtn2->click();
    EXPECT_FALSE(f->pnlOlustur->isVisibleTo(f));
}

TEST_F(BarkodBasimTest, TwoUsersGeneratingAtOnceNeverStoreOneCodeTwice)
{
    constexpr int kKart = 30;
    for (int i = 0; i < 2 * kKart; ++i) card(QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0')), "M");
    int olusan[2] = {0, 0};
    std::string errors[2];
    std::latch ready(2);
    std::vector<std::thread> threads;
    // Each thread has its own connection and writes only its own element of olusan and errors,
    // which are read after join, so no lock is needed. The latch holds both until their lists are
    // ready, so that the runs overlap. An exception leaving a thread function would end the whole
    // program, hence the catch that hands its text to the assertions.
    for (int s = 0; s < 2; ++s)
        threads.emplace_back([&, s] {
            try {
                auto conn = firm.connect();
                QList<BarkodListeSatiri> liste;
                for (int i = 0; i < kKart; ++i)
                    liste << BarkodListeSatiri{QStringLiteral("C%1").arg(s * kKart + i, 3, 10, QChar(u'0')), "ADET", {}};
                ready.arrive_and_wait();
                olusan[s] = barkodOlustur(*conn, liste, {});
            } catch (const std::exception& e) {
                errors[s] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    // The three counts agree only if no code was stored twice, no card got two and the two
    // reported numbers add up to what was stored.
    EXPECT_EQ(count("STOKBARKOD"), olusan[0] + olusan[1]);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT STBARKOD) FROM STOKBARKOD").toInt(), olusan[0] + olusan[1]);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT STOKKOD) FROM STOKBARKOD").toInt(), olusan[0] + olusan[1]);
    // A code taken meanwhile leaves at most one card of a run without a barcode.
    EXPECT_GE(olusan[0], kKart - 1);
    EXPECT_GE(olusan[1], kKart - 1);
}

TEST_F(BarkodBasimTest, TheListFollowsTheQueryAndTogglesPicks)
{
    barkod("B1", "K1");
    barkod("B2", "K1");
    {
        Tfstok_barkodbas* f = liste("K1", "");
        EXPECT_EQ(f->qry()->RecordCount(), 0); // only the first code field: nothing between
        f->close();
    }
    {
        Tfstok_barkodbas* f = liste("", "", "E");
        EXPECT_EQ(f->qry()->RecordCount(), 2); // K2 and K3 have no barcode
        f->close();
    }
    {
        Tfstok_barkodbas* f = stok_barkodbasAc();
        opened << f;
        f->edtGrupKod->setText("G2");
        f->tbListe->click();
        EXPECT_EQ(f->qry()->RecordCount(), 1);
        f->close();
    }
    Tfstok_barkodbas* f = liste();
    EXPECT_EQ(f->Sayfalar->currentIndex(), 1);
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_EQ(f->tbListe->text(), "Seçilenleri Yazdır");
    EXPECT_EQ(f->qry()->RecordCount(), 4); // K1 twice, K2, K3
    dialogs.clear();
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Stok seçiniz"});
    EXPECT_EQ(f->Sayfalar->currentIndex(), 1);

    // K2 has no barcode, so its row cannot be picked: the toggle only shows a message, and picking
    // all further down passes over K2 and K3.
    git(*f, "K2", "");
    dialogs.clear();
    f->TmpSec();
    EXPECT_EQ(dialogs.texts(), QStringList{"Barkod tanımlı değil"});
    git(*f, "K1", "B2");
    f->TmpSec();
    EXPECT_EQ(secimler(*f), (QStringList{"H", "E", "H", "H"}));
    EXPECT_EQ(f->qry()->RecNo(), 2); // the cursor stays
    f->TmpSec();
    EXPECT_EQ(secimler(*f), (QStringList{"H", "H", "H", "H"}));
    f->tbSec->click();
    EXPECT_EQ(secimler(*f), (QStringList{"E", "E", "H", "H"}));
    f->tbKaldir->click();
    EXPECT_EQ(secimler(*f), (QStringList{"H", "H", "H", "H"}));
    git(*f, "K1", "B1");
    f->TmpSec();

    // On to the settings page, and back twice: the next list starts with no picks.
    dialogs.clear();
    // With one pick the button that refused before leads on to the settings page. The first step
    // back keeps the pick, so it can still be changed there; only a new run of the query drops it.
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(f->Sayfalar->currentIndex(), 2);
    EXPECT_FALSE(f->tbListe->isEnabled());
    EXPECT_FALSE(f->tbSec->isEnabled());
    f->tbCikis->click();
    EXPECT_EQ(f->Sayfalar->currentIndex(), 1);
    EXPECT_TRUE(f->tbSec->isEnabled());
    EXPECT_EQ(f->secilenler().size(), 1);
    f->tbCikis->click();
    EXPECT_EQ(f->Sayfalar->currentIndex(), 0);
    EXPECT_EQ(f->tbCikis->text(), "Çıkış");
    EXPECT_EQ(f->tbListe->text(), "Liste");
    EXPECT_FALSE(f->tbBarkodOlustur->isEnabled());
    f->tbListe->click();
    EXPECT_TRUE(f->secilenler().isEmpty());
}

TEST_F(BarkodBasimTest, TheSettingsFileKeepsThirteenLines)
{
    Tfstok_barkodbas* f = liste();
    BarkodAyarPaneli& a = *f->ayarlar;
    EXPECT_EQ(a.ayarlar().Degerler, BarkodEtiketAyarlari().Degerler); // no file: the defaults
    a.edtOlcu[0]->setText("210");
    a.edtOlcu[6]->setText("3");
    a.cmbBarTipi->setCurrentText("bcCodeEAN13");
    a.edtRaporDosyaAdi->setText("benim_barkod.fr3");
    dialogs.clear();
    a.PngBitBtn5->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt Tamam"});
    QFile file(folder.filePath("Etiket_Barkod.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Thirteen lines in a fixed order, each ended by CR LF, the last too: eleven numbers, the bar
    // type and the design's file name. Nothing but its position tells what a line is for, so the
    // order must not change.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "210\r\n300\r\n20\r\n10\r\n10\r\n20\r\n3\r\n10\r\n90\r\n40\r\n0\r\nbcCodeEAN13\r\nbenim_barkod.fr3\r\n");
    file.close();
    a.ayarla(BarkodEtiketAyarlari());
    a.oku();
    EXPECT_EQ(a.edtOlcu[6]->text(), "3");
    EXPECT_EQ(a.cmbBarTipi->currentText(), "bcCodeEAN13");

    // Bare line feeds are read as well. A short file sets the lines it has, here 150 to 9, and the
    // rest keep their defaults, so the sixth is 20 and the seventh 2. An empty last line also
    // leaves the default design name, while an unknown bar type is kept as it stands.
    const std::pair<const char*, std::array<QString, 13>> files[] = {
        {"150\n250\n5\n8\n9\n", {"150", "250", "5", "8", "9", "20", "2", "10", "90", "40", "0", "bcCode39", "stok_barkod.fr3"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nbilinmeyen\n\n",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "bilinmeyen", "stok_barkod.fr3"}},
    };
    for (const auto& [text, want] : files) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_EQ(barkodEtiketAyarlariOku().Degerler, want);
    }
    // A name not in the bar-type list selects none.
    a.oku();
    EXPECT_EQ(a.cmbBarTipi->currentIndex(), -1);
}

TEST_F(BarkodBasimTest, APathAsTheReportNameIsRefused)
{
    for (const char* name : {"../stok_barkod.fr3", "alt/stok_barkod.fr3", "..", "c:\\rapor\\a.fr3"}) {
        SCOPED_TRACE(name);
        dialogs.clear();
        EXPECT_THROW(barkodDizaynKodu(name), SilentAbort);
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts().value(0).startsWith(QStringLiteral("\"%1\" geçerli bir rapor dosya adı değil").arg(name)));
    }
    EXPECT_EQ(barkodDizaynKodu(" stok_barkod.fr3 "), "stok_barkod");
}

TEST_F(BarkodBasimTest, LabelRowsRepeatEachPickAndMissingFieldsStopThePrint)
{
    barkod("B1", "K1");
    barkod("B3", "K3");
    barkod("B2", "K1");
    DataSet rows;
    // The rows come in the order of the stock codes, not of picking, with the copies of a label
    // together. The pick of K2 with the code GONE matches no stored barcode and adds no row, so
    // two picks times three copies make six.
    barkodEtiketVerisi(db(), {{"K3", "B3"}, {"K1", "B2"}, {"K2", "GONE"}}, 3, rows);
    QStringList got;
    for (int r = 0; r < rows.RecordCount(); ++r)
        got << rows.rowValue(r, rows.FieldByName("STOKKOD")).toString() + '|'
                   + rows.rowValue(r, rows.FieldByName("STBARKOD")).toString() + '|'
                   + rows.rowValue(r, rows.FieldByName("DOVADI")).toString();
    EXPECT_EQ(got, (QStringList{"K1|B2|Türk Lirası", "K1|B2|Türk Lirası", "K1|B2|Türk Lirası", "K3|B3|Türk Lirası",
                                "K3|B3|Türk Lirası", "K3|B3|Türk Lirası"}));
    EXPECT_EQ(rows.rowValue(0, rows.FieldByName("CINSI")).toString(), "Ürün K1");

    // The single-item form: its typed barcode, else the first by code, else none.
    const std::tuple<const char*, const char*, const char*> single[] = {{"K1", "", "B1"}, {"K1", "TYPED", "TYPED"}, {"K2", "", ""}};
    // A typed barcode is used even if it is not stored, and K2, which has none, still gives a row
    // with an empty code. The copies text 0 counts as 1, so each case yields one row.
    for (const auto& [kod, typed, want] : single) {
        DataSet one;
        tekStokEtiketVerisi(db(), kod, typed, kopyaAdedi("0"), one);
        ASSERT_EQ(one.RecordCount(), 1) << kod;
        EXPECT_EQ(one.rowValue(0, one.FieldByName("STBARKOD")).toString(), want);
    }
    EXPECT_EQ(kopyaAdedi("5"), 5);
    EXPECT_EQ(kopyaAdedi("-2"), 1);

    // A design reading a field the rows lack stops before the preview.
    const QString saha = value("SELECT SAHA FROM YRAPHARM WHERE RKODU='stok_barkod' AND SADI='Memo2'").toString();
    db().exec("UPDATE YRAPHARM SET SAHA=:S WHERE RKODU='stok_barkod' AND SADI='Memo2'",
              {{"S", QString(saha).replace("field=CINSI", "field=YOKALAN")}});
    int printed = 0;
    // While `engine` lives the print only counts its calls, so the 0 at the end shows that the
    // missing field was found before anything was printed.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++printed; });
    dialogs.clear();
    EXPECT_THROW(barkodEtiketYazdir(db(), BarkodEtiketAyarlari(), rows, nullptr, "Barkod Basımı"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"YOKALAN alanı tanımlı değil"});
    EXPECT_EQ(printed, 0);
}

TEST_F(BarkodBasimTest, TheSingleItemFormNeedsACode)
{
    TfBarKodBas* f = barkodbasAc("");
    opened << f;
    EXPECT_EQ(f->windowTitle(), "Barkod Etiket Basımı");
    dialogs.clear();
    f->ayarlar->PngBitBtn3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Stok kodu seçiniz"});

    Tfstok* card = openCard("K1");
    ASSERT_TRUE(card);
    card->mBarkodBas->trigger();
    auto* g = newWindow<TfBarKodBas>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->edtStokKodu->text(), "K1");
}

TEST_F(BarkodBasimTest, RaporDizayniOpensTheDesignerOnTheNamedDesign)
{
    TfBarKodBas* f = barkodbasAc("");
    opened << f;
    f->ayarlar->edtRaporDosyaAdi->setText("../stok_barkod.fr3");
    dialogs.clear();
    f->ayarlar->PngBitBtn4->click();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith("\"../stok_barkod.fr3\" geçerli bir rapor dosya adı değil"));

    f->ayarlar->edtRaporDosyaAdi->setText("stok_barkod.fr3");
    QString opened;
    // The handler is set before the button is pressed, since the click returns only when the modal
    // designer has closed. Inside, the new name is supplied before the save asks for it. Closing
    // with mrCancel does not undo the save: the form still takes over stok_barkod_2.fr3.
    dialogs.onModal("fRaporDizayn", [&] {
        TfRaporDizayn& d = *TfRaporDizayn::shown;
        opened = d.Kod;
        dialogs.answerInput("stok_barkod_2");
        d.btnFarkliKaydet->click();
        return int(mrCancel);
    });
    f->ayarlar->PngBitBtn4->click();
    EXPECT_EQ(opened, "stok_barkod");
    EXPECT_EQ(f->ayarlar->edtRaporDosyaAdi->text(), "stok_barkod_2.fr3");
    EXPECT_FALSE(raporDizayniOku(db(), "stok_barkod_2").Bantlar.isEmpty());
}

// Rasterized at 300 dpi and read back with zbar: the barcodes it finds, each once a page.
QStringList decode(const QString& pdf, const QString& dir)
{
    QProcess raster;
    raster.start("pdftoppm", {"-r", "300", "-gray", "-png", pdf, dir + "/sayfa"});
    EXPECT_TRUE(raster.waitForFinished(60000));
    QStringList out;
    // pdftoppm writes a PNG for each page, named sayfa and a number, and zbarimg prints one line
    // for each code it finds. Sorting removes the order of finding, so the caller sorts its
    // expected list too.
    for (const QString& png : QDir(dir).entryList({"sayfa*.png"}, QDir::Files, QDir::Name)) {
        QProcess zbar;
        zbar.start("zbarimg", {"--quiet", "--raw", dir + '/' + png});
        EXPECT_TRUE(zbar.waitForFinished(60000));
        for (const QString& l : QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            out << l.trimmed();
    }
    out.sort();
    return out;
}

TEST_F(BarkodBasimTest, PrintedLabelsReadBackToTheirBarcodes)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    auto engine = raporYazdirSeam().scoped(raporYazdir);
    // Each type gets texts it can carry: 13 digits for EAN-13, 12 for UPC-A, an even count for
    // interleaved 2 of 5, which codes digits in pairs, and letters, blanks or dashes for Code 39,
    // 93 and 128. What is read may differ from what is stored: UPC-A gains a leading 0 as an
    // EAN-13 number, and Codabar shows its start and stop letters A and B.
    struct Case {
        const char* barTipi;
        const char* a;
        const char* b;
        const char* readA; // what zbar reads
        const char* readB;
    } cases[] = {
        {"bcCodeEAN13", "8690000000012", "0000000000017", "8690000000012", "0000000000017"},
        {"bcCodeUPC_A", "036000291452", "012345678905", "0036000291452", "0012345678905"},
        // zbar reads UPC-E back in its expanded EAN-13 form.
        {"bcCodeUPC_E0", "01234565", "04252614", "0012345000065", "0042100005264"},
        {"bcCode39", "0000000000017", "ABC-42", "0000000000017", "ABC-42"},
        {"bcCode93", "8690000000012", "STOK 7", "8690000000012", "STOK 7"},
        {"bcCode128B", "Kod-128/b", "0000000000024", "Kod-128/b", "0000000000024"},
        {"bcCodeCodabar", "0000000000017", "8690000000012", "A0000000000017B", "A8690000000012B"},
        {"bcCode_2_5_interleaved", "12345678", "86900000000128", "12345678", "86900000000128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barTipi);
        db().exec("DELETE FROM STOKBARKOD");
        barkod(c.a, "K1");
        barkod(c.b, "K2");
        DataSet rows;
        barkodEtiketVerisi(db(), {{"K1", c.a}, {"K2", c.b}}, 3, rows);
        EXPECT_EQ(rows.RecordCount(), 6); // copies × picks
        BarkodEtiketAyarlari a;
        a.Degerler[BarkodEtiketAyarlari::BarTipi] = c.barTipi;
        QTemporaryDir out;
        const QString pdf = out.filePath("etiket.pdf");
        ReportEngine e(barkodEtiketDizayni(db(), a, rows), {{QStringLiteral("frxDB1"), &rows}});
        e.build();
        QStringList drawn;
        for (const ReportPage& p : e.pages())
            for (const ReportItem& it : p.items)
                if (it.kind == ReportItem::Barcode) drawn << it.barType + ' ' + e.itemText(it);
        // QStringList{3, text} is a list of three equal texts, as a number does not convert to a
        // QString. The labels are drawn in the order of the rows, K1's three and then K2's.
        EXPECT_EQ(drawn, (QStringList{3, QString(c.barTipi) + ' ' + c.a} + QStringList{3, QString(c.barTipi) + ' ' + c.b}));
        e.writePdf(pdf);
        ASSERT_TRUE(QFile::exists(pdf));
        QStringList want{c.readA, c.readB};
        want.sort();
        EXPECT_EQ(decode(pdf, out.path()), want);
    }
}

TEST_F(BarkodBasimTest, SearchKeysAndDoubleClickWorkOnTheList)
{
    barkod("B1", "K1");
    barkod("B3", "K3");
    Tfstok_barkodbas* f = liste();
    ASSERT_EQ(f->qry()->RecordCount(), 3);
    // Every column is searched, from the current row on.
    f->aramatext->setText("k3");
    EXPECT_EQ(f->qry()->RecNo(), 3);
    f->aramatext->setText("Ürün");
    EXPECT_EQ(f->qry()->RecNo(), 3); // the current row matches already
    // The next match is looked for after the current row and wraps round at the end: from row 3 to
    // row 1, and F3 then goes on to 2.
    f->btnSonrakiniBul->click();
    EXPECT_EQ(f->qry()->RecNo(), 1);
    QTest::keyClick(f, Qt::Key_F3);
    EXPECT_EQ(f->qry()->RecNo(), 2);

    // Space and a double click toggle the current row.
    git(*f, "K3", "B3");
    QTest::keyClick(f->cxGrid1->view(), Qt::Key_Space);
    EXPECT_TRUE(f->secili("K3", "B3"));
    emit f->cxGrid1->view()->doubleClicked(f->cxGrid1->view()->model()->index(2, 1));
    EXPECT_FALSE(f->secili("K3", "B3"));

    // Esc steps back a page, then closes.
    QPointer<Tfstok_barkodbas> alive(f);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(f->Sayfalar->currentIndex(), 0);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The form may delete itself when it closes, so it is watched through a QPointer; after the
    // second Esc it is either gone or no longer visible.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

} // namespace
