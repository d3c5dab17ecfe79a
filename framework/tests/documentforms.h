#pragma once
// A payment plan document over ODEMEPLNM / ODEMEPLNH for the header/lines form tests.
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/dberror.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/tests/fixture.h"

#include <QDate>

#include <functional>
#include <memory>

namespace vxtest {

// The lines table; tells how many lines it has written so far (the save's progress).
class LineTable : public vx::TableDataSet {
public:
    using TableDataSet::TableDataSet;
    std::function<void(int written)> AfterLinesWritten;
    int written = 0;

protected:
    void doInsertRow(const Row& values) override
    {
        TableDataSet::doInsertRow(values);
        wrote(1);
    }
    void doInsertRows(const std::vector<Row>& rows) override
    {
        TableDataSet::doInsertRows(rows);
        wrote(int(rows.size()));
    }

private:
    void wrote(int n)
    {
        written += n;
        if (AfterLinesWritten) AfterLinesWritten(written);
    }
};

// Header ODEMEPLNM, lines ODEMEPLNH in cached updates (screen "9002").
template <class Base>
class Tfodemeplan : public Base {
public:
    explicit Tfodemeplan(QWidget* parent = nullptr)
        : Base(parent), ODEMEPLNM(nullptr, QStringLiteral("ODEMEPLNM")), ODEMEPLNH(nullptr, QStringLiteral("ODEMEPLNH"))
    {
        this->useLiveMaster(ODEMEPLNM);
        this->declareDetail(ODEMEPLNH, {{"ODMFISNO", "ODMFISNO"}});
        ODEMEPLNH.OrderBy = QStringLiteral("ODMREFNO");
        ODEMEPLNH.OnNewRecord = [](vx::DataSet& d) {
            d.FieldByName("VADE").setValue(QDate(2026, 1, 31));
            d.FieldByName("DOVKOD").setValue(QStringLiteral("TL"));
        };
    }
    vx::TableDataSet ODEMEPLNM;
    LineTable ODEMEPLNH;
    bool failDelete = false;
    std::function<void()> BeforeLines; // in the header's after-post, before the lines are written
    void MasterShow() override
    {
        ODEMEPLNM.Connection = vx::dbDeri().DBConn.get();
        vx::u4AlanlariYapBag(ODEMEPLNM.TableName, ODEMEPLNM, *ODEMEPLNM.Connection);
        this->ModulKodu = QStringLiteral("M_ODM");
        this->EkranKodu = QStringLiteral("9002");
        Base::MasterShow();
    }

protected:
    void dSetAfterPost() override
    {
        if (BeforeLines) BeforeLines();
        Base::dSetAfterPost();
    }
    void dSetBeforeDelete() override
    {
        Base::dSetBeforeDelete();
        if (failDelete) throw vx::DbError(QStringLiteral("Satırlar silinemedi"));
    }
};

// A firm for document forms: list layouts and screen designs written by the test.
class DocumentFormTest : public FirmFormTest {
protected:
    // The tables of the payment plan with the dictionary, rights and designs they need.
    static QStringList planTables();
    void listColumn(int no, const char* code, const char* kind, const char* title, const char* type, const char* field,
                    int width);
    // The plan's list layout "L_ODEMEPLNM" and screen design "9002" (number and note, the note required).
    void planDesign();
};

// One line typed into the grid's dataset.
inline void addLine(vx::TableDataSet& lines, int ref, double amount, const QString& note = QString())
{
    lines.Append();
    lines.FieldByName("ODMREFNO").setValue(ref);
    lines.FieldByName("TUTAR").setValue(amount);
    if (!note.isEmpty()) lines.FieldByName("ACIKLAMA").setValue(note);
    lines.Post();
}

} // namespace vxtest
