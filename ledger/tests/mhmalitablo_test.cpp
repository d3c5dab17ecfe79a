#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitabloform.h"
#include "framework/guarded.h"
#include "ledger/tests/ledgerfixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace vx;

namespace {

class StatementTemplates : public vx::testing::LedgerTest {
protected:
    StatementTemplates()
    {
        firm.createTables({"MHMALIM"});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_MHMALIM'");
    }
    // The list of a kind as the user opens it, with `action` run while it is shown.
    void withList(const QString& kind, std::function<void(TfmhMalitabloListesi&)> action)
    {
        dialogs.onModal("TfmhMalitabloListesi", [&] {
            TfmhMalitabloListesi* l = shownMalitabloListesi();
            runGuarded([&] { l->sorguac(); }); // as the list's first show does
            action(*l);
            return int(mrOk);
        });
        mhMalitabloListesiAc(kind);
    }
    // Every insert of a template line at position `sira` fails from now on.
    void failLineAt(int sira)
    {
        // A trigger body holds several statements: sent past the one-statement rule.
        auto raw = [&](const QString& sql) { ASSERT_TRUE(QSqlQuery(db().handle()).exec(sql)) << sql.toStdString(); };
        if (db().engine() == Engine::SQLite) {
            raw(QStringLiteral("CREATE TRIGGER engel BEFORE INSERT ON MHMALIH WHEN NEW.SIRA=%1 "
                                     "BEGIN SELECT RAISE(ABORT, 'engel'); END").arg(sira));
        } else {
            raw(QStringLiteral("CREATE FUNCTION engel() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF NEW.sira = %1 THEN RAISE EXCEPTION 'engel'; END IF; RETURN NEW; END $$")
                          .arg(sira));
            raw("CREATE TRIGGER engel BEFORE INSERT ON mhmalih FOR EACH ROW EXECUTE FUNCTION engel()");
        }
    }
    void noFailure()
    {
        if (db().engine() == Engine::SQLite) db().exec("DROP TRIGGER engel");
        else db().exec("DROP TRIGGER engel ON mhmalih");
    }
    QStringList templates(const QString& kind)
    {
        return rows("SELECT FISNO, RAPORADI, ACIKLAMA FROM MHMALIM WHERE FISTURU=:K ORDER BY FISNO", {{"K", kind}});
    }
    double fisno(const QString& name)
    {
        return value("SELECT FISNO FROM MHMALIM WHERE RAPORADI=:A", {{"A", name}}).toDouble();
    }
    QStringList lines(double no, const QString& side = "Aktif")
    {
        return rows("SELECT SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, ISLEMTURU, HESKARAKTER, TUTARTURU, "
                    "GOSTERIM, FORMUL FROM MHMALIH WHERE FISNO=:F AND GRUPKODU=:G ORDER BY SIRA",
                    {{"F", no}, {"G", side}});
    }
    // A line as "SIRA|SATIRTURU|RAPORKODU|ACIKLAMA|HESAPKODU1|ISLEMTURU|HESKARAKTER|TUTARTURU|GOSTERIM|FORMUL".
    QString lineAt(double no, int sira)
    {
        return rows("SELECT SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, ISLEMTURU, HESKARAKTER, TUTARTURU, "
                    "GOSTERIM, FORMUL FROM MHMALIH WHERE FISNO=:F AND SIRA=:S",
                    {{"F", no}, {"S", sira}})
            .value(0);
    }
};

TEST_F(StatementTemplates, OpeningAKindWithoutTemplatesCreatesItsStandardOnesOnce)
{
    withList("SM", [&](TfmhMalitabloListesi& l) {
        EXPECT_EQ(l.windowTitle(), "Mali Tablo Listesi");
        ASSERT_EQ(l.cxGrid1->rowCount(), 1);
        EXPECT_EQ(l.cxGrid1->item(0, 1)->text(), "SATIŞLARIN MALİYETİ TABLOSU");
        l.sorguac();
        EXPECT_EQ(l.cxGrid1->rowCount(), 1);
    });
    EXPECT_EQ(templates("SM"), QStringList{"1|SATIŞLARIN MALİYETİ TABLOSU|SATIŞLARIN MALİYETİ TABLOSU"});
    EXPECT_TRUE(templates("GL").isEmpty());
    EXPECT_TRUE(templates("BL").isEmpty());
    EXPECT_EQ(count("MHMALIH"), 29);

    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    EXPECT_EQ(templates("GL"), (QStringList{"2|GELİR TABLOSU|AYRINTILI GELİR TABLOSU RAPORU",
                                            "3|GELİR TABLOSU-2|ÖZET GELİR TABLOSU RAPORU"}));
    EXPECT_EQ(templates("SM").size(), 1);

    // All of a kind deleted: the next opening creates them again with new numbers.
    withList("SM", [&](TfmhMalitabloListesi& l) {
        dialogs.answer(mrYes);
        l.btnIptal->click();
        EXPECT_EQ(dialogs.lastText(), "Rapor iptal edilsin mi?");
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        EXPECT_EQ(l.cxGrid1->rowCount(), 1);
    });
    EXPECT_EQ(templates("SM"), QStringList{"4|SATIŞLARIN MALİYETİ TABLOSU|SATIŞLARIN MALİYETİ TABLOSU"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=1").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=4").toInt(), 29);
    EXPECT_EQ(templates("GL").size(), 2);
}

TEST_F(StatementTemplates, AnUnknownKindCreatesNothing)
{
    mhStandartMaliTablolariYap("XX");
    mhStandartMaliTablolariYap("BL");
    EXPECT_EQ(count("MHMALIM"), 0);
}

TEST_F(StatementTemplates, TheCostOfSalesTemplateIsSeededInFull)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    const QStringList l = lines(no);
    ASSERT_EQ(l.size(), 29);
    EXPECT_TRUE(lines(no, "Pasif").isEmpty());
    const QStringList expected{
        "1|Açıklama|1|ÜRETİM MALİYETİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "3|Hesap|1.1.01|    1. DİREKT İLK MADDE VE MALZEME GİDERLERİ|710|Eklenecek|Borç|Bakiye|1.Sütun|",
        "17|Hesap|1.4.02|    2. DÖNEM SONU STOK (-)|151|Çıkarılacak|Borç|Dönem Sonu Bakiye|1.Sütun|",
        "18|Formül||    ÜRETİLEN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[1.1]+[1.2]+[1.3]+[1.4]",
        "22|Ara Toplam|| I - SATILAN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|",
        "25|Hesap|2.2|    2. DÖNEM İÇİ ALIŞLAR (+)|153|Eklenecek|Borç|Dönem İçi Borç|1.Sütun|",
        "27|Formül|| II  - SATILAN TİCARİ MALLAR MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[2]",
        "28|Hesap|3| III - SATILAN HİZMET MALİYETİ|622|Eklenecek|Borç|Bakiye|1.Sütun|",
        "29|Genel Toplam||SATIŞLARI MALİYETİ (I+II+III)||Eklenecek|Borç|Bakiye|2.Sütun|",
    };
    for (const QString& e : expected) EXPECT_TRUE(l.contains(e)) << e.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE ISLEMTURU='Çıkarılacak'").toInt(), 3);
    // REFNO rises with SIRA.
    EXPECT_EQ(rows("SELECT SIRA FROM MHMALIH ORDER BY REFNO"), rows("SELECT SIRA FROM MHMALIH ORDER BY SIRA"));
}

TEST_F(StatementTemplates, TheIncomeStatementsCarryTheirGroupsAccountsAndFormulas)
{
    mhStandartMaliTablolariYap("GL");
    const double ayrintili = fisno("GELİR TABLOSU"), ozet = fisno("GELİR TABLOSU-2");
    ASSERT_EQ(lines(ayrintili).size(), 51);
    ASSERT_EQ(lines(ozet).size(), 51);
    struct Case {
        int sira;
        QString detailed, summary;
    };
    const Case cases[] = {
        {1, "1|Grup|1|A- BRÜT SATIŞLAR||Eklenecek|Borç|Bakiye|2.Sütun|", ""},
        {2, "2|Hesap|1.01|    1. YURTİÇİ SATIŞLAR|600|Eklenecek|Borç|Alacak|1.Sütun|",
         "2|Hesap|1.01|    1. YURTİÇİ SATIŞLAR|600|Eklenecek|Borç|Alacak|Gösterilmesin|"},
        {9, "9|Formül||NET SATIŞLAR||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]", ""},
        {15, "15|Formül||BRÜT SATIŞ KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]-[3]",
         "15|Formül||BRÜT SATIŞ KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|Gösterilmesin|[1]-[2]-[3]"},
        {30, "30|Hesap|5.09|    9. DİĞER OLAĞAN GELİR VE KARLAR|649|Eklenecek|Borç|Alacak|1.Sütun|", ""},
        {48, "48|Hesap|9.03|    3. DİĞER OLAĞANDIŞI GİDER VE ZARARLAR (-)|689|Eklenecek|Borç|Bakiye|1.Sütun|", ""},
        {50, "50|Hesap|10|K- DÖNEM KARI, VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)|691|Eklenecek|Borç|Bakiye|2.Sütun|",
         ""},
        {51, "51|Formül||DÖNEM NET KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]-[10]",
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineAt(ayrintili, c.sira), c.detailed);
        QString summary = c.summary.isEmpty() ? c.detailed : c.summary;
        EXPECT_EQ(lineAt(ozet, c.sira), summary.replace("|1.Sütun|", "|Gösterilmesin|"));
    }
    // Account lines: four blanks and a one-digit item number.
    for (const QString& a : rows("SELECT ACIKLAMA FROM MHMALIH WHERE SATIRTURU='Hesap' AND RAPORKODU LIKE '%.%'"))
        EXPECT_TRUE(QRegularExpression("^    [1-9]\\. \\S").match(a).hasMatch()) << a.toStdString();
}

TEST_F(StatementTemplates, AFailureHalfWayLeavesNoTemplateOfTheKind)
{
    mhStandartMaliTablolariYap("SM");
    // The summary's line 40 fails after the detailed template and 39 lines were written.
    failLineAt(40);
    EXPECT_ANY_THROW(mhStandartMaliTablolariYap("GL"));
    EXPECT_TRUE(templates("GL").isEmpty());
    EXPECT_EQ(count("MHMALIH"), 29);
    // Through the list the failure reaches the error box; the next opening tries again.
    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 0); });
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(templates("GL").isEmpty());
    noFailure();
    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    EXPECT_EQ(templates("GL").size(), 2);
    EXPECT_EQ(count("MHMALIH"), 29 + 102);
}

TEST_F(StatementTemplates, ACopyHasTheSameLinesWithNewNumbersAndNoFootnote)
{
    mhStandartMaliTablolariYap("SM");
    db().exec("UPDATE MHMALIM SET DIPNOT='not'");
    const double kaynak = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    withList("SM", [&](TfmhMalitabloListesi& l) {
        dialogs.answerInput("KOPYA");
        dialogs.answer(mrOk);
        l.btnKopyala->click();
        EXPECT_EQ(dialogs.lastText(), "Kopyalama işlemi tamamlandı");
        EXPECT_EQ(l.cxGrid1->rowCount(), 2);
        // Cancelled at the name: nothing is created.
        dialogs.cancelInput();
        l.btnKopyala->click();
        dialogs.cancelInput();
        l.btnEkle->click();
        EXPECT_EQ(l.cxGrid1->rowCount(), 2);
    });
    const double kopya = fisno("KOPYA");
    EXPECT_EQ(rows("SELECT RAPORADI, ACIKLAMA, DIPNOT FROM MHMALIM WHERE FISNO=:F", {{"F", kopya}}),
              QStringList{"KOPYA|KOPYA|NULL"});
    EXPECT_EQ(lines(kopya), lines(kaynak));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM MHMALIH").toInt(), 58);
    EXPECT_EQ(count("MHMALIM"), 2);
}

class TemplateEditor : public StatementTemplates {
protected:
    // The editor of template `no` with `action` run while it is shown.
    void edit(const QString& kind, double no, std::function<void(TfmhMaliTablo&)> action)
    {
        dialogs.onModal("TfmhMaliTablo", [&] {
            action(*shownMaliTablo());
            return int(mrOk);
        });
        mhMaliTabloAc(kind, nullptr, no);
    }
};

TEST_F(TemplateEditor, ALineAddedBetweenThreeAndFourIsSavedAsFour)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    const QString eskiDort = lineAt(no, 4).section('|', 1);
    edit("SM", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Satışların Maliyeti Tablosu Raporu");
        EXPECT_EQ(f.sayfalar->count(), 1);
        EXPECT_EQ(f.sayfalar->tabText(0), "Satışların Maliyeti");
        EXPECT_EQ(f.aktifler->rowCount(), 29);
        f.aktifler->setCurrentCell(3, 2);
        f.btnSatirEkle->click();
        f.aktifler->item(3, 2)->setText("YENİ SATIR");
        f.RaporAdi->setText("SM YENİ");
        f.btnKaydet->click();
        EXPECT_EQ(f.aktifler->rowCount(), 30);
    });
    EXPECT_EQ(lineAt(no, 4), "4|Açıklama||YENİ SATIR||Eklenecek||Bakiye|1.Sütun|");
    EXPECT_EQ(lineAt(no, 5).section('|', 1), eskiDort);
    EXPECT_EQ(lines(no).size(), 30);
    EXPECT_EQ(rows("SELECT SIRA FROM MHMALIH ORDER BY REFNO"), rows("SELECT SIRA FROM MHMALIH ORDER BY SIRA"));
    EXPECT_EQ(value("SELECT MIN(REFNO) FROM MHMALIH").toInt(), 30);
    // The cost-of-sales template keeps its stored footnote.
    EXPECT_EQ(rows("SELECT RAPORADI, DIPNOT FROM MHMALIM"), QStringList{"SM YENİ|NULL"});
}

TEST_F(TemplateEditor, AnIncomeStatementNeverGetsPasifLines)
{
    mhStandartMaliTablolariYap("GL");
    const double no = fisno("GELİR TABLOSU");
    edit("GL", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Gelir Tablosu Raporu");
        ASSERT_EQ(f.sayfalar->count(), 2);
        EXPECT_EQ(f.sayfalar->tabText(0), "Gelir");
        EXPECT_EQ(f.sayfalar->tabText(1), "Dipnot");
        f.sayfalar->setCurrentIndex(1);
        f.btnSatirEkle->click(); // the footnote page: nothing
        f.Dipnot->setPlainText("1. not\r\n");
        f.sayfalar->setCurrentIndex(0);
        f.aktifler->setCurrentCell(0, 0);
        dialogs.answer(mrYes);
        f.btnSatirSil->click();
        EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
        EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
        f.btnKaydet->click();
    });
    EXPECT_EQ(lines(no).size(), 50);
    EXPECT_EQ(lineAt(no, 1).section('|', 1, 2), "Hesap|1.01");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE GRUPKODU<>'Aktif'").toInt(), 0);
    EXPECT_EQ(value("SELECT DIPNOT FROM MHMALIM WHERE FISNO=:F", {{"F", no}}).toString(), "1. not\n");
    EXPECT_EQ(lines(fisno("GELİR TABLOSU-2")).size(), 51);
}

TEST_F(TemplateEditor, ABalanceSheetSavesBothSidesInOrder)
{
    const double no = mhMaliTabloBaslikEkle("BL", "B", "B");
    edit("BL", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Bilanço Tablosu Raporu");
        EXPECT_EQ(f.kutuAktif->title(), "Aktif Varlıklar");
        EXPECT_EQ(f.kutuPasif->title(), "Pasif Varlıklar");
        ASSERT_EQ(f.sayfalar->count(), 3);
        f.btnSatirEkle->click();
        f.btnSatirEkle->click();
        f.aktifler->item(0, 1)->setText("A1");
        f.sayfalar->setCurrentIndex(1);
        f.btnSatirEkle->click();
        f.pasifler->item(0, 1)->setText("P1");
        f.btnKaydet->click();
    });
    EXPECT_EQ(rows("SELECT GRUPKODU, SIRA, RAPORKODU FROM MHMALIH ORDER BY GRUPKODU, SIRA"),
              (QStringList{"Aktif|1|A1", "Aktif|2|", "Pasif|1|P1"}));
}

TEST_F(TemplateEditor, ASaveFailingHalfWayLeavesTheTemplateAsItWas)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    const QStringList before = rows("SELECT * FROM MHMALIH ORDER BY REFNO");
    // Line 20 fails after the delete and 19 inserts.
    failLineAt(20);
    edit("SM", no, [&](TfmhMaliTablo& f) {
        f.RaporAdi->setText("DEĞİŞTİ");
        f.aktifler->item(0, 2)->setText("DEĞİŞTİ");
        f.btnKaydet->click();
        EXPECT_EQ(f.aktifler->item(0, 2)->text(), "DEĞİŞTİ"); // the screen keeps the user's work
    });
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(rows("SELECT * FROM MHMALIH ORDER BY REFNO"), before);
    EXPECT_EQ(value("SELECT RAPORADI FROM MHMALIM").toString(), "SATIŞLARIN MALİYETİ TABLOSU");
}

TEST_F(TemplateEditor, CancelReloadsAndExitAsks)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    edit("SM", no, [&](TfmhMaliTablo& f) {
        f.btnSatirEkle->click();
        f.btnVazgec->click();
        EXPECT_EQ(f.aktifler->rowCount(), 29);
        dialogs.answer(mrNo);
        f.btnCikis->click();
        EXPECT_EQ(dialogs.lastText(), "Çıkmak İstediğinize Emin misiniz?");
        EXPECT_TRUE(f.isVisible() || !f.result());
    });
}

} // namespace
