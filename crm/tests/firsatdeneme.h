// The opportunity form's test firm: an account with its discounts, two stock cards with a
// sales price, and opportunity 800 with two lines, a document link, a note and an activity.
#pragma once
#include "core/db/schema.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/firsat.h"
#include "crm/registerforms.h"

#include <QPointer>
#include <QToolButton>

// QString lives in the global namespace, so this overload must too: GoogleTest finds it by the
// argument's type and prints readable text in failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx {

class FirsatFormTest : public vx::testing::BusinessTest {
public:
    // The tables are created before the body runs, so the inserts below and the form opened later
    // depend on this list. A derived fixture that needs another table has to create it itself.
    FirsatFormTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STOK", "STOKF", "STOKBIRIM", "STOKHAR", "DOVIZ", "KUR", "PERS", "FIRSAT", "FIRSATH",
                        "TEKLIF", "TEKHAR", "GORUSMELER", "BELGE", "NOTYAZ"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0162')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_FIRSAT','L_FIRSATH','L_GORUSMELER')");
        scope.user("99");
        Session& s = session();
        s.DovizKodlari[0] = QStringLiteral("TL");
        s.DovizKodlari[1] = QStringLiteral("USD");
        s.DovizKodlari[2] = QStringLiteral("EUR");
        s.DovizKodlari[3] = QStringLiteral("GBP");
        s.TutarOndalik = 2;
        registerCrmForms();
        param("KDV", "18");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("DOVIZ", {{"DOVKOD", "USD"}, {"DOVADI", "Dolar"}});
        // The three discounts chain: 100 becomes 95, then 92.15, then 90.307. Totals expected for
        // new opportunities of C1 rest on these values.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"EMAIL", "c1@ornek.com"}, {"CISK", 5}, {"CISK2", 3},
                        {"CISK3", 2}});
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"KNO", "99"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"BIRIM", "ADET"}, {"ACIKLAMA", "Kısa vida"},
                        {"STOKDETAY", "Uzun açıklama"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}});
        // S2 alone has a sales price, 40 USD, so choosing S2 on a line can bring a price and a
        // currency with it.
        insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S2"}, {"FCINS", "S"}, {"FIYAT", 40}, {"BIRIM", "ADET"},
                         {"DOVKOD", "USD"}, {"ACIKLAMA", "Liste"}, {"TARIH", vx::testing::day(2024, 1, 1)}});
        // These rows go straight into the tables without the form's calculation, so GENTOP stays 0
        // although the two lines amount to 1000 and 100.
        firsat(800, "FR-0001", "C1");
        satir(8001, 800, "S1", 10, 100);
        satir(8002, 800, "S2", 2, 50);
        insert("BELGE", {{"DOCNO", 1}, {"FIRSATNO", 800}, {"KODU", "C1"}, {"DOCNAME", "teklif.pdf"}});
        insert("NOTYAZ", {{"NOTNO", "000"}, {"YAZIKODU", "FIRSAT~800"}, {"YAZI", "not"}});
        insert("GORUSMELER", {{"GORUSNO", 1}, {"FIRSATNO", 800}, {"KODU", "C1"}, {"TARIH", vx::testing::day(2024, 3, 2)}});
    }
    // The form goes first, while the base fixture and its database still exist. If the form has
    // already been destroyed, the QPointer is null and the delete does nothing.
    ~FirsatFormTest() override { delete form.data(); }
    using BusinessTest::db;
    using BusinessTest::dialogs;

    void firsat(double no, const char* evrak, const char* kodu, const QDateTime& tarih = vx::testing::day(2024, 3, 1))
    {
        insert("FIRSAT", {{"FISNO", no}, {"EVRAKNO", evrak}, {"KODU", kodu}, {"TARIH", tarih}, {"DOVKOD", "TL"},
                          {"FKDV", 18}, {"TAKIPTE", "H"}, {"TEKKABUL", "H"}, {"REVIZYON", "H"}, {"GENTOP", 0},
                          {"ADRESKOD", "A1"}, {"AKTAR", "X"}});
    }
    void satir(double no, double fisno, const char* stok, double miktar, double fiyat)
    {
        insert("FIRSATH", {{"REFNO", no}, {"FISNO", fisno}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"FIYAT", fiyat},
                           {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat}, {"DOVKOD", "TL"}, {"KDV", 18},
                           {"ISKONTO", 0}, {"ISKONTO2", 0}, {"ISKONTO3", 0}, {"MD", "M"}, {"BIRIM", "ADET"}});
    }
    // Opportunity no alone.
    void ac(double no = 800)
    {
        // One form is held at a time. Calling ac again drops the earlier form with its unsaved
        // changes and opens the record afresh.
        delete form.data();
        form = firsatAc(false, false, QStringLiteral("FISNO=%1").arg(no), 0, 0, QStringLiteral("1"), QString(),
                        session().OturumTarihi, nullptr);
        // A failed ASSERT leaves this function but not the test that called it; the same holds in
        // duzenle.
        ASSERT_TRUE(form);
    }
    void duzenle()
    {
        // The form may already be in Edit after opening, so the button is pressed just when it is
        // not.
        if (form->firsat.State() != DataSetState::Edit) form->btnedit->click();
        ASSERT_EQ(form->firsat.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    QStringList kaydet()
    {
        // Older messages are cleared first, so the returned texts belong to this save and an empty
        // list means it showed none.
        dialogs.clear();
        form->btnpost->click();
        return dialogs.texts();
    }
    QStringList satirlar(const char* alanlar)
    {
        QStringList out;
        DataSet& s = form->firsath;
        // The names are split at the comma without trimming, so the list must have no spaces:
        // "STOKKOD,MIKTAR" gives one "code|quantity" string per line.
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (int r = 0; r < s.RecordCount(); ++r) {
            QStringList c;
            // rowValue reads by row index, so the current line of the form does not move.
            for (const QString& f : a) c << s.rowValue(r, s.FieldByName(f)).toString();
            out << c.join(u'|');
        }
        return out;
    }
    QPointer<Tffirsat> form;
};

} // namespace vx
