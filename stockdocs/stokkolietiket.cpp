/*
 * Asks for three texts and a number of copies and prints one label row per parcel. The window
 * keeps the label rows in its own dataset: a press of Tamam rebuilds them from the edits and hands
 * the dataset to the report seam with the label design. The row builder stands apart from the
 * window and works on whichever dataset it is given.
 */
#include "stockdocs/stokkolietiket.h"

#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4popup.h"
#include "framework/unboundedits.h"
#include "stock/stoksorguliste.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

void koliEtiketleriYap(DataSet& dbbarkod, const QString& baslik1, const QString& baslik2, const QString& baslik3,
                       int kopya)
{
    // The fields are added once only; a later print finds them and just replaces the rows. Their
    // order is the order of the values in appendRow below.
    if (dbbarkod.fieldCount() == 0)
        for (const char* a : {"baslik1", "baslik2", "baslik3", "baslik4"}) dbbarkod.addField(QLatin1String(a), u'V', 100);
    if (!dbbarkod.Active()) dbbarkod.Open();
    const int n = kopya < 1 ? 1 : kopya;
    dbbarkod.DisableControls();
    dbbarkod.clearRows();
    // For n = 3 the last texts read "KOLİ SAYISI 3/1", "3/2" and "3/3": the total stands first,
    // the parcel's number second.
    for (int i = 1; i <= n; ++i)
        dbbarkod.appendRow({baslik1.left(100), baslik2.left(100), baslik3.left(100),
                            QStringLiteral("KOLİ SAYISI %1/%2").arg(n).arg(i).left(100)});
    dbbarkod.EnableControls();
    dbbarkod.First();
}

Tfstokkolietiket::Tfstokkolietiket(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fstokkolietiket"));
    setWindowTitle(QStringLiteral("Koli Etiketi"));
    // The window frees itself when closed, so the pointer from stokkolietiketAc must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);
    auto* alanlar = new QFormLayout;
    alanlar->setContentsMargins(12, 12, 12, 6);
    const auto metin = [this](const char* ad) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(ad));
        e->setMinimumWidth(300);
        return e;
    };
    edBaslik1 = metin("edBaslik1");
    edBaslik2 = metin("edBaslik2");
    edBaslik3 = metin("edBaslik3");
    edKopya = new TaCalcEdit(this);
    edKopya->setObjectName(QStringLiteral("edKopya"));
    edKopya->setMaximumWidth(80);
    edKopya->setValue(1);
    alanlar->addRow(QStringLiteral("Başlık 1"), edBaslik1);
    alanlar->addRow(QStringLiteral("Başlık 2"), edBaslik2);
    alanlar->addRow(QStringLiteral("Başlık 3"), edBaslik3);
    alanlar->addRow(QStringLiteral("Kopya Adedi"), edKopya);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    u4ResimYukle(1, btnTamam);
    u4ResimYukle(0, btnCikis);
    auto* tuslar = new QHBoxLayout;
    tuslar->setContentsMargins(12, 0, 12, 12);
    tuslar->addStretch(1);
    tuslar->addWidget(btnTamam);
    tuslar->addWidget(btnCikis);
    auto* ana = new QVBoxLayout(this);
    ana->addLayout(alanlar);
    ana->addLayout(tuslar);
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] { closeForm(*this); }));
}

// A copy count of 0,5 is cut to 0, which koliEtiketleriYap then raises to one label.
void Tfstokkolietiket::btnTamamClick()
{
    // The copies are read as a whole number from their text: "2,7" prints 2.
    koliEtiketleriYap(dbbarkod, edBaslik1->text(), edBaslik2->text(), edBaslik3->text(), int(edKopya->value()));
    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.DizaynKodu = QStringLiteral("stokkolietiket");
    // The report gets the address of the window's own dataset, not a copy of the rows.
    r.Veriler = {{QStringLiteral("dbbarkod"), &dbbarkod}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

Tfstokkolietiket* stokkolietiketAc(const QString& Baslik1, const QString& Baslik2, const QString& Baslik3)
{
    auto* f = new Tfstokkolietiket;
    // The texts are set before the window is shown; the copies stay at the constructor's 1.
    f->edBaslik1->setText(Baslik1);
    f->edBaslik2->setText(Baslik2);
    f->edBaslik3->setText(Baslik3);
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
