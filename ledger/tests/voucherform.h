#pragma once
// The voucher form on a firm with a small chart, driven as a user drives it.
#include "core/db/schema.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/tests/ledgerfixture.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace vx::testing {

class VoucherForm : public vx::testing::LedgerTest {
public:
    VoucherForm()
    {
        firm.createTables({"MHFISM", "DOVIZ", "CARIHAR", "BANKAH"});
        for (const char* t : {"MHFISM", "MHFISH"})
            createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), t)));
        insert("DOVIZ", {{"DOVKOD", "TL"}});
        insert("DOVIZ", {{"DOVKOD", "USD"}});
        accounts({"100", "100.01", "120", "120.01", "320", "320.01", "600", "600.01"});
        costCentres({"M1", "M1.01"});
        param("MUH_KASAKODU", "100.01");
        param("MUH_FISSIRA", "");
    }
    ~VoucherForm() override { delete form.data(); }

    TfmhFisGririsi* open()
    {
        form = mhFisGirisiAc(false, false, {}, {}, nullptr);
        return form;
    }
    // A new voucher of the type, chosen with the chooser's button.
    void start(const QString& type)
    {
        dialogs.onModal("TfmhFisTuruSecimi", [type] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TfmhFisTuruSecimi*>(w))
                    for (QPushButton* b : d->Dugmeler)
                        if (b->toolTip() == type) b->click();
            return 1;
        });
        form->btnyeni->click();
    }
    DataSet& lines() { return form->mhfish; }
    // Types a value into the current line (a new one when asked), as the grid does.
    void type(const char* field, const QVariant& v)
    {
        if (lines().State() == DataSetState::Browse) lines().Edit();
        lines().FieldByName(field).setValue(v);
    }
    // A value put into the line without the rules (as stored by another program).
    void raw(const char* field, const QVariant& v)
    {
        form->satirKurallari(false);
        if (lines().State() == DataSetState::Browse) lines().Edit();
        lines().FieldByName(field).setValue(v);
        form->satirKurallari(true);
    }
    void newLine()
    {
        if (lines().State() != DataSetState::Browse) lines().Post();
        lines().Append();
    }
    void line(const char* account, double debit, double credit, const QString& note = QString())
    {
        newLine();
        type("HESAPKODU", account);
        if (debit) type("BORC", debit);
        if (credit) type("ALACAK", credit);
        if (!note.isEmpty()) type("ACIKLAMA", note);
    }
    void save()
    {
        dialogs.clear();
        form->btnpost->click();
    }
    double num(const char* field) { return lines().FieldByName(field).asFloat(); }
    // The lines on screen, one "a|b|c" text a line of the fields asked for (numbers as
    // numbers, dates as days); by default account, debit, credit in local money.
    QStringList screenLines(const QStringList& fields = {"HESAPKODU", "BORCTL", "ALACAKTL"})
    {
        QStringList out;
        DataSet& l = lines();
        if (l.State() != DataSetState::Browse) l.Post();
        for (int r = 1; r <= l.RecordCount(); ++r) {
            l.setRecNo(r);
            QStringList cells;
            for (const QString& name : fields) {
                const Field& f = l.FieldByName(name);
                if (f.isNumeric()) cells << QString::number(f.asFloat());
                else if (f.DataType == u'D') cells << f.asDateTime().date().toString(Qt::ISODate);
                else cells << f.asString();
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // A saved voucher and its lines (account, side, amount in local money), numbered from
    // `ref` (fisNo * 100 when 0), all on the voucher's date.
    void storedVoucher(double fisNo, const char* type, const QDateTime& date, const QString& evrakNo,
                       std::initializer_list<std::tuple<const char*, int, double>> lines, double ref = 0,
                       const QString& ozelKod = QString())
    {
        insert("MHFISM", {{"FISNO", fisNo}, {"FISTURU", type}, {"TARIH", date}, {"EVRAKNO", evrakNo}, {"KAYNAK", "M"},
                          {"ACIKLAMA", "Ocak mahsubu"}, {"DOVKOD", "TL"}, {"DOVKUR", 1},
                          {"OZELKOD", ozelKod.isEmpty() ? QVariant() : QVariant(ozelKod)}});
        int n = 0;
        double borc = 0, alacak = 0;
        for (const auto& [code, ba, amount] : lines) {
            ++n;
            (ba == 0 ? borc : alacak) += amount;
            insert("MHFISH", {{"REFNO", (ref ? ref : fisNo * 100) + n}, {"FISNO", fisNo}, {"FISTURU", type}, {"TARIH", date},
                              {"SATIRNO", n}, {"BA", ba}, {"HESAPKODU", code ? QVariant(QString::fromUtf8(code)) : QVariant()},
                              {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"BORC", ba == 0 ? amount : 0.0},
                              {"ALACAK", ba == 1 ? amount : 0.0}, {"BORCTL", ba == 0 ? amount : 0.0},
                              {"ALACAKTL", ba == 1 ? amount : 0.0}});
        }
        db().exec("UPDATE MHFISM SET TBORCTL=:B, TALACAKTL=:A WHERE FISNO=:F", {{"B", borc}, {"A", alacak}, {"F", fisNo}});
    }
    QStringList stored()
    {
        return rows("SELECT H.SATIRNO, H.HESAPKODU, H.BA, H.BORCTL, H.ALACAKTL, H.FISTURU FROM MHFISH H ORDER BY H.SATIRNO");
    }
    QPointer<TfmhFisGririsi> form;
    using BusinessTest::dialogs;
};

} // namespace vx::testing
