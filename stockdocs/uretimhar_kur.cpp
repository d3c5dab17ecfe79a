/*
 * Asks for up to four exchange rates and applies them to the lines of an open document. The dialog
 * fills its edits from the session's currencies and the day's rates while it is constructed; on
 * confirmation it rounds them and hands them to the document's KurGuncelle, keeping no rates of
 * its own.
 */
#include "stockdocs/uretimhar_kur.h"
#include "stockdocs/belgeortak.h"

#include "core/session.h"
#include "core/u4kur.h"
#include "core/u4yazi.h"
#include "core/dataset/field.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "stockdocs/uretimhar.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tfuretimhar_kur* furetimhar_kur = nullptr;

// The document is held by reference and must outlive the dialog.
Tfuretimhar_kur::Tfuretimhar_kur(Turetimhar& belge, QWidget* parent) : QDialog(parent), m_belge(belge)
{
    setObjectName(QStringLiteral("furetimhar_kur"));
    setWindowTitle(QStringLiteral("Kur Güncelle"));
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    btnUygula = bar->addBarButton("btnUygula", QStringLiteral("    &Uygula     "), QStyle::SP_DialogApplyButton);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    auto* izgara = new QGridLayout;
    izgara->setContentsMargins(12, 10, 12, 10);
    // Row i stands for the session's currency i, and the same order reaches KurGuncelle as Kur1 to
    // Kur4.
    for (int i = 0; i < 4; ++i) {
        lblDoviz[i] = new QLabel(QStringLiteral("Döviz Kodu"), this);
        lblDoviz[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        edKur[i] = new TaCalcEdit(this);
        edKur[i]->setObjectName(QStringLiteral("edKur%1").arg(i + 1));
        edKur[i]->setMinimumWidth(120);
        izgara->addWidget(lblDoviz[i], i, 0);
        izgara->addWidget(edKur[i], i, 1);
    }
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->addWidget(bar);
    ana->addLayout(izgara);
    ana->addStretch(1);
    connect(btnUygula, &QToolButton::clicked, this, guarded([this] { btnUygulaClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::reject);
    MasterShow();
}

void Tfuretimhar_kur::MasterShow()
{
    setListColour(*this);
    const Session& s = session();
    bool kapali = false;
    for (int i = 0; i < 4; ++i) {
        lblDoviz[i]->setText(s.DovizAdlari[i]);
        edKur[i]->setValue(u4GunlukKurOku(s.DovizKodlari[i], s.OturumTarihi));
        // The local currency's rate is always 1: only the first "L" is not typed.
        const bool yerel = !kapali && s.DovizKodlari[i] == QLatin1String("L");
        // Stays true once set: with the codes L, USD, L, EUR only the first edit is locked and the
        // third can be typed in.
        kapali = kapali || yerel;
        edKur[i]->setEnabled(!yerel);
        edKur[i]->setText(formatNumber(edKur[i]->value(), numberPattern(s.DovizTutarOndalik)));
    }
}

void Tfuretimhar_kur::btnUygulaClick()
{
    // Any answer but yes leaves the dialog open and the lines untouched.
    if (u4Mesaj(QStringLiteral("Kur güncelleme işlemi yapılacak. Devam ?"), QStringLiteral("Onay"), 1) != mrYes) return;
    const int d = session().DovizTutarOndalik;
    double k[4];
    // Rounds to the decimals MasterShow displays: with four, 32.12346 is applied as 32.1235. The
    // locked local rate is passed along too.
    for (int i = 0; i < 4; ++i) k[i] = u4Yuvarla(d, edKur[i]->value());
    // Comes before accept, so an exception here leaves the dialog open with the typed rates.
    m_belge.KurGuncelle(k[0], k[1], k[2], k[3]);
    accept();
}

void furetimhar_kurAc(Turetimhar& belge)
{
    // The pointer deletes the dialog on return; a Qt child removes itself from its parent then, so
    // the document does not delete it again.
    auto f = std::make_unique<Tfuretimhar_kur>(belge, &belge);
    belgeDiyaloguGoster(QStringLiteral("Tfuretimhar_kur"), *f, furetimhar_kur);
}

} // namespace vx
