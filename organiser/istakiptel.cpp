/*
 * Edits phone notes in the table ISTAKIPTEL as a card form over one live master data set.
 * MasterShow prepares that set and adds a firm column worked out for the row at hand; the record
 * events then number and date a new note and check its date on saving and again after a delete.
 * SilinenTarih carries the date from the event before a delete to the one after it. Both the
 * direct opener and the registered one end in istakiptelAc.
 */
#include "organiser/istakiptel.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"

namespace vx {

const FormDeclaration& TfIstakipTel::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfIstakipTel"),
                                   .table = QStringLiteral("ISTAKIPTEL"),
                                   .module = QStringLiteral("M_ISTAKIP_FISLER"),
                                   .screen = QStringLiteral("0655"),
                                   .caption = QStringLiteral("Telefon Notları"),
                                   .menuCodes = {QStringLiteral("3010")}};
    return d;
}

TfIstakipTel::TfIstakipTel(QWidget* parent)
    : TfKodKarti(parent, declaration()), istakiptel(nullptr, QStringLiteral("ISTAKIPTEL"))
{
    useLiveMaster(istakiptel);
}

void TfIstakipTel::MasterShow()
{
    kartTablosuHazirla(istakiptel);
    if (Field* x = istakiptel.FindField(QStringLiteral("REFNO"))) x->DisplayFormat = QStringLiteral("0");
    // The firm's name is read for the shown row only: the account list may hold a million cards.
    istakiptel.addCalcField(QStringLiteral("FIRMA"), u'V', 50).DisplayLabel = QStringLiteral("Firma");
    // A row with a blank KODU gets a null firm and costs no query; for other rows one query on
    // KART runs at each calculation. The handler keeps the connection's address, so the connection
    // has to outlive the data set's callbacks.
    istakiptel.OnCalcFields = [conn = &codeDb()](DataSet& d) {
        const QString kodu = d.FieldByName(QStringLiteral("KODU")).asString();
        d.FieldByName(QStringLiteral("FIRMA"))
            .setValue(kodu.trimmed().isEmpty()
                          ? QVariant()
                          : conn->scalar(QStringLiteral("select FIRMA from KART where KODU=:KODU"),
                                         {{QStringLiteral("KODU"), kodu}}));
    };
    TForm1::MasterShow();
}

void TfIstakipTel::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    istakiptel.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("ISTAKIPTELREFNO"), QStringLiteral("ISTAKIPTEL"), QStringLiteral("REFNO")));
    istakiptel.FieldByName(QStringLiteral("TARIH")).setValue(u4SunucuTarihSaat());
}

void TfIstakipTel::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    // Tested at saving as well, because the date set by dSetNewRecord may have been changed since;
    // a refusal aborts the post.
    if (!u4DonemKontrol(istakiptel.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void TfIstakipTel::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    SilinenTarih = istakiptel.FieldByName(QStringLiteral("TARIH")).asDateTime();
}

// The row is gone but the delete's transaction is open: a refusal here undoes it. The row's
// date was kept before it went.
void TfIstakipTel::dSetAfterDelete()
{
    TfKodKarti::dSetAfterDelete();
    if (!u4DonemKontrol(SilinenTarih)) Abort();
}

TfIstakipTel* istakiptelAc(const FormOptions& options)
{
    FormOptions o = options;
    o.filtre = options.filtre.trimmed();
    return openForm<TfIstakipTel>(o, [&](TfIstakipTel& f) { f.Sahip = options.owner; });
}

void declareIstakipTel()
{
    declareForm(DeclaredForm{TfIstakipTel::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // Goes through istakiptelAc, so a menu opening also gets the
                                 // trimmed filter and Sahip. Just these four options are handed
                                 // on.
                                 return istakiptelAc({.yeni = o.yeni, .filtre = o.filtre, .liste = o.liste, .owner = o.owner});
                             },
                             {}});
}

} // namespace vx
