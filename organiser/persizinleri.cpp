/*
 * Runs the entry form for the leave records of PERSIZIN, on top of a base form that does the
 * showing, listing and editing. Showing the form sets up the connection and fields, lets the base
 * build the screen, then ties two combo boxes to the rules that enable or disable other inputs.
 * Those rules run again when a record is begun or brought up, but have no effect until the first
 * show has finished. Before a post, the record is checked for acceptance and for a duplicate.
 */
#include "organiser/persizinleri.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QComboBox>

namespace vx {

namespace {

const QString kKullanilan = QStringLiteral("Kullanılan");
const QString kUcretli = QStringLiteral("Ücretli");
const QString kIslemYapma = QStringLiteral("İşlem Yapma");

// A time of day set on 30 December 1899, the zero day of OLE dates; only the hour and minute carry
// meaning.
QDateTime saat(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

} // namespace

const FormDeclaration& Tfpersizinleri::declaration()
{
    // No rights module of its own: the menu opens it on its right.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfpersizinleri"),
                                   .table = QStringLiteral("PERSIZIN"),
                                   .screen = QStringLiteral("0506"),
                                   .caption = QStringLiteral("Personel İzinleri"),
                                   .menuCodes = {QStringLiteral("2304")},
                                   .menuModule = QStringLiteral("M_PERS_IZIN")};
    return d;
}

Tfpersizinleri::Tfpersizinleri(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfpersizinleri::MasterShow()
{
    ModulKodu.clear();
    // A connection set beforehand is kept; otherwise the session's is borrowed, not owned.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    // The record's fields before the screen is built: the number shows whole.
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    if (Field* x = dSet.FindField(QStringLiteral("REFNO"))) x->DisplayFormat = QStringLiteral("0");
    // The list stays the base's windowed read of the table.
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // QComboBox::activated fires on the user's choice only, not when code changes the text, so the
    // other handlers call yonlendir themselves.
    if (auto* c = qobject_cast<QComboBox*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("ISLEMKODU"))))
        connect(c, &QComboBox::activated, this, guarded([this](int) { islemturuyonlendir(); }));
    if (auto* c = qobject_cast<QComboBox*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("IZINTURU"))))
        connect(c, &QComboBox::activated, this, guarded([this](int) { izinturyonlendir(); }));
    m_ready = true;
    // A record begun while the base was showing met m_ready still false and its yonlendir did
    // nothing, so it is made up for here.
    if (dSet.State() == DataSetState::Insert) yonlendir();
}

// The text on screen, which may differ from the field's; empty when the screen has no such combo
// box.
QString Tfpersizinleri::combo(const char* field) const
{
    auto* c = qobject_cast<QComboBox*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(field)));
    return c ? c->currentText() : QString();
}

void Tfpersizinleri::enable(const char* field, bool on)
{
    if (QWidget* c = u4EkranKontrolBul(GirisPaneli, QLatin1String(field))) c->setEnabled(on);
}

// "Kullanılan" opens both groups, "Devredilen" closes both, and other texts, such as "Hakediş",
// leave just the dates and hours open.
void Tfpersizinleri::islemturuyonlendir()
{
    const QString islem = combo("ISLEMKODU");
    for (const char* f : {"IZINDURUM", "YILLIKIZINDURUM", "IZINTURU"}) enable(f, islem == kKullanilan);
    for (const char* f : {"BTARIH", "GTARIH", "BSAAT", "GSAAT"}) enable(f, islem != QLatin1String("Devredilen"));
}

// The box and the field must both read "Ücretli" to keep YILLIKIZINDURUM open.
void Tfpersizinleri::izinturyonlendir()
{
    const Field* tur = dSet.FindField(QStringLiteral("IZINTURU"));
    if (combo("IZINTURU") == kUcretli && tur && tur->asString() == kUcretli) {
        enable("YILLIKIZINDURUM", true);
        return;
    }
    // Writing needs a record in edit or insert; one merely browsed keeps its stored value while
    // the input is closed.
    if (dSet.State() == DataSetState::Edit || dSet.State() == DataSetState::Insert)
        dSet.FieldByName(QStringLiteral("YILLIKIZINDURUM")).setValue(kIslemYapma);
    enable("YILLIKIZINDURUM", false);
}

void Tfpersizinleri::yonlendir()
{
    if (!m_ready) return;
    islemturuyonlendir();
    // Must come second: for "Kullanılan" with "Ücretsiz" the first call opens YILLIKIZINDURUM and
    // this one closes it.
    izinturyonlendir();
}

void Tfpersizinleri::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    yonlendir();
}

void Tfpersizinleri::DBGrid1DblClick()
{
    TfBaseFormDBM::DBGrid1DblClick();
    yonlendir();
}

void Tfpersizinleri::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("PERSIZINREFNO"), QStringLiteral("PERSIZIN"), QStringLiteral("REFNO")));
    set("BSAAT", saat(0, 0));
    set("GSAAT", saat(23, 59));
    yonlendir();
}

void Tfpersizinleri::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    auto text = [this](const char* f) { return dSet.FieldByName(QLatin1String(f)).asString(); };
    // Planned or cancelled leave may be posted without acceptance.
    if (text("IZINDURUM") == QStringLiteral("Gerçekleşti") && text("ONAYDURUM") != QLatin1String("Kabul Edildi")) {
        u4Uyari(kOnaysizIzin);
        Abort();
    }
    // A duplicate has the same person, operation, first day and last day; hours are not compared.
    // Leaving out the record's own REFNO lets an edited record be posted again.
    const int ayni =
        Baglanti
            ->scalar(QStringLiteral("select count(*) cnt from PERSIZIN where BTARIH=:BTAR and GTARIH=:GTAR and PKODU=:KOD "
                                    "and ISLEMKODU=:ISLEM and REFNO<>:REF"),
                     {{QStringLiteral("BTAR"), dSet.FieldByName(QStringLiteral("BTARIH")).value()},
                      {QStringLiteral("GTAR"), dSet.FieldByName(QStringLiteral("GTARIH")).value()},
                      {QStringLiteral("KOD"), text("PKODU")},
                      {QStringLiteral("ISLEM"), text("ISLEMKODU")},
                      {QStringLiteral("REF"), dSet.FieldByName(QStringLiteral("REFNO")).value()}})
            .toInt();
    if (ayni > 0) {
        u4Uyari(kAyniIzin);
        Abort();
    }
}

Tfpersizinleri* persizinleriAc(const QString&, bool YeniKayit, const QString&, const QString& ListeGizle)
{
    return openForm<Tfpersizinleri>({.yeni = YeniKayit, .liste = ListeGizle});
}

void declarePersizinleri()
{
    declareForm<Tfpersizinleri>();
}

} // namespace vx
