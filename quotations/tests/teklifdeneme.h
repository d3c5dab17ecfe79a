// The quotation form's test firm: an account, three stock cards (one a package of the other
// two) and quotation 700 with three lines and one package component.
#pragma once
#include "core/db/schema.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "quotations/registerforms.h"
#include "quotations/teklif.h"
#include "testing/formcleanup.h"

#include <QPointer>
#include <QToolButton>

// Lets GoogleTest show a QString as quoted UTF-8 text in failure messages instead of using its
// generic printing. It stands outside namespace vx because the lookup goes by the argument's type,
// and QString lives in the global namespace. It is inline because several test sources may include
// this header.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx {

// Builds a complete small firm in the constructor, so a test can start with ac() to open a
// quotation, go on with duzenle() to put it in edit and read its lines with satirlar(). Derived
// fixtures add their own rows on top of it.
class TeklifFormTest : public vx::testing::BusinessTest {
public:
    TeklifFormTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "KARTISK", "KARTISKV", "STOK", "STOKPAKET", "DOVIZ", "KUR", "PERS", "TEKPROJE",
                        "TEKNIKT", "NUMARATORM", "NUMARATORH", "TEKLIF", "TEKHAR", "GORUSMELER", "BELGE", "NOTYAZ", "SERVIS", "ARZ", "ODEMEPLNM",
                        "ODEMEPLNH", "KAYITONAY", "STOKF", "STOKBIRIM"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0151','0152','0156','0157','0158','0159','0161')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_TEKLIF','L_TEKHAR','L_GORUSMELER')");
        const auto sysdef = vx::testing::openSysdef();
        // The revision tables of quotations and lines take their columns from the system
        // definition of the originals, so they need no list of their own here.
        for (const char* t : {"TEKLIF", "TEKHAR"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        // The user number matches KNO of person P1 below, which ties the session's user to that
        // salesperson.
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("D");
        session().DovizKodlari[2] = QStringLiteral("E");
        session().DovizKodlari[3] = QStringLiteral("S");
        session().TutarOndalik = 2;
        // Has to happen before a test opens any of the quotation forms.
        registerQuotationsForms();
        param("KDV", "18");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("DOVIZ", {{"DOVKOD", "D"}, {"DOVADI", "Dolar"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"TEMSILCI", "P1"}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"KNO", "99"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"BIRIM", "ADET"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}});
        insert("STOK", {{"STOKKOD", "PK"}, {"CINSI", "Paket"}, {"BIRIM", "ADET"}, {"STOKTIPI", "P"}});
        // One package holds 2 of S1 and 4 of S2; the shares 0.25 and 0.75 add up to 1.
        insert("STOKPAKET", {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "S1"}, {"MIKTAR", 2}, {"ORAN", 0.25}});
        insert("STOKPAKET", {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "S2"}, {"MIKTAR", 4}, {"ORAN", 0.75}});
        teklif(700, "Verilen", "TK-1");
        satir(7001, 700, "S1", 10, 100);
        satir(7002, 700, "PK", 1, 400);
        satir(7003, 700, "S2", 2, 50);
        // A component generated from the package line.
        satir(7004, 700, "S1", 2, 25, 7002);
    }
    // What the test opened goes while its firm is there: a form left open would give its
    // record back to a connection closed by then.
    ~TeklifFormTest() override
    {
        delete form.data();
        pencereler.close<TfBaseFormDBM>();
    }
    using BusinessTest::db;

    // Writes only the header. GENTOP stays 0 whatever lines are added, and no preparer is set,
    // which is why analyses show 700 without a name.
    void teklif(double no, const char* tur, const char* evrak)
    {
        insert("TEKLIF", {{"FISNO", no}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", "C1"}, {"TARIH", vx::testing::day(2024, 3, 1)},
                          {"DOVKOD", "TL"}, {"FKDV", 18}, {"TAKIPTE", "E"}, {"GENTOP", 0}});
    }
    // The amount is quantity times price in TL without discounts: 10 at 100 gives 1000 in all
    // three amount fields. Kind and date are fixed, so a line for a purchase quotation or another
    // day needs its own insert.
    void satir(double no, double fisno, const char* stok, double miktar, double fiyat, double refnok = 0)
    {
        insert("TEKHAR", {{"REFNO", no}, {"REFNOK", refnok}, {"FISNO", fisno}, {"STOKKOD", stok}, {"MIKTAR", miktar},
                          {"FIYAT", fiyat}, {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat}, {"DOVKOD", "TL"},
                          {"KDV", 18}, {"ISKONTO", 0}, {"ISKONTO2", 0}, {"ISKONTO3", 0}, {"MD", "M"}, {"BIRIM", "ADET"},
                          {"NETTUTARD", miktar * fiyat}, {"FISTURU", "Verilen"}, {"TARIH", vx::testing::day(2024, 3, 1)}});
    }
    // Quotation no alone, in edit.
    void ac(double no = 700, const QString& tur = QStringLiteral("Verilen"), QWidget* sahip = nullptr)
    {
        form = teklifAc(false, false, QStringLiteral("FISNO=%1").arg(no), 0, QStringLiteral("1"), QString(),
                        session().OturumTarihi, sahip, tur);
        // A failed assertion leaves only this helper, not the calling test, which would go on with
        // a null form.
        ASSERT_TRUE(form);
    }
    // Needs a form opened by ac(). It clicks the edit button only when the record is not in edit
    // yet, and on failure shows the dialog texts, which may tell why editing was refused.
    void duzenle()
    {
        if (form->teklif.State() != DataSetState::Edit) form->btnedit->click();
        ASSERT_EQ(form->teklif.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    QStringList satirlar(const char* alanlar)
    {
        QStringList out;
        DataSet& s = form->tekhar;
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (int r = 0; r < s.RecordCount(); ++r) {
            QStringList c;
            for (const QString& f : a) c << s.rowValue(r, s.FieldByName(f)).toString();
            out << c.join(u'|');
        }
        return out;
    }
    vx::testing::OpenedWindows pencereler;
    // Becomes null by itself when the form is destroyed during a test, so the destructor cannot
    // delete it twice.
    QPointer<Tfteklif> form;
};


} // namespace vx
