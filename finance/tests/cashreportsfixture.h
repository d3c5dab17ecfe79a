#pragma once
#include "finance/tests/financefixture.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "reporting/tests/pdftext.h"

namespace vx::testing {

// The money tables the cash reports, the dashboard and the cost-centre balances read, the
// four firm currencies TL, USD, EUR, GBP and the delivered designs of these reports.
class CashReportsTest : public FinanceTest {
protected:
    CashReportsTest()
    {
        firm.createTables({"KRM", "KRH", "ODEMEPLNH", "KKM", "STKFIS", "SIPM", "TEKLIF", "ARZ", "GORUSMELER"});
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('R_GUNKASARAPOR', 'R_GENELKASARAPORU', 'R_MASRAF_MERKEZI', 'R_AYLIKMASRAFBAK', "
                          "'R_MASRAFGRAFIK', 'L_YKTAH', 'L_YKFAT', 'L_YKSIP', 'L_YKTEK', 'L_YKKAR')");
        const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
        for (int i = 0; i < 4; ++i) session().DovizKodlari[i] = QString::fromLatin1(codes[i]);
    }
    // A number as the tests write it: whole numbers without decimals, no negative zero.
    static QString num(const QVariant& v)
    {
        if (v.isNull()) return QStringLiteral("NULL");
        const double d = v.toDouble();
        return d == 0 ? QStringLiteral("0") : QString::number(d, 'g', 12);
    }
    // The lines of a printed file; pdftotext writes the font's ligatures as one letter.
    static QString printed(const QString& pdf)
    {
        return pdfLines(pdf).join(u'\n').replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    }
    // The named columns of every row of a dataset, "a|b|c" a row.
    static QStringList dump(const DataSet& d, const QStringList& columns)
    {
        QStringList out;
        for (int i = 0; i < d.RecordCount(); ++i) {
            QStringList cells;
            for (const QString& c : columns) {
                const Field* f = d.FindField(c);
                const QVariant v = f ? d.rowValue(i, *f) : QVariant();
                cells << (f && f->DataType == u'F' ? num(v) : v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace vx::testing
