/*
 * Splits the VAT of a document header into a collected and a withheld part and lets the user edit
 * the ratio in a modal dialog. The dialog works on its own Tevkifat value: it starts from the
 * stored columns, is recomputed from the two ratio boxes on each keystroke, and goes back to the
 * header only when the ratio is accepted. Cancelling therefore leaves the header untouched. The
 * calculation and the ratio check are free functions that need no dialog.
 */
#include "stockdocs/kdvtevkifat.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stockdocs/fathesap.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tfkdvtevkifat* fkdvtevkifat = nullptr;

// For 7/10 of a VAT of 180, the collected part is 180 / 10 * 7 = 126, the withheld ratio is 3/10
// and the withheld amount is 180 - 126 = 54. Taking the second amount by subtraction keeps the two
// adding up to the VAT. With a zero denominator the division is skipped: the typed numbers are
// kept, and the withheld ratio and both amounts stay 0.
Tevkifat TevkifatHesapla(int pay, int payda, double kdv)
{
    Tevkifat t;
    t.tahPay = pay;
    t.tahPayda = payda;
    if (payda != 0) {
        t.tevPayda = payda;
        t.tevPay = payda - pay;
        t.tahTutar = kdv / payda * pay;
        t.tevTutar = kdv - t.tahTutar;
    }
    return t;
}

// 7/10 passes, while 0/10 and 10/10 do not. 0/0 passes as well, and that is how a withholding is
// removed, since TevkifatHesapla then gives zeros throughout.
bool tevkifatOraniGecerli(int pay, int payda)
{
    return pay >= 0 && payda >= 0 && !(pay == 0 && payda > 0) && (pay < payda || payda == 0);
}

namespace {

// ",0." followed by TutarOndalik "#": thousands separators, decimals only when there are.
QString tutarYazi(double v)
{
    // With TutarOndalik 2 the mask is ",0.##".
    return formatNumber(v, QStringLiteral(",0.") + QString(session().TutarOndalik, u'#'));
}

// Reads a ratio column as a whole number; a header without that column counts as 0 instead of
// failing.
int alan(DataSet& d, const char* ad)
{
    const Field* f = d.FindField(QString::fromLatin1(ad));
    return f ? int(f->asInteger()) : 0;
}

} // namespace

// The VAT amount is read once here, so a later change of KDVTOP_1 is not followed while the dialog
// is open. The header is kept by reference and must outlive the dialog.
Tfkdvtevkifat::Tfkdvtevkifat(DataSet& header, QWidget* parent)
    : QDialog(parent), m_header(header), m_kdv(header.FieldByName(QStringLiteral("KDVTOP_1")).asFloat())
{
    setObjectName(QStringLiteral("fkdvtevkifat"));
    setWindowTitle(QStringLiteral("KDV Tevkifatı"));
    setListColour(*this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("%") + QString::number(header.FieldByName(QStringLiteral("FKDV")).asInteger()) +
                    QStringLiteral(" KDV Tutarı : ") + tutarYazi(m_kdv));

    // Three characters leave room for "-99". A negative number can thus be typed; it is turned
    // down by tevkifatOraniGecerli when the user confirms.
    auto sayi = [this](const char* ad) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(ad));
        e->setValidator(new QIntValidator(-99, 99, e));
        e->setMaxLength(3);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(48);
        return e;
    };
    // The derived figures are labels, so the collected ratio is the only thing the user can type.
    auto kutu = [this](const char* ad, int genislik) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(ad));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(genislik);
        return l;
    };
    edtTahPay = sayi("edtTahPay");
    edtTahPayda = sayi("edtTahPayda");
    lblTahTutar = kutu("lblTahTutar", 120);
    lblTevPay = kutu("lblTevPay", 48);
    lblTevPayda = kutu("lblTevPayda", 48);
    lblTevTutar = kutu("lblTevTutar", 120);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("      Oran      "), this), 0, 1, 1, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("           KDV Tutarları"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Tahsil Edilen KDV :"), this), 1, 0);
    grid->addWidget(edtTahPay, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("/"), this), 1, 2);
    grid->addWidget(edtTahPayda, 1, 3);
    grid->addWidget(lblTahTutar, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Tevkif Edilen KDV :"), this), 2, 0);
    grid->addWidget(lblTevPay, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("/"), this), 2, 2);
    grid->addWidget(lblTevPayda, 2, 3);
    grid->addWidget(lblTevTutar, 2, 4);

    btnTamam = new QPushButton(QStringLiteral("     Tamam     "), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    auto* tuslar = new QHBoxLayout;
    tuslar->addStretch();
    tuslar->addWidget(btnTamam);
    tuslar->addWidget(btnVazgec);

    auto* ana = new QVBoxLayout(this);
    ana->addWidget(Label1);
    ana->addLayout(grid);
    ana->addLayout(tuslar);

    // The six stored values, then recomputed on every change of the collected ratio.
    Deger.tahPay = alan(header, "TAHKDVPAY");
    // Until a ratio box is edited, Deger keeps the stored figures as read, and confirming writes
    // those same figures back.
    Deger.tahPayda = alan(header, "TAHKDVPAYDA");
    Deger.tevPay = alan(header, "TEVKDVPAY");
    Deger.tevPayda = alan(header, "TEVKDVPAYDA");
    Deger.tahTutar = header.FieldByName(QStringLiteral("TAHKDVTUTAR")).asFloat();
    Deger.tevTutar = header.FieldByName(QStringLiteral("TEVKDVTUTAR")).asFloat();
    edtTahPay->setText(QString::number(Deger.tahPay));
    edtTahPayda->setText(QString::number(Deger.tahPayda));
    TevkifatGoster();

    // An empty box or a lone minus sign reads as 0 through toInt, so half-typed input gives a
    // result without an error.
    auto degisti = guarded([this] {
        Deger = TevkifatHesapla(edtTahPay->text().toInt(), edtTahPayda->text().toInt(), m_kdv);
        TevkifatGoster();
    });
    // textEdited fires for typing but not for setText. Code that fills the boxes itself must also
    // update Deger, as the constructor does.
    connect(edtTahPay, &QLineEdit::textEdited, this, degisti);
    connect(edtTahPayda, &QLineEdit::textEdited, this, degisti);
    connect(btnTamam, &QPushButton::clicked, this, guarded(this, &Tfkdvtevkifat::btnTamamClick));
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

// Refreshes only the derived labels. The ratio boxes are left alone, so the cursor stays where the
// user is typing.
void Tfkdvtevkifat::TevkifatGoster()
{
    lblTahTutar->setText(tutarYazi(Deger.tahTutar));
    lblTevPay->setText(QString::number(Deger.tevPay));
    lblTevPayda->setText(QString::number(Deger.tevPayda));
    lblTevTutar->setText(tutarYazi(Deger.tevTutar));
}

// Writes Deger rather than the box texts, so what is stored is what the labels were computed from.
// A refused ratio keeps the dialog open for correction.
void Tfkdvtevkifat::btnTamamClick()
{
    if (!tevkifatOraniGecerli(Deger.tahPay, Deger.tahPayda)) {
        u4Uyari(QStringLiteral("Hatalı oran girişi"));
        return;
    }
    // The header goes into edit only after the ratio has passed, so a refused one does not change
    // its state. This must come before the first setValue.
    duzenlemeyeAl(m_header);
    m_header.FieldByName(QStringLiteral("TAHKDVPAY")).setValue(Deger.tahPay);
    m_header.FieldByName(QStringLiteral("TAHKDVPAYDA")).setValue(Deger.tahPayda);
    m_header.FieldByName(QStringLiteral("TAHKDVTUTAR")).setValue(Deger.tahTutar);
    m_header.FieldByName(QStringLiteral("TEVKDVPAY")).setValue(Deger.tevPay);
    m_header.FieldByName(QStringLiteral("TEVKDVPAYDA")).setValue(Deger.tevPayda);
    m_header.FieldByName(QStringLiteral("TEVKDVTUTAR")).setValue(Deger.tevTutar);
    accept();
}

// Anything but an accepted dialog returns false.
bool kdvtevkifatAc(DataSet& header)
{
    auto form = std::make_unique<Tfkdvtevkifat>(header);
    fkdvtevkifat = form.get();
    int sonuc = QDialog::Rejected;
    try {
        sonuc = dialogHost().modal(QStringLiteral("Tfkdvtevkifat"), [&form] { return form->exec(); });
    } catch (...) {
        // The form is destroyed as the exception leaves this function, so the global pointer is
        // cleared first on this path as on the normal one.
        fkdvtevkifat = nullptr;
        throw;
    }
    fkdvtevkifat = nullptr;
    return sonuc == QDialog::Accepted;
}

} // namespace vx
