/*
 * Prints labels by laying a stored report design out afresh for the sheet the user describes.
 * mrsetiketsorAc hands the form its data set and label kind, and FormShow then fills the editors
 * from that kind's settings file. ListeClick takes the texts as they stand in the editors, loads
 * the design they name, lets etiketDizayni check the numbers and resize a copy, and passes that
 * copy with the data set to the printing hook. Settings file, captions, editors and parsed numbers
 * share one index order, that of Line, so a change to one must be made in all.
 */
#include "reporting/mrsetiketsor.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/modalform.h"
#include "reporting/rapordizayn.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vx {

Tfmrsetiketsor* fmrsetiketsor = nullptr;

namespace {

constexpr double kMmToUnits = 3.7795; // 96 a inch
// Applies to the column gap alone: a gap of 3 gives 12 units, where kMmToUnits would give 11.
constexpr double kColumnGapFactor = 4;
const QString kDefaultDesign = QStringLiteral("cari_etiket.fr3");

// The values are both array indexes and line positions in saved settings files, so inserting one
// in the middle would shift the settings users already have. Design stays last because the numeric
// loops stop at kSatir - 1.
enum Line { PaperW, PaperH, Top, Bottom, Left, Right, Across, ColumnGap, LabelW, LabelH, RowGap, Design };

// A value typed with the user's decimal comma (or a point).
double number(const EtiketAyarlari& a, int line)
{
    const QString text = a.Degerler[size_t(line)].trimmed();
    bool ok = false;
    // The Turkish reading goes first: "12,5" gives 12.5 at once, while "12.5" fails there and is
    // read by the C locale. A text both accept, such as "1.250", takes the Turkish value, 1250.
    // Empty text fails both and is refused.
    double v = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text, &ok);
    if (!ok) v = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        u4Uyari(QStringLiteral("%1: '%2' geçerli bir sayı değil.").arg(EtiketAyarlari::Etiketler()[size_t(line)], text));
        Abort();
    }
    return v;
}

int whole(const EtiketAyarlari& a, int line)
{
    const QString text = a.Degerler[size_t(line)].trimmed();
    bool ok = false;
    // Stricter than number(): "3" passes, but "3,0" and empty text are refused, since a count of
    // labels has no fraction.
    const int v = text.toInt(&ok);
    if (!ok) {
        u4Uyari(QStringLiteral("%1: '%2' geçerli bir tam sayı değil.").arg(EtiketAyarlari::Etiketler()[size_t(line)], text));
        Abort();
    }
    return v;
}

} // namespace

const std::array<QString, EtiketAyarlari::kSatir>& EtiketAyarlari::Etiketler()
{
    // Built once, on the first call, and used both as the form's captions and in the warnings, so
    // a message names a setting just as the user sees it.
    static const std::array<QString, kSatir> labels{
        QStringLiteral("Sayfanın Eni"),          QStringLiteral("Sayfanın Yüksekliği"),  QStringLiteral("Sayfanın Üst Boşluğu"),
        QStringLiteral("Sayfanın Alt Boşluğu"),  QStringLiteral("Sayfanın Sol Boşluğu"), QStringLiteral("Sayfanın Sağ Boşluğu"),
        QStringLiteral("Yan yana etiket sayısı"), QStringLiteral("Sütünlar arası boşluk"), QStringLiteral("Etiket genişliği"),
        QStringLiteral("Etiket yüksekliği"),     QStringLiteral("Satırlar arası boşluk"), QStringLiteral("Rapor Dosya Adı")};
    return labels;
}

QString etiketAyarDosyasi(const QString& EtiketTuru)
{
    // Each label kind has its own file: a kind "A4" would give "A4Etiket_Cari.txt" in
    // SistemKlasoru.
    return session().SistemKlasoru + QLatin1Char('/') + EtiketTuru + QStringLiteral("Etiket_Cari.txt");
}

QStringList ayarSatirlariOku(const QString& Dosya, int Satir)
{
    QStringList out;
    QFile f(Dosya);
    // A file that can't be opened counts as having no lines, so a kind never saved before raises
    // no error. The result may be shorter than Satir but never longer, which etiketAyarlariOku
    // relies on when it uses the line number as an index.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    QTextStream in(&f);
    for (int i = 0; i < Satir; ++i) {
        QString line;
        if (!in.readLineInto(&line)) break;
        out << line;
    }
    return out;
}

void ayarSatirlariYaz(const QString& Dosya, const QStringList& Degerler)
{
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // save leaves the former settings intact. A failed write() also makes commit() return false,
    // which is why its result isn't tested separately.
    QSaveFile f(Dosya);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(f.fileName(), f.errorString()).toStdString());
    QByteArray bytes;
    // The file is opened without the Text flag, so these line ends go out as they are; with the
    // flag, Windows would add a second carriage return.
    for (const QString& v : Degerler) bytes += v.toUtf8() + "\r\n";
    f.write(bytes);
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(f.fileName(), f.errorString()).toStdString());
}

EtiketAyarlari etiketAyarlariOku(const QString& EtiketTuru)
{
    EtiketAyarlari a;
    const QStringList lines = ayarSatirlariOku(etiketAyarDosyasi(EtiketTuru), EtiketAyarlari::kSatir);
    // Only lines found in the file replace the initial values: a file of five lines sets indexes 0
    // to 4 and leaves the rest as constructed. An empty line does overwrite its value, so the
    // design name is checked once more below.
    for (int i = 0; i < lines.size(); ++i) a.Degerler[size_t(i)] = lines[i];
    if (a.Degerler[Design].trimmed().isEmpty()) a.Degerler[Design] = kDefaultDesign;
    return a;
}

void etiketAyarlariYaz(const QString& EtiketTuru, const EtiketAyarlari& Ayarlar)
{
    ayarSatirlariYaz(etiketAyarDosyasi(EtiketTuru), QStringList(Ayarlar.Degerler.begin(), Ayarlar.Degerler.end()));
}

QString etiketDizaynKodu(const QString& DosyaAdi)
{
    QString kod = DosyaAdi.trimmed();
    // "cari_etiket.fr3" and "cari_etiket.FR3" both give "cari_etiket"; a name without the ending
    // is only trimmed.
    if (kod.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive)) kod.chop(4);
    return kod;
}

RaporDizayni etiketDizayni(const RaporDizayni& Dizayn, const EtiketAyarlari& Ayarlar, const DataSet& VeriSeti)
{
    double v[EtiketAyarlari::kSatir - 1] = {};
    // v keeps the indexes of Line, without Design, which is text. Parsing everything first means a
    // bad number stops the work before the design is copied.
    for (int i = 0; i < EtiketAyarlari::kSatir - 1; ++i) v[i] = i == Across ? whole(Ayarlar, i) : number(Ayarlar, i);
    // Zero or negative sizes would leave no room for a label: refused before anything prints.
    for (int i : {PaperW, PaperH, Across, LabelW, LabelH})
        if (v[i] <= 0) {
            u4Uyari(QStringLiteral("%1 sıfırdan büyük olmalıdır.").arg(EtiketAyarlari::Etiketler()[size_t(i)]));
            Abort();
        }
    // Zero is allowed here, unlike for the sizes above: a sheet may have no margins and its labels
    // no gaps.
    for (int i : {Top, Bottom, Left, Right, ColumnGap, RowGap})
        if (v[i] < 0) {
            u4Uyari(QStringLiteral("%1 eksi olamaz.").arg(EtiketAyarlari::Etiketler()[size_t(i)]));
            Abort();
        }

    RaporDizayni d = Dizayn;
    d.Sayfa.Genislik = v[PaperW];
    d.Sayfa.Yukseklik = v[PaperH];
    d.Sayfa.Ust = v[Top];
    d.Sayfa.Alt = v[Bottom];
    d.Sayfa.Sol = v[Left];
    d.Sayfa.Sag = v[Right];
    d.Sayfa.Yatay = false;
    const double labelW = v[LabelW] * kMmToUnits;
    for (RaporBant& b : d.Bantlar) {
        if (b.Tur.compare(QLatin1String("MasterData"), Qt::CaseInsensitive) != 0) continue;
        b.Sutun = int(v[Across]);
        b.SutunArasi = int(std::lround(v[ColumnGap] * kColumnGapFactor));
        b.SutunGenislik = int(std::lround(labelW));
        // The row gap is part of the band's height, which sets the distance from one label row to
        // the next. Label height 37 and gap 2 give 139.84 + 7.56 = 147.40, so 147; the sum is
        // rounded once.
        b.H = int(std::lround(v[LabelH] * kMmToUnits + v[RowGap] * kMmToUnits));
        for (RaporNesne& n : b.Nesneler) {
            // A shape is fitted to the bare label, without the row gap, and marked as not printed.
            // The continue spares it the width and field checks below.
            if (n.Tur.compare(QLatin1String("Shape"), Qt::CaseInsensitive) == 0) {
                n.W = int(std::lround(labelW));
                n.H = int(std::lround(v[LabelH] * kMmToUnits));
                n.X = n.Y = 0;
                n.Yazdirilir = false;
                continue;
            }
            // An object wider than the label is cut to the label's whole millimetres less its own
            // left offset. With a label width of 63.5 and X at 10, a width of 300 becomes 63 *
            // 3.7795 - 10 = 228.
            if (n.W > labelW) n.W = int(std::lround(std::trunc(v[LabelW]) * kMmToUnits - n.X));
            // Checked against the open data set before printing, so a misspelt field is reported
            // by name. Objects without a field pass.
            if (!n.Alan.isEmpty() && !VeriSeti.FindField(n.Alan)) {
                u4Uyari(n.Alan + QStringLiteral(" alanı tanımlı değil"));
                Abort();
            }
        }
        // Only the first MasterData band is laid out; later bands keep the design's own measures.
        break;
    }
    return d;
}

// Enter is the dialog's own (no default button); Esc cancels.
Tfmrsetiketsor::Tfmrsetiketsor(QWidget* parent)
    : ReportDialog("fmrsetiketsor", QStringLiteral("Etiket Basımı"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("btnListe").runs([this] { ListeClick(); }).into(&btnListe),
                ReportButton::own("btnDizayn", QStringLiteral("Etiket Dizaynı"), QStyle::SP_FileDialogContentsView,
                                  [this] { DizaynClick(); }).into(&btnDizayn),
                ReportButton::own("btnKaydet", QStringLiteral("Ayarları Kaydet"), QStyle::SP_DialogSaveButton,
                                  [this] { KaydetClick(); }).into(&btnKaydet),
                ReportButton::cikis("btnCikis").runs([this] { reject(); }).into(&btnCikis)});
    enterListe = false;

    auto* form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 8);
    const char* names[EtiketAyarlari::kSatir] = {"Edit10", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                                  "Edit6",  "Edit7", "Edit8", "Edit9", "Edit11", "Edit12"};
    // Runs parallel to names and follows Line, not the editors' numbers: Edit10 holds the first
    // setting and Edit11 the one before last.
    QLineEdit** targets[EtiketAyarlari::kSatir] = {&Edit10, &Edit1, &Edit2, &Edit3, &Edit4, &Edit5,
                                                  &Edit6,  &Edit7, &Edit8, &Edit9, &Edit11, &Edit12};
    const EtiketAyarlari defaults;
    for (int i = 0; i < EtiketAyarlari::kSatir; ++i) {
        auto* e = new QLineEdit(defaults.Degerler[size_t(i)], this);
        e->setObjectName(QLatin1String(names[i]));
        if (i < EtiketAyarlari::kSatir - 1) e->setMaximumWidth(90);
        form->addRow(EtiketAyarlari::Etiketler()[size_t(i)], e);
        *targets[i] = e;
    }
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    form->addRow(QString(), Label13);
    Memo1 = new QPlainTextEdit(QStringLiteral("Not: Düzeltme yaptığınız etiket dizaynlarınızı farklı isimlerle saklayınız"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setEnabled(false);
    Memo1->setMaximumHeight(40);

    QVBoxLayout* root = body();
    root->setSpacing(-1); // the style's gaps
    root->addLayout(form);
    root->addWidget(Memo1);
    connect(Edit12, &QLineEdit::textChanged, this, [this] {
        Label13->setText(QStringLiteral("Rapor dizaynı: ") + etiketDizaynKodu(Edit12->text()));
    });
}

void Tfmrsetiketsor::DizaynClick()
{
    // The designer takes and returns the code without ".fr3", so both sides are compared in that
    // form. A new name only reaches the editor here; the settings file gets it through
    // KaydetClick.
    const QString kaydedilen = raporDizaynAc(etiketDizaynKodu(Edit12->text()), this);
    // Saved under another name: the labels print through the copy from now on.
    if (!kaydedilen.isEmpty() && kaydedilen != etiketDizaynKodu(Edit12->text()))
        Edit12->setText(kaydedilen + QStringLiteral(".fr3"));
}

std::array<QLineEdit*, EtiketAyarlari::kSatir> Tfmrsetiketsor::edits() const
{
    return {Edit10, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit11, Edit12};
}

EtiketAyarlari Tfmrsetiketsor::ayarlar() const
{
    EtiketAyarlari a;
    const auto e = edits();
    // Texts are copied unparsed, so saving accepts what listing would refuse; numbers are checked
    // in etiketDizayni.
    for (int i = 0; i < EtiketAyarlari::kSatir; ++i) a.Degerler[size_t(i)] = e[size_t(i)]->text();
    return a;
}

void Tfmrsetiketsor::showEvent(QShowEvent* e)
{
    ReportDialog::showEvent(e);
    setListColour(*this);
}

void Tfmrsetiketsor::FormShow()
{
    setListColour(*this);
    // EtiketTuru must be set by now, as it selects the file.
    const EtiketAyarlari a = etiketAyarlariOku(EtiketTuru);
    const auto e = edits();
    for (int i = 0; i < EtiketAyarlari::kSatir; ++i) e[size_t(i)]->setText(a.Degerler[size_t(i)]);
    // Set directly because textChanged isn't emitted when the loaded name equals the text already
    // in Edit12.
    Label13->setText(QStringLiteral("Rapor dizaynı: ") + etiketDizaynKodu(Edit12->text()));
}

void Tfmrsetiketsor::KaydetClick()
{
    // A failed write throws, so the message below appears only after the file has been replaced.
    etiketAyarlariYaz(EtiketTuru, ayarlar());
    u4Mesaj(QStringLiteral("Kayıt Tamam"), QStringLiteral("Bilgi"), 2);
}

void Tfmrsetiketsor::ListeClick()
{
    if (!VeriSeti || !VeriSeti->Active()) Abort();
    const EtiketAyarlari a = ayarlar();
    const QString kod = etiketDizaynKodu(a.Degerler[Design]);
    const RaporDizayni base = raporDizayniOku(dbDeri().connection(), kod);
    // A design without bands is treated as not found.
    if (base.Bantlar.isEmpty()) {
        u4Uyari(QStringLiteral("\"%1\" etiket dizaynı bulunamadı: %2 adlı rapor dizaynı yok.").arg(a.Degerler[Design].trimmed(), kod));
        Abort();
    }
    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.Dizayn = etiketDizayni(base, a, *VeriSeti);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), VeriSeti}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void mrsetiketsorAc(DataSet* Data, const QString& EtiketTuru)
{
    // A null, closed or empty data set ends here with a warning, and no form is built.
    if (!Data || !Data->Active() || Data->RecordCount() == 0) {
        u4Uyari(QStringLiteral("Listelenecek kayıt bulunamadı"));
        return;
    }
    auto form = std::make_unique<Tfmrsetiketsor>();
    form->VeriSeti = Data;
    form->EtiketTuru = EtiketTuru;
    // Called by hand once both fields above are set, so the editors are filled before the window
    // opens.
    form->FormShow();
    showModal(QStringLiteral("Tfmrsetiketsor"), *form, fmrsetiketsor);
}

} // namespace vx
