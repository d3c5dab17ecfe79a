/*
 * Offers two dialogs on staff leave that share one set of filters: a year, a personnel code range
 * and a special code. The shared base builds the fields and buttons, and each dialog supplies what
 * its run button does. The chart collects people and their leave rows into two data sets and
 * prints them as master and detail. The accrual passes the filters on to be processed and reports
 * the outcome in a message.
 */
#include "organiser/persizincizelge.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace vx {

PersIzinSuzgecFormu::PersIzinSuzgecFormu(QWidget* parent, const char* name, const QString& caption, const QString& tamam)
    : ReportForm(name, caption, Shape::Flush, parent)
{
    // Shown modally and kept by whoever showed it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setListColour(*this);
    // Only the button runs it; Enter does not.
    enterListe = false;
    // The handlers look up btnTamamClick at the moment of the click, when the derived dialog is
    // fully built, so the derived version runs.
    setToolBar({ReportButton::tamam("btnTamam", tamam).runs([this] { btnTamamClick(); }).into(&btnTamam),
                ReportButton::tamamCikis().runs([this] { btnCikisClick(); }).into(&btnCikis)});
    panel = new QueryPanel(this, &dbDeri().connection());
    panel->setObjectName(QStringLiteral("Panel1"));
    Tarih = new TaDateEdit(panel, "Tarih");
    Tarih->setFixedWidth(120);
    panel->addRow(QStringLiteral("Yıl"), Tarih);
    std::tie(edPKodu1, edPKodu2) = panel->addRange(QStringLiteral("Personel Kodu"), "edPKodu1", "edPKodu2",
                                                   {.table = QStringLiteral("PERS"), .key = QStringLiteral("PKODU")});
    edOK1 = panel->addCode(QStringLiteral("Özel Kod"), "edOK1",
                           {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"), .filter = QStringLiteral("FALAN='PERS1'")});
    body()->addWidget(panel, 1);
    // Only the year of this date is used by the run buttons. It starts at 1 January of the
    // session's year: a session on 17 May 2024 gives 1 January 2024.
    Tarih->setDate(QDate(session().OturumTarihi.date().year(), 1, 1));
}

PersIzinSuzgeci PersIzinSuzgecFormu::suzgec() const
{
    PersIzinSuzgeci s;
    s.PKodu1 = edPKodu1->text();
    s.PKodu2 = edPKodu2->text();
    s.OK1 = edOK1->text();
    return s;
}

void PersIzinSuzgecFormu::btnCikisClick()
{
    closeForm(*this);
}

// --- The chart ------------------------------------------------------------------------

Tfpers_izin_cizelge::Tfpers_izin_cizelge(QWidget* parent)
    : PersIzinSuzgecFormu(parent, "fpers_izin_cizelge", QStringLiteral("Personel İzin Kullanım Çizelgesi"),
                          QStringLiteral("     Tamam       "))
{
    // The second choice ends in a space, and suzgec() compares against the same text. Both must be
    // changed together, or "Hayır " would fall through to the empty value.
    cbAktif = panel->addChoice(QStringLiteral("Aktif"), "cbAktif",
                               {QStringLiteral("Evet"), QStringLiteral("Hayır "), QStringLiteral("Tümü")});
    cbDetay = new QCheckBox(QStringLiteral("Detay"), panel);
    cbDetay->setObjectName(QStringLiteral("cbDetay"));
    panel->addRow(QString(), cbDetay);
    resize(460, 250);
}

PersIzinSuzgeci Tfpers_izin_cizelge::suzgec() const
{
    PersIzinSuzgeci s = PersIzinSuzgecFormu::suzgec();
    const QString a = cbAktif->currentText();
    // "Evet" gives "E", "Hayır " gives "H", and the remaining choice gives an empty value.
    s.Aktif = a == QLatin1String("Evet") ? QStringLiteral("E") : a == QStringLiteral("Hayır ") ? QStringLiteral("H") : QString();
    return s;
}

void Tfpers_izin_cizelge::btnTamamClick()
{
    const QDate d = Tarih->date();
    // Without a valid date there is no year to work with, so the user is told and the dialog stays
    // as it is.
    if (!d.isValid()) {
        u4Uyari(QStringLiteral("Tarih giriniz"));
        return;
    }
    // The rows are read only when they are printed.
    izinCizelgesi(dbDeri().connection(), d.year(), suzgec(), Kisiler, Satirlar, cbDetay->isChecked());
    // The rows follow the person the report stands on.
    Satirlar.OnFilterRecord = [this](DataSet& s) {
        // The filter compares against the current person, so while Kisiler stands on "P01" only
        // the rows of "P01" are visible.
        return s.FieldByName(QStringLiteral("PKODU")).asString() == Kisiler.FieldByName(QStringLiteral("PKODU")).asString();
    };
    // The filter's outcome depends on another data set's position, which Satirlar cannot notice by
    // itself. Switching it off and on makes it test the rows again for the new person.
    Kisiler.AfterScroll = [this](DataSet&) {
        Satirlar.setFiltered(false);
        Satirlar.setFiltered(true);
    };
    // The scroll handler was attached after the data was filled in, so the rows of the first
    // person need this explicit start.
    Satirlar.setFiltered(true);
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Personel İzin Kullanım Çizelgesi");
    r.DizaynKodu = QStringLiteral("pers_izin_cizelge");
    // The request holds pointers to data sets that are members of this form, so the form has to
    // outlive the printing.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &Kisiler}, {QStringLiteral("frxDBDataset2"), &Satirlar}};
    r.Parametreler = {{QStringLiteral("YIL"), d.year()},
                      {QStringLiteral("DETAY"), cbDetay->isChecked() ? QStringLiteral("E") : QStringLiteral("H")}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// --- The accrual ----------------------------------------------------------------------

Tfizin_tahakkuk::Tfizin_tahakkuk(QWidget* parent)
    : PersIzinSuzgecFormu(parent, "fizin_tahakkuk", QStringLiteral("İzin Tahakkuk Oluşturma Ekranı"),
                          QStringLiteral("Tahakkuk Oluştur"))
{
    resize(460, 200);
}

void Tfizin_tahakkuk::btnTamamClick()
{
    const QDate d = Tarih->date();
    if (!d.isValid()) {
        u4Uyari(QStringLiteral("Tarih giriniz"));
        return;
    }
    const IzinTahakkukSonucu s = izinTahakkukOlustur(dbDeri().connection(), d.year(), suzgec(), session().KullaniciKodu);
    // A non-empty refusal text means the run was turned down, so it replaces the completion
    // message.
    if (!s.Red.isEmpty()) {
        u4Uyari(s.Red);
        return;
    }
    QString mesaj = QStringLiteral("İşlem tamamlanmıştır");
    // People without an employment date do not stop the run. They are named after the completion
    // text, for example "P01, P07".
    if (!s.Tarihsizler.isEmpty())
        mesaj += QStringLiteral("\r\n\r\nİşe giriş tarihi olmayan personele izin tahakkuku yazılmadı: ") +
                 s.Tarihsizler.join(QStringLiteral(", "));
    u4Uyari(mesaj);
}

// Each opening creates a new form without a parent. Since closing does not delete these forms,
// whoever shows one must also dispose of it.
void declarePersIzinFormlari()
{
    declareForm({.formClass = QStringLiteral("Tfpers_izin_cizelge"), .mdiChild = false}, [] { return new Tfpers_izin_cizelge; });
    declareForm({.formClass = QStringLiteral("Tfizin_tahakkuk"), .mdiChild = false}, [] { return new Tfizin_tahakkuk; });
}

} // namespace vx
