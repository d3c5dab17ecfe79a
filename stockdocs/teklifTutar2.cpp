/*
 * A small modal dialog takes a wanted sub-total for an offer and turns it into a difference that
 * is then spread over the document. araToplamDegistirAc builds the form on the header's ARATUTAR
 * and runs it through the dialog host. btnUygulaClick leaves the result in Fark before it accepts,
 * and only an accepted dialog reaches AraToplamDegistir. fTeklifTutar2 points at the form just
 * while it is shown.
 */
#include "stockdocs/teklifTutar2.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stockdocs/fathesap.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace vx {

TfTeklifTutar2* fTeklifTutar2 = nullptr;

namespace {

// A typed amount: thousands points dropped, the decimal comma (or point) read; 0 for no number.
double tutarOku(const QString& text)
{
    QString t = text.trimmed();
    if (t.contains(u',')) t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

TfTeklifTutar2::TfTeklifTutar2(double araTutar, QWidget* parent) : QDialog(parent), AraTutar(araTutar)
{
    setObjectName(QStringLiteral("fTeklifTutar2"));
    setWindowTitle(QStringLiteral("Teklif Ara Toplam Değiştir"));
    setListColour(*this);

    auto* arac = new QToolBar(this);
    btnUygula = new QPushButton(QStringLiteral("     &Uygula     "), arac);
    btnUygula->setObjectName(QStringLiteral("btnUygula"));
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), arac);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    arac->addWidget(btnUygula);
    arac->addWidget(btnCikis);

    Label1 = new QLabel(QStringLiteral("Teklif Ara Toplamı :  ") + formatNumber(araTutar, numberPattern(session().TutarOndalik)), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtTutar = new QLineEdit(this);
    edtTutar->setObjectName(QStringLiteral("edtTutar"));
    edtTutar->setAlignment(Qt::AlignRight);
    edtTutar->setMinimumWidth(140);
    // Formats while typing: thousands points kept as the user goes.
    connect(edtTutar, &QLineEdit::textEdited, this, guarded([this](const QString& t) {
        // Only the whole part is regrouped; what follows the comma goes back as typed, so "1234,5"
        // becomes "1.234,5". The signal is textEdited, which setText does not emit, so the handler
        // does not call itself.
        const int virgul = t.indexOf(u',');
        QString tam = (virgul < 0 ? t : t.left(virgul));
        tam.remove(u'.');
        bool ok = false;
        const qlonglong n = tam.toLongLong(&ok);
        // An empty or non-numeric whole part, or one too big for 64 bits, stays as the user typed
        // it.
        if (!ok) return;
        const QString yeni = QLocale(QLocale::Turkish).toString(n) + (virgul < 0 ? QString() : t.mid(virgul));
        if (yeni != t) edtTutar->setText(yeni);
    }));

    auto* satir = new QHBoxLayout;
    satir->addWidget(new QLabel(QStringLiteral("Teklif Ara Toplamını"), this));
    satir->addWidget(edtTutar);
    satir->addWidget(new QLabel(QStringLiteral("olarak değiştir"), this));
    auto* ana = new QVBoxLayout(this);
    ana->setMenuBar(arac);
    ana->addWidget(Label1);
    ana->addLayout(satir);

    connect(btnUygula, &QPushButton::clicked, this, guarded(this, &TfTeklifTutar2::btnUygulaClick));
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
}

void TfTeklifTutar2::btnUygulaClick()
{
    const double istenen = tutarOku(edtTutar->text());
    // Text that is no number reads as 0, so it ends in the same warning as a zero or negative
    // amount, and the dialog stays open.
    if (istenen <= 0) {
        u4Uyari(QStringLiteral("Lütfen bir değer giriniz"));
        return;
    }
    // Positive when the sub-total is to fall: from 1000 to 900 gives 100. It must be set before
    // accept(), as the caller reads it after the dialog closes.
    Fark = AraTutar - istenen;
    accept();
}

bool araToplamDegistirAc(DataSet& header, DataSet& lines, int vatRate, const QString& kindCode)
{
    auto form = std::make_unique<TfTeklifTutar2>(header.FieldByName(QStringLiteral("ARATUTAR")).asFloat());
    fTeklifTutar2 = form.get();
    int sonuc = QDialog::Rejected;
    try {
        sonuc = dialogHost().modal(QStringLiteral("TfTeklifTutar2"), [&form] { return form->exec(); });
    } catch (...) {
        // Cleared on the failing path too, since the form is destroyed on leaving and the global
        // would dangle.
        fTeklifTutar2 = nullptr;
        throw;
    }
    fTeklifTutar2 = nullptr;
    if (sonuc != QDialog::Accepted) return false;
    // The form is still alive here through the unique_ptr, so Fark can be read although the dialog
    // has closed.
    AraToplamDegistir(header, lines, form->Fark, vatRate, kindCode);
    return true;
}

} // namespace vx
