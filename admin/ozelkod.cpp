/*
 * Edits the OKOD rows that belong to one FALAN. ozelkodAc passes Falan in through the openForm
 * callback, and MasterShow turns it into the fixed filter and reads the parent list, code length
 * and title from YOKOD. UstFalan then decides whether the parent code is shown and what its lookup
 * lists, while Boy limits the code field.
 */
#include "admin/ozelkod.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "core/dmderi.h"
#include "core/session.h"

#include <QLabel>
#include <QPalette>

namespace vx {

const FormDeclaration& Tfozelkod::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfozelkod"),
                                   .table = QStringLiteral("OKOD"),
                                   // The title of a list whose family has no description.
                                   .caption = QStringLiteral("Özel Kodlar"),
                                   .returnField = QStringLiteral("OKOD"),
                                   .newRecordTables = {QStringLiteral("OKOD")},
                                   .newRecordRight = QStringLiteral("M_TNM_OKOD")};
    return d;
}

Tfozelkod::Tfozelkod(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    sharedCodes = true;
    auto label = [this](const QString& text, int top) {
        auto* l = new QLabel(text, GirisPaneli);
        l->setGeometry(12, top + 3, 70, 17);
        return l;
    };
    Label1 = label(QStringLiteral("Kod"), 12);
    DBEdit1 = new DBEdit(GirisPaneli);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(90, 12, 150, 21);
    DBEdit1->setDataSource(&dSource);
    DBEdit1->setDataField(QStringLiteral("OKOD"));
    Label2 = label(QStringLiteral("Açıklama"), 40);
    DBEdit2 = new DBMemo(GirisPaneli);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setGeometry(90, 40, 420, 80);
    DBEdit2->setDataSource(&dSource);
    DBEdit2->setDataField(QStringLiteral("ACIKLAMA"));
    lblUstKod = label(QStringLiteral("Üst Kod"), 128);
    DBEdtUstOKod = new TQDXDBComEdit5(GirisPaneli);
    DBEdtUstOKod->setObjectName(QStringLiteral("DBEdtUstOKod"));
    DBEdtUstOKod->setGeometry(90, 128, 150, 21);
    DBEdtUstOKod->XlTable = QStringLiteral("OKOD");
    DBEdtUstOKod->XlKey = QStringLiteral("OKOD");
    DBEdtUstOKod->setDataSource(&dSource);
    DBEdtUstOKod->setDataField(QStringLiteral("USTOKOD"));
    DBEdtUstOKod->wireLookup();
    // The handler present after wireLookup is kept and called second, so the lookup opens with its
    // filter already set to the current UstFalan.
    const auto click = DBEdtUstOKod->OnClickButton;
    DBEdtUstOKod->OnClickButton = [this, click] {
        ustKodListesi();
        if (click) click();
    };
}

void Tfozelkod::ustKodListesi()
{
    DBEdtUstOKod->XlFilter = QStringLiteral("FALAN=:FALAN");
    DBEdtUstOKod->XlDegerler = {{QStringLiteral("FALAN"), UstFalan}};
}

void Tfozelkod::MasterShow()
{
    // The filter and its parameter are set before the base MasterShow runs, so that the form shows
    // this list's codes and not the whole of OKOD.
    SabitFiltre = QStringLiteral("FALAN=:FALAN");
    SabitParametreler = {{QStringLiteral("FALAN"), Falan}};
    // The inner select takes the group's heading from the row of the same GRUP with SIRA '00'.
    // Heading "Stok" and description "Renk" give the title "Stok ; Renk". With no row for Falan,
    // UstFalan and Boy keep their values and the title is left alone.
    Query q(codeDb(), QStringLiteral("select USTFALAN,ACIKLAMA,BOY, (select X.ACIKLAMA from YOKOD X where X.GRUP=A.GRUP and "
                                 "X.SIRA='00') as MACIKLAMA from YOKOD A where FALAN=:FALAN"));
    q.bind(QStringLiteral("FALAN"), Falan);
    q.exec();
    QString baslik;
    if (q.next()) {
        UstFalan = q.value(QStringLiteral("USTFALAN")).toString().trimmed();
        Boy = q.value(QStringLiteral("BOY")).toInt();
        baslik = q.value(QStringLiteral("MACIKLAMA")).toString() + QStringLiteral(" ; ")
                 + q.value(QStringLiteral("ACIKLAMA")).toString();
    }
    // A list without a parent has no use for a parent code, so label and field are hidden
    // together. USTFALAN was trimmed above, so a value of blanks counts as no parent.
    const bool ust = !UstFalan.isEmpty();
    lblUstKod->setVisible(ust);
    DBEdtUstOKod->setVisible(ust);
    ustKodListesi();
    TfBaseFormDBM::MasterShow();
    resize(550, 300);
    QPalette p = DBEdit1->palette();
    p.setColor(QPalette::Base, colorOfRef(session().TemaRenkleri.NOTNULLFIELD));
    DBEdit1->setPalette(p);
    // A Boy of 0 means no limit from YOKOD, and the field keeps its own length.
    if (Boy > 0) DBEdit1->setMaxLength(Boy);
    if (!baslik.isEmpty()) setWindowTitle(baslik);
}

void Tfozelkod::KodOnDegeri(const QString& kod)
{
    onDegerYaz(*this, {{QStringLiteral("OKOD"), kod}});
    if (Boy > 0) DBEdit1->setMaxLength(Boy);
}

void Tfozelkod::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // Without its FALAN a new record would fall outside the form's own filter and be refused by
    // dSetBeforePost.
    dSet.FieldByName("FALAN").setValue(Falan);
}

void Tfozelkod::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    const bool inserting = dSource.State() == DataSetState::Insert;
    // The code can be typed only while inserting; on an existing record the field is disabled, so
    // this edit cannot change the key.
    DBEdit1->setEnabled(inserting);
    // The edit takes the field's size as the record moves; the list's code length wins.
    if (Boy > 0) DBEdit1->setMaxLength(Boy);
    if (inserting && DBEdit1->isVisible()) DBEdit1->setFocus();
}

void Tfozelkod::dSetBeforePost()
{
    TfKodTablosu::dSetBeforePost();
    // Both parts of the key are trimmed for the test, so a code of blanks is refused like an empty
    // one. Abort then stops the post.
    if (dSet.FieldByName("OKOD").asString().trimmed().isEmpty() || dSet.FieldByName("FALAN").asString().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
    // An empty parent code is stored as one blank, so code that reads USTOKOD must treat a blank
    // as no parent.
    if (dSet.FieldByName("USTOKOD").asString().isEmpty()) dSet.FieldByName("USTOKOD").setValue(QStringLiteral(" "));
}

Tfozelkod* ozelkodAc(const FormOptions& options)
{
    return openForm<Tfozelkod>(options,
                               [&](Tfozelkod& f) { f.Falan = options.ek.value(QStringLiteral("Falan")).toString(); });
}

} // namespace vx
