// A document's outputs declared once: what its menu's entries hand the print engine, the
// design list, the Word output, the account card and the composers.
#include "framework/belgecikti.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/mastdet2.h"
#include "framework/tests/documentforms.h"

#include "core/u4liste.h"
#include "core/worddocument.h"

#include <QAction>
#include <QMenu>

using namespace vx;

namespace {

// The payment plan with its outputs: the account card of its KODU, the file name and number
// from the plan, printed only while `hazir`.
class Tfciktiliplan : public vxtest::Tfodemeplan<Tfmastdet2> {
public:
    explicit Tfciktiliplan(QWidget* parent = nullptr)
        : Tfodemeplan(parent), kart(nullptr),
          cikti(*this, {.motor = &motor,
                        .baslik = &ODEMEPLNM,
                        .satirlar = &ODEMEPLNH,
                        .kart = &kart,
                        .hazir = [this] { return hazir; },
                        .once = [this] { ++once; },
                        .dosyaAdi = [this] { return "plan-" + ODEMEPLNM.FieldByName("ACIKLAMA").asString(); },
                        .no = [this] { return QVariant(ODEMEPLNM.FieldByName("ODMFISNO").asFloat()); }})
    {
        motor.yazdir = [this](const BelgeCiktisi& c) { giden << "yazdır " + ozet(c); };
        motor.excel = [this](const BelgeCiktisi& c) { giden << "excel " + ozet(c); };
    }
    QString ozet(const BelgeCiktisi& c) const
    {
        return QStringList{c.tasarim,
                           c.baslik == &ODEMEPLNM ? "plan" : "?",
                           QString::number(c.satirlar->RecordCount()),
                           c.kart->FieldByName("FIRMA").asString(),
                           c.kartKodu,
                           c.dosyaAdi,
                           QString::number(c.no),
                           c.mail}
            .join(u'|');
    }
    QueryDataSet kart;
    CiktiMotoru motor;
    BelgeCiktilari cikti;
    QAction *Yazdir1 = nullptr, *Dizayn1 = nullptr, *Excel1 = nullptr, *ExcelDizayn1 = nullptr, *Word1 = nullptr,
            *CariKart1 = nullptr;
    QStringList giden;
    bool hazir = true;
    int once = 0;
    void MasterShow() override
    {
        kart.Connection = dbDeri().DBConn.get();
        kart.SQL = QStringLiteral("select * from KART where KODU=:KODU");
        Tfodemeplan::MasterShow();
        islemleriEkle({{&Yazdir1, "Yazdir1", "Plan Yazdır", QKeySequence(Qt::Key_F4), cikti.yazdir("F_PLAN")},
                       {&Dizayn1, "Dizayn1", "Plan Form Dizayn", {}, cikti.formDizayn("F_PLAN")},
                       {&Excel1, "Excel1", "Excel Dökümü", {}, cikti.excel("F_PLANXLS")},
                       {&ExcelDizayn1, "ExcelDizayn1", "Excel Form Dizaynı", {}, cikti.formDizayn("F_PLANXLS", true)},
                       {&Word1, "Word1", "Word Dökümü", {}, cikti.word()},
                       {&CariKart1, "CariKart1", "Cari Kart", {}, cikti.cariKart()}});
    }
};

class BelgeCiktiTest : public vxtest::DocumentFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm(planTables() << "BELGE"
                              << "KART");
        planDesign();
        exec("INSERT INTO KART (KODU, FIRMA, EMAIL, CEPTEL, FAX, CKP) "
             "VALUES ('C1', 'Birinci Firma', 'c1@ornek.com', '0532 1', '0312 1', "
             "'T')");
        exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA, KODU) VALUES (7, "
             ":T, 'Yedi', 'C1')",
             {{"T", QDate(2026, 1, 7)}});
        for (int i = 1; i <= 2; ++i)
            exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) "
                 "VALUES (:R, 7, :V, 'TL', 100)",
                 {{"R", 70 + i}, {"V", QDate(2026, 1, 31)}});
    }
    void TearDown() override
    {
        delete form;
        FirmFormTest::TearDown();
    }
    Tfciktiliplan* form = nullptr;
};

} // namespace

TEST_F(BelgeCiktiTest, TheOutputEntriesHandTheDocumentItsLinesAndItsAccountCard)
{
    form = openMdiForm<Tfciktiliplan>(nullptr);
    form->MasterShow();
    form->show();
    ASSERT_TRUE(form->qry->Locate("ODMFISNO", 7));
    vx::runGuarded([this] { form->DBGrid1DblClick(); });
    ASSERT_EQ(form->ODEMEPLNH.RecordCount(), 2);
    EXPECT_EQ(form->Yazdir1, form->findChild<QAction*>("Yazdir1"));
    EXPECT_EQ(form->Yazdir1->shortcut(), QKeySequence(Qt::Key_F4));

    // The print and the workbook: the card read at the plan's account, its mail address.
    form->Yazdir1->trigger();
    form->Excel1->trigger();
    EXPECT_EQ(form->giden, (QStringList{"yazdır F_PLAN|plan|2|Birinci Firma|C1|plan-Yedi|7|c1@ornek.com",
                                        "excel F_PLANXLS|plan|2|Birinci Firma|C1|plan-Yedi|7|c1@ornek.com"}));
    EXPECT_EQ(form->once, 2);

    // The Word output with the number as the document gives it.
    QStringList word;
    auto w =
        WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* k, const QString& anahtar, const QString& kod,
                                     const QString& ad, const QVariant& no, double, QWidget* sahip,
                                     const NamedDataSetList*, const QString&, bool, const QString& mail) {
            word << QStringList{m == &form->ODEMEPLNM ? "plan" : "?",
                                QString::number(d->RecordCount()),
                                k->FieldByName("FIRMA").asString(),
                                anahtar,
                                kod,
                                ad,
                                no.toString(),
                                mail,
                                sahip == form ? "form" : "?"}
                        .join(u'|');
        });
    form->Word1->trigger();
    EXPECT_EQ(word, QStringList{"plan|2|Birinci Firma|KODU|C1|plan-Yedi|7|c1@ornek.com|form"});

    // The design lists: the workbook's with its file name and number, the printed form's
    // without.
    QStringList dizayn;
    auto d = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        dizayn << QStringList{a.RKodu,   a.SecDiz,   a.CariData->FieldByName("FIRMA").asString(),
                              a.CariKod, a.DosyaAdi, a.EvrakNo}
                      .join(u'|');
    });
    form->Dizayn1->trigger();
    form->ExcelDizayn1->trigger();
    EXPECT_EQ(dizayn, (QStringList{"F_PLAN|F|Birinci Firma|C1||", "F_PLANXLS|F|Birinci Firma|C1|plan-Yedi|7"}));

    // Not ready: no output runs; a design does.
    form->hazir = false;
    form->giden.clear();
    word.clear();
    for (QAction* a : {form->Yazdir1, form->Excel1, form->Word1, form->Dizayn1}) a->trigger();
    EXPECT_TRUE(form->giden.isEmpty());
    EXPECT_TRUE(word.isEmpty());
    EXPECT_EQ(dizayn.size(), 3);

    // The account card of the account's own kind; the composers with the account alone.
    QStringList acilan;
    const auto kaydet = [&](const char* ad, const char* anahtar) {
        return [&acilan, ad, anahtar](const FormOptions& o) -> QWidget* {
            acilan << QStringList{ad, o.ek.value(anahtar).toStringList().join(u','),
                                  o.ek.value("Kodlar").toStringList().join(u',')}
                          .join(u'|');
            return nullptr;
        };
    };
    ScopedFormOpener kartFormu("Tfcarikart2", kaydet("kart", "kartTipi"));
    ScopedFormOpener mail("Tfmailsend", kaydet("mail", "Adresler"));
    ScopedFormOpener sms("Tfsendsms", kaydet("sms", "Numaralar"));
    ScopedFormOpener faks("Tfsendfax", kaydet("faks", "Numaralar"));
    form->hazir = true;
    form->CariKart1->trigger();
    form->cikti.mail();
    form->cikti.sms();
    form->cikti.faks();
    EXPECT_EQ(acilan, (QStringList{"kart|T|", "mail|c1@ornek.com|C1", "sms|0532 1|C1", "faks|0312 1|C1"}));
    // Not ready: no composer either.
    form->hazir = false;
    acilan.clear();
    form->cikti.mail();
    EXPECT_TRUE(acilan.isEmpty());
}

// The stock documents' ways: the codes trimmed, the account card for a blank account, the
// Excel design's output kind, the file name and mail asked for the Excel output only.
TEST_F(BelgeCiktiTest, TheStockDocumentsWaysTrimTheCodesAndAskTheNamesForTheExcelOutputOnly)
{
    exec("UPDATE ODEMEPLNM SET KODU=' C1 ' WHERE ODMFISNO=7");
    int adlar = 0;
    const auto ac = [&] {
        form = openMdiForm<Tfciktiliplan>(nullptr);
        BelgeCiktiTanimi& t = form->cikti.tanim;
        t.kodlarKirpilir = true;
        t.bosKodKartAcar = true;
        t.excelDizaynTipi = 1;
        t.adlarExceldeOkunur = true;
        t.mail = [&adlar] {
            ++adlar;
            return QStringLiteral("m@ornek.com");
        };
        form->MasterShow();
        form->show();
        ASSERT_TRUE(form->qry->Locate("ODMFISNO", 7));
        vx::runGuarded([this] { form->DBGrid1DblClick(); });
    };
    ac();

    // The card is read at the trimmed code; the print gets no file name, number or mail.
    form->Yazdir1->trigger();
    EXPECT_EQ(adlar, 0);
    form->Excel1->trigger();
    EXPECT_EQ(adlar, 1);
    EXPECT_EQ(form->giden, (QStringList{"yazdır F_PLAN|plan|2|Birinci Firma|C1||0|",
                                        "excel F_PLANXLS|plan|2|Birinci Firma|C1|plan-Yedi|7|m@ornek.com"}));

    // The Excel design's list lists the Excel designs; the printed form's its own.
    QList<int> tipler;
    auto d = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) { tipler << a.CiktiTipi; });
    form->Dizayn1->trigger();
    form->ExcelDizayn1->trigger();
    EXPECT_EQ(tipler, (QList<int>{0, 1}));

    // A plan without an account still opens the card.
    QStringList kartlar;
    ScopedFormOpener kartFormu("Tfcarikart2", [&kartlar](const FormOptions& o) -> QWidget* {
        kartlar << o.parametreler.at(0).second.toString() + u'|' + o.ek.value("kartTipi").toString();
        return nullptr;
    });
    form->CariKart1->trigger();
    delete form;
    exec("UPDATE ODEMEPLNM SET KODU='' WHERE ODMFISNO=7");
    ac();
    form->CariKart1->trigger();
    ASSERT_EQ(kartlar.size(), 2);
    EXPECT_TRUE(kartlar[0].startsWith("C1|")) << kartlar[0].toStdString();
    EXPECT_TRUE(kartlar[1].startsWith("|")) << kartlar[1].toStdString();
}
