/*
 * Runs a modal dialog that appends a series of cheques to a slip's lines, all with the same
 * amount, debtor, bank, branch and account number. The slip must be in edit or insert mode before
 * the dialog is shown, so the entry function at the end arranges that first and gives up if it
 * fails. It then hands over the lines dataset, which the dialog reads for its starting values and
 * writes to directly on confirmation. Due dates and cheque numbers come from cekSerisi, after
 * cekSeriKontrol has passed the input.
 */
#include "finance/cek_siraliolustur.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "finance/cek.h"
#include "finance/cekportfoy.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "reporting/modalform.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {
TfCek_SiraliOlustur* fCek_SiraliOlustur = nullptr;
}

// Only builds and wires the controls. Starting values wait for FormShow, because CekSatirlari is
// not set until after construction.
TfCek_SiraliOlustur::TfCek_SiraliOlustur(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fCek_SiraliOlustur"));
    setWindowTitle(QStringLiteral("Sıralı Çek Oluşturma"));
    auto* bar = tamamCikisBar(this, ToolButton2, tbCikis, "ToolButton2", "tbCikis", QStringLiteral("  &Tamam  "));
    tbCikis->setText(QStringLiteral("Çı&kış"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    const auto metin = [panel](const char* name, int width) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(width);
        return e;
    };
    edTutar = new TaCalcEdit(panel);
    edTutar->setObjectName(QStringLiteral("edTutar"));
    edTutar->setFixedWidth(140);
    edAdet = metin("edAdet", 50);
    // Two digits: one run makes at most 99 cheques.
    edAdet->setMaxLength(2);
    // An empty box still gets past the validator while typing; it reads as 0 on confirmation and
    // goes to cekSeriKontrol like that.
    edAdet->setValidator(new QIntValidator(0, 99, edAdet));
    edIlkVade = new TaDateEdit(panel, "edIlkVade");
    edIlkVade->setFixedWidth(140);
    edBorclu = metin("edBorclu", 260);
    edBanka = metin("edBanka", 260);
    edSube = metin("edSube", 260);
    edHesapNo = metin("edHesapNo", 260);
    edCekNo = metin("edCekNo", 140);
    int row = 0;
    const std::pair<const char*, QWidget*> satirlar[] = {
        {"Çek Tutarı", edTutar}, {"Çek Adedi", edAdet}, {"İlk Vade", edIlkVade}, {"Borçlu", edBorclu},
        {"Banka", edBanka},      {"Şube", edSube},      {"Hesap No", edHesapNo}, {"Çek No", edCekNo}};
    for (const auto& [baslik, kontrol] : satirlar) addCaptionRow(grid, row, QString::fromUtf8(baslik), kontrol);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    stackBarOverPanel(*this, bar, panel);
    resize(440, 330);
    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
}

// Sets defaults first, then overwrites them from the current line if there is one. Count and first
// due date are not copied, so they stay at 1 and the session date even then.
void TfCek_SiraliOlustur::FormShow()
{
    setListColour(*this);
    edTutar->setValue(0);
    edAdet->setText(QStringLiteral("1"));
    edIlkVade->setDate(session().OturumTarihi.date());
    if (!CekSatirlari || !CekSatirlari->Active() || CekSatirlari->IsEmpty()) return;
    const DataSet& d = *CekSatirlari;
    edBorclu->setText(d.FieldByName(QStringLiteral("BORCLU")).asString());
    edBanka->setText(d.FieldByName(QStringLiteral("BANKA")).asString());
    edSube->setText(d.FieldByName(QStringLiteral("SUBE")).asString());
    edHesapNo->setText(d.FieldByName(QStringLiteral("HESAPNO")).asString());
    edCekNo->setText(d.FieldByName(QStringLiteral("CEKNO")).asString());
    edTutar->setValue(d.FieldByName(QStringLiteral("TUTAR")).asFloat());
}

void TfCek_SiraliOlustur::ToolButton2Click()
{
    const double tutar = edTutar->value();
    const int adet = edAdet->text().trimmed().toInt();
    const QDate ilk = edIlkVade->date();
    // A non-empty text is the reason for refusal. The dialog stays open with its values, so the
    // user can correct them.
    if (const QString red = cekSeriKontrol(tutar, adet, ilk); !red.isEmpty()) {
        u4Uyari(red);
        return;
    }
    if (!CekSatirlari) return;
    DataSet& d = *CekSatirlari;
    // A line still being edited is posted first, so its values are kept and the bookmark is taken
    // on a settled row.
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) d.Post();
    // Each append moves the current row; the bookmark brings the user back to the line they were
    // on.
    const DataSet::Bookmark yer = d.GetBookmark();
    for (const CekSeriSatiri& s : cekSerisi(ilk, adet, edCekNo->text())) {
        d.Append();
        d.FieldByName(QStringLiteral("VADE")).setValue(QDateTime(s.VADE, QTime(0, 0)));
        d.FieldByName(QStringLiteral("TUTAR")).setValue(tutar);
        // Both amount fields get the same figure with no rate applied: 1500 goes in as 1500 in
        // each.
        d.FieldByName(QStringLiteral("TUTARTL")).setValue(tutar);
        d.FieldByName(QStringLiteral("BORCLU")).setValue(edBorclu->text());
        d.FieldByName(QStringLiteral("BANKA")).setValue(edBanka->text());
        d.FieldByName(QStringLiteral("SUBE")).setValue(edSube->text());
        d.FieldByName(QStringLiteral("HESAPNO")).setValue(edHesapNo->text());
        d.FieldByName(QStringLiteral("CEKNO")).setValue(s.CEKNO);
        d.Post();
    }
    if (yer.isValid()) d.GotoBookmark(yer);
    accept();
}

// Lines are written only on confirmation, which closes the dialog itself, so leaving here has
// nothing to undo.
void TfCek_SiraliOlustur::tbCikisClick()
{
    reject();
}

bool TfCek_SiraliOlustur::FormKeyDown(QKeyEvent* e)
{
    return formKey(e, {}, [this] { tbCikisClick(); });
}

void TfCek_SiraliOlustur::keyPressEvent(QKeyEvent* e)
{
    // Keys the form does not handle must reach QDialog, or its built-in key handling would stop
    // working.
    if (!FormKeyDown(e)) QDialog::keyPressEvent(e);
}

// Returns true only when the slip is in a state other than Browse. A slip already being edited or
// inserted is left as it is; a closed or empty dataset gives false.
bool cekBordroDuzenlemeyeAl(Tfcek& Sahip)
{
    if (!Sahip.cekb.Active()) return false;
    if (Sahip.cekb.State() != DataSetState::Browse) return true;
    if (Sahip.cekb.IsEmpty()) return false;
    Sahip.btneditClick();
    // The state is read again because the edit request may have left the slip in Browse, and then
    // no lines may be added.
    return Sahip.cekb.State() != DataSetState::Browse;
}

void cekSiraliOlusturGoster(Tfcek& Sahip, DataSet& Satirlar)
{
    if (!cekBordroDuzenlemeyeAl(Sahip)) return;
    TfCek_SiraliOlustur form;
    form.CekSatirlari = &Satirlar;
    // Must follow the CekSatirlari assignment: with a null pointer the boxes would get only the
    // defaults, not the current line's values.
    form.FormShow();
    showModal(QStringLiteral("TfCek_SiraliOlustur"), form, fCek_SiraliOlustur);
}

} // namespace vx
