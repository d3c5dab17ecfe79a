/*
 * Drives the form for one KYSBELGED row and leaves a revision copy of the row around each write.
 * Opening connects the table and builds its fields before the base form shows the record. A new
 * record then gets its number, is stamped before the post and copied as "I" after it; an edit is
 * copied as "U" and a delete as "D". YeniKayit carries the new-or-edited distinction from the
 * start of the input to the after-post step.
 */
#include "organiser/kysbelgedagitim.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "framework/openform.h"
#include "organiser/kysonay.h"
#include "organiser/recordstamps.h"

#include <QPointer>
#include <QTabWidget>

namespace vx {

namespace {
const QString kREFNO = QStringLiteral("REFNO");
const QString kKYSBELGED = QStringLiteral("KYSBELGED");
} // namespace

const FormDeclaration& Tfkysbelgedagitim::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkysbelgedagitim"),
                                   .table = kKYSBELGED,
                                   .module = QStringLiteral("M_KALITE_DDAGITIM"),
                                   .screen = QStringLiteral("1419"),
                                   .caption = QStringLiteral("Kontrollü Döküman Dağıtımı"),
                                   .returnField = kREFNO,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("251205")}};
    return d;
}

Tfkysbelgedagitim::Tfkysbelgedagitim(QWidget* parent) : TForm1(parent), KYSBELGED(nullptr, kKYSBELGED)
{
    takeDeclaration(declaration());
    useLiveMaster(KYSBELGED);
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
}

void Tfkysbelgedagitim::MasterShow()
{
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    KYSBELGED.Connection = Baglanti;
    // The fields are built only while the table has none, so showing the form again keeps the
    // existing Field objects.
    if (KYSBELGED.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, KYSBELGED, *Baglanti);
    if (Field* f = KYSBELGED.FindField(kREFNO)) f->DisplayFormat = QStringLiteral("0");
    TForm1::MasterShow();
    setWindowTitle(declaration().caption);
}

void Tfkysbelgedagitim::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageGiris->setCurrentIndex(0);
}

void Tfkysbelgedagitim::kopyala(const QString& tur)
{
    u4LogKaydetBag(kKYSBELGED, kysXWhere(KYSBELGED.FieldByName(kREFNO).asFloat()), QString(), tur, 0, false, *Baglanti);
}

void Tfkysbelgedagitim::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    KYSBELGED.FieldByName(kREFNO).setValue(u4NumaraAl(QStringLiteral("KYSBELGEDREFNO"), kKYSBELGED, kREFNO));
    YeniKayit = true;
}

void Tfkysbelgedagitim::dSetBeforeEdit()
{
    TForm1::dSetBeforeEdit();
    YeniKayit = false;
}

void Tfkysbelgedagitim::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    // While the cycle is loading, the row gets neither a stamp nor a copy.
    if (cycle().loading()) return;
    stampRecord(KYSBELGED);
    kopyala(QStringLiteral("U"));
}

void Tfkysbelgedagitim::dSetAfterPost()
{
    TForm1::dSetAfterPost();
    if (!YeniKayit) return;
    kopyala(QStringLiteral("I"));
    // The flag falls only once the commit is through: after a rollback the record still counts as
    // new, and the next post writes its "I" copy again. QPointer covers a form closed before the
    // commit.
    Baglanti->afterCommit([self = QPointer<Tfkysbelgedagitim>(this)] {
        if (self) self->YeniKayit = false;
    });
}

void Tfkysbelgedagitim::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    // Taken before the delete, while the row can still be found by its REFNO.
    kopyala(QStringLiteral("D"));
}

Tfkysbelgedagitim* kysbelgedagitimAc(const FormOptions& options)
{
    return openForm<Tfkysbelgedagitim>(options);
}

void declareKysbelgedagitim()
{
    declareForm<Tfkysbelgedagitim>();
}

} // namespace vx
