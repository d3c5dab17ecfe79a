/*
 * Builds a series of dated visits between two dates and appends it to a data set that the caller
 * passes in. The caller hands over the dates with setTarihler before the dialog is confirmed;
 * btnTamamClick then checks the period and the unit, decides which systems are meant and calls
 * BakimOlustur for them, which gets its dates from bakimTarihleri. Both data sets are held by
 * reference, so they must outlive the dialog. The all-systems choice replaces the existing visits,
 * the single-system choice adds to them.
 */
#include "service/btakipoto.h"

#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4genel.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

Tfbtakipoto* fbtakipoto = nullptr;

namespace {

const QString kOkunamadi = QStringLiteral(
    "Lütfen girdiğiniz bilgileri kontrol ediniz.\r\n\r\nHatalı bilgi girilmiş veya boş geçilmiş hane var.");

// An invalid date becomes an empty text, so a label without a date stays blank.
QString tarihMetni(const QDateTime& t)
{
    return t.isValid() ? t.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

// The start belongs to the list and the end does not: 1 January to 1 April with period 1 and 'A'
// gives 1 January, 1 February and 1 March. A start on or after the end gives an empty list.
QList<QDateTime> bakimTarihleri(const QDateTime& bastar, const QDateTime& bittar, int peryot, QChar birim)
{
    QList<QDateTime> out;
    // With a period of 0 the date would stay at the start for every k and the loop below would
    // never end.
    if (!bastar.isValid() || !bittar.isValid() || peryot <= 0) return out;
    // Any unit other than 'A' or 'a' counts as days; the callers check the letter beforehand.
    const bool ay = birim.toUpper() == u'A';
    for (int k = 0;; ++k) {
        // Each date from the start: 31 January + 1 month is the last day of February,
        // + 2 months 31 March again.
        const QDateTime t = ay ? QDateTime(bastar.date().addMonths(k * peryot), bastar.time())
                               : bastar.addDays(qint64(k) * peryot);
        // The time of day counts too, since both branches above carry the start's time along.
        if (!(t < bittar)) break;
        out << t;
    }
    return out;
}

Tfbtakipoto::Tfbtakipoto(DataSet& ziyaretler, DataSet& sistemler, const QString& kodu, QWidget* parent)
    : QDialog(parent), m_ziyaretler(ziyaretler), m_sistemler(sistemler)
{
    setObjectName(QStringLiteral("fbtakipoto"));
    setWindowTitle(QStringLiteral("Otomatik Bakım Takip Oluştur"));
    auto* g = new QGridLayout;
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Edit3 = new QLineEdit(QStringLiteral("1"), this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(2);
    Edit3->setFixedWidth(40);
    Edit4 = new QLineEdit(QStringLiteral("A"), this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(1);
    Edit4->setFixedWidth(40);
    g->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), this), 0, 0);
    g->addWidget(Label6, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), this), 1, 0);
    g->addWidget(Label8, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Peryot"), this), 2, 0);
    g->addWidget(Edit3, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("[1-99]"), this), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Ay/Gün"), this), 3, 0);
    g->addWidget(Edit4, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("[A/G]"), this), 3, 2);
    g->setColumnStretch(2, 1);

    radgrpSisNo = new QGroupBox(this);
    radgrpSisNo->setObjectName(QStringLiteral("radgrpSisNo"));
    rbTumSistemler = new QRadioButton(QStringLiteral("Tüm Sistemler İçin"), radgrpSisNo);
    rbTumSistemler->setObjectName(QStringLiteral("rbTumSistemler"));
    rbTekSistem = new QRadioButton(QStringLiteral("Tek Sistem İçin"), radgrpSisNo);
    rbTekSistem->setObjectName(QStringLiteral("rbTekSistem"));
    // Checked before the signals are connected, so the handler does not run for it; the call at
    // the end of the constructor makes up for that.
    rbTekSistem->setChecked(true);
    edtSisNo = new TaComboEdit(radgrpSisNo);
    edtSisNo->setObjectName(QStringLiteral("edtSisNo"));
    edtSisNo->XlTable = QStringLiteral("TEKNIKT");
    edtSisNo->XlKey = QStringLiteral("SISNO");
    edtSisNo->XlOrder = QStringLiteral("SISNO");
    edtSisNo->XlFilter = QStringLiteral("KODU=:KODU");
    edtSisNo->XlDegerler = {{QStringLiteral("KODU"), kodu}};
    auto* rl = new QGridLayout(radgrpSisNo);
    rl->addWidget(rbTumSistemler, 0, 0, 1, 2);
    rl->addWidget(rbTekSistem, 1, 0);
    rl->addWidget(edtSisNo, 1, 1);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnIptal);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(radgrpSisNo);
    l->addLayout(buttons);

    Edit3->installEventFilter(this);
    Edit4->installEventFilter(this);
    // One connection covers both buttons: they exclude each other within the group box, so
    // choosing either one toggles rbTumSistemler.
    connect(rbTumSistemler, &QRadioButton::toggled, this, guarded([this](bool) { radgrpSisNoClick(); }));
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnIptal, &QPushButton::clicked, this, guarded([this] { reject(); }));
    radgrpSisNoClick();
}

// Must come before the dialog is confirmed: with invalid dates bakimTarihleri returns nothing and
// BakimOlustur adds no visit.
void Tfbtakipoto::setTarihler(const QDateTime& bas, const QDateTime& bit)
{
    Bastar = bas;
    Bittar = bit;
    Label6->setText(tarihMetni(bas));
    Label8->setText(tarihMetni(bit));
}

bool Tfbtakipoto::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && (o == Edit3 || o == Edit4)) {
        // Starts as true, so a check that throws before it assigns a result does not pull the
        // focus back.
        bool ok = true;
        guarded([&] { ok = o == Edit3 ? Edit3Exit() : Edit4Exit(); })();
        if (!ok) {
            auto* w = static_cast<QWidget*>(o);
            // The focus is set from the event loop, after the running focus change has finished.
            // The edit is the timer's context object, so the call is dropped if the edit is
            // destroyed first.
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
        }
    }
    return QDialog::eventFilter(o, e);
}

bool Tfbtakipoto::Edit3Exit()
{
    const QString t = Edit3->text().trimmed();
    // An empty period may be left here and is refused in btnTamamClick. The same goes for the
    // range: 0 passes this check and fails the one from 1 to 99.
    if (t.isEmpty()) return true;
    bool ok = false;
    // Read with the Turkish decimal comma first, then with the decimal point; the rounded whole
    // number is written back.
    double v = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok);
    if (!ok) v = t.toDouble(&ok);
    if (!ok) {
        u4Uyari(QStringLiteral("Hatalı giriş işlemi yapıldı."));
        return false;
    }
    Edit3->setText(QString::number(std::llround(v)));
    return true;
}

bool Tfbtakipoto::Edit4Exit()
{
    // A typed "a" is written back as "A". An empty unit is refused, unlike an empty period.
    Edit4->setText(Edit4->text().toUpper());
    const QString t = Edit4->text().trimmed();
    if (t != QLatin1String("A") && t != QLatin1String("G")) {
        u4Uyari(QStringLiteral("Lütfen 'A' veya 'G' giriniz"));
        return false;
    }
    return true;
}

void Tfbtakipoto::radgrpSisNoClick()
{
    edtSisNo->setEnabled(rbTekSistem->isChecked());
}

// Checks the edits again, because leaving them lets some values through. An early return keeps the
// dialog open with nothing changed.
void Tfbtakipoto::btnTamamClick()
{
    bool ok = false;
    const int peryot = Edit3->text().trimmed().toInt(&ok);
    if (!ok) {
        u4Uyari(kOkunamadi);
        return;
    }
    if (peryot < 1 || peryot > 99) {
        u4Uyari(QStringLiteral("Lütfen peryodu 1 ile 99 arasında giriniz"));
        return;
    }
    // Put in upper case again, as Enter can confirm the dialog while the edit still has the focus
    // and Edit4Exit has not run.
    const QString birim = Edit4->text().trimmed().toUpper();
    if (birim != QLatin1String("A") && birim != QLatin1String("G")) {
        u4Uyari(QStringLiteral("Lütfen Ay/Gün hanesine 'A' veya 'G' giriniz"));
        return;
    }
    if (rbTumSistemler->isChecked()) {
        if (u4Mesaj(QStringLiteral("Mevcut satırlar silinip sözleşme kapsamındaki tüm sistemler eklenecektir. Emin misiniz?"),
                    QStringLiteral("Uyarı"), 1)
            != mrYes)
            return;
        // A system still being edited is posted so that its number is among the rows read below; a
        // half-entered visit is dropped, as the visits are deleted anyway.
        if (m_sistemler.State() == DataSetState::Edit || m_sistemler.State() == DataSetState::Insert) m_sistemler.Post();
        if (m_ziyaretler.State() == DataSetState::Edit || m_ziyaretler.State() == DataSetState::Insert)
            m_ziyaretler.Cancel();
        m_ziyaretler.DisableControls();
        // Switches the controls on again however this branch is left, by an exception too. It
        // lives until the end of the branch and so also covers the appends.
        struct Ac {
            DataSet& d;
            ~Ac() { d.EnableControls(); }
        } ac{m_ziyaretler};
        while (!m_ziyaretler.IsEmpty()) {
            m_ziyaretler.First();
            m_ziyaretler.Delete();
        }
        // The numbers are gathered first, so no visit is appended while the systems are being
        // walked through.
        QStringList sistemler;
        for (int r = 0; r < m_sistemler.RecordCount(); ++r)
            sistemler << m_sistemler.rowValue(r, m_sistemler.FieldByName(QStringLiteral("SISNO"))).toString();
        for (const QString& s : sistemler) BakimOlustur(s, peryot, birim.at(0));
    } else {
        BakimOlustur(edtSisNo->text().trimmed(), peryot, birim.at(0));
    }
    // Also reached when a series broke off: BakimOlustur gives its own message and returns nothing
    // to test.
    m_ziyaretler.First();
    accept();
}

void Tfbtakipoto::BakimOlustur(const QString& sisno, int peryot, QChar birim)
{
    const QList<QDateTime> tarihler = bakimTarihleri(Bastar, Bittar, peryot, birim);
    if (tarihler.isEmpty()) return;
    // Done after the test for an empty list, so a pending row is left alone when there is nothing
    // to append.
    if (m_ziyaretler.State() == DataSetState::Edit || m_ziyaretler.State() == DataSetState::Insert) m_ziyaretler.Post();
    // Never read again, but it must stay in scope until the loop is done, since it holds the
    // numbers. Three dates ask for three numbers; without a NumaraBloku function it is null.
    const std::shared_ptr<void> numaralar = NumaraBloku ? NumaraBloku(int(tarihler.size())) : nullptr;
    for (const QDateTime& t : tarihler) {
        try {
            m_ziyaretler.Append();
            m_ziyaretler.FieldByName(QStringLiteral("BAKTAR")).setValue(t);
            m_ziyaretler.FieldByName(QStringLiteral("SISNO")).setValue(sisno);
            m_ziyaretler.Post();
        } catch (...) {
            // Removes the unfinished row. The visits posted before it stay, and in the all-systems
            // case the caller goes on with the next system.
            if (m_ziyaretler.State() == DataSetState::Insert) m_ziyaretler.Cancel();
            u4Uyari(tarihMetni(t) + QStringLiteral(" bakım tarihi önceden tanımlanmış"));
            return;
        }
    }
}

} // namespace vx
