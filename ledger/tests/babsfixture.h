/*
 * Gives the BA/BS tests a small, fixed world and the steps they share. The constructor builds the
 * tables, parameters, firm record and three cards; a test then stores documents, opens a form,
 * saves a new header and runs its commands. Lines and totals are read back as joined text, so one
 * comparison covers a whole grid. The dialogs recorder of the base fixture is shared state: save()
 * clears it, so messages of earlier steps must be checked before.
 */
#pragma once
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/u4ekranyap.h"
#include "ledger/babsform.h"
#include "ledger/babsislem.h"
#include "ledger/tests/ledgerfixture.h"

#include <QTemporaryDir>
#include <QToolButton>

// Readable failures of text comparisons.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Every item is followed by a comma and a blank, the last one too: two items print as {"a", "b",
// }.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l) *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

namespace vx::testing {

// A document of STKFIS for the BA/BS tests: account, number (null for none), date, kind,
// amount before VAT and with VAT.
struct BabsBelge {
    const char* kodu;
    // A QVariant, so a test can store NULL as well as an empty number.
    QVariant evrakno;
    QDateTime tarih;
    const char* fisturu;
    double aratutar, gentop;
};

// Three account cards, the firm record, the forms' screens and layouts; limit 5,000,
// series "F_", today 15 March 2024.
class BabsTest : public LedgerTest {
protected:
    BabsTest()
    {
        // The tables come first, since the rows below go into them.
        firm.createTables({"EBEYANNAMEM", "EBEYANNAMEH", "STKFIS", "SERVIS"});
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('1396', '1397')");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_EBEYANNAMEM', 'L_BEYANH', 'R_MUTABAKATFORMU')");
        param("FORMBALIMIT", "5000");
        param("SERIKODU1", "F_");
        insert("SERVIS", {{"FIRMAADI", "Vorta Yazılım"}, {"FVERDAIRE", "Kadıköy"}, {"FVERNO", "1234567890"},
                          {"FIREMAIL", "info@vorta.com.tr"}, {"FIRTEL", "2165551234"}, {"TCKIMLIKNO", "12345678901"},
                          {"TICSICILNO", "98765"}, {"FIRFAX", "2165551235"}});
        // The cards differ on purpose: C1 has blanks inside its tax number and the special code
        // "OK", C2 is foreign with the code "XX", and C3 has a name but no country, tax number or
        // special code.
        card("C1", "Bir Ltd.", "Türkiye", "123 456 78 90", "OK", "c1@ornek.com");
        card("C2", "İki A.Ş.", "Almanya", "DE 999", "XX", "");
        card("C3", "Üç Kardeş", "", "", "", "");
    }
    ~BabsTest() override
    {
        // Forms are collected before the first delete, and as QPointers, because deleting one may
        // take another with it; its pointer is then null and the delete does nothing. This body
        // runs before the base destructor, so the forms go while the base fixture still stands.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfbabsform*>(w)) forms << w;
        for (const QPointer<QWidget>& w : forms) delete w.data();
    }
    void card(const char* kodu, const char* firma, const char* ulke, const char* vno, const char* ozel,
              const char* email)
    {
        insert("KART", {{"KODU", kodu}, {"CKP", "K"}, {"FIRMA", firma}, {"ULKE", ulke}, {"VNUMARA", vno},
                        {"OZELKOD1", ozel}, {"EMAIL", email}, {"ADRES", "Cad. 1"}, {"SEMT", "Moda"},
                        {"SEHIR", "İSTANBUL"}, {"TELEFON", "2161112233"}, {"VDAIRE", "Kadıköy"}});
    }
    void documents(const QList<BabsBelge>& belgeler)
    {
        // Replaces the documents of an earlier call, so a table-driven test can call it per case.
        // FISNO keeps counting across calls.
        db().exec("DELETE FROM STKFIS");
        for (const BabsBelge& b : belgeler)
            insert("STKFIS", {{"FISNO", ++m_fisno}, {"FISTURU", b.fisturu}, {"KODU", b.kodu}, {"EVRAKNO", b.evrakno},
                              {"TARIH", b.tarih}, {"ARATUTAR", b.aratutar}, {"GENTOP", b.gentop}});
    }
    static QDateTime at(int m, int d, int h = 10, int min = 0)
    {
        return QDateTime(QDate(2024, m, d), QTime(h, min));
    }

    Tfbabsform* open(const QString& kind = QStringLiteral("BS"))
    {
        return babsformAc(false, false, kind, QString(), QString(), QString());
    }
    void save(Tfbabsform& f)
    {
        // Cleared first, so the failure text shows just the dialogs of this save. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        dialogs.clear();
        f.btnpost->click();
        ASSERT_EQ(f.lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('|').toStdString();
    }
    // A new form of the month, saved: the header in Browse, ready for its commands.
    void newForm(Tfbabsform& f, const QString& ay = QStringLiteral("Mart"), const Params& more = {})
    {
        f.btnyeni->click();
        f.dSet.FieldByName("YIL").setValue(2024); // the documents' year; a new form takes the clock's
        f.dSet.FieldByName("AY").setValue(ay);
        // Applied after the year and month, so `more` can override both.
        for (const auto& [name, v] : more) f.dSet.FieldByName(name).setValue(v);
        save(f);
    }
    static void addLine(Tfbabsform& f, int sira, const QString& unvan, double bedel)
    {
        // Post may refuse the line by an exception; tests that expect this wrap the call in
        // runGuarded.
        f.ebeyannameh.Append();
        f.ebeyannameh.FieldByName("SIRANO").setValue(sira);
        f.ebeyannameh.FieldByName("UNVAN").setValue(unvan);
        f.ebeyannameh.FieldByName("TOPLAMBEDEL").setValue(bedel);
        f.ebeyannameh.Post();
    }
    // The in-memory lines, one "SIRANO|UNVAN|ULKE|VERGIKNO|BELGESAYISI|TOPLAMBEDEL" each.
    static QStringList lines(const Tfbabsform& f)
    {
        QStringList out;
        const DataSet& d = f.ebeyannameh;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (const char* n : {"SIRANO", "UNVAN", "ULKE", "VERGIKNO", "BELGESAYISI", "TOPLAMBEDEL"}) {
                const QVariant v = d.rowValue(r, d.FieldByName(QLatin1String(n)));
                // Numbers pass through double, so 12001.00 reads "12001" and an unset number reads
                // "0". QString::number keeps six significant digits, so larger amounts need
                // another comparison.
                c << (d.FieldByName(QLatin1String(n)).isNumeric() ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    QString totals(const Tfbabsform& f)
    {
        QStringList c;
        // The order is sales, others, grand total, as in "18001|5000|23001".
        for (const char* n : {"TOPLAMSATISBEDELI", "DIGERMALVEHIZTOP", "GENELTOPLAM"})
            c << QString::number(f.dSet.FieldByName(QLatin1String(n)).asFloat());
        return c.join(u'|');
    }

    int m_fisno = 0;
};

} // namespace vx::testing
