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
#include "testing/formopening.h"

#include <QAction>
#include <QMenu>
#include <QTest>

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

// The options of a document whose outputs differ: its designs pass the same gate as its
// outputs, the Excel design opens as an Excel list, the Word file has its own name and the
// Word template gets the datasets the document reads for it, and the stock info skips a
// blank code and opens the code trimmed.
TEST_F(BelgeCiktiTest, TheOptionsGateTheDesignsNameTheWordFileHandItsDatasetsAndTrimTheStockCode)
{
    form = openMdiForm<Tfciktiliplan>(nullptr);
    BelgeCiktiTanimi& t = form->cikti.tanim;
    t.tasarimdaHazir = true;
    t.excelTasarimModu = 1;
    t.wordDosyaAdi = [this] { return "word-" + form->ODEMEPLNM.FieldByName("ACIKLAMA").asString(); };
    t.stokKoduKirpilir = true;
    form->MasterShow();
    form->show();
    ASSERT_TRUE(form->qry->Locate("ODMFISNO", 7));
    vx::runGuarded([this] { form->DBGrid1DblClick(); });

    DataSet ek;
    ek.addField("A", u'V', 10);
    ek.Open();
    int okundu = 0;
    const auto word = form->cikti.word([&] {
        ++okundu;
        return NamedDataSetList{{"ek", &ek}};
    });
    QStringList giden;
    auto w = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString& kod,
                                          const QString& ad, const QVariant& no, double, QWidget*,
                                          const NamedDataSetList* veriler, const QString&, bool, const QString& mail) {
        QStringList adlar;
        for (const auto& [n, d] : veriler ? *veriler : NamedDataSetList{}) adlar << n + (d == &ek ? "" : "?");
        giden << QStringList{kod, ad, no.toString(), mail, adlar.join(u',')}.join(u'|');
    });
    auto d = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        giden << QStringList{a.RKodu, QString::number(a.CiktiTipi), a.DosyaAdi, a.EvrakNo}.join(u'|');
    });
    word();
    form->Dizayn1->trigger();
    form->ExcelDizayn1->trigger();
    EXPECT_EQ(giden, (QStringList{"C1|word-Yedi|7|c1@ornek.com|ek", "F_PLAN|0||", "F_PLANXLS|1|plan-Yedi|7"}));
    EXPECT_EQ(okundu, 1);
    EXPECT_EQ(form->once, 1);

    // Not ready: neither the Word output (nor what it reads) nor a design.
    form->hazir = false;
    giden.clear();
    word();
    form->Dizayn1->trigger();
    form->ExcelDizayn1->trigger();
    EXPECT_TRUE(giden.isEmpty());
    EXPECT_EQ(okundu, 1);

    // The stock info of the line's code trimmed; a blank code opens nothing.
    DataSet satirlar;
    satirlar.addField("STOKKOD", u'V', 30);
    satirlar.Open();
    t.satirlar = &satirlar;
    QStringList acilan;
    ScopedFormOpener stok("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        acilan << "[" + o.kod + "]";
        return nullptr;
    });
    for (const char* kod : {"  S1 ", "   "}) {
        satirlar.Append();
        satirlar.FieldByName("STOKKOD").setValue(QString::fromUtf8(kod));
        satirlar.Post();
        form->cikti.stokBilgi()();
    }
    EXPECT_EQ(acilan, QStringList{"[S1]"});
}

// The Word output hands the named datasets the document gives; an account of another header
// field opens on the card type the document gives, its code trimmed, only when there is one.
TEST_F(BelgeCiktiTest, TheWordTemplateFindsTheNamedDatasetsAndAnotherFieldsAccountOpensItsCard)
{
    form = openMdiForm<Tfciktiliplan>(nullptr);
    form->cikti.tanim.wordVerileri = {{QStringLiteral("KART"), &form->kart}};
    form->MasterShow();
    form->show();
    ASSERT_TRUE(form->qry->Locate("ODMFISNO", 7));
    vx::runGuarded([this] { form->DBGrid1DblClick(); });
    QStringList word;
    auto w = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString&, const QString&,
                                          const QVariant&, double, QWidget*, const NamedDataSetList* ek,
                                          const QString&, bool, const QString&) {
        QStringList adlar;
        for (const auto& [ad, d] : ek ? *ek : NamedDataSetList{})
            adlar << ad + u'=' + (d == &form->kart ? "kart" : "?");
        word << adlar.join(u',');
    });
    form->Word1->trigger();
    EXPECT_EQ(word, QStringList{"KART=kart"});

    QStringList acilan;
    ScopedFormOpener kartFormu("Tfcarikart2", [&](const FormOptions& o) -> QWidget* {
        acilan << o.ek.value("kartTipi").toString() + u'|' + vx::testing::boundFilter(o);
        return nullptr;
    });
    const std::function<void()> aciklamaKarti = form->cikti.hesapKarti("ACIKLAMA", QStringLiteral("K"));
    QTest::mouseClick(form->btnedit, Qt::LeftButton);
    form->ODEMEPLNM.FieldByName("ACIKLAMA").setValue(QStringLiteral(" C1  "));
    aciklamaKarti();
    form->ODEMEPLNM.FieldByName("ACIKLAMA").setValue(QStringLiteral("  "));
    aciklamaKarti();
    EXPECT_EQ(acilan, QStringList{"K|KODU=:KODU [C1]"});
}

// The outputs of a document that hands over its header as stored: read for each output and
// design after the document's own step, none of them while it is not there; the print's layout
// number; the account's code trimmed.
TEST_F(BelgeCiktiTest, TheOutputsHandOverTheStoredHeaderTheLayoutNumberAndTheTrimmedAccount)
{
    exec("UPDATE ODEMEPLNM SET KODU = 'C1  ', ACIKLAMA = 'Kayıtlı' WHERE ODMFISNO = 7");
    form = openMdiForm<Tfciktiliplan>(nullptr);
    QueryDataSet kayitli(dbDeri().DBConn.get(), QStringLiteral("select * from ODEMEPLNM where ODMFISNO=7"));
    QStringList istenen;
    bool kaydedilmis = false;
    form->cikti.tanim.rapNo = QStringLiteral("01");
    form->cikti.tanim.koduKirpilir = true;
    form->cikti.tanim.kayitliBaslik = [&](CiktiTuru t) -> DataSet* {
        istenen << QString::number(int(t));
        if (!kaydedilmis) return nullptr;
        kayitli.Close();
        kayitli.Open();
        return &kayitli;
    };
    form->motor.yazdir = [&](const BelgeCiktisi& c) {
        form->giden << QStringList{c.rapNo, c.baslik == &kayitli ? c.baslik->FieldByName("ACIKLAMA").asString() : "?",
                                   c.kart->FieldByName("FIRMA").asString(), c.kartKodu}
                           .join(u'|');
    };
    QStringList word, dizayn;
    auto w = WordDokumAlSeam().scoped([&](DataSet* m, DataSet*, DataSet* k, const QString&, const QString& kod,
                                          const QString&, const QVariant&, double, QWidget*, const NamedDataSetList*,
                                          const QString&, bool, const QString& mail) {
        word << QStringList{m == &kayitli ? "kayıtlı" : "?", k->FieldByName("FIRMA").asString(), kod, mail}.join(u'|');
    });
    auto d = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        dizayn << QStringList{a.RKodu, a.MasterData == &kayitli ? "kayıtlı" : "?", a.CariKod}.join(u'|');
    });
    form->MasterShow();
    form->show();
    ASSERT_TRUE(form->qry->Locate("ODMFISNO", 7));
    vx::runGuarded([this] { form->DBGrid1DblClick(); });

    // Not there: nothing runs, the design neither.
    for (QAction* a : {form->Yazdir1, form->Dizayn1, form->Excel1, form->Word1}) a->trigger();
    EXPECT_EQ(istenen, (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(form->once, 3);
    EXPECT_TRUE(form->giden.isEmpty());
    EXPECT_TRUE(word.isEmpty());
    EXPECT_TRUE(dizayn.isEmpty());

    // There: the stored header, the card of the trimmed code and the layout's number.
    kaydedilmis = true;
    for (QAction* a : {form->Yazdir1, form->Dizayn1, form->Word1}) a->trigger();
    EXPECT_EQ(form->giden, QStringList{"01|Kayıtlı|Birinci Firma|C1"});
    EXPECT_EQ(dizayn, QStringList{"F_PLAN|kayıtlı|C1"});
    EXPECT_EQ(word, QStringList{"kayıtlı|Birinci Firma|C1|c1@ornek.com"});
}

namespace {

// The plan's outputs standing on an account it names otherwise (not its KODU): the whole
// card list read, the account found by the layouts under FIRMA, the design told the plan's
// number.
class Tfbaskahesapliplan : public Tfciktiliplan {
public:
    explicit Tfbaskahesapliplan(QWidget* parent = nullptr) : Tfciktiliplan(parent)
    {
        cikti.tanim.kartKodu = [this] { return hesap; };
        cikti.tanim.kartAnahtari = QStringLiteral("FIRMA");
        cikti.tanim.kartParametreleri = [] { return Params{}; };
        cikti.tanim.digerNo = [this] { return ODEMEPLNM.FieldByName("ODMFISNO").asFloat() * 10; };
        motor.yazdir = [this](const BelgeCiktisi& c) {
            giden << QStringList{c.tasarim, c.kartKodu, c.kartAnahtari, QString::number(c.kart->RecordCount())}.join(u'|');
        };
    }
    void MasterShow() override
    {
        Tfciktiliplan::MasterShow();
        kart.SQL = QStringLiteral("select * from KART");
    }
    QString hesap = QStringLiteral("C2");
};

} // namespace

TEST_F(BelgeCiktiTest, OutputsStandOnTheAccountTheDocumentNamesByTheKeyItGives)
{
    exec("INSERT INTO KART (KODU, FIRMA, EMAIL, CKP) VALUES ('C2', 'İkinci Firma', 'c2@ornek.com', 'S')");
    auto* f = openMdiForm<Tfbaskahesapliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    ASSERT_TRUE(f->qry->Locate("ODMFISNO", 7));
    vx::runGuarded([f] { f->DBGrid1DblClick(); });

    // The print: the named account, its key field, every card read.
    f->Yazdir1->trigger();
    EXPECT_EQ(f->giden, QStringList{"F_PLAN|C2|FIRMA|2"});

    // The design list: the same account and key, the document's other number.
    QStringList dizayn;
    auto d = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        dizayn << QStringList{a.RKodu, a.KeyField, a.CariKod, QString::number(a.CariData->RecordCount()),
                              QString::number(a.DigerNo)}
                      .join(u'|');
    });
    f->Dizayn1->trigger();
    EXPECT_EQ(dizayn, QStringList{"F_PLAN|FIRMA|C2|2|70"});

    // The account card and the mail of the named account, not the plan's C1.
    QStringList acilan;
    ScopedFormOpener kartFormu("Tfcarikart2", [&](const FormOptions& o) -> QWidget* {
        acilan << "kart " + o.parametreler.front().second.toString() + "|" + o.ek.value("kartTipi").toString();
        return nullptr;
    });
    ScopedFormOpener mail("Tfmailsend", [&](const FormOptions& o) -> QWidget* {
        acilan << "mail " + o.ek.value("Adresler").toStringList().join(u',');
        return nullptr;
    });
    f->CariKart1->trigger();
    f->cikti.mail();
    EXPECT_EQ(acilan, (QStringList{"kart C2|S", "mail c2@ornek.com"}));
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
        t.koduKirpilir = true;
        t.stokKoduKirpilir = true;
        t.bosKodKartAcar = true;
        t.excelTasarimModu = 1;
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
