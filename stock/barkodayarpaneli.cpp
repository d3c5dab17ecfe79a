/*
 * Builds the label settings panel that a barcode form embeds, and moves its values between the
 * fields, the settings file and the report designer. The fields start with the built-in defaults;
 * oku() replaces them with what the file holds. ayarlar() and ayarla() are the two directions
 * between the fields and a settings value, and loading and saving go through them. Only the save
 * button is connected here: the owning form has to connect the print and design buttons.
 */
#include "stock/barkodayarpaneli.h"

#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "reporting/barkodcizim.h"
#include "reporting/rapordizayn.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

BarkodAyarPaneli::BarkodAyarPaneli(QWidget* parent, const QString& Not) : QWidget(parent)
{
    setObjectName(QStringLiteral("BarkodAyarPaneli"));
    const BarkodEtiketAyarlari varsayilan;
    const auto& etiketler = BarkodEtiketAyarlari::Etiketler();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Captures row by reference, so each call takes the next grid row. The call order below is
    // therefore the order on screen, and the two wide labels at the end carry on with the same
    // counter.
    auto satir = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    };
    // One index serves the default, the caption and edtOlcu, so the three must keep the same
    // order. Object names count from one: i = 0 makes edtAyar1, i = 10 makes edtAyar11.
    for (int i = 0; i < 11; ++i) {
        auto* e = new QLineEdit(varsayilan.Degerler[size_t(i)], this);
        e->setObjectName(QStringLiteral("edtAyar%1").arg(i + 1));
        e->setMaximumWidth(90);
        edtOlcu[size_t(i)] = e;
        satir(etiketler[size_t(i)], e);
    }
    cmbBarTipi = new QComboBox(this);
    cmbBarTipi->setObjectName(QStringLiteral("cmbBarTipi"));
    cmbBarTipi->addItems(barTipleri());
    cmbBarTipi->setCurrentText(varsayilan.Degerler[BarkodEtiketAyarlari::BarTipi]);
    satir(etiketler[BarkodEtiketAyarlari::BarTipi], cmbBarTipi);
    edtRaporDosyaAdi = new QLineEdit(varsayilan.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi], this);
    edtRaporDosyaAdi->setObjectName(QStringLiteral("edtRaporDosyaAdi"));
    edtRaporDosyaAdi->setMinimumWidth(200);
    satir(etiketler[BarkodEtiketAyarlari::RaporDosyaAdi], edtRaporDosyaAdi);
    edtKopyaAdedi = new QLineEdit(QStringLiteral("1"), this);
    edtKopyaAdedi->setObjectName(QStringLiteral("edtKopyaAdedi"));
    edtKopyaAdedi->setMaximumWidth(90);
    satir(QStringLiteral("Kopya Adedi"), edtKopyaAdedi);
    lblRaporKlasoru = new QLabel(session().ProgramKlasoru + QStringLiteral("report/"), this);
    lblRaporKlasoru->setObjectName(QStringLiteral("lblRaporKlasoru"));
    grid->addWidget(lblRaporKlasoru, row++, 0, 1, 3);
    lblNot = new QLabel(Not, this);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    grid->addWidget(lblNot, row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
        return b;
    };
    PngBitBtn3 = button("PngBitBtn3", "Barkod  Yazdır");
    PngBitBtn4 = button("PngBitBtn4", "Rapor Dizaynı");
    PngBitBtn5 = button("PngBitBtn5", "Ayarları Kaydet");
    buttons->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    root->addStretch(1);
    connect(PngBitBtn5, &QToolButton::clicked, this, guarded([this] { kaydet(); }));
}

// Takes the texts as typed, without checking them. The copy count is not among the settings, so a
// form reads edtKopyaAdedi itself.
BarkodEtiketAyarlari BarkodAyarPaneli::ayarlar() const
{
    BarkodEtiketAyarlari a;
    for (int i = 0; i < 11; ++i) a.Degerler[size_t(i)] = edtOlcu[size_t(i)]->text();
    a.Degerler[BarkodEtiketAyarlari::BarTipi] = cmbBarTipi->currentIndex() >= 0 ? cmbBarTipi->currentText() : QString();
    a.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi] = edtRaporDosyaAdi->text();
    return a;
}

void BarkodAyarPaneli::ayarla(const BarkodEtiketAyarlari& a)
{
    for (int i = 0; i < 11; ++i) edtOlcu[size_t(i)]->setText(a.Degerler[size_t(i)]);
    // findText answers -1 for an unknown type, which clears the selection; ayarlar() then gives an
    // empty bar type. The match is case-sensitive, and trimming keeps stray blanks in the file
    // from spoiling it.
    cmbBarTipi->setCurrentIndex(cmbBarTipi->findText(a.Degerler[BarkodEtiketAyarlari::BarTipi].trimmed()));
    edtRaporDosyaAdi->setText(a.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi]);
}

void BarkodAyarPaneli::oku()
{
    ayarla(barkodEtiketAyarlariOku());
}

// The designer works with the name without its extension, so ".fr3" goes back on when a copy is
// taken: "etiket2" becomes "etiket2.fr3". This changes the field alone; the file keeps the old
// name until kaydet().
void BarkodAyarPaneli::dizaynAc()
{
    const QString kod = barkodDizaynKodu(edtRaporDosyaAdi->text());
    const QString kaydedilen = raporDizaynAc(kod, this);
    // Saved under another name: the labels print through the copy from now on.
    if (!kaydedilen.isEmpty() && kaydedilen != kod) edtRaporDosyaAdi->setText(kaydedilen + QStringLiteral(".fr3"));
}

void BarkodAyarPaneli::kaydet()
{
    barkodEtiketAyarlariYaz(ayarlar());
    u4Uyari(QStringLiteral("Kayıt Tamam"));
}

} // namespace vx
