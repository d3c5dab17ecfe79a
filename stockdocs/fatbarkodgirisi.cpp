/*
 * Adds items to a trade document's lines by barcode, one read after another. Typing in the barcode
 * box looks up the item code and puts it into lblStokkod; Enter or the button hands both texts and
 * the quantity to fatBarkodOku, which changes or appends a line, posts it and has the whole
 * document totalled again. The dialog works on references to the caller's line and header sets, so
 * both must outlive it. The found code is kept in the label alone, so adding depends on the lookup
 * having run for the text in the box.
 */
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/belgeortak.h"

#include "core/dataset/dataset.h"
#include "core/formoptions.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "stockdocs/fathesap.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tffatbarkodgirisi* ffatbarkodgirisi = nullptr;

QString barkodStokKodu(Database& db, const QString& barkod)
{
    // A barcode may stand on several items; the order by STOKKOD makes the lowest code win on each
    // read, where LIMIT 1 alone would leave the choice to the server.
    return db.scalar(QStringLiteral("select STOKKOD from STOKBARKOD where STBARKOD=:STBARKOD order by STOKKOD LIMIT 1"),
                     {{QStringLiteral("STBARKOD"), barkod}})
        .toString();
}

QString fatBarkodOku(DataSet& lines, DataSet& header, const QString& kindCode, const QString& barkod,
                     const QString& stokKod, double miktar)
{
    if (stokKod.trimmed().isEmpty()) return barkod + QStringLiteral(" barkodlu stok bulunamadı.");
    if (lines.State() == DataSetState::Edit || lines.State() == DataSetState::Insert) lines.Post();
    // The line the user stood on comes back after the read.
    const int satirSayisi = lines.rowsAtHand();
    // 0 stands for no line to come back to: the cursor at either end of the set, or fewer than two
    // rows.
    const int eski = !lines.Bof() && !lines.Eof() && satirSayisi >= 2 ? lines.RecNo() : 0;
    const Field& kod = lines.FieldByName(QStringLiteral("STOKKOD"));
    int bulunan = -1;
    for (int r = 0; r < satirSayisi && bulunan < 0; ++r)
        if (lines.rowValue(r, kod).toString() == stokKod) bulunan = r;
    // A blank or non-numeric KDV parameter becomes 0 here.
    const int kdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt();
    if (bulunan < 0) {
        lines.Append();
        lines.FieldByName(QStringLiteral("STOKKOD")).setValue(stokKod);
        // Does nothing while the appended line is still open; should setting the item code have
        // posted it, the line is opened again for the barcode and the quantity.
        duzenlemeyeAl(lines);
        lines.FieldByName(QStringLiteral("STBARKOD")).setValue(barkod);
        lines.FieldByName(QStringLiteral("MIKTAR")).setValue(miktar);
    } else {
        // bulunan counts rows from 0 while record numbers start at 1, so row 2 is record 3.
        lines.setRecNo(bulunan + 1);
        duzenlemeyeAl(lines);
        Field& m = lines.FieldByName(QStringLiteral("MIKTAR"));
        // With 3 on the line and 2 read, the line becomes 5; it keeps the barcode it already had.
        m.setValue(m.asFloat() + miktar);
    }
    lines.Post();
    BelgeToplamHesapla(header, lines, kdv, kindCode);
    if (eski > 0) lines.setRecNo(eski);
    return stokKod + QStringLiteral(" belgeye eklendi.");
}

Tffatbarkodgirisi::Tffatbarkodgirisi(DataSet& lines, DataSet& header, const QString& kindCode, QWidget* parent)
    : QDialog(parent), m_lines(lines), m_header(header), m_kind(kindCode)
{
    setObjectName(QStringLiteral("ffatbarkodgirisi"));
    setWindowTitle(QStringLiteral("Barkod Girişi"));
    setListColour(*this);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("        Çıkış       "), QStyle::SP_DialogCloseButton);

    edBarkod = new QLineEdit(this);
    edBarkod->setObjectName(QStringLiteral("edBarkod"));
    edBarkod->setMinimumWidth(220);
    edMiktar = new TaCalcEdit(this);
    edMiktar->setObjectName(QStringLiteral("edMiktar"));
    lblStokkod = new QLabel(this);
    lblStokkod->setObjectName(QStringLiteral("lblStokkod"));
    lblStokkod->setAutoFillBackground(true);
    lblStokkod->setStyleSheet(QStringLiteral("background-color: #fff3b0; padding: 2px;"));
    lblStokkod->setMinimumHeight(22);
    btnEkle = new QPushButton(QStringLiteral("Ekle"), this);
    btnEkle->setObjectName(QStringLiteral("btnEkle"));
    // As an auto-default button it would also be clicked by Enter in the barcode box, and
    // returnPressed already adds the item, so one read would count twice.
    btnEkle->setAutoDefault(false);
    lblMesaj = new QLabel(this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setFrameShape(QFrame::StyledPanel);
    lblMesaj->setMinimumHeight(22);

    auto* alanlar = new QFormLayout;
    alanlar->addRow(QStringLiteral("Barkod"), edBarkod);
    auto* miktarSatiri = new QHBoxLayout;
    miktarSatiri->addWidget(edMiktar);
    miktarSatiri->addWidget(btnEkle);
    alanlar->addRow(QStringLiteral("Miktar"), miktarSatiri);
    alanlar->addRow(QStringLiteral("Stokkod"), lblStokkod);
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->addWidget(bar);
    auto* govde = new QVBoxLayout;
    govde->setContentsMargins(10, 8, 10, 4);
    govde->addLayout(alanlar);
    ana->addLayout(govde, 1);
    ana->addWidget(lblMesaj);
    resize(380, 190);

    connect(edBarkod, &QLineEdit::textChanged, this, guarded([this] { edBarkodChange(); }));
    connect(edBarkod, &QLineEdit::returnPressed, this, guarded([this] { btnEkleClick(); }));
    connect(btnEkle, &QPushButton::clicked, this, guarded([this] { btnEkleClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);
    hazirla();
}

void Tffatbarkodgirisi::hazirla()
{
    // Clearing a filled box fires textChanged, so edBarkodChange empties lblStokkod as well and no
    // code is left over for the next read.
    edBarkod->clear();
    edMiktar->setValue(1);
    edBarkod->setFocus();
}

void Tffatbarkodgirisi::edBarkodChange()
{
    const QString t = edBarkod->text();
    // Blank text skips the query. Other text goes in untrimmed, so a space typed with the barcode
    // is part of what is looked for.
    lblStokkod->setText(t.trimmed().isEmpty() ? QString() : barkodStokKodu(dbDeri().connection(), t));
}

void Tffatbarkodgirisi::btnEkleClick()
{
    const QString barkod = edBarkod->text();
    const QString kod = lblStokkod->text();
    // A refused line keeps the barcode typed; the message line says nothing new.
    lblMesaj->setText(fatBarkodOku(m_lines, m_header, m_kind, barkod, kod, edMiktar->value()));
    // Runs for an unknown barcode too, whose message then stands over an emptied box; an exception
    // from the read skips it.
    hazirla();
}

void fatbarkodgirisiAc(const FormOptions& Options)
{
    DataSet* const lines = optionDataset(Options, QStringLiteral("Lines"));
    DataSet* const header = optionDataset(Options, QStringLiteral("Header"));
    if (!lines || !header) return;
    // The dialog is destroyed when this function returns, even though it has a parent.
    auto f = std::make_unique<Tffatbarkodgirisi>(*lines, *header, Options.tur, Options.owner);
    belgeDiyaloguGoster(QStringLiteral("Tffatbarkodgirisi"), *f, ffatbarkodgirisi);
}

} // namespace vx
