/*
 * Shows the serial numbers in hand before a line and hands the chosen ones to the entry dialog
 * underneath. topluserino3Ac builds the dialog, runs the first search and then shows it; later
 * searches refill the same in-memory list from the text typed. Accepting passes the selected
 * serials one by one to the dialog that `ftopluserino` points to, so nothing is written to the
 * database here.
 */
#include "stock/topluserino3.h"

#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

// Points to the picker while topluserino3Ac runs and is null otherwise; the unique_ptr there owns
// it.
Tftopluserino3* ftopluserino3 = nullptr;

Tftopluserino3::Tftopluserino3(const SeriNoSatiri& satir, QWidget* parent) : QDialog(parent), m_satir(satir)
{
    setObjectName(QStringLiteral("ftopluserino3"));
    setWindowTitle(QStringLiteral("Çoklu Seri No Seçim"));
    setListColour(*this);

    // The fields are defined before Open, and the data set is open before the grid is bound to it.
    tmpSecSeri.addField(QStringLiteral("SERINO"), u'V', 30).DisplayLabel = QStringLiteral("Seri No");
    tmpSecSeri.addField(QStringLiteral("ACIKLAMA"), u'V', 50).DisplayLabel = QStringLiteral("Açıklama");
    tmpSecSeri.Open();

    btnTamam = new QPushButton(QStringLiteral("     Tamam     "), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTumunuSec = new QPushButton(QStringLiteral("Tümünü Seç"), this);
    btnTumunuSec->setObjectName(QStringLiteral("btnTumunuSec"));
    btnTumKaldir = new QPushButton(QStringLiteral("Tüm.Kaldır"), this);
    btnTumKaldir->setObjectName(QStringLiteral("btnTumKaldir"));
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    auto* arac = new QHBoxLayout;
    for (QPushButton* b : {btnTamam, btnTumunuSec, btnTumKaldir, btnCikis}) {
        // A QDialog presses an auto-default button on Enter. Switched off here and for btnListele,
        // so that Enter in edtSeriNo runs the search and does not also accept or close the dialog.
        b->setAutoDefault(false);
        arac->addWidget(b);
    }
    arac->addStretch();

    edtSeriNo = new QLineEdit(this);
    edtSeriNo->setObjectName(QStringLiteral("edtSeriNo"));
    edtSeriNo->setMaxLength(30);
    btnListele = new QPushButton(QStringLiteral("Listele"), this);
    btnListele->setObjectName(QStringLiteral("btnListele"));
    btnListele->setAutoDefault(false);
    auto* sorgu = new QHBoxLayout;
    sorgu->addWidget(new QLabel(QStringLiteral("Seri No :"), this));
    sorgu->addWidget(edtSeriNo);
    sorgu->addWidget(new QLabel(QStringLiteral("(İçinde geçenler listelenir)"), this));
    sorgu->addWidget(btnListele);
    sorgu->addStretch();

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridDef sekil;
    QString baslik, saha;
    // Only the layout in `sekil` is used afterwards; the two strings are there because the call
    // takes them.
    u4cxListeSahaYap(&sekil, nullptr, QStringLiteral("L_TMPSERINO"), baslik, saha);
    Grid->setGridDef(sekil);
    Grid->setDataSet(&tmpSecSeri);
    // SERINO is the selection key, which is why selectedKeys in TamamClick yields serial numbers.
    Grid->setMultiSelect(QStringLiteral("SERINO"));
    Grid->groupPanel()->hide();

    auto* ana = new QVBoxLayout(this);
    ana->addLayout(arac);
    ana->addLayout(sorgu);
    ana->addWidget(Grid, 1);
    resize(520, 460);

    connect(btnTamam, &QPushButton::clicked, this, guarded(this, &Tftopluserino3::TamamClick));
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnListele, &QPushButton::clicked, this, guarded(this, &Tftopluserino3::SorguAc));
    connect(edtSeriNo, &QLineEdit::returnPressed, this, guarded(this, &Tftopluserino3::SorguAc));
    connect(btnTumunuSec, &QPushButton::clicked, this, guarded([this] { Grid->selectAllRows(); }));
    connect(btnTumKaldir, &QPushButton::clicked, this, guarded([this] { Grid->clearRowSelection(); }));
}

// Runs the search and refills the list. An empty text sets no limit, so the first call from
// topluserino3Ac lists all the serials in hand.
void Tftopluserino3::SorguAc()
{
    const std::vector<EldekiSeriNo> eldeki = eldekiSeriNolar(dbDeri().connection(), m_satir, edtSeriNo->text());
    // Cleared before the rows are replaced, so selections do not carry over from one search to the
    // next. The query has already run by then: if it throws, the old list and its selection
    // remain.
    Grid->clearRowSelection();
    tmpSecSeri.DisableControls();
    // Close and Open empty the in-memory rows while the field definitions stay.
    tmpSecSeri.Close();
    tmpSecSeri.Open();
    for (const EldekiSeriNo& e : eldeki) {
        tmpSecSeri.Append();
        tmpSecSeri.FieldByName(QStringLiteral("SERINO")).setValue(e.serino);
        tmpSecSeri.FieldByName(QStringLiteral("ACIKLAMA")).setValue(e.aciklama);
        tmpSecSeri.Post();
    }
    tmpSecSeri.First();
    tmpSecSeri.EnableControls();
}

// Without an open entry dialog the choice is dropped and the picker still closes as accepted.
void Tftopluserino3::TamamClick()
{
    const QStringList secilen = Grid->selectedKeys();
    if (ftopluserino)
        for (const QString& s : secilen) ftopluserino->SatirEkle(s);
    accept();
}

void topluserino3Ac(const QString& stokKod, const QString& depoKod, double anahtar, const QDateTime& tarih)
{
    // The braces follow the member order of SeriNoSatiri, date before key value, while this
    // function takes the key value before the date.
    auto form = std::make_unique<Tftopluserino3>(SeriNoSatiri{stokKod, depoKod, tarih, anahtar});
    ftopluserino3 = form.get();
    // Destroyed before `form`, so the global never points to a freed dialog, even when the search
    // throws.
    struct Reset {
        ~Reset() { ftopluserino3 = nullptr; }
    } reset;
    form->SorguAc();
    dialogHost().modal(QStringLiteral("Tftopluserino3"), [&form] { return form->exec(); });
}

} // namespace vx
